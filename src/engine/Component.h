#pragma once

#include <cstdint>
#include <functional>

#include "engine/Node.h"
#include "engine/Object.h"

namespace engine {

class Routine;
class World;
using RoutineId = std::uint64_t;  // 0 is never handed out

// Behaviour attached to a node; the node owns it. The world calls the lifecycle in this order:
// Awake when added (or when its node first becomes active), OnEnable whenever it becomes active
// and enabled, Start before its first Update, Update / FixedUpdate (steps of 0.02 s) / LateUpdate
// each frame while active and enabled, OnDisable when it stops being so, OnDestroy when it is
// removed at the end of the frame in which it (or its node) was destroyed. Routines started here
// belong to the component: they stop when it is destroyed or its node becomes inactive.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  Node* GetNode() const { return m_node; }
  World& GetWorld() const { return m_node->GetWorld(); }

  bool IsEnabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const {
    return m_enabled && !m_destroyPending && !m_node->IsDestroyed() &&
           m_node->IsActiveInHierarchy();
  }
  // Removes just this component at the end of the frame.
  void Destroy();
  bool IsDestroyed() const { return m_destroyPending; }

  template <class T>
  T* GetComponent() const {
    return m_node->GetComponent<T>();
  }

  // Runs the routine at once up to its first suspension, then once per frame after the tweens.
  // Returns 0 (and logs) when the node is inactive, as the routine could never run.
  RoutineId StartRoutine(Routine routine);
  // Keeps the callable (a capturing lambda coroutine) alive for as long as the routine runs.
  RoutineId StartRoutine(std::function<Routine()> factory);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The world calls these for every live component each frame. The empty versions here note
  // that the component has none, so the frame walk stops calling it.
  virtual void Update(float dt) {
    (void)dt;
    m_hooks &= static_cast<std::uint8_t>(~kHasUpdate);
  }
  virtual void FixedUpdate() { m_hooks &= static_cast<std::uint8_t>(~kHasFixedUpdate); }
  virtual void LateUpdate() { m_hooks &= static_cast<std::uint8_t>(~kHasLateUpdate); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Node;
  friend class World;

  static constexpr std::uint8_t kHasUpdate = 1;
  static constexpr std::uint8_t kHasFixedUpdate = 2;
  static constexpr std::uint8_t kHasLateUpdate = 4;

  Node* m_node = nullptr;
  std::uint8_t m_hooks = kHasUpdate | kHasFixedUpdate | kHasLateUpdate;  // until found empty
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_started = false;
  bool m_live = false;  // OnEnable raised and OnDisable not yet
  bool m_destroyPending = false;
  bool m_destroyed = false;  // OnDestroy raised
};

}  // namespace engine
