#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdNetworkManager.h"
#include "ads/AdSimulatorPopup.h"
#include "ads/ConsentPopup.h"
#include "ads/RemoteConfig.h"
#include "app/Commands.h"
#include "app/DailyAttempts.h"
#include "app/DataDirLock.h"
#include "app/GameSetup.h"
#include "app/GameSummaryWatch.h"
#include "app/PopupAnswers.h"
#include "app/SeedOption.h"
#include "app/StopSignals.h"
#include "board/BoardModel.h"
#include "board/Replay.h"
#include "core/DailySeed.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/AdService.h"
#include "progress/PlayerProfile.h"
#include "progress/SavedGameKeys.h"
#include "progress/StoredKeys.h"
#include "screen/BlockView.h"
#include "screen/ContinueDialog.h"
#include "screen/DoubleItOffer.h"
#include "screen/GameOverDialog.h"
#include "screen/GameScreen.h"
#include "screen/PowerUpMode.h"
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

template <class T>
bool Is(Popup* popup) {
  return dynamic_cast<T*>(popup) != nullptr;
}

// The dialogs of a game that is over: a run stops at them and answers them itself.
bool IsGameOverDialog(Popup* popup) {
  return Is<ContinueDialog>(popup) || Is<GameOverDialog>(popup);
}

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
    "Every game is recorded in <data dir>/replays/<game>.json (<game>: the date and time it began\n"
    "and its seed): its start, its commands and its final board, queue and score. The last 100\n"
    "games are kept, and every game that raised the best score or made a higher block than any\n"
    "before, and the saved game's.\n"
    "--replay FILE plays such a file back on a fresh store in memory (the data directory is not\n"
    "touched): the recorded start is put in place, then each command goes through the screen as\n"
    "the player gave it (drops, power-ups on the recorded cells, the continue paid the recorded\n"
    "way, the double-it offer taken when it was), other popups answered as for --drop. One line\n"
    "per command, with \"command\" naming it; the last line's board, queue and score are the\n"
    "recorded ones, or the run exits 5 saying which differ (also when a command is refused); a\n"
    "replay cut off before its final line (a kill) is checked command by command.\n"
    "--daily YYYY-MM-DD plays that day's challenge, the same deal for everyone (its seed is the\n"
    "64-bit FNV-1a hash of the date's ten bytes through the SplitMix64 finaliser): an empty\n"
    "board on a store of its own, so the main game, its best score, tasks and second chance are\n"
    "untouched, and no remote values. Each attempt is dealt afresh; its replay goes into\n"
    "<data dir>/replays and one JSON line names it (daily, attempt, game, finished, replay);\n"
    "a finished one also leaves its summary and, when it is the day's first, the day's result\n"
    "(result: counted, else practice). --replay on such a file deals the day afresh, checks\n"
    "that the file starts from that deal and holds no continue and no power-up bought with\n"
    "gems, plays it as above and ends with a line saying it is the day's deal played exactly as\n"
    "recorded.\n"
    "Exit codes: 0 done, 1 the data directory or the screen failed, 3 the game is open in the\n"
    "data directory (nothing is played), 4 the replay file is unreadable or no replay, 5 the\n"
    "replay went another way than recorded; SIGINT or SIGTERM stops after the move in progress,\n"
    "prints what was played (the summary too) and exits 130 or 143.";

constexpr int kBadReplay = 4;
constexpr int kReplayDiverged = 5;

// One sim run: the world on the data directory's store, started exactly as the window starts
// the game, with the counters of the move in progress.
class SimGame {
 public:
  // prepare runs on the store before the game starts (a replay's start keys).
  SimGame(const std::string& prefsPath, std::optional<uint64_t> seed,
          const std::string& remoteConfig,
          const std::function<void(engine::World&)>& prepare = nullptr)
      : m_world(MakeGameWorld(prefsPath, seed)),
        m_driver(StartGame(Prepared(*m_world, prepare), remoteConfig)) {
    // The remote values are in force before the first move, the same way every run.
    RemoteConfig::GetInstance()->FinishFetch(kRemoteFetchWait);
  }
  ~SimGame() {
    m_driver.reset();
    m_world.reset();
  }

  static engine::World& Prepared(engine::World& world,
                                 const std::function<void(engine::World&)>& prepare) {
    GameSummaryWatch::Install(world);
    if (prepare) prepare(world);
    return world;
  }

