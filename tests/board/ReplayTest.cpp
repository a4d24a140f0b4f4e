/*
 * Plays games on a board backed by a real store file and checks the replays left on disk: their
 * commands, their states, and how they fare through reopening, damaged data, an unwritable folder
 * and the clearing of old files. The board tests share one path: make a world in a temporary
 * directory, drop numbers, then read the replay whose name the store holds. A second world on the
 * same path stands for a restart. The tables further down feed hand-written texts to the parser,
 * in the whole-JSON form and in the line-by-line form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/ReplayLog.h"
#include "engine/PrefStore.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredKeys.h"
#include "support/TempDir.h"

namespace {

// Binary mode keeps the bytes as they are on disk, with no translation of line ends. A file that
// cannot be opened gives an empty string, so the failure shows up later, when the text is parsed.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A board on a store file in a temporary data directory, so that replays are written beside it.
class ReplayBoard : public BoardWorld {
 protected:
  // For the first world of a test. Tests that reopen call MakeWorld and OpenBoard themselves, so
  // that the second world has just the stored data to go on.
  void Open(uint64_t seed) {
    MakeWorld((dir / "prefs.sqlite3").string(), seed);
    FinishGuide();
    OpenBoard();
  }
  // Goes by the name in the store, not by the board's own replay, so store and file have to agree.
  // EXPECT is used because an ASSERT cannot leave a function that returns a value; callers assert
  // has_value() before they dereference.
  std::optional<Replay> StoredReplay() {
    const std::string name = Prefs().GetString(StoredKeys::ReplayName);
    std::string error;
    std::optional<Replay> replay =
        Replay::Parse(ReadFile(dir / "replays" / (name + ".json")), error);
    EXPECT_TRUE(replay.has_value()) << error;
    return replay;
  }
  // Drops into the first column that takes the number; false when none does.
  bool DropSomewhere(int salt) {
    // The salt picks the first column and the others follow in a ring: with five columns, salt 7
    // tries 2, 3, 4, 0, 1. The choice depends on nothing but the salt and the board, so equal
    // boards given equal salts make equal moves.
    for (int i = 0; i < BoardModel::CONSTANT_MAP_COL; ++i) {
      if (board->Drop((salt + i) % BoardModel::CONSTANT_MAP_COL).accepted) return true;
    }
    return false;
  }

  // Lasts for the whole test, so a second MakeWorld on the same path finds what the first one
  // wrote.
  TempDir dir{"upmerge-replay"};
};

TEST_F(ReplayBoard, EveryCommandIsInTheFileWithTheStateItEndedOn) {
  Open(5);
  board->StartNewGame();
  // Taken before the first drop, since the board moves on from this state with the commands below.
  const ReplayState start = board->CurrentState();
  for (int i = 0; i < 12; ++i)
    ASSERT_TRUE(DropSomewhere(i));
  // A swap, a hammer and an undo of the drop after them, as the power-ups issue them.
  PlayerProfile::GetInstance().AddGems(600);
  // The swap needs two filled cells with different numbers: a is the first filled cell, b the
  // first one after it that differs. If the filled cells all held one number, b would stay -1 and
  // the assertion would end the test before the swap.
  int a = -1, b = -1;
  for (int cell = 0; cell < BoardModel::kCellCount; ++cell) {
    if (board->GetNumber(cell).IsZero()) continue;
    if (a < 0) {
      a = cell;
    } else if (board->GetNumber(cell) != board->GetNumber(a)) {
      b = cell;
      break;
    }
  }
  ASSERT_GE(b, 0);
  ASSERT_TRUE(board->Swap(a, b, 300).accepted);
  // Searched for afresh, because the swap may have changed which cells are filled.
  int hammered = -1;
  for (int cell = 0; cell < BoardModel::kCellCount && hammered < 0; ++cell)
    if (!board->GetNumber(cell).IsZero()) hammered = cell;
  ASSERT_TRUE(board->Hammer(hammered, 200).accepted);
  ASSERT_TRUE(DropSomewhere(3));
  ASSERT_TRUE(board->Undo(100).accepted);
  // A continue takes two calls, the grant and the clearing of rows, yet it counts as one command
  // in the replay.
  board->GrantContinue("ad");
  ASSERT_TRUE(board->ClearRowsFrom(BoardModel::GetIndex(1, 0)).accepted);

  const std::optional<Replay> replay = StoredReplay();
  ASSERT_TRUE(replay.has_value());
  EXPECT_EQ(replay->startState, start);
  EXPECT_EQ(replay->seed, board->NumberSourceSeed());
  // Twelve drops, then swap, hammer, drop, undo and continue: 12 + 5 = 17. The undone drop stays
  // at index 14 with the undo after it at 15; an undo adds to the record and does not shorten it.
  ASSERT_EQ(replay->commands.size(), 17u);
  using Kind = ReplayCommand::Kind;
  const ReplayCommand& swap = replay->commands[12];
  EXPECT_EQ(swap.kind, Kind::Swap);
  EXPECT_EQ(swap.cell, a);
  EXPECT_EQ(swap.other, b);
  EXPECT_EQ(swap.price, 300);
  EXPECT_EQ(replay->commands[13].kind, Kind::Hammer);
  EXPECT_EQ(replay->commands[13].cell, hammered);
  EXPECT_EQ(replay->commands[14].kind, Kind::Drop);
  EXPECT_EQ(replay->commands[15].kind, Kind::Undo);
  EXPECT_EQ(replay->commands[16].kind, Kind::Continue);
  EXPECT_EQ(replay->commands[16].paidWith, "ad");
  EXPECT_EQ(replay->final, board->CurrentState());
  // The start keys are the game as stored when it began.
  EXPECT_EQ(replay->start[StoredKeys::OldGame], start.board);
  EXPECT_EQ(replay->start[StoredKeys::GuideGame02], 1);
}

TEST_F(ReplayBoard, AResumedGameDrawsWhatAnUnbrokenOneDrawsAndGoesOnWithItsReplay) {
  // The twin plays every move in one world; the other is closed and opened again midway.
  std::vector<ReplayState> unbroken;
  {
    // The twin has a directory of its own, so that neither game can read the other's store or
    // replays.
    TempDir twinDir{"upmerge-replay-twin"};
    MakeWorld((twinDir / "prefs.sqlite3").string(), 11);
    FinishGuide();
    OpenBoard();
    board->StartNewGame();
    // unbroken[i] is the state after drop i, that is after i + 1 drops; unbroken[14] is therefore
    // the board after fifteen.
    for (int i = 0; i < 30; ++i) {
      ASSERT_TRUE(DropSomewhere(i));
      unbroken.push_back(board->CurrentState());
    }
    // The twin's world is let go while twinDir still exists, before the block ends and takes the
    // directory object with it.
    world.reset();
  }
  Open(11);
  board->StartNewGame();
  const std::string name = board->CurrentReplay().name;
  for (int i = 0; i < 15; ++i)
    ASSERT_TRUE(DropSomewhere(i));
  // Another seed for the reopened world: only the saved source may decide what comes next.
  MakeWorld((dir / "prefs.sqlite3").string(), 999);
  // StartNewGame is left out on purpose: it would begin another game instead of taking up the
  // stored one.
  OpenBoard();
  EXPECT_EQ(board->CurrentState(), unbroken[14]);
  for (int i = 15; i < 30; ++i) {
    // The salt goes on from 15 as it did for the twin. Other columns would give other boards even
    // if the drawn numbers were the same.
    ASSERT_TRUE(DropSomewhere(i));
    EXPECT_EQ(board->CurrentState(), unbroken[static_cast<size_t>(i)]) << "drop " << i;
  }
  const std::optional<Replay> replay = StoredReplay();
  ASSERT_TRUE(replay.has_value());
  EXPECT_EQ(replay->name, name);
  // Fifteen drops, the resume, fifteen more drops: 15 + 1 + 15 = 31, which puts the resume at
  // index 15 with the state the game was taken up from.
  ASSERT_EQ(replay->commands.size(), 31u);
  EXPECT_EQ(replay->commands[15].kind, ReplayCommand::Kind::Resume);
  EXPECT_EQ(replay->commands[15].state, unbroken[14]);
  EXPECT_EQ(replay->final, unbroken[29]);
}

// A save stopped after removing the old file and before renaming the new one into its place.
TEST_F(ReplayBoard, AReplayLeftUnderItsTemporaryNameIsContinued) {
  Open(8);
  board->StartNewGame();
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(DropSomewhere(i));
  const std::string name = board->CurrentReplay().name;
  const std::filesystem::path file = dir / "replays" / (name + ".json");
  std::filesystem::path temporary = file;
  // Appends to the file name without a separator, giving "name.json.tmp"; /= would add a path
  // element instead.
  temporary += ".tmp";
  // Nothing is left under the proper name, so the five drops can come back from the temporary file
  // alone.
  std::filesystem::rename(file, temporary);
  MakeWorld((dir / "prefs.sqlite3").string(), 8);
  OpenBoard();
  ASSERT_TRUE(DropSomewhere(0));
  const std::optional<Replay> replay = StoredReplay();
  ASSERT_TRUE(replay.has_value());
  EXPECT_EQ(replay->name, name);
  ASSERT_EQ(replay->commands.size(), 7u) << "five drops, the resume, one more drop";
  EXPECT_EQ(replay->commands[5].kind, ReplayCommand::Kind::Resume);
  EXPECT_FALSE(std::filesystem::exists(temporary));
}

TEST_F(ReplayBoard, ADamagedSavedSourceIsSeededAfreshAndTheGameGoesOn) {
  Open(4);
  board->StartNewGame();
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(DropSomewhere(i));
  // A copy, since the board it comes from is replaced when the world is made again.
  const BoardModel::MapData saved = board->Map();
  Prefs().SetString(StoredKeys::OldRandom, "mt64 12 not a state");
  // A cell index off the board; the parser cases below already refuse a coin at 40. The reopened
  // board has to report no coin, which is -1.
  Prefs().SetInt(StoredKeys::OldCoin, 77);
  MakeWorld((dir / "prefs.sqlite3").string(), 4);
  OpenBoard();
  EXPECT_EQ(board->Map(), saved);
  EXPECT_EQ(board->CoinCell(), -1);
  // Passes when the board accepts the text now in the store, so opening must already have replaced
  // the damaged one, before the next drop is made.
  EXPECT_TRUE(board->SetNumberSourceState(Prefs().GetString(StoredKeys::OldRandom)));
  EXPECT_TRUE(DropSomewhere(0));
}

TEST_F(ReplayBoard, ANewGameBeginsItsOwnFileAndLeavesTheLastOneAsItEnded) {
  Open(6);
  board->StartNewGame();
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(DropSomewhere(i));
  // Read before the next game starts, because from then on the store names the new replay. The old
  // file is later found again through first->name.
  const std::optional<Replay> first = StoredReplay();
  ASSERT_TRUE(first.has_value());
  board->StartNewGame();
  const std::optional<Replay> second = StoredReplay();
  ASSERT_TRUE(second.has_value());
  EXPECT_NE(second->name, first->name);
  EXPECT_TRUE(second->commands.empty());
  std::string error;
  const std::optional<Replay> reread =
      Replay::Parse(ReadFile(dir / "replays" / (first->name + ".json")), error);
  ASSERT_TRUE(reread.has_value()) << error;
  EXPECT_EQ(reread->final, first->final);
  EXPECT_EQ(reread->commands, first->commands);
}

TEST_F(ReplayBoard, AFolderThatCannotBeWrittenKeepsTheReplayInMemoryUntilItCanBe) {
  Open(14);
  std::filesystem::remove_all(dir / "replays");
  // A plain file under the folder's name makes writes inside it fail without touching permissions.
  // The unnamed stream closes at the end of the statement, so the file can be removed further
  // down.
  std::ofstream(dir / "replays") << "a file where the folder should be";
  board->StartNewGame();
  for (int i = 0; i < 10; ++i)
    ASSERT_TRUE(DropSomewhere(i));
  EXPECT_EQ(board->CurrentReplay().commands.size(), 10u);
  std::filesystem::remove(dir / "replays");
  // Ten commands are there already, so thirty more drops make 40 and both limits are met together.
  // The test does not ask at which drop writing starts again, just that file and memory agree at
  // the end.
  for (int i = 0; i < 30 && board->CurrentReplay().commands.size() < 40; ++i)
    ASSERT_TRUE(DropSomewhere(i));
  const std::optional<Replay> replay = StoredReplay();
  ASSERT_TRUE(replay.has_value());
  EXPECT_EQ(replay->commands, board->CurrentReplay().commands) << "written whole again";
}

TEST_F(ReplayBoard, ReplaysBeyondTheKeptNumberGoButRecordGamesAndTheKeptGameStay) {
  Open(9);
  board->StartNewGame();
  // The first game with a score raises the best: a record game.
  for (int i = 0; board->Score().IsZero() && i < 40; ++i)
    ASSERT_TRUE(DropSomewhere(i));
  // Without a score this game would set no record, and the check that its file stays would prove
  // nothing.
  ASSERT_FALSE(board->Score().IsZero());
  const std::string record = board->CurrentReplay().name;
  board->StartNewGame();
  const std::string kept = board->CurrentReplay().name;
  // The pause's restart set this game aside; it may still be put back.
  Prefs().SetString(StoredKeys::SecondChanceGame,
                    std::string("{\"") + StoredKeys::ReplayName + "\": \"" + kept + "\"}");
  board->StartNewGame();
  // The control: as old as the record and the kept game, but with nothing to protect it, so its
  // removal shows that age alone does not spare the other two.
  const std::string plain = board->CurrentReplay().name;
  // Written long ago: the first to go when they may.
  const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365);
  for (const std::string& name : {record, kept, plain})
    std::filesystem::last_write_time(dir / "replays" / (name + ".json"), longAgo);
  // Makes kKeptRecent + 3 new games. The last is in play and kKeptRecent before it are kept, so
  // the two oldest of them have to go as well as the plain one. With the record and the kept game
  // that leaves kKeptRecent + 3 files.
  for (size_t i = 0; i < ReplayRecorder::kKeptRecent + 3; ++i)
    board->StartNewGame();
  size_t files = 0;
  // A true comparison adds 1. A temporary "name.json.tmp" has the extension ".tmp" and is not
  // counted.
  for (const auto& entry : std::filesystem::directory_iterator(dir / "replays"))
    files += entry.path().extension() == ".json";
  // The last ones before the game in play, the game in play, the record and the kept game.
  EXPECT_EQ(files, ReplayRecorder::kKeptRecent + 3);
  EXPECT_TRUE(std::filesystem::exists(dir / "replays" / (record + ".json")));
  EXPECT_TRUE(std::filesystem::exists(dir / "replays" / (kept + ".json")));
  EXPECT_FALSE(std::filesystem::exists(dir / "replays" / (plain + ".json")));
  EXPECT_TRUE(std::filesystem::exists(dir / "replays" / (board->CurrentReplay().name + ".json")));
}

TEST(ReplayFile, WritesOutToATextThatReadsBackTheSame) {
  Replay replay;
  replay.name = "20260101-000000-00000000000000ff";
  // The largest 64-bit unsigned value: it would be lost on the way through a signed integer or a
  // double.
  replay.seed = 18446744073709551615ull;
  replay.start["LocalData_OldGame"] = "0,0";
  replay.startState = {"0,0", "0,0,2,0,0", "0", "mt64 1 2", -1};
  ReplayCommand drop;
  // Column 4 here and cell 39 below sit right at the upper limit: the refusal cases show that
  // column 5 and a coin at cell 40 are out of range.
  drop.column = 4;
  drop.row = 7;
  ReplayCommand swap;
  swap.kind = ReplayCommand::Kind::Swap;
  swap.cell = 3;
  swap.other = 39;
  swap.price = 300;
  swap.continued = true;
  ReplayCommand resume;
  resume.kind = ReplayCommand::Kind::Resume;
  resume.state = {"b", "q", "1.5K", "mt64 3", 12};
  replay.commands = {drop, swap, resume};
  replay.final = {"b", "q", "2K", "mt64 4", 0};
  std::string error;
  const std::optional<Replay> back = Replay::Parse(replay.ToText(), error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(back->name, replay.name);
  EXPECT_EQ(back->seed, replay.seed);
  EXPECT_EQ(back->start, replay.start);
  EXPECT_EQ(back->startState, replay.startState);
  EXPECT_EQ(back->commands, replay.commands);
  EXPECT_EQ(back->final, replay.final);
}

// A text the parser must refuse, and why.
struct BadReplayCase {
  const char* name;
  const char* text;
  const char* reason;  // a part of the error
};

// GoogleTest finds this overload by the argument's namespace and prints the case name in place of
// the raw bytes of the struct.
void PrintTo(const BadReplayCase& c, std::ostream* os) {
  *os << c.name;
}

class BadReplay : public ::testing::TestWithParam<BadReplayCase> {};

TEST_P(BadReplay, IsRefusedWithTheFieldNamed) {
  std::string error;
  EXPECT_FALSE(Replay::Parse(GetParam().text, error).has_value());
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// These are macros so that the compiler can join them with the literals beside them. REPLAY_HEAD
// leaves its object open and GOOD_START ends in a comma, so a case that uses them goes on with
// "commands" and closes the brace itself.
#define REPLAY_HEAD R"({"version": 1, "name": "x", "seed": 1, )"
#define GOOD_STATE R"({"board": "b", "queue": "q", "score": "0", "random": "r", "coin": -1})"
#define GOOD_START R"("start": {"keys": {}, "state": )" GOOD_STATE "}, "

// The texts are sound up to the one fault under test, so that the error names that fault and not
// an earlier one. Commands are counted from 1 in errors: in ColumnOffTheBoard the first drop is
// good and the second is reported as "command 2". The lambda makes the case names part of the test
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Replays, BadReplay,
    ::testing::Values(
        BadReplayCase{"NotJson", "{", "not JSON"},
        BadReplayCase{"NotAnObject", "[1]", "not a JSON object"},
        BadReplayCase{"NewerVersion", R"({"version": 3})", "version"},
        BadReplayCase{"NegativeSeed", R"({"version": 1, "name": "x", "seed": -1})", "seed"},
        BadReplayCase{"NoStartState",
                      REPLAY_HEAD R"("start": {"keys": {}}, "commands": [], "final": {}})",
                      "the start: \"state\""},
        BadReplayCase{"UnknownCommand",
                      REPLAY_HEAD GOOD_START
                      R"("commands": [{"do": "teleport"}], "final": )" GOOD_STATE "}",
                      "command 1: unknown command"},
        BadReplayCase{
            "ColumnOffTheBoard",
            REPLAY_HEAD GOOD_START
            R"("commands": [{"do": "drop", "col": 0, "row": 1}, {"do": "drop", "col": 5, "row": 1}], "final": )" GOOD_STATE
            "}",
            "command 2: \"col\" is out of range"},
        BadReplayCase{"SwapWithoutItsSecondCell",
                      REPLAY_HEAD GOOD_START
                      R"("commands": [{"do": "swap", "cell": 1, "price": 3}], "final": )" GOOD_STATE
                      "}",
                      "\"other\""},
        BadReplayCase{
            "CoinOffTheBoard",
            REPLAY_HEAD GOOD_START
            R"("commands": [], "final": {"board": "b", "queue": "q", "score": "0", "random": "r", "coin": 40}})",
            "the final state: \"coin\" is out of range"}),
    [](const ::testing::TestParamInfo<BadReplayCase>& c) { return c.param.name; });

// The log as a kill or a full disk can leave it: what reads, and what is refused.
struct LogCase {
  const char* name;
  const char* tail;  // after the header line
  // Commands expected when the text reads. For a refused text this and the next field are not
  // looked at.
  size_t commands;
  bool final;
  const char* error;  // a part of the error; null when it reads
};

void PrintTo(const LogCase& c, std::ostream* os) {
  *os << c.name;
}

class ReplayLog : public ::testing::TestWithParam<LogCase> {};

// In a log each record is one line, and these macros include the line's newline. A case shows a
// cut-off line by a literal that lacks it.
#define LOG_HEAD \
  R"({"version": 2, "name": "x", "seed": 1, "start": {"keys": {}, "state": )" GOOD_STATE "}}\n"
#define DROP                              \
  R"({"do": "drop", "col": 1, "row": 7})" \
  "\n"
#define FINAL R"({"final": )" GOOD_STATE "}\n"

TEST_P(ReplayLog, ReadsWhatWasWholeAndLeavesACutOffLastLine) {
  const LogCase& c = GetParam();
  std::string error;
  ReplayLayout layout;
  // Kept in a variable because the offsets in the layout are positions in this very text.
  const std::string text = std::string(LOG_HEAD) + c.tail;
  const std::optional<Replay> replay = Replay::Parse(text, error, &layout);
  if (c.error) {
    EXPECT_FALSE(replay.has_value());
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    return;
  }
  ASSERT_TRUE(replay.has_value()) << error;
  EXPECT_EQ(replay->commands.size(), c.commands);
  EXPECT_EQ(replay->final.has_value(), c.final);
  ASSERT_EQ(layout.commandEnds.size(), c.commands);
  // commandEnds holds the offset just past each command's newline, so the character before the
  // last offset must be that newline. The guard is there because back() on an empty vector is
  // undefined.
  if (c.commands > 0) {
    EXPECT_EQ(text[layout.commandEnds.back() - 1], '\n');
  }
}

// Position decides what a broken line means. At the end it is taken for an interrupted write and
// dropped, and the commands before it still count; with a good line after it, the whole text is
// refused. The remains of a longer final line are passed over too, while whole commands after the
// final state are an error.
INSTANTIATE_TEST_SUITE_P(
    Replays, ReplayLog,
    ::testing::Values(
        LogCase{"Whole", DROP DROP FINAL, 2, true, nullptr},
        LogCase{"NoFinalLine", DROP DROP, 2, false, nullptr},
        LogCase{"FinalLineCutOff", DROP DROP R"({"final": {"board": "0,)", 2, false, nullptr},
        LogCase{"CommandCutOff", DROP R"({"do": "dr)", 1, false, nullptr},
        LogCase{"WhatIsLeftOfALongerFinalLine",
                DROP FINAL R"(,"coin":-1}})"
                           "\n",
                1, true, nullptr},
        LogCase{"ABadLineInTheMiddle", DROP "{\"do\": \n" DROP, 0, false, "command 2"},
        LogCase{"ACommandAfterTheFinalLine", DROP FINAL DROP DROP, 0, false,
                "comes after the final state"},
        LogCase{"NestedTooDeeply",
                "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
                "\n" DROP,
                0, false, "nested deeper than"}),
    [](const ::testing::TestParamInfo<LogCase>& c) { return c.param.name; });

// A game saved by an older version with its replay in the whole-JSON form goes on with that
// replay, written from then on as a log.
TEST_F(ReplayBoard, AnOlderWholeReplayIsContinuedAsALog) {
  Open(13);
  board->StartNewGame();
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(DropSomewhere(i));
  // A copy, as the world that owns the replay is replaced below.
  const Replay before = board->CurrentReplay();
  nlohmann::ordered_json old;
  old["version"] = 1;
  old["name"] = before.name;
  old["seed"] = before.seed;
  old["start"]["keys"] = before.start;
  std::string error;
  // The state is taken from the header line the log itself writes, so the old form built here has
  // the same field names and values.
  const nlohmann::ordered_json head = nlohmann::ordered_json::parse(before.HeaderLine());
  old["start"]["state"] = head["start"]["state"];
  old["commands"] = nlohmann::ordered_json::array();
  for (const ReplayCommand& command : before.commands)
    old["commands"].push_back(nlohmann::ordered_json::parse(command.ToLine()));
  old["final"] = nlohmann::ordered_json::parse(Replay::FinalLine(*before.final))["final"];
  const std::filesystem::path file = dir / "replays" / (before.name + ".json");
  // Replaces the log under the same name. The indented dump spreads over many lines, so it cannot
  // be read one record to a line.
  std::ofstream(file) << old.dump(2);
  Prefs().DeleteKey(StoredKeys::ReplayCommands);  // an older version kept no count
  MakeWorld((dir / "prefs.sqlite3").string(), 13);
  OpenBoard();
  ASSERT_TRUE(DropSomewhere(0));
  const std::string text = ReadFile(file);
  // The array key "commands" belongs to the whole form; a log has its commands on lines of their
  // own.
  EXPECT_EQ(text.find("\"commands\""), std::string::npos) << "still the whole form";
  ReplayLayout layout;
  const std::optional<Replay> after = Replay::Parse(text, error, &layout);
  ASSERT_TRUE(after.has_value()) << error;
  EXPECT_TRUE(layout.log);
  ASSERT_EQ(after->commands.size(), 6u) << "four drops, the resume, one more drop";
  // Compares the first four commands. The size check above guarantees that the second range is
  // long enough, which std::equal does not check in this form.
  EXPECT_TRUE(std::equal(before.commands.begin(), before.commands.end(), after->commands.begin()));
  EXPECT_EQ(after->final, board->CurrentState());
}

TEST(ReplayFile, NamesThatCouldLeaveTheFolderAreNoNames) {
  // A name is joined to the folder and given ".json", so separators, dots and spaces are refused,
  // and with them any step out of the folder.
  for (const char* name : {"", "../x", "a/b", "a.json", "a b", "..", "x\\y"})
    EXPECT_FALSE(Replay::IsValidName(name)) << name;
  EXPECT_TRUE(Replay::IsValidName("20261224-052322-6bf8c0f0fff75dfa-2"));
  // Length is limited as well: 65 characters are refused although each one is allowed.
  EXPECT_FALSE(Replay::IsValidName(std::string(65, 'a')));
}

}  // namespace
