// The game's frame while the remote configuration's fetch waits on a slow server (the worker
// thread holds the request; the frame only looks whether it has finished), beside the same
// frame with no fetch at all, in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "ads/RemoteConfig.h"
#include "app/GameSetup.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "screen/ScreenDriver.h"
#include "support/LoopbackHttpServer.h"

namespace {

struct Game {
  std::unique_ptr<engine::World> world;
  std::unique_ptr<ScreenDriver> driver;

  explicit Game(const std::string& remoteConfig) {
    world = app::MakeGameWorld(":memory:", 1);
    driver = app::StartGame(*world, remoteConfig);
    world->Run(10);  // past the first frames' start-up work
  }
  ~Game() {
    driver.reset();
    world.reset();
  }
};

// Seconds per frame over a fixed number of frames, for the ratio against the peer.
double SecondsPerFrame(Game& game) {
  constexpr int kFrames = 20000;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i)
    game.world->Frame(1.0 / 60);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFrames;
}

void Frames(benchmark::State& state, Game& game) {
  for (auto _ : state)
    game.world->Frame(1.0 / 60);
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FrameWithoutFetch(benchmark::State& state) {
  engine::Log::SetPrintLevel(engine::Log::Level::Error);
  Game game("");
  Frames(state, game);
}
BENCHMARK(BM_FrameWithoutFetch)->Unit(benchmark::kMicrosecond);

void BM_FrameWhileFetchInFlight(benchmark::State& state) {
  engine::Log::SetPrintLevel(engine::Log::Level::Error);
  LoopbackHttpServer slow([](const LoopbackHttpServer::Request&) {
    return LoopbackHttpServer::Response::With(200, "{}", {}, std::chrono::minutes(10));
  });
  Game game(slow.Url("/remote.json"));
  {
    // The frame with and without the open request, measured one after the other.
    Game baseline("");
    const double without = SecondsPerFrame(baseline);
    state.counters["vsNoFetch"] = SecondsPerFrame(game) / without;
  }
  Frames(state, game);
  // Every measured frame ran beside the open request.
  if (!RemoteConfig::GetInstance()->FetchInFlight()) state.SkipWithError("the fetch ended early");
}
BENCHMARK(BM_FrameWhileFetchInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
