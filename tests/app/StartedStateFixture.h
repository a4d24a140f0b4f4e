#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "app/GameStates.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "screen/ScreenDriver.h"
#include "support/QuietLog.h"

// The game started as the program starts it on a fresh in-memory store, with a named state
// prepared and played.
class StartedStateTest : public ::testing::Test {
 protected:
  QuietLog quietLog;
  StartedStateTest() {}
  ~StartedStateTest() override {
    game.reset();
    world.reset();
  }
  void Start(const std::string& state) {
    world = app::MakeGameWorld(":memory:", 1);
    app::PrepareState(world->Prefs(), state);
    game = app::StartInState(*world, state);
    game->Run(1.0);
  }
  std::unique_ptr<engine::World> world;
  std::unique_ptr<ScreenDriver> game;
};
