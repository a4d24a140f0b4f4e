// The game screen under the software renderer at 540 x 960: frames per second while a long
// chain of merges plays out, against a still screen's frame in the same run, and the CPU a
// real window costs while nothing moves on it.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "WindowCpu.h"
#include "app/GameSetup.h"
#include "app/GameStates.h"
#include "board/BoardModel.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "screen/GameScreen.h"
#include "screen/LaunchInput.h"
#include "screen/ScreenDriver.h"
#include "sdl/GameWindow.h"
#include "sdl/Offscreen.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The game started on an in-memory store with the chain board saved, as the screenshot's
// "merge" state has it.
struct ChainGame {
  std::unique_ptr<engine::World> world;
  std::unique_ptr<ScreenDriver> game;

  ChainGame() {
    world = app::MakeGameWorld(":memory:", 1);
    app::PrepareState(world->Prefs(), "merge");
    game = app::StartGame(*world);
  }
  ~ChainGame() {
    game.reset();
    world.reset();
  }
};

// One iteration is the whole chain: the drop, the launch, six merges and the settle, every
// frame drawn at the size the argument gives (its width; 16:9 portrait). Besides the rate, the
// median and the 99th percentile of the frames' times (a world frame plus its drawing).
void BM_ChainFrames(benchmark::State& state) {
  engine::Log::SetPrintLevel(engine::Log::Level::Error);
  SDL_Init(0);
  const int width = static_cast<int>(state.range(0));
  const int height = width * 16 / 9;
  std::vector<double> frameMs;
  int merges = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto chain = std::make_unique<ChainGame>();
    sdl::Offscreen target(width, height, chain->world->GetResources().AssetsDir());
    // A second of the still board first, as a player looks before a drop: the caches and the
    // still layer hold what does not move.
    for (int i = 0; i < 60; ++i) {
      chain->game->Frame();
      target.RenderChanges(*chain->world);
    }
    state.ResumeTiming();
    chain->game->Launch().DropIntoColumn(app::kChainColumn);
    for (int i = 0; i < 60 * 30; ++i) {
      const auto start = std::chrono::steady_clock::now();
      chain->game->Frame();
      target.RenderChanges(*chain->world);  // as the window draws
      frameMs.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
      if (i > 0 && (chain->game->IsSettled() || chain->game->DialogOpen())) break;
    }
    state.PauseTiming();
    merges = chain->game->Launch().LastMerges();
    chain.reset();
    state.ResumeTiming();
  }
  const auto frames = static_cast<double>(frameMs.size());
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["framesPerChain"] = frames / static_cast<double>(state.iterations());
  state.counters["chainMerged"] = merges;
  std::sort(frameMs.begin(), frameMs.end());
  auto percentile = [&](double p) {
    return frameMs.empty()
               ? 0.0
               : frameMs[std::min(frameMs.size() - 1, static_cast<size_t>(p * (frames - 1) + 0.5))];
  };
  state.counters["p50_ms"] = percentile(0.50);
  state.counters["p99_ms"] = percentile(0.99);
  SDL_Quit();
}
BENCHMARK(BM_ChainFrames)
    ->Arg(540)
    ->Arg(1080)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// The baseline: the same screen settled, one frame drawn per iteration (only its pulses change).
void BM_StillScreenFrame(benchmark::State& state) {
  engine::Log::SetPrintLevel(engine::Log::Level::Error);
  SDL_Init(0);
  {
    ChainGame chain;
    sdl::Offscreen target(kWidth, kHeight, chain.world->GetResources().AssetsDir());
    target.Render(*chain.world);
    for (auto _ : state) {
      chain.game->Frame();
      target.RenderChanges(*chain.world);  // as the window draws
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  }
  SDL_Quit();
}
BENCHMARK(BM_StillScreenFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The real window on the display (Xvfb in CI) showing the settled game screen for 10 s: the
// process CPU time over that wall time. Skipped without a display.
void BM_StillWindowCpu(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    state.SkipWithError("no DISPLAY (run under xvfb-run)");
    return;
  }
  engine::Log::SetPrintLevel(engine::Log::Level::Error);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    state.SkipWithError("SDL video does not start");
    return;
  }
  double share = 0;
  {
    ChainGame chain;
    sdl::GameWindow::Options options;
    options.width = kWidth;
    options.height = kHeight;
    options.software = state.range(0) != 0;
    sdl::GameWindow window(*chain.world, chain.world->GetResources().AssetsDir(), options);
    if (!window.Open()) {
      state.SkipWithError("the window does not open");
    } else {
      share = bench::MeasureWindowCpu(state, window);
      state.counters["cpuPercent"] = share * 100;
      state.counters["framesDrawn"] = static_cast<double>(window.FramesDrawn());
      state.counters["framesRun"] = static_cast<double>(window.FramesRun());
    }
  }
  SDL_Quit();
}
// 0: the default (accelerated) renderer, 1: SDL's software renderer.
BENCHMARK(BM_StillWindowCpu)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
