#pragma once

#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/KeyHandler.h"

// The start button of a game page on the home screen's game list: remembers which page's game
// was asked for and hands the start to the home screen. Enter (the confirm key) presses it while
// the game list shows and no popup is open. Made by the layout that builds the game pages, on the
// button's node, which also sets onStart to the home screen's start.
class GameStartButton : public engine::Component, public engine::KeyHandler {
 public:
  static constexpr const char* kPlayLog = "PLAY GAME_____________";

  // Leaves the menu, remembers the page and asks the home screen to start its game (always with
  // argument 0: the home screen reads the page itself).
  void PlayGame(int32_t id);
  // The home-to-game ad rules: the ad-break countdown starts and the home-to-game interstitial
  // placement is counted.
  void HomeToGameAds();
  bool OnKeyDown(engine::Key key) override;

  // The page whose start button was pressed last.
  int32_t pageIndex = 0;
  // The page this button starts.
  int32_t page = 0;
  // The home screen's start of the remembered page's game.
  std::function<void(int32_t)> onStart;
};
