#pragma once

#include <vector>

#include "core/Event.h"
#include "shell/HomePage.h"

namespace engine {
class Node;
}

// The shell's own messages between screens, apart from the game's events (EventHub): which home
// page to show, a game left for the home screen, and the power-up overlay. One set of lists per
// world, like the hub's.
class ShellEvents {
 public:
  using PageEvent = core::Event<HomePage>;
  using VoidEvent = core::Event<>;
  // (closing, blocks): the power-up overlay opens over the game screen's blocks, or closes.
  using PowerUpOverlayEvent = core::Event<bool, const std::vector<engine::Node*>&>;

  // The home screen is asked to show a page.
  static PageEvent& PageRequested();
  // A game is left for the home screen.
  static VoidEvent& GoHome();
  static PowerUpOverlayEvent& PowerUpOverlay();

  static void RequestPage(HomePage page);
  static void EmitGoHome();
  static void EmitPowerUpOverlay(bool closing, const std::vector<engine::Node*>& blocks);
};
