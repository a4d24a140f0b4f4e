#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "app/GameStates.h"
#include "app/PopupAnswers.h"
#include "board/BoardModel.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "progress/StoredKeys.h"
#include "screen/ScreenDriver.h"
#include "sdl/GameWindow.h"
#include "shell/SceneNames.h"
#include "support/QuietLog.h"

namespace window_test {

namespace fs = std::filesystem;

inline SDL_Event Key(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = 0;
  return e;
}

// One run of the program's window on the save store of a data directory: the game started as
// the program starts it, through the splash onto the home screen (on a named situation of the
// screenshots when given), the keys hooked up, the clock stepped by the test.
struct Session {
  // Past the splash's one-second fade.
  static constexpr double kSplashSeconds = 1.2;

  // before runs on the fresh world, ahead of the start-up.
  Session(const std::string& dataDir, bool firstRun, const std::string& state = "",
          const std::function<void(engine::World&)>& before = {}) {
    std::string error;
    world = app::MakeGameWorld(app::PrefsPathIn(dataDir, error), 5);
    if (firstRun) world->Prefs().SetInt(StoredKeys::GuideGame02, 1);
    if (!state.empty()) app::PrepareState(world->Prefs(), state);
    if (before) before(*world);
    app::StartThrough(*world, shell::kSplashScene);
    sdl::GameWindow::Options options;
    options.width = 540;
    options.height = 960;
    options.software = true;
    options.vsync = false;
    window = std::make_unique<sdl::GameWindow>(*world, world->GetResources().AssetsDir(), options);
    opened = window->Open();
    game = std::make_unique<ScreenDriver>(*world, ScreenDriver::Opening::AsStarted);
    game->Run(kSplashSeconds);
  }
  ~Session() {
    window.reset();
    game.reset();
    world.reset();
  }
  void Press(SDL_Keycode key) {
    window->HandleEvent(Key(key));
    game->Settle();
    game->Run(1.0);
  }
  // A left click at a point of the canvas, through the window's own mapping of its pixels.
  void Click(engine::Vec2 canvas) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window->Window(), &width, &height);
    // The canvas fills the 540 x 960 window exactly: half the reference size, y down.
    const int x = static_cast<int>(width * 0.5f + canvas.x * width / 1080.0f);
    const int y = static_cast<int>(height * 0.5f - canvas.y * height / 1920.0f);
    const engine::Vec2 mapped =
        window->WindowPointToCanvas(static_cast<float>(x), static_cast<float>(y));
    EXPECT_NEAR(mapped.x, canvas.x, 3.0f);
    EXPECT_NEAR(mapped.y, canvas.y, 3.0f);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    window->HandleEvent(e);
    e.type = SDL_MOUSEBUTTONUP;
    window->HandleEvent(e);
    game->Run(1.0);
  }
  // Enter on the home screen presses Play, as at the keyboard.
  bool EnterGame() {
    Press(SDLK_RETURN);
    return game->InGame();
  }
  // The situation's moves, once the test has set what the start-up leaves open (a ready ad).
  void Play(const std::string& state) {
    app::PlayState(*game, state);
    game->Run(1.0);
  }
  BoardModel& Board() { return game->Board(); }
  bool ColumnHasBlock(int col) {
    return !Board().Map()[BoardModel::CONSTANT_MAP_ROW - 1][col].IsZero();
  }

  std::unique_ptr<engine::World> world;
  std::unique_ptr<ScreenDriver> game;
  std::unique_ptr<sdl::GameWindow> window;
  bool opened = false;
};

class GameWindowTest : public ::testing::Test {
 protected:
  QuietLog quietLog;
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    std::string pattern = (fs::path(testing::TempDir()) / "upmerge-window-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    SDL_Quit();
    std::error_code ignored;
    if (!dir.empty()) fs::remove_all(dir, ignored);
  }
  std::string dir;
};

}  // namespace window_test
