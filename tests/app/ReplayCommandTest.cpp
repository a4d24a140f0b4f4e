/*
 * Plays games through the screen driver on a store in a temporary directory, then checks that
 * their recordings stand on their own. The usual path is to open, play, copy the replay, close,
 * and hand the replay file to a separate sim run, whose last output line must match the recorded
 * board, queue and score. The store and the replays share one directory, so opening again
 * continues the saved game. Other tests damage a replay file and check the exit status or the
 * recovery, and the last group covers the second chance: leaving a game by restart, taking it
 * back, and when each game gets its summary.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/GameSummaryWatch.h"
#include "app/PopupAnswers.h"
#include "app/ReplaySummary.h"
#include "app/RunProgram.h"
#include "board/BoardModel.h"
#include "board/Replay.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/World.h"
#include "progress/GameSummaries.h"
#include "progress/PlayerProfile.h"
#include "progress/SecondChance.h"
#include "progress/StoredKeys.h"
#include "screen/BlockView.h"
#include "screen/ContinueDialog.h"
#include "screen/DoubleItOffer.h"
#include "screen/GameOverDialog.h"
#include "screen/GameOverFlow.h"
#include "screen/GameScreen.h"
#include "screen/PowerUpMode.h"
#include "screen/ScreenDriver.h"
#include "shell/ConfirmPopup.h"
#include "shell/DialogStack.h"
#include "shell/GameListPage.h"
#include "shell/Pause.h"
#include "shell/Restart.h"
#include "support/QuietLog.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using app::DeclinePopup;
using app::TopPopupName;

// Reads in binary so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, so its absence only shows in what the caller does with the text.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The last matching component in the current world, or null when there is none; callers use it to
// reach a dialog that has just opened.
template <class T>
T* Live() {
  std::vector<T*> found = engine::World::Current().FindComponents<T>();
  return found.empty() ? nullptr : found.back();
}

// The game as the program starts it, on a store file in a temporary data directory; closed and
// opened again as the program would be.
class RecordedGame : public ::testing::Test {
 protected:
  // Declared first, so it is built before the world and the driver and destroyed after them.
  QuietLog quietLog;
  RecordedGame() {}
  ~RecordedGame() override { Close(); }

  // Closes the running game first, so two worlds never hold the same store file. The directory
  // stays between calls, so a second Open finds whatever the first one saved, whatever the seed.
  void Open(uint64_t seed) {
    Close();
    world = app::MakeGameWorld((temp / "prefs.sqlite3").string(), seed);
    // Written before the game starts, so that StartGame already sees a player past the first game.
    world->Prefs().SetInt(StoredKeys::GuideGame02, 1);
    driver = app::StartGame(*world);
    // The first start's popups (consent, calendar, gift) go first, as a player closes them.
    Answer("none");
  }
  void Close() {
    // The driver was started on the world, so it goes first. Resetting an empty pointer does
    // nothing, which lets the destructor call Close again after a test has done so.
    driver.reset();
    world.reset();
  }

  // These references come through the driver and must not be used after Close; tests copy the
  // replay or its name out beforehand.
  BoardModel& Board() { return driver->Board(); }
  GameScreen& Screen() { return driver->Screen(); }
  fs::path FileOf(const std::string& name) { return temp / "replays" / (name + ".json"); }

  // Declines popups until the given kind is on top (None: until none is open); the double-it
  // offer is taken when acceptDoubleIt is set.
  void Answer(const std::string& until) {
    // At most 50 answers, so a popup that will not go away ends the loop instead of hanging the
    // test. The caller is not told which way the loop ended and has to look at the top popup
    // itself.
    for (int i = 0; i < 50 && TopPopupName() != until && TopPopupName() != "none"; ++i) {
      if (acceptDoubleIt && TopPopupName() == "double it") {
        Live<DoubleItOffer>()->DoubleIt();
      } else {
        DeclinePopup();
      }
      // The answer has to play out before the next pass reads the top popup's name, or the same
      // popup could be answered twice.
      driver->Run(0.5);
      driver->Settle();
    }
  }
  // Greedy drops, popups declined on the way, until the continue dialog opens or moves run out.
  void PlayUntilFull(int moves) {
    for (int i = 0; i < moves; ++i) {
      // Stopping at the continue dialog leaves it open for the caller to act on; answering down to
      // none, as PlayMoves does, would decline it.
      Answer("continue");
      if (TopPopupName() == "continue") return;
      const int col = driver->GreedyColumn();
      // A negative column means there is nowhere to drop. The helper then returns without a
      // dialog, just as when the moves run out, so callers check for the dialog themselves.
      if (col < 0) break;
      driver->TapColumn(col);
    }
  }
  // Popups are answered before each drop, not after it, so one opened by the last drop is still
  // there on return. A failed assertion leaves only this helper; the test itself goes on with the
  // failure recorded.
  void PlayMoves(int moves) {
    for (int i = 0; i < moves; ++i) {
      Answer("none");
      const int col = driver->GreedyColumn();
      ASSERT_GE(col, 0);
      driver->TapColumn(col);
    }
  }
  // Two cells holding different numbers (the swap takes no pair of equals).
  std::pair<int, int> SwapPair() {
    // Takes the first filled cell, then the first later cell whose number differs: with cells
    // empty, 2, 2, 4 the result is {1, 3}.
    int a = -1;
    for (int cell = 0; cell < BoardModel::kCellCount; ++cell) {
      if (Board().GetNumber(cell).IsZero()) continue;
      if (a < 0) {
        a = cell;
      } else if (Board().GetNumber(cell) != Board().GetNumber(a)) {
        return {a, cell};
      }
    }
    // Both are -1 even when one filled cell was found, so checking the second value is enough to
    // know that the first is valid.
    return {-1, -1};
  }
  // Goes straight to the power-up mode without a pointer event. The cell must hold a block,
  // because its view is dereferenced here and an empty cell has none.
  void Tap(int cell) {
    Screen().GetComponent<PowerUpMode>()->UsePowerUpOn(*Screen().blocks[static_cast<size_t>(cell)]);
  }

  struct Played {
    RunResult result;
    nlohmann::json last;  // the last line
  };
  // Runs the program in its own process with the file as its only input, so nothing from the game
  // in this process can help the replay along.
  Played Replay(const fs::path& file) {
    Played played;
    played.result = RunProgram({"sim", "--replay", file.string()});
    std::istringstream lines(played.result.out);
    std::string line, last;
    while (std::getline(lines, line))
      if (!line.empty()) last = line;
    // With exceptions turned off, missing or broken output becomes a discarded value instead of a
    // throw. The bad-file tests rely on that, as they look only at the exit code and the error
    // text.
    played.last = nlohmann::json::parse(last, nullptr, false);
    return played;
  }
  void ExpectReplayMatches(const fs::path& file) {
    std::string error;
    // Inside the fixture the bare name Replay is the member function, so the type needs its
    // leading colons.
    const std::optional<::Replay> recorded = ::Replay::Parse(ReadFile(file), error);
    ASSERT_TRUE(recorded.has_value()) << error;
    const Played played = Replay(file);
    ASSERT_EQ(played.result.exitCode, 0) << played.result.err;
    ASSERT_TRUE(played.last.is_object()) << played.result.out;
    // Without a recorded final state there would be nothing to compare the run against, and the
    // lines below dereference it.
    ASSERT_TRUE(recorded->final.has_value());
    EXPECT_EQ(played.last["board"], recorded->final->board);
    EXPECT_EQ(played.last["queue"], recorded->final->queue);
    EXPECT_EQ(played.last["score"], recorded->final->score);
  }

  bool acceptDoubleIt = false;
  // Members are destroyed in reverse order, so the directory outlives the world and the driver
  // declared after it.
  TempDir temp{"upmerge-replay-game"};
  std::unique_ptr<engine::World> world;
  std::unique_ptr<ScreenDriver> driver;
};

int Count(const ::Replay& replay, ReplayCommand::Kind kind) {
  int n = 0;
  for (const ReplayCommand& command : replay.commands)
    n += command.kind == kind;
  return n;
}

TEST_F(RecordedGame, AGameWithPowerUpsAndAContinueReplaysToTheSameBoardQueueAndScore) {
  Open(31);
  acceptDoubleIt = true;
  PlayerProfile::GetInstance().AddGems(100000);
  PlayMoves(15);
  const auto [a, b] = SwapPair();
  // Only b needs checking, since SwapPair sets both cells or neither.
  ASSERT_GE(b, 0);
  Screen().GetComponent<PowerUpMode>()->TogglePowerUp(static_cast<int>(PowerUps::Swap));
  Tap(a);
  Tap(b);
  driver->Settle();
  PlayMoves(3);
  // The pair is looked up again because the board has changed since the swap. The hammer needs
  // just one filled cell, so the second value is ignored.
  const auto [c, unused] = SwapPair();
  Screen().GetComponent<PowerUpMode>()->TogglePowerUp(static_cast<int>(PowerUps::Delete));
  Tap(c);
  driver->Settle();
  // One drop between the hammer and the undo, so that a drop is the latest move when the undo
  // comes.
  PlayMoves(1);
  Screen().GetComponent<PowerUpMode>()->UndoPowerUp(static_cast<int>(PowerUps::Undo));
  driver->Settle();
  // 2000 is only a ceiling; the loop is expected to end earlier, at the continue dialog asserted
  // below.
  PlayUntilFull(2000);
  ContinueDialog* dialog = ContinueDialog::GetInstance();
  ASSERT_NE(dialog, nullptr);
  dialog->OnClickCoin();
  driver->Run(1);
  driver->Settle();
  PlayUntilFull(8);
  // Copied by value while the board is alive, since Close destroys it. The checks below use this
  // copy and the file on disk.
  const ::Replay replay = Board().CurrentReplay();
  Close();

  EXPECT_EQ(Count(replay, ReplayCommand::Kind::Swap), 1);
  // The Delete power-up is recorded under the kind Hammer.
  EXPECT_EQ(Count(replay, ReplayCommand::Kind::Hammer), 1);
  EXPECT_EQ(Count(replay, ReplayCommand::Kind::Undo), 1);
  ASSERT_EQ(Count(replay, ReplayCommand::Kind::Continue), 1);
  // Every double-it offer met on the way is accepted, so their number depends on how the game went
  // and only a lower bound is checked.
  EXPECT_GE(Count(replay, ReplayCommand::Kind::DoubleIt), 1);
  ExpectReplayMatches(FileOf(replay.name));
  // The game's summary plays the same commands on the board alone and counts every merge.
  const GameSummary summary = app::SummarizeReplay(replay);
  EXPECT_GT(summary.merges, 0);
  EXPECT_GT(summary.longestChain, 0);
  // The recorded score is text, so it goes through BigNum first and both sides are printed the
  // same way.
  EXPECT_EQ(summary.score.ToString(), BigNum::Parse(replay.final->score)->ToString());
  // Only drops count as moves; the swap, the hammer, the undo and the continue add nothing.
  EXPECT_EQ(summary.moves, Count(replay, ReplayCommand::Kind::Drop));
  EXPECT_FALSE(summary.daily);
}

// A continue after a rewarded ad, from the continue dialog or from the game-over dialog.
class AdContinue : public RecordedGame, public ::testing::WithParamInterface<bool> {};

TEST_P(AdContinue, ReplaysWithTheAdTakenAgain) {
  const bool fromGameOver = GetParam();
  Open(17);
  std::string error;
  ASSERT_TRUE(app::StartAdNetwork("latency=0", error)) << error;
  Answer("none");
  PlayUntilFull(2000);
  ASSERT_EQ(TopPopupName(), "continue");
  if (fromGameOver) {
    // Turning down the continue leads to the game-over dialog, which has an ad button of its own.
    ContinueDialog::GetInstance()->OnClickAgain();
    driver->Run(1);
    GameOverDialog* over = Live<GameOverDialog>();
    ASSERT_NE(over, nullptr);
    over->OnClickAds();
  } else {
    ContinueDialog::GetInstance()->OnClickAds();
  }
  // The ad must be on top before the next call looks: with no popup open, Answer returns at once
  // and the ad would stay unanswered.
  driver->Run(0.5);
  // The simulated ad, closed at once: a rewarded one still pays.
  Answer("none");
  driver->Settle();
  PlayMoves(3);
  const ::Replay replay = Board().CurrentReplay();
  Close();
  ASSERT_EQ(Count(replay, ReplayCommand::Kind::Continue), 1);
  for (const ReplayCommand& command : replay.commands) {
    if (command.kind != ReplayCommand::Kind::Continue) continue;
    // The command records which dialog the ad was taken from, so the two paths stay
    // distinguishable in the file.
    EXPECT_EQ(command.paidWith, fromGameOver ? "gameover-ad" : "ad");
  }
  ExpectReplayMatches(FileOf(replay.name));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, AdContinue, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "FromTheGameOverDialog" : "FromTheContinueDialog";
                         });

TEST_F(RecordedGame, AGameClosedMidwayThenResumedAndFinishedReplaysExactly) {
  Open(8);
  PlayMoves(20);
  const std::string name = Board().CurrentReplay().name;
  // Opened again with another seed: only the saved game decides how it goes on.
  Open(9);
  // The same name shows that the second start went on with the first recording instead of
  // beginning another.
  EXPECT_EQ(Board().CurrentReplay().name, name);
  PlayUntilFull(2000);
  ASSERT_EQ(TopPopupName(), "continue");
  ContinueDialog::GetInstance()->OnClickAgain();
  driver->Run(1);
  ASSERT_EQ(TopPopupName(), "game over");
  const ::Replay replay = Board().CurrentReplay();
  Close();
  EXPECT_EQ(replay.name, name);
  // The game was reopened once in the middle, and that leaves one Resume among the commands.
  EXPECT_EQ(Count(replay, ReplayCommand::Kind::Resume), 1);
  ExpectReplayMatches(FileOf(name));
}

TEST_F(RecordedGame, SharingAFinishedGamePutsItsReplayOnTheClipboard) {
  Open(4);
  PlayUntilFull(2000);
  ASSERT_EQ(TopPopupName(), "continue");
  ContinueDialog::GetInstance()->OnClickAgain();
  driver->Run(1);
  GameOverDialog* over = Live<GameOverDialog>();
  ASSERT_NE(over, nullptr);
  over->OnClickShare();
  engine::HeadlessSystem* system = world->GetPlatform().HeadlessSystemOrNull();
  ASSERT_NE(system, nullptr);
  const std::string clip = system->ClipboardText();
  // Only the first line break separates the message from the replay, since the replay text itself
  // runs over several lines.
  const size_t newline = clip.find('\n');
  ASSERT_NE(newline, std::string::npos);
  EXPECT_EQ(clip.substr(0, newline), system->SharedTexts().back());
  std::string error;
  const std::optional<::Replay> shared = ::Replay::Parse(clip.substr(newline + 1), error);
  ASSERT_TRUE(shared.has_value()) << error;
  EXPECT_EQ(shared->name, Board().CurrentReplay().name);
  // The game is still open here, so the shared final state can be compared with the live board.
  EXPECT_EQ(shared->final, Board().CurrentState());
}

// A replay that cannot be played back says why, with its own exit status.
struct BadFileCase {
  const char* name;
  // The cases expect 4 when the file cannot be read as a replay, and 5 when it reads well but
  // plays out differently.
  int exitCode;
  const char* says;
  // Changes a good replay's lines (the header, the commands, the final line); null: the file is
  // made by text below instead.
  void (*change)(std::vector<nlohmann::ordered_json>& lines);
  // When this and change are both null no file is written, which is the missing-file case.
  std::string (*text)();
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const BadFileCase& c, std::ostream* os) {
  *os << c.name;
}

class BadReplayFile : public RecordedGame, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadReplayFile, EndsWithTheReason) {
  const BadFileCase& c = GetParam();
  const fs::path file = temp / "bad.json";
  if (c.change) {
    Open(3);
    PlayMoves(6);
    const std::string name = Board().CurrentReplay().name;
    Close();
    std::vector<nlohmann::ordered_json> lines;
    std::istringstream in(ReadFile(FileOf(name)));
    // The ordered JSON type keeps each line's keys in their recorded order, so the rewritten file
    // differs in content only where change touched it.
    for (std::string line; std::getline(in, line);)
      lines.push_back(nlohmann::ordered_json::parse(line));
    c.change(lines);
    // The stream's scope ends with this branch, so the file is flushed and closed before the
    // program reads it.
    std::ofstream out(file);
    for (const auto& line : lines)
      out << line.dump() << "\n";
  } else if (c.text) {
    std::ofstream(file) << c.text();
  }
  const Played played = Replay(file);
  EXPECT_EQ(played.result.exitCode, c.exitCode) << played.result.err;
  EXPECT_NE(played.result.err.find(c.says), std::string::npos) << played.result.err;
}

// The brackets balance and the text is well-formed JSON, so its depth of 200000 is the only thing
// to refuse at the parsing stage.
std::string DeeplyNested() {
  return R"({"version": 2, "name": "x", "seed": 1, "start": {"keys": )" + std::string(200000, '[') +
         std::string(200000, ']') + "}}\n";
}

INSTANTIATE_TEST_SUITE_P(
    Replays, BadReplayFile,
    ::testing::Values(
        BadFileCase{"Missing", 4, "cannot read the replay", nullptr, nullptr},
        BadFileCase{"NotJson", 4, "is no replay: not JSON", nullptr,
                    [] { return std::string("{\"version\": 1,"); }},
        BadFileCase{"NestedDeeply", 4, "nested deeper than", nullptr, DeeplyNested},
        BadFileCase{"UnknownCommand", 4, "unknown command",
                    [](std::vector<nlohmann::ordered_json>& r) { r[1]["do"] = "jump"; }, nullptr},
        BadFileCase{"ADropTheBoardRefuses", 5, "diverged at command 3 (drop)",
                    [](std::vector<nlohmann::ordered_json>& r) { r[3]["row"] = 7; }, nullptr},
        BadFileCase{
            "AnotherFinalScore", 5, "the final score differ",
            [](std::vector<nlohmann::ordered_json>& r) { r.back()["final"]["score"] = "123456"; },
            nullptr},
        BadFileCase{"AnotherFinalBoardAndQueue", 5, "the final board, queue differ",
                    [](std::vector<nlohmann::ordered_json>& r) {
                      // Two parts are changed and the score is left alone, so the message has to
                      // list exactly the board and the queue.
                      r.back()["final"]["board"] = "2";
                      r.back()["final"]["queue"] = "4";
                    },
                    nullptr}),
    [](const ::testing::TestParamInfo<BadFileCase>& param) { return param.param.name; });

TEST_F(RecordedGame, ADirectoryGivenAsTheReplayEndsWithTheReason) {
  // Joining an empty name gives the temporary directory itself with a trailing separator.
  const Played played = Replay(temp / "");
  EXPECT_EQ(played.result.exitCode, 4);
  EXPECT_NE(played.result.err.find("it is a directory"), std::string::npos) << played.result.err;
}

// The saved game's own replay file damaged or replaced: the game starts and goes on every time,
// the bad file is set aside with a warning and a new replay begins.
struct BadSavedReplayCase {
  const char* name;
  void (*spoil)(const fs::path& file);
};

void PrintTo(const BadSavedReplayCase& c, std::ostream* os) {
  *os << c.name;
}

class BadSavedReplay : public RecordedGame,
                       public ::testing::WithParamInterface<BadSavedReplayCase> {};

TEST_P(BadSavedReplay, IsSetAsideAndTheGameGoesOn) {
  Open(12);
  PlayMoves(4);
  const std::string name = Board().CurrentReplay().name;
  // The board's stored text is kept from before the damage, to be compared with the new replay's
  // starting board.
  const std::string board = world->Prefs().GetString(StoredKeys::OldGame);
  Close();
  GetParam().spoil(FileOf(name));
  for (int run = 0; run < 2; ++run) {
    const RunResult result =
        RunProgram({"--data-dir", temp.String(), "sim", "--seed", "1", "--drop", "3"});
    ASSERT_EQ(result.exitCode, 0) << "run " << run << ": " << result.err;
    // Only the first run may warn: it moves the bad file away, and the second must find a readable
    // replay in use.
    EXPECT_EQ(result.err.find("unreadable") != std::string::npos, run == 0) << result.err;
  }
  fs::path aside = FileOf(name);
  // Appending with += adds no separator, so the result is a sibling ending in ".json.unreadable-1"
  // and not a path inside the replay.
  aside += ".unreadable-1";
  EXPECT_TRUE(fs::exists(aside));
  // The game went on from the saved board, with a replay of its own from there.
  Open(12);
  EXPECT_NE(Board().CurrentReplay().name, name);
  ASSERT_FALSE(Board().CurrentReplay().commands.empty());
  // The starting board is still the one saved before the damage although both runs have played
  // since, so the second run and this start continued the recording the first one began.
  EXPECT_EQ(Board().CurrentReplay().startState.board, board);
}

INSTANTIATE_TEST_SUITE_P(
    Replays, BadSavedReplay,
    ::testing::Values(BadSavedReplayCase{"NestedDeeply",
                                         [](const fs::path& file) {
                                           std::ofstream(file) << DeeplyNested();
                                         }},
                      BadSavedReplayCase{"ADirectory",
                                         [](const fs::path& file) {
                                           // The file has to go before a directory can take its
                                           // path. The inner directory keeps it non-empty, so a
                                           // plain remove of it would fail.
                                           fs::remove(file);
                                           fs::create_directories(file / "inside");
                                         }},
                      BadSavedReplayCase{"CutInTheHeader",
                                         [](const fs::path& file) {
                                           // Read before the stream below is opened, because
                                           // opening it for writing empties the file.
                                           const std::string text = ReadFile(file);
                                           std::ofstream(file) << text.substr(0, 20);
                                         }}),
    [](const ::testing::TestParamInfo<BadSavedReplayCase>& param) { return param.param.name; });

// --- the second chance

class SecondChanceGame : public RecordedGame {
 protected:
  // Pause, restart, yes: as the player starts a new game over the one in play.
  void RestartFromPause() {
    Screen().GetComponent<GameOverFlow>()->ShowPause();
    driver->Run(0.6);
    Pause* pause = Live<Pause>();
    ASSERT_NE(pause, nullptr);
    pause->OnClickRestart();
    driver->Run(0.6);
    Restart* restart = Live<Restart>();
    ASSERT_NE(restart, nullptr);
    restart->OnClickYes();
    driver->Run(0.6);
    driver->Settle();
  }
  void GoHome() {
    Screen().GetComponent<GameOverFlow>()->ShowPause();
    driver->Run(0.6);
    Pause* pause = Live<Pause>();
    ASSERT_NE(pause, nullptr);
    pause->OnClickHome();
    driver->Run(1);
  }
  // Null when the home page or its button is not there. An entry that is present may still be
  // hidden, so tests check its active state separately.
  engine::Node* ResumeEntry() {
    GameListPage* page = Live<GameListPage>();
    return page && page->m_resumeButton ? page->m_resumeButton->GetNode() : nullptr;
  }
};

TEST_F(SecondChanceGame, ResumingPutsTheOldGameBackExactlyAndKeepsWhatTheNewOneEarned) {
  Open(12);
  PlayMoves(25);
  const ReplayState old = Board().CurrentState();
  const BigNum best = Board().MaxScore();
  const std::string oldReplay = Board().CurrentReplay().name;
  RestartFromPause();
  ASSERT_TRUE(Board().IsBoardEmpty()) << "a new game began";
  // One drop short of the number that ends the offer, the latest point at which the old game can
  // still be resumed.
  PlayMoves(SecondChance::kOfferDrops - 1);
  // Taken after the new game's drops, so they include what it earned; resuming must restore the
  // board without rolling these back.
  const int32_t gems = PlayerProfile::GetInstance().gemBalance;
  const int32_t exp = PlayerProfile::GetInstance().exp;
  const int32_t level = PlayerProfile::GetInstance().lv;
  GoHome();
  engine::Node* entry = ResumeEntry();
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->IsActiveInHierarchy());

  entry->GetComponent<engine::Button>()->Click();
  driver->Run(0.6);
  ConfirmPopup* confirm = Live<ConfirmPopup>();
  ASSERT_NE(confirm, nullptr);
  // The click on the entry only asks; the old game comes back after this confirmation.
  confirm->OnClickOk();
  driver->Run(1);
  driver->Settle();
  ASSERT_TRUE(driver->InGame());
  EXPECT_EQ(Board().CurrentState(), old);
  EXPECT_EQ(Board().MaxScore(), best);
  EXPECT_EQ(Board().CurrentReplay().name, oldReplay);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, gems);
  EXPECT_EQ(PlayerProfile::GetInstance().exp, exp);
  EXPECT_EQ(PlayerProfile::GetInstance().lv, level);
  EXPECT_FALSE(SecondChance::IsOffered());
  // The screen shows the old game, and it plays on.
  for (int cell = 0; cell < BoardModel::kCellCount; ++cell) {
    BlockView* view = Screen().blocks[static_cast<size_t>(cell)];
    // A cell without a view is compared as zero, so a block missing from the screen and one left
    // over both fail.
    EXPECT_EQ(view ? view->number : BigNum(), Board().GetNumber(cell)) << "cell " << cell;
  }
  PlayMoves(3);
  // The resumed game's replay goes on from the resume and plays back exactly.
  const std::string name = Board().CurrentReplay().name;
  Close();
  ExpectReplayMatches(FileOf(name));
}

TEST_F(SecondChanceGame, ARestartOfTheHardlyPlayedNewGameKeepsTheOlderGameOnOffer) {
  Open(14);
  PlayMoves(12);
  const ReplayState old = Board().CurrentState();
  RestartFromPause();
  PlayMoves(2);
  // This abandons a game of only two drops while the first is still on offer, so the first game
  // must stay the kept one.
  RestartFromPause();
  PlayMoves(2);
  EXPECT_TRUE(SecondChance::IsOffered());
  ASSERT_TRUE(SecondChance::Restore());
  // Restore brings the kept game back as the saved one, and the board has to load it again before
  // its state can be compared.
  Board().ReloadSavedGame();
  EXPECT_EQ(Board().CurrentState(), old);
}

// A game set aside for the second chance has not ended: it is summarised when it really ends,
// and the new game it displaced when it is put back.
TEST_F(SecondChanceGame, AKeptGameIsSummarisedOnlyWhenItEnds) {
  Open(14);
  // The watch is installed on this world, so it has to be done after Open, which builds a new one
  // each time.
  app::GameSummaryWatch::Install(*world);
  PlayMoves(12);
  const std::string kept = Board().CurrentReplay().name;
  RestartFromPause();
  const std::string displaced = Board().CurrentReplay().name;
  ASSERT_NE(displaced, kept);
  EXPECT_EQ(GameSummaries::Count(world->Prefs()), 0);
  PlayMoves(2);
  ASSERT_TRUE(SecondChance::Restore());
  Board().ReloadSavedGame();
  driver->Run(0.5);
  std::vector<GameSummary> rows = GameSummaries::ReadAll(world->Prefs());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].game, displaced);
  EXPECT_EQ(rows[0].moves, 2);
  EXPECT_GE(rows[0].merges, 0) << "played again on the board alone";

  PlayMoves(3);
  // Read before StartNewGame replaces the game whose score it is.
  const BigNum keptScore = Board().Score();
  Board().StartNewGame();
  driver->Run(0.5);
  rows = GameSummaries::ReadAll(world->Prefs());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].game, kept);
  // 12 drops before the restart and 3 after the resume make 15; the 2 drops of the displaced game
  // belong to its own row.
  EXPECT_EQ(rows[1].moves, 15);
  EXPECT_GE(rows[1].merges, 0);
  EXPECT_EQ(rows[1].score.ToString(), keptScore.ToString());
}

// A game played on the screen is summarised from its commands as the board applied them: its
// merges stand even when its file can no longer be played back.
TEST_F(SecondChanceGame, AGameIsSummarisedFromItsCommandsAsTheyWerePlayed) {
  Open(14);
  app::GameSummaryWatch::Install(*world);
  driver->Run(0.1);
  int64_t merges = 0;
  int longest = 0;
  core::Subscription counter = Board().CommandApplied.Subscribe([&](const MoveReport& report) {
    merges += report.Merges();
    // Keeps the most merges made by any single command, the figure the summary's longest chain is
    // held against.
    longest = std::max(longest, report.Merges());
  });
  PlayerProfile::GetInstance().AddGems(1000);
  PlayMoves(12);
  const auto [a, b] = SwapPair();
  ASSERT_GE(b, 0);
  Screen().GetComponent<PowerUpMode>()->TogglePowerUp(static_cast<int>(PowerUps::Swap));
  Tap(a);
  Tap(b);
  driver->Settle();
  PlayMoves(4);
  ASSERT_GT(merges, 0);
  const std::string played = Board().CurrentReplay().name;

  // The first drop's landing row as the file has it is made wrong.
  std::string text = ReadFile(FileOf(played));
  // The search starts at the first line break, past the header, so it finds the row in a command
  // line.
  const size_t row = text.find("\"row\":", text.find('\n'));
  ASSERT_NE(row, std::string::npos);
  // The quoted key and its colon take six characters, so the digit stands at row + 6.
  char& digit = text[row + 6];
  // The digit always changes and stays a valid number: 4 becomes 5, and 7 wraps round to 0.
  digit = digit == '7' ? '0' : static_cast<char>(digit + 1);
  std::ofstream(FileOf(played), std::ios::binary | std::ios::trunc) << text;

  Board().StartNewGame();
  driver->Run(0.5);
  const std::vector<GameSummary> rows = GameSummaries::ReadAll(world->Prefs());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].game, played);
  // 12 drops and 4 more make 16; the swap between them is not a move.
  EXPECT_EQ(rows[0].moves, 16);
  EXPECT_EQ(rows[0].merges, merges);
  EXPECT_EQ(rows[0].longestChain, longest);
}

TEST_F(SecondChanceGame, TheOfferEndsAfterTheNewGamesThirdDropAndCancelChangesNothing) {
  Open(13);
  PlayMoves(10);
  RestartFromPause();
  GoHome();
  ASSERT_NE(ResumeEntry(), nullptr);
  EXPECT_TRUE(ResumeEntry()->IsActiveSelf());
  // Cancelled: the new game stays.
  ResumeEntry()->GetComponent<engine::Button>()->Click();
  driver->Run(0.6);
  ConfirmPopup* confirm = Live<ConfirmPopup>();
  ASSERT_NE(confirm, nullptr);
  confirm->OnClickCancel();
  driver->Run(0.6);
  EXPECT_TRUE(SecondChance::IsOffered());
  driver->OpenGame();
  // An empty board shows that the new game is still in place, as the cancelled resume would have
  // brought back one with blocks.
  EXPECT_TRUE(Board().IsBoardEmpty());
  for (int drop = 1; drop <= SecondChance::kOfferDrops; ++drop) {
    PlayMoves(1);
    // With a limit of three, the offer stands after drops 1 and 2 and is gone after drop 3.
    EXPECT_EQ(SecondChance::IsOffered(), drop < SecondChance::kOfferDrops) << "drop " << drop;
  }
  GoHome();
  // The entry is hidden, not removed, so its node can still be reached here.
  EXPECT_FALSE(ResumeEntry()->IsActiveSelf());
}

}  // namespace
