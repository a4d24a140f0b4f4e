/*
 * Switches a component on and off, queues its removal and hands its routines to the world's
 * runner. m_live pairs each OnEnable with a later OnDisable, and routines are registered with the
 * component as owner, which is how StopAllRoutines picks them.
 */
#include "engine/Component.h"

#include <memory>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/RoutineRunner.h"
#include "engine/World.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  // The new setting is kept even on an inactive node, but no callback is raised for it here.
  if (m_destroyPending || !m_node->IsActiveInHierarchy()) return;
  if (enabled && !m_live) {
    if (!m_awoken) {
      m_awoken = true;
      Awake();
    }
    m_live = true;
    OnEnable();
  } else if (!enabled && m_live) {
    m_live = false;
    OnDisable();
  }
}

void Component::Destroy() {
  if (m_destroyPending) return;
  m_destroyPending = true;
  GetWorld().QueueDestroy(this);
}

RoutineId Component::StartRoutine(Routine routine) {
  if (m_destroyPending || m_node->m_destroyPending || !m_node->IsActiveInHierarchy()) {
    Log::Warning("StartRoutine: '" + m_node->GetName() +
                 "' is inactive or destroyed; the routine is not started");
    return 0;
  }
  return GetWorld().Routines().Start(std::move(routine), this);
}

RoutineId Component::StartRoutine(std::function<Routine()> factory) {
  if (!factory) return 0;
  if (m_destroyPending || m_node->m_destroyPending || !m_node->IsActiveInHierarchy()) {
    Log::Warning("StartRoutine: '" + m_node->GetName() +
                 "' is inactive or destroyed; the routine is not started");
    return 0;
  }
  // A lambda coroutine reads its captures through the callable, so the callable gets shared
  // storage before it is invoked, and the runner receives a share.
  auto keep = std::make_shared<std::function<Routine()>>(std::move(factory));
  Routine routine = (*keep)();
  return GetWorld().Routines().Start(std::move(routine), this, keep);
}

void Component::StopRoutine(RoutineId id) {
  GetWorld().Routines().Stop(id);
}

void Component::StopAllRoutines() {
  GetWorld().Routines().StopAll(this);
}

}  // namespace engine
