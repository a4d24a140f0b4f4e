// One move with its whole chain (four merges, gravity after each, the chain's end) on a typical
// mid-game board, through the real model, progress managers and save store: once on an
// in-memory store (the baseline) and once on the SQLite store on disk, where the move's writes
// go to the file in one commit as in the game. "writes/move" counts the store's writes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "board/BoardModel.h"
#include "core/Random.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/AchievementProgress.h"
#include "progress/DailyTasks.h"
#include "progress/DayChangeTimer.h"
#include "progress/DesignData.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredKeys.h"

namespace {

// Rows from the top; a 2 dropped into the second column merges 2-2-2, then 8-8-8, 32-32-32 and
// 128-128 as the board settles.
const char* const kMidGame[] = {"64 32 128 16 8", "16 8 32 4 2", "4 2 8 . .", "2 . . . ."};

BoardModel::MapData MidGameBoard() {
  BoardModel::MapData map{};
  int row = BoardModel::CONSTANT_MAP_ROW - 1;
  for (const char* line : kMidGame) {
    std::istringstream in(line);
    std::string piece;
    for (int col = 0; col < BoardModel::CONSTANT_MAP_COL && in >> piece; ++col) {
      if (piece != ".") map[row][col] = *BigNum::Parse(piece);
    }
    --row;
  }
  return map;
}

// The board on a world with the design data and the profile, the guide already seen.
BoardModel* OpenBoard(engine::World& world) {
  DesignData::LoadConfig();
  world.Prefs().SetInt(StoredKeys::GuideGame02, 1);
  PlayerProfile::GetInstance().Init();
  AchievementProgress::Initialize();
  DailyTasks::Initialize();
  DayChangeTimer::Initialize();
  BoardModel* board = world.CreateNode("G002")->AddComponent<BoardModel>();
  world.Frame(0.02);
  return board;
}

void MoveWithChain(benchmark::State& state, bool onDisk) {
  engine::Log::SetPrintLevel(engine::Log::Level::Error);
  const std::string path =
      (std::filesystem::temp_directory_path() / "upmerge-bench-board.sqlite3").string();
  for (const char* suffix : {"", "-wal", "-shm"})
    std::filesystem::remove(path + suffix);
  {
    engine::WorldOptions options;
    options.prefsPath = onDisk ? path : ":memory:";
    options.seed = 1;
    engine::World world(std::move(options));
    BoardModel* board = OpenBoard(world);
    const BoardModel::MapData start = MidGameBoard();
    engine::PrefStore& prefs = world.Prefs();

    int merges = 0;
    const uint64_t writesBefore = prefs.WriteCount();
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
      board->SetCells(start);
      board->SetQueueSlot(BoardModel::kCurrentSlot, BigNum(2));
      board->SetQueueSlot(BoardModel::kNextSlot, BigNum(4));
      board->SetCoinCell(0);  // no coin draw at the chain's end
      const MoveReport report = board->Drop(1);
      merges = report.Merges();
      benchmark::DoNotOptimize(report);
    }
    const double perMove =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began)
            .count() /
        static_cast<double>(state.iterations());
    // The in-memory run is registered first: the disk run reports its cost against it.
    static double memoryPerMove = 0;
    if (!onDisk) memoryPerMove = perMove;
    if (onDisk && memoryPerMove > 0) state.counters["xMemory"] = perMove / memoryPerMove;
    state.counters["merges"] = merges;
    state.counters["writes/move"] = static_cast<double>(prefs.WriteCount() - writesBefore) /
                                    static_cast<double>(state.iterations());
    state.counters["moves/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  }
  for (const char* suffix : {"", "-wal", "-shm"})
    std::filesystem::remove(path + suffix);
}

void BM_MoveWithChain_MemoryStore(benchmark::State& state) {
  MoveWithChain(state, false);
}
void BM_MoveWithChain_DiskStore(benchmark::State& state) {
  MoveWithChain(state, true);
}

BENCHMARK(BM_MoveWithChain_MemoryStore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveWithChain_DiskStore)->Unit(benchmark::kMicrosecond);

// The saved game loaded again as it stands, with its random source at the most draws a state may
// name: what each "resume" of a replay asks for. Going on from the state the source is already in
// must not replay the draws again.
void BM_ResumeAtTheDrawCap(benchmark::State& state) {
  engine::Log::SetPrintLevel(engine::Log::Level::Error);
  engine::WorldOptions options;
  options.prefsPath = ":memory:";
  options.seed = 1;
  engine::World world(std::move(options));
  BoardModel* board = OpenBoard(world);
  const std::string capped = "mt64 1 " + std::to_string(core::Random::kMostRestoredDraws);
  if (!board->SetNumberSourceState(capped)) state.SkipWithError("the capped state was refused");
  board->SaveGame();
  for (auto _ : state) {
    board->StartGameContinue();
    benchmark::DoNotOptimize(board->NumberSourceState());
  }
  state.counters["resumes/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ResumeAtTheDrawCap)->Unit(benchmark::kMicrosecond);

}  // namespace