  BoardModel& Board() { return m_driver->Board(); }
  // Why the store cannot keep the game (kind None while it can).
  const engine::PrefStore::Trouble& StoreTrouble() { return m_world->Prefs().CurrentTrouble(); }
  // Whether every write so far is in the file: a move is printed only then.
  bool CanSave() {
    return StoreTrouble().kind == engine::PrefStore::Trouble::Kind::None &&
           !m_world->Prefs().HasPending();
  }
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

  // Answers popups until none is open or a game-over dialog (or, with stopAtDoubleIt, the
  // double-it offer) is on top; returns the top popup.
  Popup* AnswerPopups(bool stopAtDoubleIt = false) {
    for (int i = 0; i < kMaxAnswers; ++i) {
      Popup* top = TopPopup();
      if (!top) break;
      if (IsGameOverDialog(top) || (stopAtDoubleIt && Is<DoubleItOffer>(top))) return top;
      if (!DeclinePopup()) return top;
      m_driver->Run(kAnswerSeconds);
      m_driver->Settle();
    }
    return TopPopup();
  }

  bool GameOver() {
    return IsGameOverDialog(TopPopup()) || Board().IsGameOver() || Board().IsBoardFull();
  }

 private:
  std::unique_ptr<engine::World> m_world;
  std::unique_ptr<ScreenDriver> m_driver;
};

