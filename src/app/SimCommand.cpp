#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "app/Commands.h"
#include "board/M002.h"
#include "board/MoveRunner.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/AchiveData.h"
#include "progress/Configs.h"
#include "progress/GM.h"
#include "progress/GlobalTimer.h"
#include "progress/TaskData.h"

namespace app {
namespace {

constexpr double kFrame = 1.0 / 60;
// A greedy game that never fills the board would run for ever; it counts as ended here.
constexpr int64_t kMaxMovesPerGame = 1000000;

const char* kHelp =
    "Play headless through the real game flow on the save store of the data directory, printing\n"
    "one JSON line per settled move: move, col, row, merges, board, queue, score, best, gems, lv,\n"
    "exp, gameOver. Columns are counted 1..5 from the left as the player sees them; rows 0..7\n"
    "from the launcher up to the top, -1 when the column refused the number. During a first\n"
    "game the guide picks the columns of the first three drops, as in the game.\n"
    "--autoplay plays whole games with a greedy player (most merged cells, then the lowest\n"
    "landing row, then the leftmost column), starting a new game whenever the board is full, and\n"
    "ends with one summary line.";

// The process of one sim run: the world on the data directory's store, started as the game
// starts, with the board on a game-screen node.
class SimGame {
 public:
  SimGame(const std::string& dataDir, std::optional<uint64_t> seed) {
    engine::WorldOptions options;
    options.prefsPath = engine::PrefStore::PathIn(dataDir);
    m_world = std::make_unique<engine::World>(std::move(options));
    if (seed) m_world->GetRandom().Seed(*seed);
    Configs::LoadConfig();
    GM::GetInstance().Init();
    AchiveData::Initialize();
    TaskData::Initialize();
    GlobalTimer::Initialize();
    engine::Node* screen = m_world->CreateNode("G002");
    m_board = screen->AddComponent<M002>();
    m_world->Frame(kFrame);
    m_runner = std::make_unique<MoveRunner>(*m_board);
  }
  ~SimGame() {
    m_runner.reset();
    m_world.reset();
  }

  M002& Board() { return *m_board; }
  MoveRunner& Runner() { return *m_runner; }
  void Frame() { m_world->Frame(kFrame); }

 private:
  std::unique_ptr<engine::World> m_world;
  M002* m_board = nullptr;
  std::unique_ptr<MoveRunner> m_runner;
};

void PrintMove(M002& board, int64_t move, const MoveRunner::Result& result) {
  const GM& gm = GM::GetInstance();
  nlohmann::ordered_json line;
  line["move"] = move;
  line["col"] = result.col >= 0 ? result.col + 1 : -1;
  line["row"] = result.row;
  line["merges"] = result.merges;
  line["board"] = M002::MapToText(board.map);
  line["queue"] = M002::BloodToText(board.bloodList);
  line["score"] = board.Score().ToString();
  line["best"] = board.MaxScore().ToString();
  line["gems"] = gm.diamond;
  line["lv"] = gm.lv;
  line["exp"] = gm.exp;
  line["gameOver"] = result.gameOver;
  std::cout << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

int GreedyColumn(const M002& board) {
  int best = -1;
  int bestMerged = -1;
  int bestRow = 0;
  for (int col = 0; col < M002::CONSTANT_MAP_COL; ++col) {
    int row = -1;
    const int merged = MoveRunner::PreviewMergedCells(board.map, board.GetBlood(), col, row);
    if (row < 0) continue;
    if (merged > bestMerged || (merged == bestMerged && row < bestRow)) {
      best = col;
      bestMerged = merged;
      bestRow = row;
    }
  }
  return best;
}

class SimCommand : public Command {
 public:
  explicit SimCommand(CLI::App& cli) {
    sub_ = cli.add_subcommand("sim", "Play headless and print one JSON line per settled move");
    sub_->footer(kHelp);
    sub_->add_option("--seed", seed_, "Seed of the random source (default: the clock)");
    sub_->add_option("--drop", drops_, "Drop the current number into column COL (1..5); repeatable")
        ->type_name("COL")
        ->check(CLI::Range(1, M002::CONSTANT_MAP_COL));
    sub_->add_option("--autoplay", games_, "Play GAMES whole games with the greedy player")
        ->type_name("GAMES")
        ->check(CLI::NonNegativeNumber);
    sub_->add_flag("--verbose", verbose_, "With --autoplay, print every move too");
  }

  bool Chosen() const override { return sub_->parsed(); }

  int Run(const ProgramOptions& options) override {
    std::error_code error;
    std::filesystem::create_directories(options.dataDir, error);
    if (error) {
      std::cerr << "upmerge: cannot create the data directory " << options.dataDir << ": "
                << error.message() << '\n';
      return 1;
    }
    if (!verbose_) engine::Log::SetPrintLevel(engine::Log::Level::Warning);
    std::optional<uint64_t> seed;
    if (sub_->count("--seed") > 0) seed = seed_;
    SimGame game(options.dataDir, seed);
    M002& board = game.Board();

    int64_t move = 0;
    for (int col : drops_) {
      const MoveRunner::Result result = game.Runner().Drop(col - 1);
      game.Frame();
      PrintMove(board, ++move, result);
    }
    if (drops_.empty() && games_ == 0) {
      MoveRunner::Result state;
      state.gameOver = board.IsBoardFull();
      PrintMove(board, 0, state);
    }
    if (games_ > 0) Autoplay(game, move);
    return 0;
  }

 private:
  void Autoplay(SimGame& game, int64_t move) {
    M002& board = game.Board();
    int64_t moves = 0;
    double totalScore = 0;
    BigNum bestScore;
    BigNum highest = board.GetMapMaxNumber();
    const auto started = std::chrono::steady_clock::now();
    for (int played = 0; played < games_; ++played) {
      for (int64_t inGame = 0; inGame < kMaxMovesPerGame; ++inGame) {
        const int col = GreedyColumn(board);
        if (col < 0) break;
        const MoveRunner::Result result = game.Runner().Drop(col);
        ++moves;
        if (result.row >= 0) {
          const BigNum top = board.GetMapMaxNumber();
          if (top > highest) highest = top;
        }
        if (verbose_) PrintMove(board, ++move, result);
        if (result.gameOver || result.row < 0) break;
      }
      totalScore += board.Score().ToDouble();
      if (board.Score() > bestScore) bestScore = board.Score();
      if (played + 1 < games_) {
        board.StartNewGame();
        game.Frame();
      }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    nlohmann::ordered_json summary;
    summary["games"] = games_;
    summary["moves"] = moves;
    summary["meanScore"] = BigNum(totalScore / games_).ToString();
    summary["bestScore"] = bestScore.ToString();
    summary["highestBlock"] = highest.ToString();
    summary["movesPerSecond"] = seconds > 0 ? static_cast<int64_t>(moves / seconds) : moves;
    std::cout << summary.dump() << '\n';
  }

  CLI::App* sub_ = nullptr;
  uint64_t seed_ = 0;
  std::vector<int> drops_;
  int games_ = 0;
  bool verbose_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeSimCommand(CLI::App& cli) {
  return std::make_unique<SimCommand>(cli);
}

}  // namespace app
