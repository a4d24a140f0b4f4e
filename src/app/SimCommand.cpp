#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdNetworkManager.h"
#include "ads/ConsentPopup.h"
#include "ads/RemoteConfig.h"
#include "app/Commands.h"
#include "app/DataDirLock.h"
#include "app/GameSetup.h"
#include "app/PopupAnswers.h"
#include "app/StopSignals.h"
#include "board/BoardModel.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/PlayerProfile.h"
#include "screen/GameScreen.h"
#include "screen/ScreenDriver.h"

namespace app {
namespace {

// A greedy game that never fills the board would run for ever; it counts as ended here.
constexpr int64_t kMaxMovesPerGame = 1000000;
// Popups answered in a row before the sim gives up on a screen that keeps opening them.
constexpr int kMaxAnswers = 50;
// Game time given to a popup's answer to close it and to what follows it.
constexpr double kAnswerSeconds = 0.5;
// Longer than the remote fetch's own timeout, so the fetch always ends first.
constexpr std::chrono::milliseconds kRemoteFetchWait{12000};

const char* kHelp =
    "Play headless through the real game screen on the save store of the data directory: each\n"
    "drop taps a column of the screen and the engine clock is fast-forwarded until the move has\n"
    "settled or a popup opened. One JSON line per settled move: move, col, row, merges, board,\n"
    "queue, score, best, gems, lv, exp, gameOver. Columns are counted 1..5 from the left as the\n"
    "player sees them; rows 0..7 from the launcher up to the top, -1 when the drop was refused.\n"
    "During a first game the guide picks the columns of the first three drops, as in the game.\n"
    "Before each --drop, popups other than the continue and game-over dialogs are answered the\n"
    "way a player who just wants to go on does (no thanks, continue, OK).\n"
    "The simulated ad network runs as in the window (--ads before the command steers it): the\n"
    "consent of a first start is answered with non-personalised ads, and every simulated ad is\n"
    "closed at once (a rewarded one still pays, as an ad closed early does).\n"
    "Remote values start as in the game: the set activated last, then a --remote-config document\n"
    "is fetched, activated and applied before the first move (and kept for the next start).\n"
    "--autoplay plays whole games with a greedy player (most merged cells, then the lowest\n"
    "landing row, then the leftmost column), declining the continue and starting a new game at\n"
    "game over, and ends with one summary line.\n"
    "Exit codes: 0 done, 1 the data directory or the screen failed, 3 the game is open in the\n"
    "data directory (nothing is played); SIGINT or SIGTERM stops after the move in progress,\n"
    "prints what was played (the summary too) and exits 130 or 143.";

// One sim run: the world on the data directory's store, started exactly as the window starts
// the game, with the counters of the move in progress.
class SimGame {
 public:
  SimGame(const std::string& prefsPath, std::optional<uint64_t> seed,
          const std::string& remoteConfig)
      : m_world(MakeGameWorld(prefsPath, seed)), m_driver(StartGame(*m_world, remoteConfig)) {
    // The remote values are in force before the first move, the same way every run.
    RemoteConfig::GetInstance()->FinishFetch(kRemoteFetchWait);
  }
  ~SimGame() {
    m_driver.reset();
    m_world.reset();
  }

  BoardModel& Board() { return m_driver->Board(); }
  // Why the store cannot keep the game (kind None while it can).
  const engine::PrefStore::Trouble& StoreTrouble() { return m_world->Prefs().CurrentTrouble(); }
  bool CanSave() { return StoreTrouble().kind == engine::PrefStore::Trouble::Kind::None; }
  ScreenDriver& Driver() { return *m_driver; }
  // Runs the clock until the consent flow has its answer or its popup is up, so that the first
  // move is played with the popup answered, as a player would answer it.
  void AwaitAdConsent() {
    AdNetworkManager* ads = AdNetworkManager::GetInstance();
    if (!ads) return;
    const double limit = ads->Network().Settings().latency + 1;
    for (double t = 0;
         t < limit && !ads->IsInitialized().has_value() && !ConsentPopup::GetInstance();
         t += ScreenDriver::kFrame)
      m_driver->Frame();
  }

