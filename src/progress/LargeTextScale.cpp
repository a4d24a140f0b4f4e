/*
 * Subscribes once per world to the option changes and writes the label scale from the stored
 * option.
 */
#include "progress/LargeTextScale.h"

#include "engine/Text.h"
#include "engine/World.h"
#include "progress/EventHub.h"
#include "progress/PlayOptions.h"

void LargeTextScale::Follow() {
  LargeTextScale& scale = engine::World::Current().Instance<LargeTextScale>();
  // The instance owns the subscription that captures it, so an active one is kept.
  if (!scale.m_changes.Active())
    scale.m_changes = EventHub::PlayOptionsChanged().Subscribe([&scale] { scale.Apply(); });
  scale.Apply();
}

void LargeTextScale::Apply() {
  engine::World::Current().Instance<engine::TextScale>().factor =
      PlayOptions::LargeText() ? kFactor : 1.0f;
}