void PrintMove(SimGame& game, int64_t move, int col, int row, int merges,
               const char* command = nullptr) {
  BoardModel& board = game.Board();
  const PlayerProfile& gm = PlayerProfile::GetInstance();
  nlohmann::ordered_json line;
  line["move"] = move;
  if (command) line["command"] = command;
  line["col"] = col >= 0 ? col + 1 : -1;
  line["row"] = row;
  line["merges"] = merges;
  line["board"] = BoardModel::MapToText(board.Map());
  line["queue"] = BoardModel::QueueToText(board.Queue());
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
    sub_->add_option("--seed", seed_, "Seed of the random source (default: the clock)")
        ->type_name("N")
        ->check(SeedDigits());
    sub_->add_option("--drop", drops_, "Drop the current number into column COL (1..5); repeatable")
        ->type_name("COL")
        ->check(CLI::Range(1, BoardModel::CONSTANT_MAP_COL));
    sub_->add_option("--autoplay", games_, "Play GAMES whole games with the greedy player")
        ->type_name("GAMES")
        ->check(CLI::NonNegativeNumber);
    sub_->add_flag("--verbose", verbose_, "With --autoplay, print every move too");
    replayOption_ = sub_->add_option("--replay", replay_,
                                     "Play back a recorded game (a replays/<game>.json file)");
    replayOption_->type_name("FILE")->excludes("--drop")->excludes("--autoplay");
    dailyOption_ = sub_->add_option("--daily", daily_, "Play the day's challenge of that date");
    dailyOption_->type_name("YYYY-MM-DD")
        ->excludes("--seed")
        ->excludes("--replay")
        ->check([](const std::string& text) {
          return core::DailySeed(text) ? std::string() : "not a date YYYY-MM-DD: " + text;
        });
  }

  bool Chosen() const override { return sub_->parsed(); }

  int Run(const ProgramOptions& options) override {
    if (replayOption_->count() > 0) {
      if (replay_.empty()) {
        std::cerr << "upmerge: sim --replay needs a file\n";
        return 2;
      }
      return PlayReplay(options);
    }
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
    std::unique_ptr<SimGame> run;
    if (IsDaily()) {
      save_ = engine::PrefStore::Open(prefsPath);
      folder_ = std::filesystem::path(options.dataDir) / "replays";
      ads_ = options.ads;
      run = NewDailyGame();
    } else {
      run = std::make_unique<SimGame>(prefsPath, seed, options.remoteConfig);
      StartAdNetwork(options.ads, error);  // read when the command line was
      run->AwaitAdConsent();
    }
    SimGame& game = *run;
    // A run whose moves could not be kept says so instead of playing on.
    if (!game.CanSave()) return CannotSave(game);

    int64_t move = 0;
    for (int col : drops_) {
      if (StopRequested()) return StoppedStatus();
      game.AnswerPopups();
      const SimGame::Move played = game.Drop(col - 1);
      if (!game.CanSave()) return CannotSave(game);
      PrintMove(game, ++move, played.screen.col, played.screen.row, played.merges);
    }
    if (drops_.empty() && games_ == 0) PrintMove(game, 0, -1, -1, 0);
    if (games_ > 0) return Autoplay(run, move);
    if (IsDaily() && !KeepAttempt(game, game.Board().IsGameOver())) return 1;
    return StopRequested() ? StoppedStatus() : 0;
  }

  static int CannotSave(SimGame& game) {
    std::cerr << "upmerge: the game cannot be saved: " << game.StoreTrouble().reason << "\n";
    return 1;
  }

 private:
  // run may be replaced between games (a day's attempt starts on a world of its own).
  int Autoplay(std::unique_ptr<SimGame>& run, int64_t move) {
    int64_t moves = 0;
    double totalScore = 0;
    BigNum bestScore;
    BigNum highest = run->Board().GetMapMaxNumber();
    bool stuck = false;
    const auto started = std::chrono::steady_clock::now();
    int played = 0;
    for (; played < games_ && !stuck && !StopRequested(); ++played) {
      SimGame& game = *run;
      BoardModel& board = game.Board();
      ScreenDriver& driver = game.Driver();
      bool ended = false;
      for (int64_t inGame = 0; inGame < kMaxMovesPerGame && !StopRequested(); ++inGame) {
        // A dialog still open from the last game (or the saved one) is answered first.
        Popup* top = game.AnswerPopups();
        if (IsGameOverDialog(top)) {
          ended = true;
          break;
        }
        if (top) {
          stuck = true;
          break;
        }
        const int col = driver.GreedyColumn();
        if (col < 0) {
          ended = true;
          break;
        }
        const SimGame::Move result = game.Drop(col);
        ++moves;
        if (result.screen.row >= 0) {
          const BigNum made = board.GetMapMaxNumber();
          if (made > highest) highest = made;
        }
        const bool stored = game.CanSave();
        if (verbose_ && stored) {
          PrintMove(game, ++move, result.screen.col, result.screen.row, result.merges);
        }
        if (!result.screen.settled || !stored) {
          stuck = true;
          break;
        }
      }
      totalScore += board.Score().ToDouble();
      if (board.Score() > bestScore) bestScore = board.Score();
      if (IsDaily() && !KeepAttempt(game, ended)) return 1;
      // The last game stays over in the store, as a player who stops would leave it.
      if (played + 1 < games_ && !stuck && !StopRequested()) StartAgain(run);
    }
    SimGame& game = *run;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    nlohmann::ordered_json summary;
    // The games really played: a run that stopped (a signal, a screen that stopped settling, a
    // store that cannot save) counts the games it began, the one it was in too.
    const int counted = played;
    summary["games"] = counted;
    summary["moves"] = moves;
    summary["meanScore"] = BigNum(counted > 0 ? totalScore / counted : 0.0).ToString();
    summary["bestScore"] = bestScore.ToString();
    summary["highestBlock"] = highest.ToString();
    summary["movesPerSecond"] = seconds > 0 ? static_cast<int64_t>(moves / seconds) : moves;
    std::cout << summary.dump() << '\n';
    if (!game.CanSave()) return CannotSave(game);
    if (stuck) {
      std::cerr << "upmerge: the screen stopped settling (popup: " << TopPopupName() << ")\n";
      return 1;
    }
    return StopRequested() ? StoppedStatus() : 0;
  }

  // Declines the continue and takes the game-over dialog's new game; a board that is full
  // without either dialog starts again directly. A day's game starts again on the day's deal,
  // in a world of its own: nothing of the attempt before (its best, level, milestones) may change
  // the deal.
  void StartAgain(std::unique_ptr<SimGame>& run) {
    if (IsDaily()) {
      run.reset();
      run = NewDailyGame();
      return;
    }
    SimGame& game = *run;
    ScreenDriver& driver = game.Driver();
    for (int i = 0; i < kMaxAnswers; ++i) {
      if (!TopPopup()) break;
      DeclinePopup();
      driver.Run(kAnswerSeconds);
      driver.Settle();
    }
    if (game.Board().IsGameOver() || driver.GreedyColumn() < 0) {
      game.Board().StartNewGame();
      driver.Settle();
    }
  }

  bool IsDaily() const { return dailyOption_->count() > 0; }

  // The day's game is played on a store of its own: the main game, its best score, tasks and
  // second chance are never touched, and the remote values are everyone's defaults.
  std::unique_ptr<SimGame> NewDailyGame() {
    auto game = std::make_unique<SimGame>(
        ":memory:", core::DailySeed(daily_), std::string(),
        [this](engine::World& world) { DailyDeal::PrepareStore(world, daily_); });
    std::string error;
    StartAdNetwork(ads_, error);  // read when the command line was
    game->AwaitAdConsent();
    DealDaily(*game);
    return game;
  }

  void DealDaily(SimGame& game) {
    game.AnswerPopups();
    DailyDeal::Deal(game.Board(), daily_);
    game.Driver().Settle();
  }

  // Writes the attempt's replay into the data directory and, when it is finished, its summary
  // and the day's result; one JSON line says what became of it.
  bool KeepAttempt(SimGame& game, bool finished) {
    DailyAttempts::Attempt attempt;
    std::string error;
    if (!DailyAttempts::Keep(*save_, game.Board().CurrentReplay(), daily_, folder_, finished,
                             attempt, error)) {
      std::cerr << "upmerge: cannot keep the day's game: " << error << "\n";
      return false;
    }
    if (save_->CurrentTrouble().kind != engine::PrefStore::Trouble::Kind::None) {
      std::cerr << "upmerge: the day's result cannot be saved: " << save_->CurrentTrouble().reason
                << "\n";
      return false;
    }
    nlohmann::ordered_json line;
    line["daily"] = daily_;
    line["attempt"] = ++attempts_;
    line["game"] = attempt.game;
    line["finished"] = finished;
    if (finished) {
      line["result"] = attempt.outcome == DailyChallenge::Outcome::Counted ? "counted" : "practice";
      line["score"] = attempt.summary.score.ToString();
      line["highest"] = attempt.summary.highest.ToString();
      line["moves"] = attempt.summary.moves;
      line["merges"] = attempt.summary.merges;
      line["longestChain"] = attempt.summary.longestChain;
    }
    line["replay"] = attempt.file.string();
    std::cout << line.dump() << '\n';
    return true;
  }

  int PlayReplay(const ProgramOptions& options);

  CLI::App* sub_ = nullptr;
  CLI::Option* replayOption_ = nullptr;
  CLI::Option* dailyOption_ = nullptr;
  std::string daily_;
  std::unique_ptr<engine::PrefStore> save_;  // the data directory's store, for a day's game
  std::filesystem::path folder_;
  std::string ads_;
  int attempts_ = 0;
  std::string replay_;
  uint64_t seed_ = 0;
  std::vector<int> drops_;
  int games_ = 0;
  bool verbose_ = false;
};

