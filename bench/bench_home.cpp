// The home screen's page switch: the time of each frame while the bottom bar switches between the
// game list and the shop (the page's scale-in, the marker's glide, the buttons' pop), as p50 and
// p99 of those frames, against the still home screen's frames in the same run. Once with the game
// logic alone (headless) and once drawn by the software renderer at 540 x 960; the first showing,
// which makes the shop page from its template, is measured apart.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/GameStates.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "screen/ScreenDriver.h"
#include "sdl/Offscreen.h"
#include "shell/HomePages.h"
#include "shell/HomeScreen.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// Frames of one switch: the longest page animation is 0.35 s.
constexpr int kSwitchFrames = 30;

// The game started as the window starts it, then left for the home screen.
struct HomeGame {
  std::unique_ptr<engine::World> world;
  std::unique_ptr<ScreenDriver> game;

  HomeGame() {
    world = app::MakeGameWorld(":memory:", 1);
    app::PrepareState(world->Prefs(), "home");
    game = app::StartGame(*world);
    app::PlayState(*game, "home");
  }
  ~HomeGame() {
    game.reset();
    world.reset();
  }
};

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

void Report(benchmark::State& state, const std::vector<double>& still,
            const std::vector<double>& switching) {
  const double stillP50 = Percentile(still, 0.5);
  state.counters["p50_ms"] = Percentile(switching, 0.5) * 1e3;
  state.counters["p99_ms"] = Percentile(switching, 0.99) * 1e3;
  state.counters["still_p50_ms"] = stillP50 * 1e3;
  state.counters["p99_vs_still"] = stillP50 > 0 ? Percentile(switching, 0.99) / stillP50 : 0;
}

// Frames of the still home screen, then frames of switches back and forth; the switch call is
// part of the frame it happens in, as a tap is.
void PageSwitchFrames(benchmark::State& state, bool render) {
  engine::Log::SetPrintLevel(engine::Log::Level::Error);
  SDL_Init(0);
  HomeGame home;
  std::unique_ptr<sdl::Offscreen> target;
  if (render)
    target =
        std::make_unique<sdl::Offscreen>(kWidth, kHeight, home.world->GetResources().AssetsDir());
  HomeScreen* screen = HomeScreen::GetInstance();
  auto frame = [&] {
    home.game->Frame();
    if (target) target->Render(*home.world);
  };
  // Both pages made and their caches warm before anything is timed.
  for (HomePage page : {HomePage::Shop, HomePage::Main}) {
    screen->OpenPage(page);
    for (int i = 0; i < kSwitchFrames; ++i)
      frame();
  }
  std::vector<double> still;
  std::vector<double> switching;
  const HomePage pages[] = {HomePage::Shop, HomePage::Main};
  int next = 0;
  for (auto _ : state) {
    for (int i = 0; i < kSwitchFrames; ++i) {
      const auto start = Clock::now();
      frame();
      still.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    for (int i = 0; i < kSwitchFrames; ++i) {
      const auto start = Clock::now();
      if (i == 0) screen->OpenPage(pages[next]);
      frame();
      switching.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    next = 1 - next;
  }
  Report(state, still, switching);
  SDL_Quit();
}

void BM_HomePageSwitchHeadless(benchmark::State& state) {
  PageSwitchFrames(state, false);
}
BENCHMARK(BM_HomePageSwitchHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HomePageSwitchRendered(benchmark::State& state) {
  PageSwitchFrames(state, true);
}
BENCHMARK(BM_HomePageSwitchRendered)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The first showing of the shop: the page made from its template in the frame of the tap.
void BM_ShopFirstShow(benchmark::State& state) {
  engine::Log::SetPrintLevel(engine::Log::Level::Error);
  std::vector<double> first;
  for (auto _ : state) {
    state.PauseTiming();
    auto home = std::make_unique<HomeGame>();
    HomeScreen* screen = HomeScreen::GetInstance();
    state.ResumeTiming();
    const auto start = Clock::now();
    screen->OpenPage(HomePage::Shop);
    home->game->Frame();
    first.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    state.PauseTiming();
    home.reset();
    state.ResumeTiming();
  }
  state.counters["p50_ms"] = Percentile(first, 0.5) * 1e3;
  state.counters["p99_ms"] = Percentile(first, 0.99) * 1e3;
}
BENCHMARK(BM_ShopFirstShow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

}  // namespace
