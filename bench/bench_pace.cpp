// The pace options headless: how long a launch six rows up and a three-merge chain take from the
// press to a still board at 1x, 2x, 4x and with instant chains, in seconds of the player's time
// (frames of 1/60 s stepped through World::Frame), each against the 1x figure of the same run,
// plus the processor time one such move costs the headless game.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <utility>

#include "app/GameSetup.h"
#include "board/BoardModel.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "progress/PaceSettings.h"
#include "progress/PlayOptions.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredKeys.h"
#include "screen/GameScreen.h"
#include "screen/ScreenDriver.h"
#include "shell/DialogStack.h"

namespace {

struct Pace {
  int speed;
  bool instant;
};
constexpr Pace kPaces[] = {{1, false}, {2, false}, {4, false}, {1, true}, {4, true}};

enum class MoveKind { Launch, Chain };

// The game started on an in-memory store, following the options of the pace.
struct PacedGame {
  std::unique_ptr<engine::World> world;
  std::unique_ptr<ScreenDriver> game;

  explicit PacedGame(Pace pace) {
    engine::Log::SetPrintLevel(engine::Log::Level::Error);
    world = app::MakeGameWorld(":memory:", 1);
    world->Prefs().SetInt(StoredKeys::GuideGame02, 1);
    game = app::StartGame(*world);
    PlayOptions::SetAnimationSpeed(pace.speed);
    PlayOptions::SetInstantChains(pace.instant);
    PaceSettings::Follow();
  }
  ~PacedGame() {
    game.reset();
    world.reset();
  }

  void SetBoard(std::initializer_list<std::pair<std::pair<int, int>, double>> cells) {
    // Each move starts alike: no popup open, and no level-up on the way to end it early.
    while (game->DialogOpen()) {
      DialogStack::GetInstance()->Close();
      game->Run(1);
    }
    PlayerProfile::GetInstance().exp = 0;
    BoardModel& board = game->Board();
    board.InitMap();
    for (const auto& [cell, value] : cells)
      board.SetNumber(cell.first, cell.second, BigNum(value));
    board.SetQueueSlot(2, BigNum(2));
    board.SetCoinCell(-1);
    game->Screen().RefreshMap(false, true);
  }

  // Plays the move and returns the frames until the board was still.
  int Play(MoveKind kind) {
    if (kind == MoveKind::Launch) {
      // Row 7 holds a 4: the 2 comes to rest six rows up without a merge.
      SetBoard({{{7, 2}, 4}});
      return game->TapColumn(2).frames;
    }
    // 2+2, 4+4, 8+8.
    SetBoard({{{7, 0}, 8}, {{7, 1}, 4}, {{6, 1}, 2}});
    return game->TapColumn(1).frames;
  }
};

double PlainSeconds(MoveKind kind) {
  static double seconds[2] = {-1, -1};
  double& known = seconds[kind == MoveKind::Launch ? 0 : 1];
  if (known < 0) known = PacedGame({1, false}).Play(kind) * ScreenDriver::kFrame;
  return known;
}

void Run(benchmark::State& state, MoveKind kind) {
  const Pace pace = kPaces[state.range(0)];
  PacedGame game(pace);
  int frames = 0;
  for (auto _ : state)
    frames = game.Play(kind);
  const double seconds = frames * ScreenDriver::kFrame;
  state.counters["speed"] = pace.speed;
  state.counters["instant"] = pace.instant ? 1 : 0;
  state.counters["seconds_to_still"] = seconds;
  state.counters["vs_1x"] = seconds / PlainSeconds(kind);
}

void BM_LaunchSixRowsUp(benchmark::State& state) {
  Run(state, MoveKind::Launch);
}
void BM_ThreeMergeChain(benchmark::State& state) {
  Run(state, MoveKind::Chain);
}

BENCHMARK(BM_LaunchSixRowsUp)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreeMergeChain)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
