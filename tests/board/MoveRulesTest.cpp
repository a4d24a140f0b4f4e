#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/BoardHooks.h"
#include "board/BoardModel.h"
#include "board/MoveRunner.h"
#include "engine/Node.h"
#include "engine/PrefStore.h"
#include "engine/PrefabRegistry.h"
#include "progress/AchievementProgress.h"
#include "progress/DailyTasks.h"
#include "progress/DesignData.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredKeys.h"

namespace {

using Strings = std::vector<std::string>;

class MoveRules : public BoardWorld {
 protected:
  MoveRules() {
    FinishGuide();
    OpenBoard();
  }
  void Current(const char* number) { board->bloodList[2] = N(number); }
};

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
      board->setNumber(row--, 0, N(v));
    Current(c.current);
    const std::string before = BoardModel::MapToText(board->map);
    const int got = board->AddBlock(0);
    EXPECT_EQ(got, c.want) << c.name;
    if (got >= 0) {
      EXPECT_TRUE(board->GetNumber(got, 0) == N(c.current)) << c.name;
    } else {
      EXPECT_EQ(BoardModel::MapToText(board->map), before)
          << c.name << ": a refused drop changes nothing";
    }
  }
}

TEST_F(MoveRules, GroupSizesDouble) {
  // A 2 dropped into column 0 under a top row that starts with k-1 twos.
  struct Case {
    const char* top;
    int groupSize;
    const char* target;
  };
  const Case cases[] = {
      {"2 8 16 32 64", 2, "4"}, {"2 2 16 32 64", 3, "8"}, {"2 2 2 32 64", 4, "8"},
      {"2 2 2 2 64", 5, "16"},  {"2 2 2 2 2", 6, "16"},
  };
  for (const Case& c : cases) {
    SetRows(*board, {c.top});
    Current("2");
    std::vector<int> group;
    int target = -1;
    auto handle = board->DoDeleteHandle.Add([&](const std::vector<int>& g, int t) {
      group = g;
      target = t;
    });
    const int row = board->AddBlock(0);
    ASSERT_EQ(row, 6);
    board->Delete(BoardModel::GetIndex(6, 0));
    board->DoDeleteHandle.Remove(handle);
    EXPECT_EQ(static_cast<int>(group.size()), c.groupSize) << c.top;
    EXPECT_EQ(target, 30);
    ASSERT_FALSE(group.empty());
    EXPECT_EQ(group.front(), 30) << "the group starts with the landed cell";
    EXPECT_EQ(board->GetNumber(30).ToStorageString(), c.target) << c.top;
    for (int cell : group) {
      if (cell != 30) {
        EXPECT_TRUE(board->GetNumber(cell).IsZero()) << c.top << " cell " << cell;
      }
    }
  }
}

TEST_F(MoveRules, MergeScoresAndReportsProgress) {
  SetRows(*board, {"2"});
  Current("2");
  const int exp = PlayerProfile::GetInstance().exp;
  const BigNum merged = DailyTasks::GetInstance().Get(DailyTasks::kMergeBlocks).value;
  board->AddBlock(0);
  board->Delete(30);
  EXPECT_DOUBLE_EQ(board->Score().ToDouble(), 10.0);
  EXPECT_DOUBLE_EQ(board->MaxScore().ToDouble(), 10.0);
  EXPECT_EQ(PlayerProfile::GetInstance().GetScoreRecord(2).ToString(), "10");
  EXPECT_EQ(PlayerProfile::GetInstance().exp, exp + 2);
  EXPECT_DOUBLE_EQ(DailyTasks::GetInstance().Get(DailyTasks::kMergeBlocks).value.ToDouble(),
                   merged.ToDouble() + 1);
  EXPECT_TRUE(board->isPlaying) << "a merge owns the board until the screen settles it";

  // A consumed 1024 adds 100.
  SetRows(*board, {"1.024K"});
  Current("1.024K");
  board->AddBlock(0);
  board->Delete(30);
  EXPECT_DOUBLE_EQ(board->Score().ToDouble(), 110.0);
}

TEST_F(MoveRules, NoMatchEndsTheMoveWithoutGravity) {
  SetRows(*board, {"4"});
  Current("2");
  int nullDeletes = 0;
  int drops = 0;
  board->DoNullDelete.Add([&] { ++nullDeletes; });
  board->DoDropHandle.Add([&](const std::vector<CellDrop>&) { ++drops; });
  board->AddBlock(0);
  board->Delete(30);
  EXPECT_EQ(nullDeletes, 1);
  EXPECT_EQ(drops, 0);
  EXPECT_FALSE(board->isPlaying);
}

