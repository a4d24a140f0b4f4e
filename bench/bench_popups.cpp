// Frames while each popup of the game opens, drawn off-screen as the window draws them (only what
// changed), at 540 x 960 and 1080 x 1920. Each iteration starts the game in the popup's scene as
// the screenshots do, lets the screen stand still for a second, then opens the popup the way the
// player does and keeps drawing for a second and a half. Every frame is timed from the end of the
// one before, so a frame is the world's work and the drawing together. Counters: the median, the
// 99th percentile and the slowest frame, and the sprite textures held at the end.
//
//   build/release/bench/bench_popups --benchmark_filter='BM_PopupOpening/settings'
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/GameStates.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "screen/GameOverFlow.h"
#include "screen/GameScreen.h"
#include "screen/ScreenDriver.h"
#include "sdl/NodeRenderer.h"
#include "sdl/Offscreen.h"
#include "sdl/Painter.h"
#include "sdl/SpriteCache.h"

namespace {

using Clock = std::chrono::steady_clock;

// Draws the frame after the frame's updates, and notes how long the frame took since the last.
class FrameProbe : public engine::Component {
 public:
  sdl::Offscreen* target = nullptr;
  std::vector<double>* frameMs = nullptr;  // null: draw without timing
  Clock::time_point last = Clock::now();

  void LateUpdate() override {
    target->RenderChanges(GetWorld());
    const Clock::time_point now = Clock::now();
    if (frameMs != nullptr)
      frameMs->push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  }
};

// The popups of the game, each by the state of the screenshots that opens it, and the pause,
// which has none.
struct Popup {
  const char* name;
  const char* state;  // null: opened by `open` on the game screen
  void (*open)(ScreenDriver& game);
};

const Popup kPopups[] = {
    {"settings", "settings", nullptr},
    {"language", "language", nullptr},
    {"rate", "rate", nullptr},
    {"nointernet", "nointernet", nullptr},
    {"levelup", "levelup", nullptr},
    {"dailygift", "dailygift", nullptr},
    {"login", "loginweek", nullptr},
    {"skinbuy", "skinbuy", nullptr},
    {"consent", "consent", nullptr},
    {"secondchanceask", "secondchanceask", nullptr},
    {"continue", "continue", nullptr},
    {"gameover", "gameover", nullptr},
    {"newhighest", "newhighest", nullptr},
    {"notation", "notation", nullptr},
    {"adsim", "adsim", nullptr},
    {"adbreak", "adbreak", nullptr},
    {"pause", nullptr,
     [](ScreenDriver& game) { game.Screen().GetComponent<GameOverFlow>()->Pause(); }},
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto last = static_cast<double>(values.size() - 1);
  return values[std::min(values.size() - 1, static_cast<std::size_t>(p * last + 0.5))];
}

void BM_PopupOpening(benchmark::State& state, const Popup& popup) {
  engine::Log::SetPrintLevel(engine::Log::Level::Error);
  sdl::Offscreen::StartHeadlessVideo();
  const int width = static_cast<int>(state.range(0));
  const int height = width * 16 / 9;
  const app::GameState* row = popup.state ? app::FindGameState(popup.state) : nullptr;
  std::vector<double> frameMs;
  double textures = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      std::unique_ptr<engine::World> world = app::MakeGameWorld(":memory:", 1);
      app::PrepareState(world->Prefs(), popup.state ? popup.state : "midgame");
      const bool home = row != nullptr && row->scene == app::StateScene::Home;
      std::unique_ptr<ScreenDriver> game = home ? app::StartHome(*world) : app::StartGame(*world);
      sdl::Offscreen target(width, height, world->GetResources().AssetsDir());
      auto* probe = world->PersistentRoot()->AddComponent<FrameProbe>();
      probe->target = &target;
      game->Run(1.0);  // the still screen: its textures made, its drawings in the still layer
      state.ResumeTiming();
      probe->frameMs = &frameMs;
      probe->last = Clock::now();
      if (row != nullptr) {
        app::PlayState(*game, popup.state);
      } else {
        popup.open(*game);
      }
      game->Run(1.5);
      probe->frameMs = nullptr;
      state.PauseTiming();
      textures = static_cast<double>(target.Renderer().GetPainter().Sprites().TextureCount());
      game.reset();
    }
    state.ResumeTiming();
  }
  state.counters["frames"] = static_cast<double>(frameMs.size());
  state.counters["p50_ms"] = Percentile(frameMs, 0.50);
  state.counters["p99_ms"] = Percentile(frameMs, 0.99);
  state.counters["max_ms"] = Percentile(frameMs, 1.0);
  state.counters["textures"] = textures;
}

const bool kRegistered = [] {
  for (const Popup& popup : kPopups) {
    benchmark::RegisterBenchmark((std::string("BM_PopupOpening/") + popup.name).c_str(),
                                 BM_PopupOpening, popup)
        ->Arg(540)
        ->Arg(1080)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
  }
  return true;
}();

}  // namespace