// --- replay

template <class T>
T* LivePopup() {
  std::vector<T*> found = engine::World::Current().FindComponents<T>();
  return found.empty() ? nullptr : found.back();
}

// The recorded game paid for its power-ups and continues; where those gems came from is no part
// of the replay, so a balance that falls short is made up before the command.
void AffordGems(int32_t price) {
  PlayerProfile& gm = PlayerProfile::GetInstance();
  if (gm.gemBalance < price) gm.AddGems(price - gm.gemBalance);
}

// A continue paid with an ad waits for the ad as the player did (the ad network loads it in its
// own time), and the ad is closed at once, which still pays.
void AwaitRewardedAd(ScreenDriver& driver) {
  constexpr double kMostSeconds = 10;
  for (double t = 0; t < kMostSeconds && !AdService::Get().RewardedReady();
       t += ScreenDriver::kFrame)
    driver.Frame();
}

void CloseAds(ScreenDriver& driver) {
  driver.Run(kAnswerSeconds);
  for (int i = 0; i < kMaxAnswers && TopIs<AdSimulatorPopup>(); ++i) {
    DeclinePopup();
    driver.Run(kAnswerSeconds);
  }
}

// Plays one recorded command through the screen; false with the reason when the screen could not
// take it the way the player gave it.
bool PlayCommand(SimGame& game, const ReplayCommand& command, SimGame::Move& move,
                 std::string& why) {
  ScreenDriver& driver = game.Driver();
  GameScreen& screen = driver.Screen();
  PowerUpMode& powerUps = driver.PowerUps();
  using Kind = ReplayCommand::Kind;
  const bool wantsContinue = command.kind == Kind::Continue || command.continued;
  Popup* top = game.AnswerPopups(command.kind == Kind::DoubleIt);
  if (wantsContinue != Is<ContinueDialog>(top)) {
    why = wantsContinue ? "no continue dialog is open" : "the board is full";
    return false;
  }
  auto block = [&](int cell) -> BlockView* {
    return cell >= 0 && cell < static_cast<int>(screen.blocks.size())
               ? screen.blocks[static_cast<size_t>(cell)]
               : nullptr;
  };
  auto usePowerUp = [&](PowerUps kind, std::initializer_list<int> cells) {
    AffordGems(command.price);
    if (command.continued) {
      if (ContinueDialog* dialog = ContinueDialog::GetInstance())
        dialog->OnClickPowerUp(static_cast<int32_t>(kind));
      driver.Run(kAnswerSeconds);
    } else {
      powerUps.TogglePowerUp(static_cast<int>(kind));
    }
    for (int cell : cells) {
      BlockView* view = block(cell);
      if (!view) {
        why = "no block in cell " + std::to_string(cell);
        return false;
      }
      powerUps.UsePowerUpOn(*view);
    }
    return true;
  };
  switch (command.kind) {
    case Kind::Drop:
      move = game.Drop(command.column);
      if (move.screen.row != command.row) {
        why = move.screen.row < 0 ? "the drop was refused"
                                  : "it landed in row " + std::to_string(move.screen.row) +
                                        ", not " + std::to_string(command.row);
        return false;
      }
      return true;
    case Kind::Swap:
      if (!usePowerUp(PowerUps::Swap, {command.cell, command.other})) return false;
      break;
    case Kind::Hammer:
      if (!usePowerUp(PowerUps::Delete, {command.cell})) return false;
      break;
    case Kind::Undo:
      AffordGems(command.price);
      powerUps.UndoPowerUp(static_cast<int>(PowerUps::Undo));
      break;
    case Kind::DoubleIt: {
      DoubleItOffer* offer = Is<DoubleItOffer>(top) ? LivePopup<DoubleItOffer>() : nullptr;
      if (!offer) {
        why = "no double-it offer is open";
        return false;
      }
      AffordGems(command.price);
      offer->DoubleIt();
      break;
    }
    case Kind::Continue: {
      ContinueDialog* dialog = ContinueDialog::GetInstance();
      if (command.paidWith == "gems") {
        AffordGems(ContinueDialog::ContinuePrice());
        dialog->OnClickCoin();
      } else if (command.paidWith == "ad") {
        AwaitRewardedAd(driver);
        dialog->OnClickAds();
        CloseAds(driver);
      } else if (command.paidWith == "gameover-ad") {
        dialog->OnClickAgain();
        driver.Run(kAnswerSeconds);
        GameOverDialog* over = LivePopup<GameOverDialog>();
        if (!over) {
          why = "no game-over dialog opened";
          return false;
        }
        AwaitRewardedAd(driver);
        over->OnClickAds();
        CloseAds(driver);
      } else {
        why = "it was paid with \"" + command.paidWith + "\", which no dialog offers";
        return false;
      }
      break;
    }
    case Kind::Resume:
      break;
  }
  driver.Run(kAnswerSeconds);
  move.screen.settled = driver.Settle();
  return true;
}