  struct Move {
    ScreenDriver::Move screen;
    int merges = 0;
  };
  Move Drop(int col) {
    Move move;
    move.screen = m_driver->TapColumn(col);
    // A refused drop still names the column that was tapped.
    if (move.screen.col < 0) move.screen.col = col;
    move.merges = move.screen.merges;
    return move;
  }

  // Answers popups until none is open or one of stop's kinds is on top; returns the top kind.
  PopupKind AnswerPopups(std::initializer_list<PopupKind> stop) {
    for (int i = 0; i < kMaxAnswers; ++i) {
      const PopupKind kind = TopPopup();
      if (kind == PopupKind::None) break;
      for (PopupKind s : stop)
        if (kind == s) return kind;
      if (!DeclinePopup()) return kind;
      m_driver->Run(kAnswerSeconds);
      m_driver->Settle();
    }
    return TopPopup();
  }

  bool GameOver() {
    const PopupKind kind = TopPopup();
    return kind == PopupKind::Continue || kind == PopupKind::GameOver || Board().m_isGameOver ||
           Board().IsBoardFull();
  }

 private:
  std::unique_ptr<engine::World> m_world;
  std::unique_ptr<ScreenDriver> m_driver;
};

void PrintMove(SimGame& game, int64_t move, int col, int row, int merges) {
  BoardModel& board = game.Board();
  const PlayerProfile& gm = PlayerProfile::GetInstance();
  nlohmann::ordered_json line;
  line["move"] = move;
  line["col"] = col >= 0 ? col + 1 : -1;
  line["row"] = row;
  line["merges"] = merges;
  line["board"] = BoardModel::MapToText(board.map);
  line["queue"] = BoardModel::QueueToText(board.queue);
  line["score"] = board.Score().ToString();
  line["best"] = board.MaxScore().ToString();
  line["gems"] = gm.gemBalance;
  line["lv"] = gm.lv;
  line["exp"] = gm.exp;
  line["gameOver"] = game.GameOver();
  std::cout << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

class SimCommand : public Command {
 public:
  explicit SimCommand(CLI::App& cli) {
    sub_ = cli.add_subcommand("sim", "Play headless and print one JSON line per settled move");
    sub_->footer(kHelp);
    sub_->add_option("--seed", seed_, "Seed of the random source (default: the clock)");
    sub_->add_option("--drop", drops_, "Drop the current number into column COL (1..5); repeatable")
        ->type_name("COL")
        ->check(CLI::Range(1, BoardModel::CONSTANT_MAP_COL));
    sub_->add_option("--autoplay", games_, "Play GAMES whole games with the greedy player")
        ->type_name("GAMES")
        ->check(CLI::NonNegativeNumber);
    sub_->add_flag("--verbose", verbose_, "With --autoplay, print every move too");
  }

  bool Chosen() const override { return sub_->parsed(); }

  int Run(const ProgramOptions& options) override {
    std::string error;
    const std::string prefsPath = PrefsPathIn(options.dataDir, error);
    if (prefsPath.empty()) {
      std::cerr << "upmerge: cannot create the data directory " << options.dataDir << ": " << error
                << '\n';
      return 1;
    }
    DataDirLock lock;
    if (const auto refused = lock.AcquireOrSay(options.dataDir, 3)) return *refused;
    if (!verbose_) engine::Log::SetPrintLevel(engine::Log::Level::Warning);
    std::optional<uint64_t> seed;
    if (sub_->count("--seed") > 0) seed = seed_;
    SimGame game(prefsPath, seed, options.remoteConfig);
    StartAdNetwork(options.ads, error);  // read when the command line was
    game.AwaitAdConsent();
    // A run whose moves could not be kept says so instead of playing on.
    if (!game.CanSave()) return CannotSave(game);

    int64_t move = 0;
    for (int col : drops_) {
      if (StopRequested()) return StoppedStatus();
      game.AnswerPopups({PopupKind::Continue, PopupKind::GameOver});
      const SimGame::Move played = game.Drop(col - 1);
      PrintMove(game, ++move, played.screen.col, played.screen.row, played.merges);
      if (!game.CanSave()) return CannotSave(game);
    }
    if (drops_.empty() && games_ == 0) PrintMove(game, 0, -1, -1, 0);
    if (games_ > 0) return Autoplay(game, move);
    return StopRequested() ? StoppedStatus() : 0;
  }

  static int CannotSave(SimGame& game) {
    std::cerr << "upmerge: the game cannot be saved: " << game.StoreTrouble().reason << "\n";
    return 1;
  }

 private:
  int Autoplay(SimGame& game, int64_t move) {
    BoardModel& board = game.Board();
    ScreenDriver& driver = game.Driver();
    int64_t moves = 0;
    double totalScore = 0;
    BigNum bestScore;
    BigNum highest = board.GetMapMaxNumber();
    bool stuck = false;
    const auto started = std::chrono::steady_clock::now();
    int played = 0;
    for (; played < games_ && !stuck && !StopRequested(); ++played) {
      for (int64_t inGame = 0; inGame < kMaxMovesPerGame && !StopRequested(); ++inGame) {
        // A dialog still open from the last game (or the saved one) is answered first.
        const PopupKind top = game.AnswerPopups({PopupKind::Continue, PopupKind::GameOver});
        if (top == PopupKind::Continue || top == PopupKind::GameOver) break;
        if (top != PopupKind::None) {
          stuck = true;
          break;
        }
        const int col = driver.GreedyColumn();
        if (col < 0) break;
        const SimGame::Move result = game.Drop(col);
        ++moves;
        if (result.screen.row >= 0) {
          const BigNum made = board.GetMapMaxNumber();
          if (made > highest) highest = made;
        }
        if (verbose_) {
          PrintMove(game, ++move, result.screen.col, result.screen.row, result.merges);
        }
        if (!result.screen.settled || !game.CanSave()) {
          stuck = true;
          break;
        }
      }
      totalScore += board.Score().ToDouble();
      if (board.Score() > bestScore) bestScore = board.Score();
      // The last game stays over in the store, as a player who stops would leave it.
      if (played + 1 < games_ && !stuck && !StopRequested()) StartAgain(game);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    nlohmann::ordered_json summary;
    // A stopped run counts the games it began, the one it was in too.
    const int counted = StopRequested() ? played : games_;
    summary["games"] = counted;
    summary["moves"] = moves;
    summary["meanScore"] = BigNum(counted > 0 ? totalScore / counted : 0.0).ToString();
    summary["bestScore"] = bestScore.ToString();
    summary["highestBlock"] = highest.ToString();
    summary["movesPerSecond"] = seconds > 0 ? static_cast<int64_t>(moves / seconds) : moves;
    std::cout << summary.dump() << '\n';
    if (!game.CanSave()) return CannotSave(game);
    if (stuck) {
      std::cerr << "upmerge: the screen stopped settling (popup: " << PopupName(TopPopup())
                << ")\n";
      return 1;
    }
    return StopRequested() ? StoppedStatus() : 0;
  }

  // Declines the continue and takes the game-over dialog's new game; a board that is full
  // without either dialog starts again directly.
  static void StartAgain(SimGame& game) {
    ScreenDriver& driver = game.Driver();
    for (int i = 0; i < kMaxAnswers; ++i) {
      const PopupKind kind = TopPopup();
      if (kind == PopupKind::None) break;
      DeclinePopup();
      driver.Run(kAnswerSeconds);
      driver.Settle();
    }
    if (game.Board().m_isGameOver || driver.GreedyColumn() < 0) {
      game.Board().StartNewGame();
      driver.Settle();
    }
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
