// What the statistics cost. A finished game's summary, made once as the game ends: played again
// on the board model alone (the window's way until its screen tells each move's merges, and the
// rebuild of the games from before summaries), and from the merges counted while it was played
// (the sim's way). And the statistics model read from a store of 1000 summaries, which is what
// showing the statistics costs. Counters: the game's commands and the time per command.
//
//   build/release/bench/bench_statistics
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "app/ReplaySummary.h"
#include "board/BoardModel.h"
#include "board/BoardRules.h"
#include "board/Replay.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/AchievementProgress.h"
#include "progress/DailyTasks.h"
#include "progress/DayChangeTimer.h"
#include "progress/DesignData.h"
#include "progress/GameStatistics.h"
#include "progress/GameSummaries.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredKeys.h"

namespace {

// The column whose landing cell touches the most equal numbers, the lowest landing first: a
// greedy game of a few hundred drops. -1 when no column takes the number.
int GreedyColumn(const BoardModel& board) {
  int best = -1, bestTouching = -1, bestRow = 0;
  const BigNum number = board.CurrentNumber();
  for (int col = 0; col < BoardModel::CONSTANT_MAP_COL; ++col) {
    const int row = BoardRules::LandingRow(board.Map(), col, number);
    if (row < 0) continue;
    int touching = 0;
    for (int next : {BoardModel::GetLeftIdx(row, col), BoardModel::GetRightIdx(row, col),
                     BoardModel::GetUpIdx(row, col)})
      touching += next >= 0 && board.GetNumber(next) == number;
    if (touching > bestTouching || (touching == bestTouching && row < bestRow)) {
      best = col;
      bestTouching = touching;
      bestRow = row;
    }
  }
  return best;
}

// A whole greedy game on the model.
const Replay& WholeGame() {
  static const Replay game = [] {
    engine::Log::SetPrintLevel(engine::Log::Level::Error);
    engine::WorldOptions options;
    options.seed = 7;
    engine::World world(std::move(options));
    DesignData::LoadConfig();
    world.Prefs().SetInt(StoredKeys::GuideGame02, 1);
    PlayerProfile::GetInstance().Init();
    AchievementProgress::Initialize();
    DailyTasks::Initialize();
    DayChangeTimer::Initialize();
    BoardModel* board = world.CreateNode("G002")->AddComponent<BoardModel>();
    world.Frame(0.02);
    for (int move = 0; move < 5000; ++move) {
      const int col = GreedyColumn(*board);
      if (col < 0 || !board->Drop(col).accepted) break;
    }
    return board->CurrentReplay();
  }();
  return game;
}

void BM_SummaryPlayedAgain(benchmark::State& state) {
  const Replay& game = WholeGame();
  int64_t merges = 0;
  for (auto _ : state) {
    const GameSummary summary = app::SummarizeReplay(game);
    merges = summary.merges;
    benchmark::DoNotOptimize(merges);
  }
  state.counters["commands"] = static_cast<double>(game.commands.size());
  state.counters["merges"] = static_cast<double>(merges);
  state.counters["us_per_command"] = benchmark::Counter(
      static_cast<double>(game.commands.size()) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SummaryPlayedAgain)->Unit(benchmark::kMillisecond);

void BM_SummaryFromTheCountedMerges(benchmark::State& state) {
  const Replay& game = WholeGame();
  app::GameTally tally;
  tally.game = game.name;
  tally.commands = game.commands.size();
  tally.complete = true;
  for (auto _ : state)
    benchmark::DoNotOptimize(app::SummarizeReplay(game, &tally));
  state.counters["commands"] = static_cast<double>(game.commands.size());
}
BENCHMARK(BM_SummaryFromTheCountedMerges)->Unit(benchmark::kMillisecond);

void BM_StatisticsOfAThousandGames(benchmark::State& state) {
  engine::Log::SetPrintLevel(engine::Log::Level::Error);
  std::unique_ptr<engine::PrefStore> prefs = engine::PrefStore::Open(":memory:");
  for (int i = 0; i < 1000; ++i) {
    GameSummary summary;
    summary.game = "game-" + std::to_string(i);
    summary.score = BigNum(1000.0 + i * 37);
    summary.highest = BigNum(1024.0 * (1 + i % 8));
    summary.moves = 400 + i % 200;
    summary.merges = 300 + i % 150;
    summary.longestChain = 2 + i % 9;
    summary.date = "2027-01-04";
    GameSummaries::Add(*prefs, summary);
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(GameStatistics::Read(*prefs, "2027-01-04").ToJson());
}
BENCHMARK(BM_StatisticsOfAThousandGames)->Unit(benchmark::kMillisecond);

}  // namespace