// What a checked day's game is: the deal of its day, every command as recorded.
void PrintDailyVerdict(const Replay& replay, const std::string& day, BoardModel& board) {
  int64_t drops = 0;
  for (const ReplayCommand& command : replay.commands)
    drops += command.kind == ReplayCommand::Kind::Drop;
  nlohmann::ordered_json line;
  line["daily"] = day;
  line["deal"] = "the day's deal";
  line["played"] = replay.final ? "exactly as recorded" : "as recorded up to where it was cut off";
  line["commands"] = replay.commands.size();
  line["moves"] = drops;
  line["score"] = board.Score().ToString();
  line["highest"] = board.GetMapMaxNumber().ToString();
  line["gameOver"] = board.IsBoardFull();
  std::cout << line.dump() << '\n';
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names)
    out += (out.empty() ? "" : ", ") + name;
  return out;
}

int SimCommand::PlayReplay(const ProgramOptions& options) {
  std::string text, error;
  if (!Replay::ReadFile(replay_, text, error)) {
    std::cerr << "upmerge: cannot read the replay " << replay_ << ": " << error << "\n";
    return kBadReplay;
  }
  const std::optional<Replay> replay = Replay::Parse(text, error);
  text = std::string();
  if (!replay) {
    std::cerr << "upmerge: " << replay_ << " is no replay: " << error << "\n";
    return kBadReplay;
  }
  if (!verbose_) engine::Log::SetPrintLevel(engine::Log::Level::Warning);
  // A day's game is checked against the day's deal made afresh, not against its own start.
  const std::optional<std::string> day = DailyDeal::DateOf(*replay);
  if (day && !core::DailySeed(*day)) {
    std::cerr << "upmerge: " << replay_ << " is no replay: it claims the day's challenge of \""
              << *day << "\", which is no date\n";
    return kBadReplay;
  }
  // The recorded start's keys go in before the game starts, so that its tables, remote values and
  // milestone counters are those the recorded game had.
  bool startKept = true;
  SimGame game(":memory:", day ? *core::DailySeed(*day) : replay->seed,
               day ? std::string() : options.remoteConfig, [&](engine::World& world) {
                 if (day) {
                   DailyDeal::PrepareStore(world, *day);
                   return;
                 }
                 // The replay of this run is its own, kept in memory: it is what each command is
                 // checked by.
                 nlohmann::ordered_json start = replay->start;
                 if (start.is_object()) start.erase(StoredKeys::ReplayName);
                 startKept =
                     SavedGameKeys::Apply(world.Prefs(), start, SavedGameKeys::ReplayStartKeys());
               });
  if (!startKept) {
    std::cerr << "upmerge: " << replay_ << " is no replay: its start holds values no game stores\n";
    return kBadReplay;
  }
  std::string adError;
  StartAdNetwork(options.ads, adError);
  game.AwaitAdConsent();
  game.AnswerPopups();
  BoardModel& board = game.Board();
  if (day) {
    DailyDeal::Deal(board, *day);
    game.Driver().Settle();
    if (const std::string differ = DailyDeal::DealDifference(board.CurrentReplay(), *replay);
        !differ.empty()) {
      std::cerr << "upmerge: " << replay_ << " is not the deal of the day's challenge of " << *day
                << ": it differs from the deal in its " << differ << "\n";
      return kReplayDiverged;
    }
  } else if (!board.PutState(replay->startState)) {
    std::cerr << "upmerge: " << replay_ << " is no replay: its start state is unreadable\n";
    return kBadReplay;
  } else {
    game.Driver().Settle();
  }

  size_t recorded = board.CurrentReplay().commands.size();
  int64_t move = 0;
  for (size_t i = 0; i < replay->commands.size(); ++i) {
    if (StopRequested()) return StoppedStatus();
    const ReplayCommand& command = replay->commands[i];
    const std::string where =
        "command " + std::to_string(i + 1) + " (" + ReplayCommand::KindName(command.kind) + ")";
    if (const std::string broken = day ? DailyDeal::RuleBroken(command) : std::string();
        !broken.empty()) {
      std::cerr << "upmerge: the replay breaks the day's rules at " << where << ": " << broken
                << "\n";
      return kReplayDiverged;
    }
    if (command.kind == ReplayCommand::Kind::Resume) {
      // The recorded game was loaded again from its store here: the state it was saved with is
      // this one, and the game goes on as the program's start loads it.
      const std::vector<std::string> differ = board.CurrentState().Differences(command.state);
      if (!differ.empty()) {
        std::cerr << "upmerge: the replay diverged at " << where << ": the " << Joined(differ)
                  << " differ from the saved game's\n";
        return kReplayDiverged;
      }
      board.StartGameContinue();
      game.Driver().Settle();
      continue;
    }
    SimGame::Move played;
    std::string why;
    if (!PlayCommand(game, command, played, why)) {
      PrintMove(game, ++move, played.screen.col, played.screen.row, played.merges,
                ReplayCommand::KindName(command.kind));
      std::cerr << "upmerge: the replay diverged at " << where << ": " << why << "\n";
      return kReplayDiverged;
    }
    const std::vector<ReplayCommand>& now = board.CurrentReplay().commands;
    if (now.size() != recorded + 1 || !(now.back() == command)) {
      PrintMove(game, ++move, played.screen.col, played.screen.row, played.merges,
                ReplayCommand::KindName(command.kind));
      std::cerr << "upmerge: the replay diverged at " << where
                << ": the game did not take it as recorded\n";
      return kReplayDiverged;
    }
    recorded = now.size();
    PrintMove(game, ++move, played.screen.col, played.screen.row, played.merges,
              ReplayCommand::KindName(command.kind));
  }
  if (replay->commands.empty()) PrintMove(game, 0, -1, -1, 0);
  // A replay cut off before its final line (a kill) has every command checked, but no end state.
  if (replay->final) {
    const std::vector<std::string> differ = board.CurrentState().Differences(*replay->final);
    if (!differ.empty()) {
      std::cerr << "upmerge: the replay diverged: the final " << Joined(differ)
                << " differ from the recorded ones\n";
      return kReplayDiverged;
    }
  }
  if (day) PrintDailyVerdict(*replay, *day, board);
  return 0;
}

}  // namespace

std::unique_ptr<Command> MakeSimCommand(CLI::App& cli) {
  return std::make_unique<SimCommand>(cli);
}

}  // namespace app