TEST_F(MoveRules, DeleteOfAnEmptyCellGoesToGravity) {
  SetRows(*board, {".", "8"});
  std::vector<CellDrop> drops;
  board->DoDropHandle.Add([&](const std::vector<CellDrop>& d) { drops = d; });
  board->Delete(35);
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0], CellDrop(30, 35));
}

TEST_F(MoveRules, GravityMovesTheTargetUp) {
  SetRows(*board, {"2"});
  Current("2");
  board->AddBlock(0);
  board->Delete(30);
  std::vector<CellDrop> drops;
  board->DoDropHandle.Add([&](const std::vector<CellDrop>& d) { drops = d; });
  board->Down();
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0], CellDrop(30, 35));
  EXPECT_EQ(Rows(*board)[0], "4 . . . .");

  // Nothing to move still raises the event, with an empty list.
  drops.push_back(CellDrop(1, 2));
  board->Down();
  EXPECT_TRUE(drops.empty());
}

TEST_F(MoveRules, GravityOrderIsByColumnThenTopDown) {
  SetRows(*board, {". 4", "8 .", ". 16", "32 ."});
  std::vector<CellDrop> drops;
  board->DoDropHandle.Add([&](const std::vector<CellDrop>& d) { drops = d; });
  board->Down();
  const std::vector<CellDrop> want = {{30, 35}, {20, 30}, {26, 31}};
  EXPECT_EQ(drops, want);
  EXPECT_EQ(Rows(*board)[0], "8 4 . . .");
  EXPECT_EQ(Rows(*board)[1], "32 16 . . .");
}

TEST_F(MoveRules, ChainMergesTheHighestCellFirst) {
  // Two groups: 8s in row 5 and 16s in row 7; the 16s hold the highest index.
  SetRows(*board, {"16 16 4 2 4", "2 4 2 4 2", ". . 8 8 16"});
  std::vector<std::pair<std::vector<int>, int>> merges;
  board->DoDeleteHandle.Add([&](const std::vector<int>& g, int t) { merges.emplace_back(g, t); });
  board->AutoDelete();
  ASSERT_EQ(merges.size(), 1u);
  EXPECT_EQ(merges[0].second, 36);
  EXPECT_EQ(merges[0].first, (std::vector<int>{36, 35}));
  EXPECT_EQ(board->GetNumber(36).ToStorageString(), "32");
  board->Down();
  board->AutoDelete();
  ASSERT_EQ(merges.size(), 2u);
  EXPECT_EQ(merges[1].second, 28);
  EXPECT_EQ(merges[1].first, (std::vector<int>{28, 27}));
}

TEST_F(MoveRules, WholeMoveResolvesTheChain) {
  // Dropping a 2 under the 2 makes a 4, which rises and meets the 4 beside it: an 8 at the top.
  SetRows(*board, {"2 4 16"});
  Current("2");
  board->bloodList[3] = N("8");
  MoveRunner runner(*board);
  const MoveRunner::Result result = runner.Drop(0);
  EXPECT_EQ(result.row, 6);
  EXPECT_EQ(result.merges, 2);
  EXPECT_EQ(result.mergedCells, 2);
  EXPECT_EQ(Rows(*board)[0], ". 8 16 . .");
  EXPECT_FALSE(board->isPlaying);
  EXPECT_TRUE(board->CurrentNumber() == N("8")) << "the next number became current";
  EXPECT_TRUE(board->previousMap[7][0] == N("2")) << "the undo snapshot is the board before";
}

TEST_F(MoveRules, FullBoardAndGameOver) {
  SetRows(*board, {"2 4 2 4 2", "4 2 4 2 4", "2 4 2 4 2", "4 2 4 2 4", "2 4 2 4 2", "4 2 4 2 4",
                   "2 4 2 4 8"});
  Current("16");
  EXPECT_TRUE(board->IsBoardFull());
  Current("8");
  EXPECT_FALSE(board->IsBoardFull()) << "column 4 takes an 8 into row 0";
  board->setNumber(1, 4, BigNum());
  Current("16");
  EXPECT_FALSE(board->IsBoardFull());
}

TEST_F(MoveRules, LargestValue) {
  board->InitMap();
  EXPECT_TRUE(board->GetMapMaxNumber() == BigNum(1));
  SetRows(*board, {"2 1.024K 8", "4M 16"});
  EXPECT_EQ(board->GetMapMaxNumber().ToStorageString(), "4M");
}

