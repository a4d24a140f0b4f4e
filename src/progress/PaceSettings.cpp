/*
 * Pushes the stored pace options into one world's clock and motion switch; the instance's
 * existence is itself the mark that the world follows them.
 */
#include "progress/PaceSettings.h"

#include "engine/Clock.h"
#include "engine/World.h"
#include "progress/EventHub.h"
#include "progress/PlayOptions.h"

PaceSettings& PaceSettings::Follow() {
  engine::World& world = engine::World::Current();
  // Asked before Instance creates the object, so Start runs once per world.
  const bool made = world.FindInstance<PaceSettings>() == nullptr;
  PaceSettings& settings = world.Instance<PaceSettings>();
  if (made) {
    settings.m_world = &world;
    settings.Start();
  }
  return settings;
}

bool PaceSettings::Following() {
  engine::World* world = engine::World::TryCurrent();
  return world && world->FindInstance<PaceSettings>() != nullptr;
}

bool PaceSettings::InstantChains() {
  return Following() && PlayOptions::InstantChains();
}

void PaceSettings::Start() {
  m_changed = EventHub::PlayOptionsChanged().Subscribe([this] { Apply(); });
  Apply();
}

void PaceSettings::Apply() {
  // Null on an object that Follow did not make, where Apply does nothing.
  if (!m_world) return;
  m_world->GetClock().SetTimeScale(PlayOptions::AnimationSpeed());
  m_world->SetReducedMotion(PlayOptions::ReducedMotion());
}
