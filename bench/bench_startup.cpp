// Start-up to the first home frame, headless on the real code: a fresh world on an in-memory
// store holding a player's progress and saved game, the ad layer, the templates and scenes, the
// home scene's start-up and the first frame in which the home screen runs. Beside it in the same
// run: the same start drawn once off-screen (the first picture a window shows), the way through
// the splash with its second of fast-forwarded frames, and the old start straight into the game
// as the baseline of the ratios.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/GameSetup.h"
#include "app/GameStates.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "screen/ScreenDriver.h"
#include "sdl/Offscreen.h"
#include "shell/HomeScreen.h"
#include "shell/SceneNames.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr double kFrame = 1.0 / 60;

// A returning player's store: the guide done, gems, a game in progress.
std::unique_ptr<engine::World> ReturningPlayer() {
  auto world = app::MakeGameWorld(":memory:", 1);
  app::PrepareState(world->Prefs(), "midgame");
  return world;
}

void Quiet() {
  engine::Log::SetPrintLevel(engine::Log::Level::Error);
}

// The counter vsGameStart is this start's time over the start into the game, both measured in
// each iteration (the game start outside the benchmark's timing).
void BM_StartToFirstHomeFrame(benchmark::State& state) {
  Quiet();
  double homeSeconds = 0;
  double gameSeconds = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto homeStart = Clock::now();
    auto world = ReturningPlayer();
    auto home = app::StartHome(*world);
    if (!HomeScreen::GetInstance()) state.SkipWithError("no home screen");
    home.reset();
    world.reset();
    homeSeconds += std::chrono::duration<double>(Clock::now() - homeStart).count();

    state.PauseTiming();
    const auto gameStart = Clock::now();
    auto gameWorld = ReturningPlayer();
    auto game = app::StartGame(*gameWorld);
    game.reset();
    gameWorld.reset();
    gameSeconds += std::chrono::duration<double>(Clock::now() - gameStart).count();
    state.ResumeTiming();
  }
  if (gameSeconds > 0) state.counters["vsGameStart"] = homeSeconds / gameSeconds;
}
BENCHMARK(BM_StartToFirstHomeFrame)->Unit(benchmark::kMillisecond);

// The baseline: the start that opened the game at once (the home scene, then Play).
void BM_StartIntoTheGame(benchmark::State& state) {
  Quiet();
  for (auto _ : state) {
    auto world = ReturningPlayer();
    auto game = app::StartGame(*world);
    if (!game->InGame()) state.SkipWithError("no game");
    game.reset();
    world.reset();
  }
}
BENCHMARK(BM_StartIntoTheGame)->Unit(benchmark::kMillisecond);

// The window's way: the splash scene, frames of 1/60 s until the home screen runs.
void BM_SplashToFirstHomeFrame(benchmark::State& state) {
  Quiet();
  int frames = 0;
  for (auto _ : state) {
    auto world = ReturningPlayer();
    app::StartThrough(*world, shell::kSplashScene);
    frames = 0;
    while (!HomeScreen::GetInstance() && frames < 600) {
      world->Frame(kFrame);
      ++frames;
    }
    world.reset();
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_SplashToFirstHomeFrame)->Unit(benchmark::kMillisecond);

// The first home frame drawn by the software renderer at 540 x 960, a fresh target each time
// (its caches empty, as in a window that just opened).
void BM_StartToFirstHomeFrameDrawn(benchmark::State& state) {
  Quiet();
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_Init(0);
  sdl::Offscreen::StartHeadlessVideo();
  for (auto _ : state) {
    auto world = ReturningPlayer();
    auto home = app::StartHome(*world);
    sdl::Offscreen target(kWidth, kHeight, world->GetResources().AssetsDir());
    target.Render(*world);
    home.reset();
    world.reset();
  }
  SDL_Quit();
}
BENCHMARK(BM_StartToFirstHomeFrameDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
