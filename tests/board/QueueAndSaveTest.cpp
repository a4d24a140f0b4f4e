/*
 * Pins down how the number queue is dealt and how a game survives being stored, damaged, undone
 * and started again. The draw tests replace the shared live odds table and predict the numbers
 * with a second generator on the same seed. The text tests turn boards and queues into
 * comma-separated pieces and back, and the saved-game tests put such texts into the preferences,
 * then look at what the board kept. The queue has five slots, of which slot 2 is the current
 * number and slot 3 the next one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/BoardModel.h"
#include "core/Random.h"
#include "engine/PrefStore.h"
#include "progress/DesignData.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredKeys.h"

namespace {

// The 60/30/10 table of the queue's worked example.
void UseTable(std::initializer_list<int> weights) {
  // The reference matters: the rows go into the live table that the model draws from and replace
  // what it held. Weights 60, 30 and 10 become rows "1", "2" and "3" with the numbers 2, 4 and 8.
  auto& table = DesignData::LiveQueueOdds();
  table.Clear();
  int id = 1;
  double number = 2;
  for (int weight : weights) {
    QueueOddsRow row;
    row.ID = id;
    row.Number = BigNum(number);
    row.Percent = weight;
    table.Set(std::to_string(id), row);
    ++id;
    number *= 2;
  }
}

class Queue : public BoardWorld {};

TEST_F(Queue, WeightedDrawFollowsTheRunningSums) {
  FinishGuide();
  OpenBoard();
  UseTable({60, 30, 10});
  for (uint64_t seed : {1u, 2u, 77u}) {
    board->SetSeed(seed);
    core::Random reference(seed);
    for (int i = 0; i < 200; ++i) {
      // The running sums are 60, 90 and 100: r = 60 still gives 2, 61 gives 4 and 91 gives 8. The
      // model has to make exactly one matching draw for each number, or the two generators drift
      // apart and later comparisons fail.
      const int r = reference.Range(1, 101);
      const double want = r <= 60 ? 2 : r <= 90 ? 4 : 8;
      ASSERT_DOUBLE_EQ(board->DrawWeightedNumber().ToDouble(), want) << "r = " << r;
    }
  }
  // After one elimination the same draws give 4, 8 and 16.
  board->EliminationAndIncrement(BigNum(1024));
  board->SetSeed(5);
  core::Random reference(5);
  for (int i = 0; i < 100; ++i) {
    const int r = reference.Range(1, 101);
    const double want = r <= 60 ? 4 : r <= 90 ? 8 : 16;
    ASSERT_DOUBLE_EQ(board->DrawWeightedNumber().ToDouble(), want);
  }
}

TEST_F(Queue, EmptyOrWeightlessTableDealsOne) {
  FinishGuide();
  OpenBoard();
  // Without a positive weight there is no entry to pick, so the draw falls back to 1, and
  // DrawNumber gives the same 1.
  UseTable({});
  EXPECT_DOUBLE_EQ(board->DrawWeightedNumber().ToDouble(), 1.0);
  UseTable({0, 0});
  EXPECT_DOUBLE_EQ(board->DrawWeightedNumber().ToDouble(), 1.0);
  EXPECT_DOUBLE_EQ(board->DrawNumber().ToDouble(), 1.0);
}

TEST_F(Queue, TableOfZerosCannotStallTheDraw) {
  FinishGuide();
  OpenBoard();
  UseTable({50, 50});
  for (auto& [key, row] : DesignData::LiveQueueOdds())
    row.Number = BigNum();
  // With both numbers zero, drawing again can never help, so DrawNumber has to give up and answer
  // 2.
  EXPECT_DOUBLE_EQ(board->DrawNumber().ToDouble(), 2.0);
  // Weights that only ever reach a zero entry, whatever else the table holds.
  UseTable({5, -10, 7});
  // The weights add up to 5 - 10 + 7 = 2, and a draw of 1 or 2 already falls within the first
  // entry's 5, so the rows holding 4 and 8 are not reached.
  DesignData::LiveQueueOdds().At("1").Number = BigNum();
  EXPECT_DOUBLE_EQ(board->DrawNumber().ToDouble(), 2.0);
}

TEST_F(Queue, StoredLowestNumberSetsTheLadder) {
  struct Case {
    const char* stored;
    const char* first;
    const char* second;
  };
  // Unreadable or non-positive values would stall the draw: they count as 2.
  const Case cases[] = {{"4", "4", "8"},   {"1.024K", "1.024K", "2.048K"},
                        {"abc", "2", "4"}, {"0", "2", "4"},
                        {"-4", "2", "4"},  {"", "2", "4"}};
  for (const Case& c : cases) {
    // The stored text becomes the number of the first row, and the second row gets twice that. It
    // has to be stored before the table is loaded.
    Prefs().SetString(StoredKeys::LowestNumber, c.stored);
    DesignData::LoadLiveQueueOdds();
    EXPECT_EQ(DesignData::LiveQueueOdds().At("1").Number.ToStorageString(), c.first) << c.stored;
    EXPECT_EQ(DesignData::LiveQueueOdds().At("2").Number.ToStorageString(), c.second) << c.stored;
  }
  FinishGuide();
  OpenBoard();
  EXPECT_TRUE(board->DrawNumber() >= BigNum(2));
}

TEST_F(Queue, GuideDealsTwosAndLeavesThePreview) {
  OpenBoard();
  ASSERT_FALSE(board->IsFinishGuide());
  EXPECT_TRUE(board->CurrentNumber() == BigNum(2));
  // An 8 in the current slot shows that the advance deals a new 2 and does not just leave the old
  // one.
  board->SetQueueSlot(2, BigNum(8));
  board->AdvanceQueue();
  EXPECT_TRUE(board->CurrentNumber() == BigNum(2));
  EXPECT_TRUE(board->Queue()[3].IsZero());
}

TEST_F(Queue, NewGameDealsThePreviewIntoTheQueue) {
  FinishGuide();
  OpenBoard();
  board->StartNewGame();
  // The preview shows slot 3, so the number it shows is the one the next drop makes current.
  const BigNum preview = board->NextNumber();
  ASSERT_FALSE(preview.IsZero());
  auto stored = BoardModel::QueueFromText(Prefs().GetString(StoredKeys::OldLife));
  ASSERT_TRUE(stored.has_value());
  EXPECT_TRUE((*stored)[BoardModel::kNextSlot] == preview) << "the preview is saved with the game";

  const MoveReport report = board->Drop(0);
  ASSERT_TRUE(report.accepted);
  EXPECT_TRUE(board->CurrentNumber() == preview);
  EXPECT_TRUE(report.steps.front().current == preview) << "the launch moved the queue on";
  EXPECT_FALSE(board->NextNumber().IsZero());
  for (int slot : {0, 1, 4})
    EXPECT_TRUE(board->Queue()[slot].IsZero());
}

TEST_F(Queue, AdvanceWithoutAPreviewDrawsCurrentThenNext) {
  FinishGuide();
  OpenBoard();
  // With the next slot empty the advance has nothing to move forward, so it draws twice. The two
  // draws made beforehand from the same seed tell which numbers to expect and in which order.
  board->SetQueueSlot(BoardModel::kNextSlot, BigNum());
  board->SetSeed(42);
  const BigNum first = board->DrawWeightedNumber();
  const BigNum second = board->DrawWeightedNumber();
  board->SetSeed(42);
  board->AdvanceQueue();
  EXPECT_TRUE(board->CurrentNumber() == first);
  EXPECT_TRUE(board->NextNumber() == second);
  // Later advances move the next number forward and draw one.
  board->AdvanceQueue();
  EXPECT_TRUE(board->CurrentNumber() == second);
  for (int slot : {0, 1, 4})
    EXPECT_TRUE(board->Queue()[slot].IsZero());
}

TEST(SavedTexts, BoardAndQueueForms) {
  BoardModel::MapData cells{};
  std::string zeros = "0";
  for (int i = 1; i < 40; ++i)
    zeros += ",0";
  EXPECT_EQ(BoardModel::MapToText(cells), zeros);

  // The text lists the 8 rows of 5 cells from row 0 on, so cells[7][0] comes after 35 zeros, and
  // 1024 is written in its short form 1.024K.
  cells[7][0] = BigNum(4);
  cells[7][1] = BigNum(1024);
  std::string want;
  for (int i = 0; i < 35; ++i)
    want += "0,";
  want += "4,1.024K,0,0,0";
  EXPECT_EQ(BoardModel::MapToText(cells), want);
  auto back = BoardModel::MapFromText(want);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(BoardModel::MapToText(*back), want);

  std::vector<BigNum> slots(5);
  slots[2] = BigNum(2);
  slots[3] = BigNum(1024);
  EXPECT_EQ(BoardModel::QueueToText(slots), "0,0,2,1.024K,0");
  auto queue = BoardModel::QueueFromText("0,0,2,1.024K,0");
  ASSERT_TRUE(queue.has_value());
  EXPECT_TRUE((*queue)[2] == BigNum(2));
  EXPECT_TRUE((*queue)[3] == BigNum(1024));
  slots[2] = BigNum(8);
  slots[3] = BigNum(16);
  EXPECT_EQ(BoardModel::QueueToText(slots), "0,0,8,16,0");

  // A short queue fills the first slots; a bad piece spoils it.
  auto shortQueue = BoardModel::QueueFromText("0,0,4");
  // A queue may have fewer pieces than slots, and the missing ones read as zero. A board is
  // stricter: one piece short of 40 is refused below.
  ASSERT_TRUE(shortQueue.has_value());
  EXPECT_TRUE((*shortQueue)[2] == BigNum(4));
  EXPECT_TRUE((*shortQueue)[3].IsZero());
  EXPECT_FALSE(BoardModel::QueueFromText("0,0,x,4,0").has_value());
  EXPECT_FALSE(BoardModel::QueueFromText("").has_value());

  EXPECT_FALSE(BoardModel::MapFromText(zeros.substr(2)).has_value()) << "39 pieces";
  // Replacing the first piece keeps the count at 40, so the refusal is due to the piece itself.
  EXPECT_FALSE(BoardModel::MapFromText("K," + zeros.substr(2)).has_value());
  EXPECT_FALSE(BoardModel::MapFromText("-2," + zeros.substr(2)).has_value());
  EXPECT_FALSE(BoardModel::MapFromText("").has_value());

  // Exponent texts the board never writes spoil it, rather than reading as a board of 1s.
  std::string exponents = "1e300";
  for (int i = 1; i < 40; ++i)
    exponents += ",1e300";
  EXPECT_FALSE(BoardModel::MapFromText(exponents).has_value());
  EXPECT_FALSE(BoardModel::MapFromText("2e3," + zeros.substr(2)).has_value());
  EXPECT_FALSE(BoardModel::QueueFromText("0,0,1e300,4,0").has_value());
}

class SavedGame : public BoardWorld {};

TEST_F(SavedGame, ScoreIsStoredInDisplayForm) {
  FinishGuide();
  OpenBoard();
  struct Case {
    double score;
    const char* stored;
    double readBack;
  };
  // The short form cuts digits off and does not round: 1234567 becomes 1.234M, not 1.235M, and
  // reads back as 1234000. The game's score sits in the middle piece, read with id 2, while id 1
  // stays zero.
  const Case cases[] = {{10, "0,10,0", 10},
                        {12345678, "0,12.345M,0", 12345000},
                        {1234567, "0,1.234M,0", 1234000},
                        {1024, "0,1.024K,0", 1024}};
  for (const Case& c : cases) {
    board->SetScore(BigNum(c.score));
    board->SaveGame();
    EXPECT_EQ(Prefs().GetString(StoredKeys::OldScore), c.stored);
    EXPECT_DOUBLE_EQ(PlayerProfile::GetInstance().GetScore(2).ToDouble(), c.readBack);
    EXPECT_TRUE(PlayerProfile::GetInstance().GetScore(1).IsZero());
  }
}

TEST_F(SavedGame, FirstStartWithoutSavedGame) {
  OpenBoard();
  EXPECT_EQ(BoardModel::MapToText(board->Map()), BoardModel::MapToText(BoardModel::MapData{}));
  EXPECT_TRUE(board->Score().IsZero());
  EXPECT_TRUE(board->CurrentNumber() == BigNum(2));
  EXPECT_TRUE(board->NextNumber().IsZero()) << "the preview shows \"?\"";
  EXPECT_EQ(PlayerProfile::GetInstance().GetSavedGameID(), 2);
  // Opening the board already stores the game, with the current 2 in slot 2 and the empty preview
  // in slot 3.
  EXPECT_EQ(Prefs().GetString(StoredKeys::OldLife), "0,0,2,0,0");
}

TEST_F(SavedGame, ResumedByTheNextProcess) {
  const std::string path =
      (std::filesystem::path(testing::TempDir()) / "upmerge-board-resume.sqlite3").string();
  // A file left by an earlier run would otherwise be resumed as this test's game.
  std::filesystem::remove(path);
  MakeWorld(path, 7);
  FinishGuide();
  OpenBoard();
  for (int col : {0, 1, 2, 0, 3, 4, 2, 2})
    board->Drop(col);
  const std::string map = BoardModel::MapToText(board->Map());
  const std::string queue = BoardModel::QueueToText(board->Queue());
  const std::string score = board->Score().ToString();
  const std::string best = board->MaxScore().ToString();
  // An empty board would make the comparison after the restart worthless, as a failed load also
  // gives one.
  ASSERT_NE(map, BoardModel::MapToText(BoardModel::MapData{}));

  // A second world on the same file plays the next process. FinishGuide is not called again,
  // because its flag is in the store as well.
  MakeWorld(path, 8);
  OpenBoard();
  EXPECT_EQ(BoardModel::MapToText(board->Map()), map);
  EXPECT_EQ(BoardModel::QueueToText(board->Queue()), queue);
  EXPECT_EQ(board->Score().ToString(), score);
  EXPECT_EQ(board->MaxScore().ToString(), best);
  // The world is released before its file is removed, since some platforms do not delete a file
  // that is still open.
  world.reset();
  std::filesystem::remove(path);
}

TEST_F(SavedGame, DamagedTextsFallBackAndLoseNothingElse) {
  std::string goodBoard;
  for (int i = 0; i < 35; ++i)
    goodBoard += "0,";
  goodBoard += "8,4,1.024K,0,2";
  std::string shortBoard = goodBoard.substr(2);  // 39 pieces
  struct Case {
    const char* name;
    std::string board;
    std::string queue;
    std::string score;
    std::string highest;
    std::string wantHighest;
    bool boardKept;
    bool queueKept;
    double wantScore;
  };
  std::string exponentBoard = "1e300";
  for (int i = 1; i < 40; ++i)
    exponentBoard += ",1e300";
  // A damaged board takes the queue and the score down with it, while a damaged queue, score or
  // highest number is replaced alone. A queue with 0 in slot 2 counts as damaged, as there would
  // be nothing to drop. In "bad piece" and "negative piece" the new text takes the place of the
  // first 0, which keeps the count at 40, so the piece itself is what spoils the board.
  const std::vector<Case> cases = {
      {"intact", goodBoard, "0,0,16,32,0", "0,50,0", "1.024K", "1.024K", true, true, 50},
      {"39 pieces", shortBoard, "0,0,16,32,0", "0,50,0", "1.024K", "1.024K", false, false, 0},
      {"bad piece", "x" + goodBoard.substr(1), "0,0,16,32,0", "0,50,0", "0", "0", false, false, 0},
      {"negative piece", "-8" + goodBoard.substr(1), "0,0,16,32,0", "0,50,0", "0", "0", false,
       false, 0},
      {"bad queue", goodBoard, "0,0,16,zz,0", "0,50,0", "0", "0", true, false, 50},
      {"queue without current", goodBoard, "0,0,0,32,0", "0,50,0", "0", "0", true, false, 50},
      {"bad score", goodBoard, "0,0,16,32,0", "0,1.5.0,0", "0", "0", true, true, 0},
      {"bad highest", goodBoard, "0,0,16,32,0", "0,50,0", "?", "0", true, true, 50},
      {"exponent board", exponentBoard, "0,0,16,32,0", "0,50,0", "0", "0", false, false, 0},
      {"exponent score", goodBoard, "0,0,16,32,0", "0,1e308,0", "0", "0", true, true, 0},
      {"negative score", goodBoard, "0,0,16,32,0", "0,-50,0", "0", "0", true, true, 0},
      {"exponent highest", goodBoard, "0,0,16,32,0", "0,50,0", "1e300", "0", true, true, 50},
  };
  for (const Case& c : cases) {
    // A new world for each case keeps one damaged store from reaching the next.
    MakeWorld();
    FinishGuide();
    Prefs().SetInt(StoredKeys::GameId, 2);
    Prefs().SetString(StoredKeys::OldGame, c.board);
    Prefs().SetString(StoredKeys::OldLife, c.queue);
    Prefs().SetString(StoredKeys::OldScore, c.score);
    Prefs().SetString(StoredKeys::RecordScore, "0,900,0");
    Prefs().SetString(StoredKeys::HighestNumber, c.highest);
    Prefs().SetInt(StoredKeys::Gems, 777);
    // Init brings the values written above into the profile, so they have to be in place before
    // this call and before the board opens.
    PlayerProfile::GetInstance().Init();
    OpenBoard();
    const std::string map = BoardModel::MapToText(board->Map());
    EXPECT_EQ(map == goodBoard, c.boardKept) << c.name;
    // A refused board comes back empty as a whole; its readable pieces are not used.
    if (!c.boardKept) {
      EXPECT_EQ(map, BoardModel::MapToText(BoardModel::MapData{})) << c.name;
    }
    EXPECT_EQ(BoardModel::QueueToText(board->Queue()) == "0,0,16,32,0", c.queueKept) << c.name;
    EXPECT_TRUE(board->CurrentNumber() > BigNum()) << c.name << ": a current number to drop";
    EXPECT_DOUBLE_EQ(board->Score().ToDouble(), c.wantScore) << c.name;
    EXPECT_EQ(board->HighestReached().ToStorageString(), c.wantHighest) << c.name;
    // Nothing else is lost, and the store holds a readable game again.
    EXPECT_DOUBLE_EQ(board->MaxScore().ToDouble(), 900) << c.name;
    EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 777) << c.name;
    EXPECT_TRUE(BoardModel::MapFromText(Prefs().GetString(StoredKeys::OldGame)).has_value())
        << c.name;
    EXPECT_TRUE(BoardModel::QueueFromText(Prefs().GetString(StoredKeys::OldLife)).has_value())
        << c.name;
  }
}

TEST_F(SavedGame, ContinueSkipsADamagedBoard) {
  FinishGuide();
  OpenBoard();
  board->SetScore(BigNum(40));
  // Three pieces instead of 40: the continue cannot read the stored board, so the game goes on
  // with an empty board and a score of zero, not the 40 set above.
  Prefs().SetString(StoredKeys::OldGame, "1,2,3");
  std::vector<bool> loaded;
  board->GameLoaded.Add([&](bool fresh) { loaded.push_back(fresh); });
  board->RunOutOfMoves();
  board->EnterGameOver();
  board->StartGameContinue();
  EXPECT_EQ(BoardModel::MapToText(board->Map()), BoardModel::MapToText(BoardModel::MapData{}));
  EXPECT_TRUE(board->Score().IsZero());
  EXPECT_FALSE(board->IsGameOver());
  EXPECT_EQ(loaded, std::vector<bool>{false}) << "the screen redraws the game it resumed";
  EXPECT_TRUE(BoardModel::MapFromText(Prefs().GetString(StoredKeys::OldGame)).has_value());
  EXPECT_EQ(PlayerProfile::GetInstance().GetSavedGameID(), 2);
}

class PowerUpsAndNewGame : public BoardWorld {
 protected:
  PowerUpsAndNewGame() {
    FinishGuide();
    OpenBoard();
  }
};

TEST_F(PowerUpsAndNewGame, UndoRestoresTheBoardScoreAndQueueOnly) {
  SetRows(*board, {"2 8 16"});
  Deal("2", "32");
  const std::string before = BoardModel::MapToText(board->Map());
  // The 2 merges with the 2 in column 0, which changes both the board and the score; the two
  // assertions that follow make sure there is something to undo.
  board->Drop(0);
  ASSERT_NE(BoardModel::MapToText(board->Map()), before);
  ASSERT_FALSE(board->Score().IsZero());
  const int gems = PlayerProfile::GetInstance().gemBalance;
  int continues = 0;
  board->ContinueGranted.Add([&] { ++continues; });
  const MoveReport report = board->Undo(100);
  EXPECT_EQ(Kinds(report), "Restore");
  EXPECT_EQ(BoardModel::MapToText(board->Map()), before);
  EXPECT_TRUE(board->Score().IsZero());
  EXPECT_TRUE(board->CurrentNumber() == BigNum(2));
  EXPECT_TRUE(board->NextNumber() == BigNum(32));
  EXPECT_EQ(continues, 0) << "an undo is no continue: it clears no rows";
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, gems - 100);
  const MoveStep& restore = report.steps.front();
  EXPECT_EQ(BoardModel::MapToText(restore.board), before);
  EXPECT_TRUE(restore.current == BigNum(2));
  EXPECT_TRUE(restore.next == BigNum(32));
  // The store holds the game as it was before the drop.
  EXPECT_EQ(Prefs().GetString(StoredKeys::OldGame), before);
  EXPECT_EQ(Prefs().GetString(StoredKeys::OldLife), "0,0,2,32,0");
  EXPECT_TRUE(PlayerProfile::GetInstance().GetScore(2).IsZero());
}

TEST_F(PowerUpsAndNewGame, UndoAfterEliminationKeepsTheDoubledTable) {
  SetRows(*board, {"512 2 4 2 8"});
  Deal("512", "2");
  // The two 512s make 1024, which sets off an elimination, and the table's first number rises from
  // 2 to 4. The undo brings the 2s back to the board, but the table still starts at 4 and the
  // highest number stays 1.024K.
  board->Drop(0);
  ASSERT_EQ(DesignData::LiveQueueOdds().At("1").Number.ToStorageString(), "4");
  board->Undo(100);
  EXPECT_EQ(Rows(*board)[0], "512 2 4 2 8");
  EXPECT_EQ(DesignData::LiveQueueOdds().At("1").Number.ToStorageString(), "4");
  EXPECT_EQ(Prefs().GetString(StoredKeys::HighestNumber), "1.024K");
}

TEST_F(PowerUpsAndNewGame, SwapResolvesTheMergesItMakes) {
  // Swapping the 4 and the 8 puts the 8 beside the other 8.
  SetRows(*board, {"8 4 2", "32 8 64"});
  // Cell 36 holds the 4 and cell 31 the 8 of the second row. After the swap the 8s in cells 35 and
  // 36 merge into 16 in cell 36, and the 32 moves from cell 30 into the emptied cell 35.
  const MoveReport report = board->Swap(36, 31, 0);
  EXPECT_EQ(report.Merges(), 1);
  EXPECT_EQ(Rows(*board)[0], "32 16 2 . .");
  EXPECT_EQ(Rows(*board)[1], ". 4 64 . .");
  EXPECT_EQ(Prefs().GetString(StoredKeys::OldGame), BoardModel::MapToText(board->Map()));
}

TEST_F(PowerUpsAndNewGame, NewGameAfterEliminations) {
  // Each elimination doubles the table, so its first number goes from 2 to 4 to 8, and the 2
  // expected below can only come from a reset.
  board->EliminationAndIncrement(BigNum(1024));
  board->EliminationAndIncrement(BigNum(2048));
  SetRows(*board, {"8 16 32"});
  board->SetScore(BigNum(500));
  board->SetCoinCell(12);
  board->RunOutOfMoves();
  board->EnterGameOver();
  std::vector<bool> loaded;
  board->GameLoaded.Add([&](bool fresh) { loaded.push_back(fresh); });
  board->StartNewGame();
  EXPECT_EQ(DesignData::LiveQueueOdds().At("1").Number.ToStorageString(), "2");
  EXPECT_FALSE(Prefs().HasKey(StoredKeys::LowestNumber));
  EXPECT_EQ(BoardModel::MapToText(board->Map()), BoardModel::MapToText(BoardModel::MapData{}));
  EXPECT_TRUE(board->Score().IsZero());
  // A coin cell of -1 means there is none, since 0 is a real cell.
  EXPECT_EQ(board->CoinCell(), -1);
  EXPECT_FALSE(board->IsGameOver());
  EXPECT_TRUE(board->HighestReached().IsZero());
  EXPECT_EQ(Prefs().GetString(StoredKeys::HighestNumber), "0");
  EXPECT_EQ(Prefs().GetString(StoredKeys::HighestNuminMap), "2");
  EXPECT_EQ(loaded, std::vector<bool>{true});
  EXPECT_FALSE(board->CurrentNumber().IsZero());
  EXPECT_FALSE(board->NextNumber().IsZero()) << "the preview is dealt with the game";
  EXPECT_TRUE(board->NextNumber() <= BigNum(8)) << "from the table as it starts again";
  EXPECT_EQ(PlayerProfile::GetInstance().GetSavedGameID(), 2);
}

TEST_F(PowerUpsAndNewGame, GuideDealsTwosUntilItEnds) {
  // The fixture's constructor has already finished the guide, so a new world is needed to play it.
  MakeWorld();
  OpenBoard();
  // The guide's columns: a landing, a merge, a landing beside it.
  const int cols[] = {2, 2, 3};
  const int rows[] = {7, 6, 7};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(board->IsFinishGuide()) << i;
    // Drop reports the row where the block lands, before a merge moves it: the second 2 lands in
    // row 6, next to the first one in row 7, and their 4 ends up in row 7.
    EXPECT_EQ(board->Drop(cols[i]).row, rows[i]) << i;
    EXPECT_TRUE(board->CurrentNumber() == BigNum(2)) << i;
    EXPECT_TRUE(board->NextNumber().IsZero()) << i;
  }
  EXPECT_EQ(Rows(*board)[0], ". . 4 2 .");
  board->FinishGuide();
  EXPECT_TRUE(board->IsFinishGuide());
  EXPECT_EQ(Prefs().GetInt(StoredKeys::GuideGame02), 1);
  // From the fourth drop on the queue deals from the table and shows what comes next.
  ASSERT_TRUE(board->Drop(0).accepted);
  EXPECT_FALSE(board->NextNumber().IsZero());
}

}  // namespace
