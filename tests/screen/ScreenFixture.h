#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "core/BigNum.h"
#include "screen/FirstGameGuide.h"
#include "screen/GameOverFlow.h"
#include "screen/LaunchInput.h"
#include "screen/PowerUpMode.h"
#include "screen/ScreenDriver.h"
#include "screen/StepPlayer.h"
#include "support/QuietLog.h"

class GameScreen;
class BlockView;
class BoardModel;

// A fresh world with the whole game started and the game screen shown, driven through the
// engine clock at 60 frames a second. With `guideDone` the first-game guide is stored as finished.
class ScreenTest : public ::testing::Test {
 protected:
  QuietLog quietLog;
  explicit ScreenTest(bool guideDone = true);
  ~ScreenTest() override;

  GameScreen& Screen() { return driver->Screen(); }
  LaunchInput& Launch() { return driver->Launch(); }
  PowerUpMode& PowerUps() { return driver->PowerUps(); }
  StepPlayer& Steps() { return driver->Steps(); }
  GameOverFlow& Ends() { return driver->Ends(); }
  FirstGameGuide& GameGuide() { return driver->Guide(); }
  BoardModel& Board() { return driver->Board(); }
  void Frame() { driver->Frame(); }
  void Run(double seconds) { driver->Run(seconds); }

  // Empties the board, places the given cells ((row, col), value) and shows them; the current
  // number becomes `current`.
  void SetBoard(std::initializer_list<std::pair<std::pair<int, int>, double>> cells,
                double current = 2);
  BlockView* View(int row, int col);
  // The number the views show in a cell (the model is ahead of them while a command plays).
  BigNum Shown(int row, int col);
  // How often the effect of a sound id has played so far.
  int ShotsOf(const std::string& soundId);

  std::unique_ptr<ScreenDriver> driver;
};

// The first game, guide included.
class FirstGameTest : public ScreenTest {
 protected:
  FirstGameTest() : ScreenTest(false) {}
};
