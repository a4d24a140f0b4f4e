#pragma once

#include "core/Event.h"

namespace engine {
class World;
}

// Puts the player's pace and motion options (PlayOptions) into the engine: the animation speed
// becomes the clock's time scale, so every tween, routine and burst of the game plays faster in
// the same order while real-time waits keep their seconds, and reduced motion becomes the world's
// motion switch. It applies them when it starts following and again on every PlayOptionsChanged.
// Instant chains are asked of it too: a world that does not follow the options (the headless sim,
// the screenshots, the tests unless they ask) plays at the game's own pace whatever is stored.
// One per world, made by Follow (the window does so at its start) and torn down with the world.
class PaceSettings {
 public:
  // The current world's settings, made and applied on first use.
  static PaceSettings& Follow();
  // Whether the current world follows the options.
  static bool Following();
  // A chain's merges resolve at once: only in a world that follows the options.
  static bool InstantChains();

  PaceSettings() = default;
  PaceSettings(const PaceSettings&) = delete;
  PaceSettings& operator=(const PaceSettings&) = delete;

  // Reads the stored options again and puts them into the world.
  void Apply();

 private:
  void Start();

  engine::World* m_world = nullptr;
  core::Subscription m_changed;
};