TEST_F(MoveRules, UseClearsRowsForTheContinue) {
  struct Case {
    int idx;
    int first;
    int last;
  };
  const Case cases[] = {{37, 35, 39}, {12, 10, 24}, {30, 30, 39}, {0, 0, 14}};
  for (const Case& c : cases) {
    for (int i = 0; i < BoardModel::kCellCount; ++i)
      board->setNumber(i, BigNum(2));
    const std::vector<int> cleared = board->Use(c.idx, 2);
    std::vector<int> want;
    for (int i = c.first; i <= c.last; ++i)
      want.push_back(i);
    EXPECT_EQ(cleared, want) << c.idx;
    for (int i = 0; i < BoardModel::kCellCount; ++i) {
      EXPECT_EQ(board->GetNumber(i).IsZero(), i >= c.first && i <= c.last) << c.idx << "/" << i;
    }
  }
  EXPECT_TRUE(board->Use(12, 1).empty()) << "only the continue's identifier clears rows";
}

TEST_F(MoveRules, CoinCellLandsWhereTheNextDropWould) {
  SetRows(*board, {"2 2 2 2 2", "4 4 4 4 4", "8 8 8 8 8", "2 2 2 2 2", "4 4 4 4 4", "8 8 8 8 8",
                   "2 . 2 2 2"});
  // Only column 1 has an empty cell in rows 1-7: row 1, cell 6.
  int chosen = 0;
  int raised = 0;
  board->OnRandomCoinHandle = [&] { ++raised; };
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    board->SetSeed(seed);
    board->m_coinIndex = -1;
    board->RandomCoinPosition();
    if (board->m_coinIndex >= 0) {
      EXPECT_EQ(board->m_coinIndex, 6);
      ++chosen;
    }
  }
  EXPECT_EQ(raised, chosen);
  // About 30 of 99 draws place a coin.
  EXPECT_GT(chosen, 50);
  EXPECT_LT(chosen, 135);

  // An existing coin stays; a board without a free cell in rows 1-7 gets none.
  board->m_coinIndex = 12;
  board->RandomCoinPosition();
  EXPECT_EQ(board->m_coinIndex, 12);
  board->setNumber(6, BigNum(64));
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    board->SetSeed(seed);
    board->m_coinIndex = -1;
    board->RandomCoinPosition();
    EXPECT_EQ(board->m_coinIndex, -1);
  }
}

class Milestones : public MoveRules {
 protected:
  // Lowest table number as the queue deals it now.
  std::string Lowest() { return DesignData::LiveQueueOdds().At("1").Number.ToStorageString(); }
};

TEST_F(Milestones, FirstThresholdNumberEliminates) {
  SetRows(*board, {"512 2 4 2 8", ". 8 16"});
  Current("512");
  board->bloodList[3] = N("2");
  int refreshes = 0;
  board->DoRefreshHandle.Add([&](bool tips, bool full) {
    EXPECT_FALSE(tips);
    EXPECT_TRUE(full);
    ++refreshes;
  });
  ASSERT_EQ(board->AddBlock(0), 6);
  board->bloodList[2] = N("2");  // as if the queue had advanced to a 2
  board->Delete(30);
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(Lowest(), "4");
  EXPECT_EQ(Prefs().GetString(StoredKeys::LowestNumber), "4");
  EXPECT_EQ(Prefs().GetString(StoredKeys::HighestNumber), "1.024K");
  EXPECT_TRUE(board->highestNumberNew == N("1.024K"));
  // Every 2 left the board; the others stay until gravity packs them.
  for (int i = 0; i < BoardModel::kCellCount; ++i)
    EXPECT_FALSE(board->GetNumber(i) == BigNum(2)) << i;
  EXPECT_TRUE(board->GetNumber(37) == BigNum(4));
  EXPECT_FALSE(board->bloodList[3] == BigNum(2));
  EXPECT_TRUE(board->CurrentNumber() >= BigNum(4));
  EXPECT_TRUE(board->isNumberEliminated);
  EXPECT_EQ(Prefs().GetInt(StoredKeys::EliminateCount), 1);

  // The chain's end shows the notice once and clears the flags.
  std::vector<std::string> notices;
  board->DoCompMaxNumber.Add([&](const BigNum& n) { notices.push_back(n.ToString()); });
  board->Down();
  board->isPlaying = false;
  board->AutoDelete();
  EXPECT_FALSE(board->isPlaying) << "no further merge";
  EXPECT_EQ(Rows(*board)[0], "1.024K 8 4 . 8");
  EXPECT_EQ(notices, Strings{"1.024K"});
  EXPECT_FALSE(board->isNumberEliminated);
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
  const Step steps[] = {
      {"512", false, "2", 0},  // below the threshold: recorded only
      {"1.024K", true, "4", 1},  {"2.048K", true, "8", 2},   {"4.096K", false, "8", 0},
      {"8.192K", true, "16", 1}, {"16.384K", true, "32", 2}, {"32.768K", false, "32", 0},
  };
  for (const Step& s : steps) {
    board->isNumberEliminated = false;
    board->isOnlyCreated = false;
    board->EliminationAndIncrement(N(s.number));
    EXPECT_EQ(board->isNumberEliminated, s.eliminates) << s.number;
    EXPECT_EQ(board->isOnlyCreated, !s.eliminates && N(s.number) >= BigNum(1024)) << s.number;
    EXPECT_EQ(Lowest(), s.lowest) << s.number;
    EXPECT_EQ(Prefs().GetInt(StoredKeys::EliminateCount), s.count) << s.number;
    EXPECT_EQ(Prefs().GetString(StoredKeys::HighestNumber),
              std::string(N(s.number).ToStorageString()));
  }
}

