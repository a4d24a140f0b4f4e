#pragma once

#include "core/Event.h"

// Keeps the world's label scale (engine::TextScale) at the player's larger-text option: set when
// first followed and again on every change of the options, so every label on screen is redrawn
// at its new size at once. One per world, followed from the home scene's start-up.
class LargeTextScale {
 public:
  static constexpr float kFactor = 1.25f;

  // Starts following the option in the current world (again: nothing new).
  static void Follow();

 private:
  void Apply();
  core::Subscription m_changes;
};
