/*
 * Checks what a board command hands back and leaves behind: the ordered steps of its report, the
 * board, score and queue each step carries, the replay entry, the announcements and the stored
 * game. The tests set up a board and queue by hand, run a command on the model and compare the
 * report with rows written out in full. One test reads the store through a second connection while
 * a drop runs, and others check that refused commands and stale undos change nothing. Cells are
 * numbered row times five plus column, so 35 is the top left and 30 the cell under it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/BoardModel.h"
#include "board/BoardRules.h"
#include "board/Replay.h"
#include "core/Event.h"
#include "engine/PrefStore.h"
#include "progress/EventHub.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredKeys.h"
#include "support/FakeServices.h"

namespace {

using Kind = MoveStep::Kind;

class CommandSteps : public BoardWorld {
 protected:
  CommandSteps() {
    FinishGuide();
    OpenBoard();
  }
};

// Every command reports its steps in the order they happened, each with the board as it stood
// right after it; the model and the store end on the last step's board.
TEST_F(CommandSteps, EachStepCarriesTheBoardAfterIt) {
  struct Case {
    const char* name;
    std::vector<const char*> rows;
    const char* current;
    std::function<MoveReport(BoardModel&)> command;
    const char* kinds;
    std::vector<std::vector<const char*>> boards;  // one per step
  };
  // Hammer traced: smashing the 4 at cell 35 lets the 8 at 30 rise to 35, where it meets the 8 at
  // 36 and merges there into 16. Swap traced: cells 36 and 31 trade 4 and 8, the 8s at 35 and 36
  // merge into 16 at 36, and the 32 rises from 30 to 35. The continue from cell 20 empties rows 4
  // to 6 and leaves the top row.
  const std::vector<Case> cases = {
      {"drop without a match",
       {"4"},
       "2",
       [](BoardModel& b) { return b.Drop(0); },
       "Launch, Land, NoMatch",
       {{"4", "2"}, {"4", "2"}, {"4", "2"}}},
      {"drop that merges twice",
       {"2 4 16"},
       "2",
       [](BoardModel& b) { return b.Drop(0); },
       "Launch, Land, Merge, Settle, Merge, Settle, ChainEnd",
       {{"2 4 16", "2"},
        {"2 4 16", "2"},
        {". 4 16", "4"},
        {"4 4 16"},
        {". 8 16"},
        {". 8 16"},
        {". 8 16"}}},
      {"drop that makes the first 1024",
       {"512 2 4 2 8", ". 8 16"},
       "512",
       [](BoardModel& b) { return b.Drop(0); },
       "Launch, Land, Eliminate, Merge, Settle, ChainEnd",
       {{"512 2 4 2 8", "512 8 16"},
        {"512 2 4 2 8", "512 8 16"},
        // The 2s are gone; the group still stands so that its merge can be shown.
        {"512 . 4 . 8", "1.024K 8 16"},
        {". . 4 . 8", "1.024K 8 16"},
        {"1.024K 8 4 . 8", ". . 16"},
        {"1.024K 8 4 . 8", ". . 16"}}},
      {"hammer",
       {"4 8", "8"},
       "2",
       [](BoardModel& b) { return b.Hammer(35, 0); },
       "Smash, Settle, Merge, Settle, ChainEnd",
       {{". 8", "8"}, {"8 8"}, {". 16"}, {". 16"}, {". 16"}}},
      {"swap",
       {"8 4 2", "32 8 64"},
       "2",
       [](BoardModel& b) { return b.Swap(36, 31, 0); },
       "Swap, Settle, Merge, Settle, ChainEnd",
       {{"8 8 2", "32 4 64"},
        {"8 8 2", "32 4 64"},
        {". 16 2", "32 4 64"},
        {"32 16 2", ". 4 64"},
        {"32 16 2", ". 4 64"}}},
      {"double it",
       {"128 256 8"},
       "2",
       [](BoardModel& b) { return b.DoubleIt(35, 0); },
       "Double, Settle, Merge, Settle, ChainEnd",
       {{"256 256 8"}, {"256 256 8"}, {". 512 8"}, {". 512 8"}, {". 512 8"}}},
      {"undo of a merging drop",
       {"2 8"},
       "2",
       [](BoardModel& b) {
         // This case runs two commands, so the listener hears both reports and the last one is the
         // undo's.
         b.Drop(0);
         return b.Undo(0);
       },
       "Restore",
       {{"2 8"}}},
      {"continue",
       {"2 4", "8 16", "32 64", "4 2"},
       "2",
       [](BoardModel& b) { return b.ClearRowsFrom(20); },
       "ClearRows",
       {{"2 4"}}},
  };
  for (const Case& c : cases) {
    SetRows(*board, c.rows);
    Deal(c.current, "4");
    // A finished chain can place a coin at random, so one left by the case before is cleared.
    board->SetCoinCell(-1);
    // Whoever listens hears the command once it is in the replay, with the report it returns.
    std::vector<std::string> heard;
    size_t recordedWhenHeard = 0;
    // The listener is declared after the locals its callback writes to, so it is destroyed before
    // them at the end of each pass.
    core::Subscription listener = board->CommandApplied.Subscribe([&](const MoveReport& applied) {
      heard.push_back(Kinds(applied));
      recordedWhenHeard = board->CurrentReplay().commands.size();
    });
    const size_t recordedBefore = board->CurrentReplay().commands.size();
    const MoveReport report = c.command(*board);
    ASSERT_TRUE(report.accepted) << c.name;
    EXPECT_EQ(Kinds(report), c.kinds) << c.name;
    ASSERT_FALSE(heard.empty()) << c.name;
    EXPECT_EQ(heard.back(), c.kinds) << c.name;
    // Equal counts mean nothing was recorded after the last listener call, so the command was
    // already in the replay when it was heard.
    EXPECT_EQ(recordedWhenHeard, board->CurrentReplay().commands.size()) << c.name;
    EXPECT_EQ(recordedWhenHeard - recordedBefore, heard.size()) << c.name << ": once a command";
    ASSERT_EQ(report.steps.size(), c.boards.size()) << c.name;
    for (size_t i = 0; i < report.steps.size(); ++i) {
      const MoveStep& step = report.steps[i];
      EXPECT_EQ(Rows(step.board), WholeBoard(c.boards[i]))
          << c.name << ", step " << i << " (" << KindName(step.kind) << ")";
      // Merge, Smash and Eliminate boards may hold holes, since gravity has not yet run on them.
      if (step.kind == Kind::Settle || step.kind == Kind::ChainEnd) {
        EXPECT_FALSE(HasHoles(step.board)) << c.name << ", step " << i;
      }
    }
    EXPECT_EQ(Rows(*board), WholeBoard(c.boards.back())) << c.name;
    const auto stored = StoredBoard();
    ASSERT_TRUE(stored.has_value()) << c.name;
    EXPECT_EQ(Rows(*stored), WholeBoard(c.boards.back())) << c.name << ": the stored board";
  }
}

TEST_F(CommandSteps, MergeAndSettleDescribeTheirMoves) {
  SetRows(*board, {"2 4 16"});
  Deal("2", "4");
  const MoveReport report = board->Drop(0);
  ASSERT_EQ(report.Merges(), 2);
  std::vector<const MoveStep*> merges;
  std::vector<const MoveStep*> settles;
  for (const MoveStep& step : report.steps) {
    if (step.kind == Kind::Merge) merges.push_back(&step);
    if (step.kind == Kind::Settle) settles.push_back(&step);
  }
  ASSERT_EQ(merges.size(), 2u);
  ASSERT_EQ(settles.size(), 2u);
  EXPECT_EQ(merges[0]->cell, 30);
  EXPECT_EQ(merges[0]->cells, (std::vector<int>{30, 35}));
  EXPECT_EQ(merges[0]->value.ToStorageString(), "4");
  // Merging emptied cell 35, so the new 4 at 30 rises into it.
  EXPECT_EQ(settles[0]->drops, std::vector<CellDrop>{CellDrop(30, 35)});
  EXPECT_EQ(merges[1]->cell, 36) << "the chain merges into the highest cell of the group";
  EXPECT_EQ(merges[1]->cells, (std::vector<int>{36, 35}));
  EXPECT_EQ(merges[1]->value.ToStorageString(), "8");
  // The 4 at 35 was the last block of column 0, so its merge into 36 leaves nothing to move.
  EXPECT_TRUE(settles[1]->drops.empty());
}

TEST_F(CommandSteps, StepsCarryTheScoreAndQueueAfterThem) {
  SetRows(*board, {"2 4 16"});
  Deal("2", "8");
  const MoveReport report = board->Drop(0);
  ASSERT_EQ(Kinds(report), "Launch, Land, Merge, Settle, Merge, Settle, ChainEnd");
  const MoveStep& launch = report.steps[0];
  EXPECT_EQ(launch.column, 0);
  EXPECT_EQ(launch.cell, 30);
  EXPECT_EQ(launch.value.ToStorageString(), "2");
  // The dropped 2 is in the step's value, while current already holds the 8 that was next.
  EXPECT_TRUE(launch.current == BigNum(8)) << "the queue moved on with the launch";
  EXPECT_FALSE(launch.next.IsZero());
  // A consumed 2 scores 10, a consumed 4 scores 20.
  const double scores[] = {0, 0, 10, 10, 30, 30, 30};
  for (size_t i = 0; i < report.steps.size(); ++i) {
    EXPECT_DOUBLE_EQ(report.steps[i].score.ToDouble(), scores[i]) << i;
    EXPECT_TRUE(report.steps[i].current == BigNum(8)) << i;
    // The new next number is drawn by the model, so the test compares with the launch's instead of
    // a fixed value.
    EXPECT_TRUE(report.steps[i].next == launch.next) << i;
  }
  EXPECT_DOUBLE_EQ(board->Score().ToDouble(), 30);
}

TEST_F(CommandSteps, AnnouncementsTravelWithTheirSteps) {
  int expRaised = 0;
  int gemsRaised = 0;
  EventHub::AddExpHandle().Add([&](bool) { ++expRaised; });
  EventHub::GemsGained().Add([&](int32_t, bool, int32_t, AnimGemPosition) { ++gemsRaised; });

  // Without the screen asking for it, the announcements are raised while the rules run.
  SetRows(*board, {"2 4 16"});
  Deal("2", "8");
  MoveReport report = board->Drop(0);
  EXPECT_EQ(expRaised, 2);
  for (const MoveStep& step : report.steps)
    EXPECT_TRUE(step.notices.empty()) << KindName(step.kind);

  expRaised = 0;
  board->SetAnnouncesWithSteps(true);
  SetRows(*board, {"2 4 16"});
  Deal("2", "8");
  // A drop into column 0 lands in cell 30, so the landing picks up the coin.
  board->SetCoinCell(30);
  report = board->Drop(0);
  EXPECT_EQ(expRaised, 0) << "held until the step plays";
  EXPECT_EQ(gemsRaised, 0);
  EXPECT_FALSE(EventHub::IsHolding()) << "the command lets go of the hub";
  ASSERT_EQ(Kinds(report), "Launch, Land, Merge, Settle, Merge, Settle, ChainEnd");
  // Step 1 is the landing, steps 2 and 4 are the merges; playing one raises just what was held for
  // it.
  report.steps[1].PlayNotices();
  EXPECT_EQ(gemsRaised, 1) << "the coin's gem shows with the landing";
  EXPECT_EQ(expRaised, 0);
  report.steps[2].PlayNotices();
  EXPECT_EQ(expRaised, 1) << "each merge's experience shows with that merge";
  report.steps[4].PlayNotices();
  EXPECT_EQ(expRaised, 2);

  // Announcements made outside a command are raised at once.
  PlayerProfile::GetInstance().AddExp(1);
  EXPECT_EQ(expRaised, 3);
}

// A move with a chain of four merges: 2-2-2, then 8-8-8, 32-32-32 and 128-128 as it settles.
BoardModel::MapData FourMergeBoard() {
  // Dropped into column 1, the 2 lands in cell 21 beside the 2 at 20 and under the 2 at 26, and
  // three 2s make 8. It rises to 26 and joins the 8s at 31 and 27 into 32 at 31. That joins the
  // 32s at 36 and 32 into 128 at 36, which merges with the 128 at 37 into 256.
  return MakeBoard({"64 32 128 16 8", "16 8 32 4 2", "4 2 8 . .", "2 . . . ."});
}

TEST_F(CommandSteps, TheStoredGameIsSettledAfterAChain) {
  board->SetCells(FourMergeBoard());
  Deal("2", "4");
  const MoveReport report = board->Drop(1);
  ASSERT_EQ(report.Merges(), 4);
  const auto stored = StoredBoard();
  ASSERT_TRUE(stored.has_value());
  EXPECT_FALSE(HasHoles(*stored));
  EXPECT_EQ(Rows(*stored), Rows(*board));
  EXPECT_EQ(Prefs().GetString(StoredKeys::OldLife), BoardModel::QueueToText(board->Queue()));
  EXPECT_EQ(PlayerProfile::GetInstance().GetScore(BoardModel::kGameId).ToString(),
            board->Score().ToString());
}

// A second connection to the store file, as another process (or the next start after a kill)
// would read it: while a command runs it sees the game before the command, never a half move.
TEST_F(CommandSteps, AnotherReaderSeesNoHalfMove) {
  // The default in-memory store would leave a second connection nothing to open, so the test uses
  // a file.
  const std::string path =
      (std::filesystem::path(testing::TempDir()) / "upmerge-board-transaction.sqlite3").string();
  // Files left by an earlier run would bring in old data; -wal and -shm are SQLite's write-ahead
  // log and its shared index.
  for (const char* suffix : {"", "-wal", "-shm"})
    std::filesystem::remove(path + suffix);
  // This replaces the world the fixture made, so the guide flag and the board have to be set up
  // again on the new store.
  MakeWorld(path, 3);
  FinishGuide();
  OpenBoard();
  board->SetCells(FourMergeBoard());
  Deal("2", "4");
  // Stores the starting board, giving the reader a known state to compare with during the move.
  board->SaveGame();
  std::unique_ptr<engine::PrefStore> reader = engine::PrefStore::Open(path);
  // An in-memory reader would be cut off from the file, and its readings would prove nothing.
  ASSERT_FALSE(reader->IsInMemory());
  const std::string before = reader->GetString(StoredKeys::OldGame);
  ASSERT_EQ(before, BoardModel::MapToText(FourMergeBoard()));

  // The rules ask for the threshold at every merge: the moments between a merge and its gravity.
  struct StorePeek : FakeRemoteSettings {
    engine::PrefStore* reader = nullptr;
    // Mutable because the const override below adds to it on each call.
    mutable std::vector<std::string> seen;
    int32_t StartEliminationFrom() const override {
      seen.push_back(reader->GetString(StoredKeys::OldGame));
      // Returning the usual threshold keeps the probe from changing the move it watches.
      return kStartEliminationFrom;
    }
  };
  StorePeek peek;
  peek.reader = reader.get();
  const MoveReport report = board->Drop(1);
  peek.registration.Reset();
  const std::vector<std::string>& seen = peek.seen;
  ASSERT_EQ(report.Merges(), 4);
  // Without one recorded read the loop below would pass having compared nothing.
  ASSERT_FALSE(seen.empty());
  for (size_t i = 0; i < seen.size(); ++i)
    EXPECT_EQ(seen[i], before) << "read " << i << " during the move";

  const std::string after = reader->GetString(StoredKeys::OldGame);
  EXPECT_EQ(after, BoardModel::MapToText(board->Map()));
  const auto stored = BoardModel::MapFromText(after);
  ASSERT_TRUE(stored.has_value());
  EXPECT_FALSE(HasHoles(*stored));
  // Both connections are closed before their files are deleted, as some systems refuse to delete
  // open files.
  reader.reset();
  world.reset();
  for (const char* suffix : {"", "-wal", "-shm"})
    std::filesystem::remove(path + suffix);
}

TEST_F(CommandSteps, RefusedCommandsStoreNothing) {
  SetRows(*board, {"4 4 8", "2"});
  const uint64_t writes = Prefs().WriteCount();
  const int32_t gems = PlayerProfile::GetInstance().gemBalance;
  struct Case {
    const char* name;
    std::function<MoveReport(BoardModel&)> command;
  };
  // On this board cells 35 and 36 both hold 4, 31 is empty, and 40 is one past the last cell, 39.
  const Case cases[] = {
      {"drop outside the board", [](BoardModel& b) { return b.Drop(5); }},
      {"swap of equal numbers", [](BoardModel& b) { return b.Swap(35, 36, 10); }},
      {"swap with an empty cell", [](BoardModel& b) { return b.Swap(35, 31, 10); }},
      {"swap of a cell with itself", [](BoardModel& b) { return b.Swap(35, 35, 10); }},
      {"swap outside the board", [](BoardModel& b) { return b.Swap(35, 40, 10); }},
      {"hammer on an empty cell", [](BoardModel& b) { return b.Hammer(31, 10); }},
      {"hammer outside the board", [](BoardModel& b) { return b.Hammer(-1, 10); }},
      {"double it on an empty cell", [](BoardModel& b) { return b.DoubleIt(31, 10); }},
      {"double it outside the board", [](BoardModel& b) { return b.DoubleIt(40, 10); }},
      {"continue outside the board", [](BoardModel& b) { return b.ClearRowsFrom(40); }},
  };
  int heard = 0;
  core::Subscription listener =
      board->CommandApplied.Subscribe([&](const MoveReport&) { ++heard; });
  for (const Case& c : cases) {
    const MoveReport report = c.command(*board);
    EXPECT_FALSE(report.accepted) << c.name;
    EXPECT_EQ(heard, 0) << c.name << ": a refusal is not applied";
    EXPECT_TRUE(report.steps.empty()) << c.name;
    EXPECT_EQ(Rows(*board), WholeBoard({"4 4 8", "2"})) << c.name;
    EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, gems) << c.name << ": nothing paid";
    EXPECT_EQ(Prefs().WriteCount(), writes) << c.name;
  }
}

}  // namespace

namespace {

// Undo takes back the last drop only: after another command the snapshot is stale, and taking
// it back would undo that command too (a paid hammer, a double, a continue) or restore the board
// of another game.
struct StaleUndoCase {
  const char* name;
  std::function<MoveReport(BoardModel&)> since;
};

// googletest finds this by argument-dependent lookup and prints the name in failures instead of
// the object's bytes.
void PrintTo(const StaleUndoCase& c, std::ostream* os) {
  *os << c.name;
}

class StaleUndo : public BoardWorld, public ::testing::WithParamInterface<StaleUndoCase> {};

TEST_P(StaleUndo, IsRefusedAndTakesNothing) {
  FinishGuide();
  BoardModel& model = OpenBoard();
  // A 2 dropped into column 4 lands in cell 29 under a 4 and merges nothing, so the top row the
  // cases act on stays as written.
  SetRows(model, {"8 16 32 64 128", "4 2 4 2 4"});
  model.SetQueueSlot(2, BigNum(2));
  model.SetQueueSlot(3, BigNum(4));
  ASSERT_TRUE(model.Drop(4).accepted);
  // Shows that an undo was open, so the refusal below must come from the command in between.
  ASSERT_TRUE(model.CanUndo());
  if (GetParam().since) GetParam().since(model);
  const BoardModel::MapData before = model.Map();
  PlayerProfile& gm = PlayerProfile::GetInstance();
  const int32_t gems = gm.gemBalance;
  // The price of 100 would show in the gem balance if the refused undo were charged.
  const MoveReport undo = model.Undo(100);
  EXPECT_FALSE(undo.accepted);
  EXPECT_TRUE(model.Map() == before);
  EXPECT_EQ(gm.gemBalance, gems);
}

// The last argument names each test after its case, so case names must be unique and hold only
// characters googletest allows in names.
INSTANTIATE_TEST_SUITE_P(
    Commands, StaleUndo,
    ::testing::Values(
        StaleUndoCase{"Hammer",
                      [](BoardModel& m) { return m.Hammer(BoardModel::GetIndex(7, 0), 0); }},
        StaleUndoCase{"Swap",
                      [](BoardModel& m) {
                        // The cells hold 8 and 16; equal numbers would be refused.
                        return m.Swap(BoardModel::GetIndex(7, 0), BoardModel::GetIndex(7, 1), 0);
                      }},
        StaleUndoCase{"Double",
                      [](BoardModel& m) { return m.DoubleIt(BoardModel::GetIndex(7, 1), 0); }},
        StaleUndoCase{"Continue",
                      [](BoardModel& m) { return m.ClearRowsFrom(BoardModel::GetIndex(7, 0)); }},
        StaleUndoCase{"Undo", [](BoardModel& m) { return m.Undo(0); }},
        StaleUndoCase{"NewGame",
                      [](BoardModel& m) {
                        m.StartNewGame();
                        // The function type asks for a report, and an empty one will do because
                        // the test does not read it.
                        return MoveReport{};
                      }}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
