/*
 * Checks the rules of a move on exact cells: where a number lands, how a group merges, how blocks
 * rise towards row 7, how chains run on, and what coins, scores and eliminations follow. Some
 * tests call BoardRules on plain map data, others run commands on the model and also read the
 * report, the progress managers and the store. A drop lands, merges into the landed cell, settles,
 * then merges on into the highest cell of each group found until none is left. Milestone tests add
 * the threshold at which the lowest number leaves the board and queue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/BoardModel.h"
#include "board/BoardRules.h"
#include "engine/PrefStore.h"
#include "progress/AchievementProgress.h"
#include "progress/DailyTasks.h"
#include "progress/DesignData.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredKeys.h"
#include "support/FakeServices.h"

namespace {

using Kind = MoveStep::Kind;
using Strings = std::vector<std::string>;

class MoveRules : public BoardWorld {
 protected:
  MoveRules() {
    FinishGuide();
    OpenBoard();
  }
};

// A cell's index is row times 5 plus column, so row 7, column 4 is 39. Up means a higher row: from
// row 0, column 2 it leads to cell 7. Past an edge the result is -1.
TEST(BoardAddressing, NeighboursAtTheEdges) {
  EXPECT_EQ(BoardModel::GetLeftIdx(3, 0), -1);
  EXPECT_EQ(BoardModel::GetRightIdx(3, 4), -1);
  EXPECT_EQ(BoardModel::GetDownIdx(0, 2), -1);
  EXPECT_EQ(BoardModel::GetUpIdx(7, 2), -1);
  EXPECT_EQ(BoardModel::GetUpIdx(0, 2), 7);
  EXPECT_EQ(BoardModel::GetDownIdx(7, 4), 34);
  EXPECT_EQ(BoardModel::GetLeftIdx(2, 3), 12);
  EXPECT_EQ(BoardModel::GetRightIdx(2, 3), 14);
  EXPECT_EQ(BoardModel::GetIndex(7, 4), 39);
  EXPECT_EQ(BoardModel::GetRow(39), 7);
  EXPECT_EQ(BoardModel::GetCol(39), 4);
}

TEST_F(MoveRules, LandingRows) {
  struct Case {
    const char* name;
    std::vector<const char*> rows;
    const char* current;
    int want;
  };
  // Row 0 takes a drop just when the number equals the block in row 1, as the last two cases show;
  // another number is refused with -1.
  const std::vector<Case> cases = {
      {"empty column", {}, "2", 7},
      {"rows 7..3 occupied", {"8", "16", "32", "64", "128"}, "2", 2},
      {"rows 7..1 occupied, row 1 equal", {"8", "16", "32", "64", "128", "256", "2"}, "2", 0},
      {"rows 7..1 occupied, row 1 different", {"8", "16", "32", "64", "128", "256", "4"}, "2", -1},
  };
  for (const Case& c : cases) {
    board->InitMap();
    int row = 7;
    for (const char* v : c.rows)
      board->SetNumber(row--, 0, N(v));
    Deal(c.current, "4");
    EXPECT_EQ(BoardRules::LandingRow(board->Map(), 0, N(c.current)), c.want) << c.name;

    // Read after the setup, so the comparison below covers the drop alone.
    const std::string before = BoardModel::MapToText(board->Map());
    const uint64_t writes = Prefs().WriteCount();
    const MoveReport report = board->Drop(0);
    EXPECT_EQ(report.accepted, c.want >= 0) << c.name;
    EXPECT_EQ(report.row, c.want) << c.name;
    if (c.want >= 0) {
      const MoveStep* land = FirstStep(report, Kind::Land);
      ASSERT_NE(land, nullptr) << c.name;
      EXPECT_EQ(land->cell, BoardModel::GetIndex(c.want, 0)) << c.name;
      EXPECT_TRUE(BoardRules::At(land->board, land->cell) == N(c.current)) << c.name;
    } else {
      EXPECT_TRUE(report.steps.empty()) << c.name;
      EXPECT_EQ(BoardModel::MapToText(board->Map()), before)
          << c.name << ": a refused drop changes nothing";
      EXPECT_TRUE(board->CurrentNumber() == N(c.current)) << c.name;
      EXPECT_EQ(Prefs().WriteCount(), writes) << c.name << ": and stores nothing";
    }
  }
}

TEST_F(MoveRules, DropsOutsideTheBoardAreRefused) {
  SetRows(*board, {"2"});
  Deal("2", "4");
  for (int column : {-1, BoardModel::CONSTANT_MAP_COL}) {
    const MoveReport report = board->Drop(column);
    EXPECT_FALSE(report.accepted) << column;
    EXPECT_EQ(Rows(*board), WholeBoard({"2"})) << column;
  }
  EXPECT_EQ(BoardRules::LandingRow(board->Map(), -1, BigNum(2)), -1);
  EXPECT_EQ(BoardRules::LandingRow(board->Map(), 5, BigNum(2)), -1);
}

TEST_F(MoveRules, GroupSizesDouble) {
  // A 2 dropped into column 0 under a top row that starts with k-1 twos.
  struct Case {
    const char* top;
    int groupSize;
    const char* target;
  };
  // The value doubles once for every two cells of the group, rounded up: 2 cells give one doubling
  // (4), 3 or 4 give two (8), 5 or 6 give three (16).
  const Case cases[] = {
      {"2 8 16 32 64", 2, "4"}, {"2 2 16 32 64", 3, "8"}, {"2 2 2 32 64", 4, "8"},
      {"2 2 2 2 64", 5, "16"},  {"2 2 2 2 2", 6, "16"},
  };
  for (const Case& c : cases) {
    SetRows(*board, {c.top});
    Deal("2", "4");
    const MoveReport report = board->Drop(0);
    ASSERT_EQ(report.row, 6) << c.top;
    const MoveStep* merge = FirstStep(report, Kind::Merge);
    ASSERT_NE(merge, nullptr) << c.top;
    EXPECT_EQ(static_cast<int>(merge->cells.size()), c.groupSize) << c.top;
    // The first merge of a drop goes into the landed cell, unlike later ones, which take the
    // highest cell.
    EXPECT_EQ(merge->cell, 30);
    ASSERT_FALSE(merge->cells.empty());
    EXPECT_EQ(merge->cells.front(), 30) << "the group starts with the landed cell";
    EXPECT_EQ(merge->value.ToStorageString(), c.target) << c.top;
    // The merge's board: the target doubled, the rest of the group gone, before gravity.
    EXPECT_EQ(BoardRules::At(merge->board, 30).ToStorageString(), c.target) << c.top;
    for (int cell : merge->cells) {
      if (cell != 30) {
        EXPECT_TRUE(BoardRules::At(merge->board, cell).IsZero()) << c.top << " cell " << cell;
      }
    }
    EXPECT_EQ(BoardRules::MergedValue(BigNum(2), c.groupSize).ToStorageString(), c.target);
  }
}

TEST_F(MoveRules, MergeScoresAndReportsProgress) {
  SetRows(*board, {"2"});
  Deal("2", "4");
  const int exp = PlayerProfile::GetInstance().exp;
  const BigNum merged = DailyTasks::GetInstance().Get(DailyTasks::kMergeBlocks).value;
  const MoveReport report = board->Drop(0);
  // Of the two 2s one is consumed, which adds 10; the cell that stays adds nothing.
  EXPECT_DOUBLE_EQ(board->Score().ToDouble(), 10.0);
  EXPECT_DOUBLE_EQ(board->MaxScore().ToDouble(), 10.0);
  EXPECT_EQ(PlayerProfile::GetInstance().GetScoreRecord(2).ToString(), "10");
  EXPECT_EQ(PlayerProfile::GetInstance().exp, exp + 2);
  EXPECT_DOUBLE_EQ(DailyTasks::GetInstance().Get(DailyTasks::kMergeBlocks).value.ToDouble(),
                   merged.ToDouble() + 1);
  const MoveStep* merge = FirstStep(report, Kind::Merge);
  ASSERT_NE(merge, nullptr);
  EXPECT_DOUBLE_EQ(merge->score.ToDouble(), 10.0) << "the merge step carries its score";
  EXPECT_DOUBLE_EQ(FirstStep(report, Kind::Land)->score.ToDouble(), 0.0);

  // A consumed 1024 adds 100.
  SetRows(*board, {"1.024K"});
  Deal("1.024K", "4");
  board->Drop(0);
  // SetRows leaves the score alone, so the earlier 10 is still counted: 10 + 100 = 110.
  EXPECT_DOUBLE_EQ(board->Score().ToDouble(), 110.0);
}

TEST_F(MoveRules, NoMatchEndsTheMoveWithoutGravity) {
  // Column 1 holds a hole; a drop that merges nothing leaves the rest of the board alone.
  SetRows(*board, {"4 8", ". .", ". 16"});
  Deal("2", "4");
  const MoveReport report = board->Drop(0);
  EXPECT_EQ(Kinds(report), "Launch, Land, NoMatch");
  EXPECT_EQ(report.Merges(), 0);
  // The dropped 2 at cell 30 has no equal neighbour, so the 16 at cell 26 keeps the gap above it.
  EXPECT_EQ(Rows(*board), WholeBoard({"4 8", "2 .", ". 16"}));
}

TEST_F(MoveRules, HammerLeadsToGravity) {
  SetRows(*board, {"4", "8"});
  const MoveReport report = board->Hammer(35, 0);
  ASSERT_TRUE(report.accepted);
  const MoveStep* settle = FirstStep(report, Kind::Settle);
  ASSERT_NE(settle, nullptr);
  // A CellDrop gives the cell left and then the cell reached.
  EXPECT_EQ(settle->drops, std::vector<CellDrop>{CellDrop(30, 35)});
  EXPECT_EQ(Rows(*board), WholeBoard({"8"}));
}

TEST_F(MoveRules, GravityMovesTheTargetUp) {
  SetRows(*board, {"2"});
  Deal("2", "4");
  const MoveReport report = board->Drop(0);
  EXPECT_EQ(Kinds(report), "Launch, Land, Merge, Settle, ChainEnd");
  const MoveStep* settle = FirstStep(report, Kind::Settle);
  ASSERT_NE(settle, nullptr);
  EXPECT_EQ(settle->drops, std::vector<CellDrop>{CellDrop(30, 35)});
  EXPECT_EQ(Rows(*board)[0], "4 . . . .");

  // Nothing to move still settles, with no drops.
  SetRows(*board, {"4 8 16"});
  // The swap gives 16 8 4, which has no equal neighbours and no gap.
  const MoveReport swap = board->Swap(35, 37, 0);
  settle = FirstStep(swap, Kind::Settle);
  ASSERT_NE(settle, nullptr);
  EXPECT_TRUE(settle->drops.empty());
}

TEST(BoardRulesTest, GravityOrderIsByColumnThenTopDown) {
  BoardModel::MapData cells = MakeBoard({". 4", "8 .", ". 16", "32 ."});
  const std::vector<CellDrop> drops = BoardRules::ApplyGravity(cells);
  // Column 0 goes first: the 8 rises from 30 to 35, then the 32 from 20 to 30. In column 1 the 4
  // is already on top and the 16 rises from 26 to 31.
  const std::vector<CellDrop> want = {{30, 35}, {20, 30}, {26, 31}};
  EXPECT_EQ(drops, want);
  EXPECT_EQ(Rows(cells), WholeBoard({"8 4", "32 16"}));
  EXPECT_TRUE(BoardRules::ApplyGravity(cells).empty()) << "a packed board stays";
}

TEST(BoardRulesTest, ChainMergesTheHighestCellFirst) {
  // Two groups: 8s in row 5 and 16s in row 7; the 16s hold the highest index.
  BoardModel::MapData cells = MakeBoard({"16 16 4 2 4", "2 4 2 4 2", ". . 8 8 16"});
  ASSERT_EQ(BoardRules::NextChainTarget(cells), 36);
  EXPECT_EQ(BoardRules::GroupAt(cells, 36), (std::vector<int>{36, 35}));
  // Does by hand what a merge does: two 16s make 32 in cell 36 and cell 35 is emptied. Gravity
  // then lifts the 2 below it, and the 8s at 27 and 28 are the next group.
  cells[7][1] = BoardRules::MergedValue(cells[7][1], 2);
  cells[7][0] = BigNum();
  BoardRules::ApplyGravity(cells);
  ASSERT_EQ(BoardRules::NextChainTarget(cells), 28);
  EXPECT_EQ(BoardRules::GroupAt(cells, 28), (std::vector<int>{28, 27}));

  const BoardModel::MapData still = MakeBoard({"2 4"});
  EXPECT_EQ(BoardRules::NextChainTarget(still), -1);
  // A block without equal neighbours is a group of one, so a merge needs a size above 1.
  EXPECT_EQ(BoardRules::GroupAt(still, 35), (std::vector<int>{35}));
  EXPECT_TRUE(BoardRules::GroupAt(still, 0).empty()) << "an empty cell has no group";
}

TEST_F(MoveRules, WholeMoveResolvesTheChain) {
  // Dropping a 2 under the 2 makes a 4, which rises and meets the 4 beside it: an 8 at the top.
  SetRows(*board, {"2 4 16"});
  Deal("2", "8");
  const MoveReport report = board->Drop(0);
  EXPECT_EQ(report.row, 6);
  EXPECT_EQ(report.Merges(), 2);
  EXPECT_EQ(report.MergedCells(), 2);
  EXPECT_EQ(Rows(*board)[0], ". 8 16 . .");
  EXPECT_TRUE(board->CurrentNumber() == N("8")) << "the next number became current";
  EXPECT_TRUE(board->UndoCells()[7][0] == N("2")) << "the undo snapshot is the board before";

  // No landing row can be -2, so reading 6 afterwards shows that the call set it.
  int landingRow = -2;
  SetRows(*board, {"2 4 16"});
  EXPECT_EQ(BoardRules::PredictMergedCells(board->Map(), BigNum(2), 0, landingRow), 2);
  EXPECT_EQ(landingRow, 6);
}

TEST_F(MoveRules, FullBoardAndGameOver) {
  // Rows 7 to 1 are full and row 0 is empty. No block in row 1 is a 16, so a 16 cannot go
  // anywhere; the 8 in row 1, column 4 lets an 8 in.
  SetRows(*board, {"2 4 2 4 2", "4 2 4 2 4", "2 4 2 4 2", "4 2 4 2 4", "2 4 2 4 2", "4 2 4 2 4",
                   "2 4 2 4 8"});
  Deal("16");
  EXPECT_TRUE(board->IsBoardFull());
  Deal("8");
  EXPECT_FALSE(board->IsBoardFull()) << "column 4 takes an 8 into row 0";
  // Freeing cell 9 gives the 16 a place in row 1.
  board->SetNumber(1, 4, BigNum());
  Deal("16");
  EXPECT_FALSE(board->IsBoardFull());
}

TEST_F(MoveRules, LargestValue) {
  board->InitMap();
  // An empty board reports 1 and not 0.
  EXPECT_TRUE(board->GetMapMaxNumber() == BigNum(1));
  SetRows(*board, {"2 1.024K 8", "4M 16"});
  EXPECT_EQ(board->GetMapMaxNumber().ToStorageString(), "4M");
  EXPECT_EQ(BoardRules::Highest(board->Map()).ToStorageString(), "4M");
}

TEST_F(MoveRules, ContinueClearsRows) {
  struct Case {
    int idx;
    int first;
    int last;
  };
  // Three rows go, from the cell's own row upward, cut off at row 7: cell 12 lies in row 2, so
  // cells 10 to 24 go, while 37 lies in the top row, so 35 to 39 go. The column does not matter.
  const Case cases[] = {{37, 35, 39}, {12, 10, 24}, {30, 30, 39}, {0, 0, 14}};
  for (const Case& c : cases) {
    for (int i = 0; i < BoardModel::kCellCount; ++i)
      board->SetNumber(i, BigNum(2));
    const MoveReport report = board->ClearRowsFrom(c.idx);
    // A lone ClearRows step means no gravity and no merges follow, though the board is full of
    // equal 2s and blocks can be left below the gap.
    ASSERT_EQ(Kinds(report), "ClearRows") << c.idx;
    std::vector<int> want;
    for (int i = c.first; i <= c.last; ++i)
      want.push_back(i);
    EXPECT_EQ(report.steps[0].cells, want) << c.idx;
    for (int i = 0; i < BoardModel::kCellCount; ++i) {
      EXPECT_EQ(board->GetNumber(i).IsZero(), i >= c.first && i <= c.last) << c.idx << "/" << i;
    }
    EXPECT_EQ(Prefs().GetString(StoredKeys::OldGame), BoardModel::MapToText(board->Map()));
  }
  for (int cell : {-1, BoardModel::kCellCount})
    EXPECT_FALSE(board->ClearRowsFrom(cell).accepted) << cell;
}

TEST_F(MoveRules, CoinCellLandsWhereTheNextDropWould) {
  SetRows(*board, {"2 2 2 2 2", "4 4 4 4 4", "8 8 8 8 8", "2 2 2 2 2", "4 4 4 4 4", "8 8 8 8 8",
                   "2 . 2 2 2"});
  // Only column 1 has an empty cell in rows 1-7: row 1, cell 6.
  int chosen = 0;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    // A fixed seed for each draw makes the counts repeat from run to run.
    board->SetSeed(seed);
    board->SetCoinCell(-1);
    board->RandomCoinPosition();
    if (board->CoinCell() >= 0) {
      EXPECT_EQ(board->CoinCell(), 6);
      ++chosen;
    }
  }
  // About 30 of 99 draws place a coin.
  EXPECT_GT(chosen, 50);
  // 300 draws at 30 in 99 give about 91 coins, well inside the bounds.
  EXPECT_LT(chosen, 135);

  // An existing coin stays; a board without a free cell in rows 1-7 gets none.
  board->SetCoinCell(12);
  board->RandomCoinPosition();
  EXPECT_EQ(board->CoinCell(), 12);
  // Cell 6 was the last free one; row 0 does not count as a place for a coin.
  board->SetNumber(6, BigNum(64));
  // Fifty seeds in a row without a coin would be next to impossible by chance at 30 in 99.
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    board->SetSeed(seed);
    board->SetCoinCell(-1);
    board->RandomCoinPosition();
    EXPECT_EQ(board->CoinCell(), -1);
  }
}

TEST_F(MoveRules, ChainEndReportsTheCoinItPlaced) {
  int placed = 0;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    SetRows(*board, {"2 8"});
    Deal("2", "4");
    board->SetCoinCell(-1);
    board->SetSeed(seed);
    const MoveReport report = board->Drop(0);
    const MoveStep& end = report.steps.back();
    ASSERT_EQ(end.kind, Kind::ChainEnd);
    EXPECT_EQ(end.coinPlaced, end.coin >= 0) << seed;
    EXPECT_EQ(end.coin, board->CoinCell()) << seed;
    if (end.coinPlaced) {
      ++placed;
      EXPECT_TRUE(BoardRules::At(end.board, end.coin).IsZero()) << "a coin sits on a free cell";
    }
  }
  EXPECT_GT(placed, 0);
  EXPECT_LT(placed, 60);
}

TEST_F(MoveRules, LandingOnTheCoinCollectsIt) {
  SetRows(*board, {"4"});
  Deal("2", "4");
  board->SetCoinCell(30);
  const int32_t gems = PlayerProfile::GetInstance().gemBalance;
  const MoveReport report = board->Drop(0);
  const MoveStep* land = FirstStep(report, Kind::Land);
  ASSERT_NE(land, nullptr);
  EXPECT_TRUE(land->coinCollected);
  EXPECT_EQ(land->coin, -1);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, gems + 1);
  EXPECT_EQ(Prefs().GetInt(StoredKeys::Gems), gems + 1);

  // A landing elsewhere leaves the coin.
  SetRows(*board, {"4"});
  Deal("2", "4");
  board->SetCoinCell(36);
  // The step pointer leads into a temporary report, which lasts until the end of this statement.
  EXPECT_FALSE(FirstStep(board->Drop(0), Kind::Land)->coinCollected);
  EXPECT_EQ(board->CoinCell(), 36);
}

TEST_F(MoveRules, CoinRisesWithTheBlocks) {
  // The three 2s merge into the 8 at cell 31, which rises; column 0 loses its 2 and the coin
  // under it moves up into the freed cell.
  SetRows(*board, {"4 2", "2 ."});
  Deal("2", "4");
  board->SetCoinCell(25);
  // The 2 lands in cell 31, under the 2 at 36 and beside the 2 at 30: three 2s make 8.
  const MoveReport report = board->Drop(1);
  EXPECT_EQ(Rows(*board), WholeBoard({"4 8"}));
  const MoveStep* settle = FirstStep(report, Kind::Settle);
  ASSERT_NE(settle, nullptr);
  EXPECT_EQ(settle->coin, 30);
  EXPECT_EQ(board->CoinCell(), 30);
  EXPECT_FALSE(report.steps.back().coinPlaced) << "the coin was there before";
}

// Lowest reads the live odds table, so the tests see the change in what the queue deals as well as
// in the store.
class Milestones : public MoveRules {
 protected:
  // Lowest table number as the queue deals it now.
  std::string Lowest() { return DesignData::LiveQueueOdds().At("1").Number.ToStorageString(); }
};

TEST_F(Milestones, FirstThresholdNumberEliminates) {
  SetRows(*board, {"512 2 4 2 8", ". 8 16"});
  // The two 512s make 1.024K and reach the threshold of 1024, so the lowest number goes up from 2
  // to 4 and the 2s at cells 36 and 38 go.
  Deal("512", "2");
  const MoveReport report = board->Drop(0);
  ASSERT_EQ(report.row, 6);
  EXPECT_EQ(Kinds(report), "Launch, Land, Eliminate, Merge, Settle, ChainEnd");
  const MoveStep* eliminate = FirstStep(report, Kind::Eliminate);
  ASSERT_NE(eliminate, nullptr);
  EXPECT_EQ(eliminate->value.ToStorageString(), "4");
  EXPECT_EQ(Lowest(), "4");
  EXPECT_EQ(Prefs().GetString(StoredKeys::LowestNumber), "4");
  EXPECT_EQ(Prefs().GetString(StoredKeys::HighestNumber), "1.024K");
  EXPECT_TRUE(board->HighestReached() == N("1.024K"));
  // Every 2 left the board and the queue; the others stay until gravity packs them.
  for (int i = 0; i < BoardModel::kCellCount; ++i)
    EXPECT_FALSE(BoardRules::At(eliminate->board, i) == BigNum(2)) << i;
  EXPECT_TRUE(BoardRules::At(eliminate->board, 37) == BigNum(4));
  // The next number dealt was 2 and became current at the launch, so it too has to be replaced.
  EXPECT_TRUE(eliminate->current >= BigNum(4));
  EXPECT_TRUE(eliminate->next >= BigNum(4));
  EXPECT_TRUE(board->CurrentNumber() >= BigNum(4));
  EXPECT_TRUE(board->NextNumber() >= BigNum(4));
  EXPECT_EQ(Prefs().GetInt(StoredKeys::EliminateCount), 1);

  // The chain's end announces the number once and clears the flags.
  EXPECT_EQ(Rows(*board)[0], "1.024K 8 4 . 8");
  const MoveStep& end = report.steps.back();
  EXPECT_EQ(end.milestone, MoveStep::Milestone::NewHighest);
  EXPECT_EQ(end.value.ToString(), "1.024K");
  // The flag is down both in the model and in the store, so a later chain does not announce this
  // number again.
  EXPECT_FALSE(board->NumbersEliminated());
  EXPECT_EQ(Prefs().GetInt(StoredKeys::IsNumberEliminated), 0);
  EXPECT_EQ(Prefs().GetInt(StoredKeys::DoubleCount), 0);
}

TEST_F(Milestones, TwoOfThreeNewHighestNumbersEliminate) {
  struct Step {
    const char* number;
    bool eliminates;
    const char* lowest;
    int count;
  };
  // From the threshold on, new highest numbers run in threes: two eliminate and the third just
  // celebrates. The count goes 1, 2, 0, and each elimination doubles the lowest number: from 2 to
  // 4 and 8, then to 16 and 32.
  const Step steps[] = {
      {"512", false, "2", 0},  // below the threshold: recorded only
      {"1.024K", true, "4", 1},  {"2.048K", true, "8", 2},   {"4.096K", false, "8", 0},
      {"8.192K", true, "16", 1}, {"16.384K", true, "32", 2}, {"32.768K", false, "32", 0},
  };
  for (const Step& s : steps) {
    // The rule is called directly, with no chain end to clear the flags, so the test clears them.
    board->SetNumbersEliminated(false);
    board->SetOnlyCelebrates(false);
    board->EliminationAndIncrement(N(s.number));
    EXPECT_EQ(board->NumbersEliminated(), s.eliminates) << s.number;
    EXPECT_EQ(board->OnlyCelebrates(), !s.eliminates && N(s.number) >= BigNum(1024)) << s.number;
    EXPECT_EQ(Lowest(), s.lowest) << s.number;
    EXPECT_EQ(Prefs().GetInt(StoredKeys::EliminateCount), s.count) << s.number;
    EXPECT_EQ(Prefs().GetString(StoredKeys::HighestNumber),
              std::string(N(s.number).ToStorageString()));
  }
}

// The threshold is the remote value while one is registered and its default, 1024, before and
// after: a remote layer that went must not leave its value behind.
TEST_F(Milestones, ThresholdFollowsTheRemoteValue) {
  board->EliminationAndIncrement(BigNum(64));
  EXPECT_FALSE(board->NumbersEliminated()) << "no remote values: 1024";
  {
    FakeRemoteSettings remote;
    remote.startEliminationFrom = 64;
    board->EliminationAndIncrement(BigNum(64));
    EXPECT_TRUE(board->NumbersEliminated());
    EXPECT_EQ(Lowest(), "4");
  }
  // The flag is still up from the call inside the block. 128 is above 64 and below 1024, so it
  // tells the two thresholds apart.
  board->SetNumbersEliminated(false);
  board->EliminationAndIncrement(BigNum(128));
  EXPECT_FALSE(board->NumbersEliminated() || board->OnlyCelebrates())
      << "the remote values went: 1024 again";
}

TEST_F(Milestones, RepeatedHighestOffersTheDoubleIt) {
  // With 1.024K already reached, the 512s make a repeat of the highest number and not a new one.
  board->SetHighestReached(N("1.024K"));
  Prefs().SetInt(StoredKeys::DoubleCount, 0);
  RecordingAnalytics analytics;
  SetRows(*board, {"512 4 8 16 32"});
  Deal("512", "4");
  MoveReport report = board->Drop(0);
  // This reference leads into report's steps and is not used once report is assigned again below.
  const MoveStep& end = report.steps.back();
  ASSERT_EQ(end.kind, Kind::ChainEnd);
  EXPECT_EQ(end.milestone, MoveStep::Milestone::DoubleItOffer);
  EXPECT_EQ(end.value.ToString(), "1.024K");
  // The block itself has risen to cell 35 by now.
  EXPECT_EQ(end.cell, 30) << "the merge target's cell at the time of the merge";
  ASSERT_EQ(analytics.milestones.size(), 1u);
  EXPECT_EQ(analytics.milestones[0].first, GameMilestone::DoubleItOffered);
  EXPECT_EQ(analytics.milestones[0].second, "1.024K");
  EXPECT_EQ(Prefs().GetInt(StoredKeys::DoubleCount), 1);
  EXPECT_EQ(Prefs().GetInt(StoredKeys::ShowCreatedAgain), 0);

  // Once offered for this number, the next repeat offers nothing.
  SetRows(*board, {"512 4 8 16 32"});
  Deal("512", "4");
  report = board->Drop(0);
  EXPECT_EQ(report.steps.back().milestone, MoveStep::Milestone::None);
  EXPECT_EQ(analytics.milestones.size(), 1u);
}

TEST_F(Milestones, RepeatWithAnEqualNeighbourOffersNothing) {
  board->SetHighestReached(N("1.024K"));
  Prefs().SetInt(StoredKeys::DoubleCount, 0);
  // The 512s merge at cell 30 beside the 1.024K at 31. Gravity then lifts the new 1.024K to 35,
  // next to the 4, so the two equal numbers part without merging and the move has a single merge.
  SetRows(*board, {"512 4 8", ". 1.024K"});
  Deal("512", "4");
  const MoveReport report = board->Drop(0);
  ASSERT_EQ(report.Merges(), 1);
  EXPECT_EQ(report.steps.back().milestone, MoveStep::Milestone::None);
  EXPECT_FALSE(board->OffersDoubleIt());
  EXPECT_EQ(Prefs().GetInt(StoredKeys::DoubleCount), 0);
}

}  // namespace
