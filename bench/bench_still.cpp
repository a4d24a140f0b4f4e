// The CPU a real window costs while a screen stands still, or while a popup is left open: the
// game started in a state of the screenshots, shown in a window on the display (Xvfb) at 540 x
// 960 and 1080 x 1920, and the process CPU time over ten seconds of wall time once the state's
// opening has played. Skipped without a display.
//
//   xvfb-run -a -s "-screen 0 1200x2000x24" build/release/bench/bench_still
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "WindowCpu.h"
#include "app/GameSetup.h"
#include "app/GameStates.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "screen/ScreenDriver.h"
#include "sdl/GameWindow.h"

namespace {

// Screens that stand still and popups left open.
const char* const kStates[] = {"home", "midgame",   "settings", "levelup",
                               "shop", "dailygift", "gameover", "tasks"};

void BM_StillStateCpu(benchmark::State& state, const char* name) {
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
  const int width = static_cast<int>(state.range(0));
  double share = 0;
  {
    std::unique_ptr<engine::World> world = app::MakeGameWorld(":memory:", 1);
    app::PrepareState(world->Prefs(), name);
    std::unique_ptr<ScreenDriver> game = app::StartInState(*world, name);
    sdl::GameWindow::Options options;
    options.width = width;
    options.height = width * 16 / 9;
    sdl::GameWindow window(*world, world->GetResources().AssetsDir(), options);
    if (!window.Open()) {
      state.SkipWithError("the window does not open");
    } else {
      share = bench::MeasureWindowCpu(state, window);
      state.counters["cpuPercent"] = share * 100;
      state.counters["framesDrawn"] = static_cast<double>(window.FramesDrawn());
    }
    game.reset();
  }
  SDL_Quit();
}

const bool kRegistered = [] {
  for (const char* name : kStates) {
    benchmark::RegisterBenchmark((std::string("BM_StillStateCpu/") + name).c_str(),
                                 BM_StillStateCpu, name)
        ->Arg(540)
        ->Arg(1080)
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
  }
  return true;
}();

}  // namespace