TEST_F(Milestones, ThresholdFollowsTheRemoteValue) {
  BoardHooks::Get().startEliminationFrom = [] { return 64; };
  board->EliminationAndIncrement(BigNum(64));
  EXPECT_TRUE(board->isNumberEliminated);
  EXPECT_EQ(Lowest(), "4");
}

TEST_F(Milestones, RepeatedHighestOffersTheDoubleIt) {
  board->highestNumberNew = N("1.024K");
  Prefs().SetInt(StoredKeys::DoubleCount, 0);
  std::vector<std::pair<std::string, int>> offers;
  BoardHooks::Get().showCreatedAgain = [&](const BigNum& n, int cell) {
    offers.emplace_back(n.ToString(), cell);
  };
  SetRows(*board, {"512 4 8 16 32"});
  Current("512");
  MoveRunner runner(*board);
  runner.Drop(0);
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_EQ(offers[0].first, "1.024K");
  EXPECT_EQ(offers[0].second, 30) << "the merge target's cell at the time of the merge";
  EXPECT_EQ(Prefs().GetInt(StoredKeys::DoubleCount), 1);
  EXPECT_EQ(Prefs().GetInt(StoredKeys::ShowCreatedAgain), 0);

  // Once offered for this number, the next repeat offers nothing.
  SetRows(*board, {"512 4 8 16 32"});
  Current("512");
  runner.Drop(0);
  EXPECT_EQ(offers.size(), 1u);
}

TEST_F(Milestones, RepeatWithAnEqualNeighbourOffersNothing) {
  board->highestNumberNew = N("1.024K");
  SetRows(*board, {"512 . 8"});
  board->setNumber(6, 1, N("1.024K"));
  board->setNumber(7, 1, N("4"));
  Current("512");
  board->AddBlock(0);
  board->Delete(30);
  EXPECT_FALSE(board->showCreatedAgain);
}

}  // namespace

namespace {

class BlockPool : public BoardWorld {};

TEST_F(BlockPool, ReusesFreedViewsFirstInFirstOut) {
  int built = 0;
  world->Prefabs().Register("Prefabs/G00201", [&](engine::Node* parent) {
    ++built;
    return world->CreateNode("block", parent);
  });
  std::vector<std::pair<std::string, int>> inits;
  BoardHooks::Get().initBlockView = [&](engine::Node*, const BigNum& n, int idx) {
    inits.emplace_back(n.ToString(), idx);
  };
  OpenBoard();
  engine::Node* parent = world->CreateNode("map");
  engine::Node* a = board->CreateBlock(BigNum(2), 7, parent);
  engine::Node* b = board->CreateBlock(BigNum(4), 8, parent);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(built, 2) << "an empty pool makes new views";
  board->FreeBlock(a);
  board->FreeBlock(a);
  board->FreeBlock(b);
  EXPECT_FALSE(a->IsActiveSelf());
  EXPECT_EQ(board->m_blockPool.size(), 2u) << "a view already in the pool is not added twice";

  engine::Node* other = world->CreateNode("other");
  EXPECT_EQ(board->CreateBlock(BigNum(1024), 3, other), a);
  EXPECT_EQ(board->CreateBlock(BigNum(8), 4, other), b);
  EXPECT_EQ(built, 2);
  EXPECT_TRUE(a->IsActiveSelf());
  EXPECT_EQ(a->GetParent(), other);
  const std::vector<std::pair<std::string, int>> want = {
      {"2", 7}, {"4", 8}, {"1.024K", 3}, {"8", 4}};
  EXPECT_EQ(inits, want);
}

TEST_F(BlockPool, FirstActiveChild) {
  OpenBoard();
  engine::Node* parent = world->CreateNode("slot");
  EXPECT_EQ(BoardModel::FindEnabledChildObject(parent), nullptr);
  engine::Node* hidden = world->CreateNode("hidden", parent);
  engine::Node* shown = world->CreateNode("shown", parent);
  hidden->SetActive(false);
  EXPECT_EQ(BoardModel::FindEnabledChildObject(parent), shown);
}

}  // namespace
