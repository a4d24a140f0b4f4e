/*
 * Checks what the paid commands of BoardModel do to the board, the gem balance, the stored values
 * and the steps they report. The first tests run one power-up each on a board written as text,
 * starting from 500 gems. The parameterised tests then put the commands in kPaidCommands through
 * the same three cases: a price one gem too high, a price equal to the balance, and the day's
 * game. Those cases share one position in which the commands would apply, so a refusal comes from
 * the rule under test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "BoardFixture.h"
#include "board/BoardModel.h"
#include "board/BoardRules.h"
#include "board/ReplayLog.h"
#include "progress/DesignData.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredKeys.h"
#include "support/FakeServices.h"

namespace {

using Kind = MoveStep::Kind;

// The model's side of the power-ups: each is one command that pays its price and settles the
// board it leaves.
class PowerUpModelTest : public BoardWorld {
 protected:
  // Spending the whole balance first makes the start exactly 500, whatever the profile held
  // before.
  PowerUpModelTest() {
    FinishGuide();
    OpenBoard();
    PlayerProfile& gm = PlayerProfile::GetInstance();
    gm.SpendGems(gm.gemBalance);
    gm.AddGems(500);
  }
  static int32_t Gems() { return PlayerProfile::GetInstance().gemBalance; }
};

TEST_F(PowerUpModelTest, SwapExchangesTheCellsAndPays) {
  SetRows(*board, {"4 8 16"});
  // Cells are numbered row * 5 + column, and the first row of the text is row 7: 35 is 7 * 5 + 0,
  // the 4, and 37 is the 16.
  const MoveReport report = board->Swap(35, 37, 300);
  ASSERT_TRUE(report.accepted);
  const MoveStep& swap = report.steps.front();
  EXPECT_EQ(swap.kind, Kind::Swap);
  EXPECT_EQ(swap.cell, 35);
  EXPECT_EQ(swap.other, 37);
  EXPECT_EQ(Rows(*board)[0], "16 8 4 . .");
  EXPECT_EQ(Gems(), 200);
  EXPECT_EQ(Prefs().GetInt(StoredKeys::Gems), 200);
  EXPECT_EQ(board->SelectedPowerUp(), static_cast<int>(PowerUps::Swap));
}

TEST_F(PowerUpModelTest, HammerClearsTheCellAndPays) {
  SetRows(*board, {"4 8 16", ". 2"});
  const MoveReport report = board->Hammer(36, 200);
  ASSERT_TRUE(report.accepted);
  EXPECT_EQ(report.steps.front().kind, Kind::Smash);
  EXPECT_EQ(report.steps.front().cell, 36);
  EXPECT_EQ(Rows(*board), WholeBoard({"4 2 16"})) << "the block below rises into the cell";
  EXPECT_EQ(Gems(), 300);
}

TEST_F(PowerUpModelTest, DoubleItDoublesTheBlockAndPays) {
  // The record starts level with the block, so doubling 1024 to 2048 is certain to pass it.
  board->SetHighestReached(N("1.024K"));
  SetRows(*board, {"1.024K 4 8"});
  Deal("4", "8");
  const MoveReport report = board->DoubleIt(35, 50);
  ASSERT_TRUE(report.accepted);
  const MoveStep* doubled = FirstStep(report, Kind::Double);
  ASSERT_NE(doubled, nullptr);
  EXPECT_EQ(doubled->cell, 35);
  EXPECT_EQ(doubled->value.ToStorageString(), "2.048K");
  EXPECT_EQ(Rows(*board)[0], "2.048K 4 8 . .");
  EXPECT_EQ(Gems(), 450);
  // The doubled block is the new highest: it counts towards the eliminations like a merge.
  EXPECT_TRUE(board->HighestReached() == N("2.048K"));
  EXPECT_EQ(Prefs().GetString(StoredKeys::HighestNumber), "2.048K");
  EXPECT_EQ(report.steps.back().milestone, MoveStep::Milestone::NewHighest);
  EXPECT_EQ(Prefs().GetString(StoredKeys::OldGame), BoardModel::MapToText(board->Map()));
}

TEST_F(PowerUpModelTest, DoubledBlockMergesWithAnEqualNeighbour) {
  FakeRemoteSettings remote;
  // A threshold of 1 << 30 is far above the 512 made here, so the merge is seen without an
  // elimination: 128 doubles to 256, joins the 256 in cell 36 and leaves cell 35 empty.
  remote.startEliminationFrom = 1 << 30;
  SetRows(*board, {"128 256 8"});
  const MoveReport report = board->DoubleIt(35, 0);
  EXPECT_EQ(report.Merges(), 1);
  EXPECT_EQ(Rows(*board), WholeBoard({". 512 8"}));
}

TEST_F(PowerUpModelTest, DoubleItWithoutABlockTakesNothing) {
  // The offer's block may be gone by the time the player answers.
  SetRows(*board, {"1.024K 4 8"});
  const std::string stored = Prefs().GetString(StoredKeys::OldGame);
  // The row fills cells 35 to 37, so 38 is empty and there is nothing to double.
  const MoveReport report = board->DoubleIt(38, 50);
  EXPECT_FALSE(report.accepted);
  EXPECT_EQ(Gems(), 500);
  EXPECT_EQ(Prefs().GetInt(StoredKeys::Gems), 500);
  EXPECT_EQ(Rows(*board)[0], "1.024K 4 8 . .");
  EXPECT_EQ(Prefs().GetString(StoredKeys::OldGame), stored);
}

TEST_F(PowerUpModelTest, UndoPaysAndRestoresTheLastDrop) {
  SetRows(*board, {"2 8"});
  Deal("2", "16");
  // The dropped 2 merges with the 2 in column 0, so the undo has to bring back a changed block and
  // not just remove an added one.
  board->Drop(0);
  const MoveReport report = board->Undo(100);
  ASSERT_TRUE(report.accepted);
  EXPECT_EQ(Rows(*board), WholeBoard({"2 8"}));
  EXPECT_EQ(Gems(), 400);
  EXPECT_EQ(Prefs().GetInt(StoredKeys::Gems), 400);
}

// Every command that costs gems, as the screens and dialogs issue it, on a board where each of
// them would apply: a drop was made (so the undo is there), a block for the swap, the hammer and
// the double, and the game is over (for the continues).
struct PaidCommand {
  const char* name;
  std::function<Refusal(BoardModel&, int32_t price)> run;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const PaidCommand& command, std::ostream* out) {
  *out << command.name;
}

Refusal RefusalOf(const MoveReport& report) {
  return report.refusal;
}

const PaidCommand kPaidCommands[] = {
    {"Swap", [](BoardModel& b, int32_t p) { return RefusalOf(b.Swap(35, 36, p)); }},
    {"Hammer", [](BoardModel& b, int32_t p) { return RefusalOf(b.Hammer(36, p)); }},
    {"Undo", [](BoardModel& b, int32_t p) { return RefusalOf(b.Undo(p)); }},
    {"DoubleIt", [](BoardModel& b, int32_t p) { return RefusalOf(b.DoubleIt(35, p)); }},
    {"PayForContinue", [](BoardModel& b, int32_t p) { return b.PayForContinue(p); }},
    {"ContinueWithPowerUp", [](BoardModel& b, int32_t p) { return b.ContinueWithPowerUp(p); }},
    {"PressPowerUp",
     [](BoardModel& b, int32_t p) {
       // A press has its own result type, so it is mapped to Refusal here; a result other than the
       // two refusals counts as accepted.
       switch (b.PressPowerUp(PowerUps::Delete, p)) {
         case PowerUpPress::CannotAfford:
           return Refusal::CannotAfford;
         case PowerUpPress::NotInDaysGame:
           return Refusal::NotInDaysGame;
         default:
           return Refusal::None;
       }
     }},
};

// The base fixture is already a GoogleTest fixture, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second testing::Test base.
class PaidCommandTest : public PowerUpModelTest, public ::testing::WithParamInterface<PaidCommand> {
 protected:
  void SetUp() override {
    SetRows(*board, {"4 8 16"});
    Deal("2", "16");
    // Column 3 stays empty, so the 2 dropped in column 4 merges with nothing, and cells 35 and 36
    // still hold the 4 and the 8 that the commands aim at.
    ASSERT_TRUE(board->Drop(4).accepted);
    board->StartPlaying();
    board->RunOutOfMoves();
    board->EnterGameOver();
  }
};

TEST_P(PaidCommandTest, RefusedWhenThePlayerCannotPayAndNothingChanges) {
  const std::string storedBoard = Prefs().GetString(StoredKeys::OldGame);
  const BoardModel::MapData cells = board->Map();
  const size_t commands = board->CurrentReplay().commands.size();
  // The price is 501 against 500 gems, the smallest amount that cannot be paid.
  EXPECT_EQ(GetParam().run(*board, Gems() + 1), Refusal::CannotAfford);
  EXPECT_EQ(Gems(), 500);
  EXPECT_EQ(Prefs().GetInt(StoredKeys::Gems), 500);
  EXPECT_TRUE(board->Map() == cells);
  EXPECT_EQ(Prefs().GetString(StoredKeys::OldGame), storedBoard);
  EXPECT_EQ(board->CurrentReplay().commands.size(), commands) << "nothing is recorded";
  EXPECT_EQ(board->State(), GameState::GameOver);
  EXPECT_FALSE(board->IsPaused());
  EXPECT_EQ(board->SelectedPowerUp(), 0);
  EXPECT_TRUE(board->CanUndo()) << "a refused command leaves the undo in place";
}

TEST_P(PaidCommandTest, TakenWhenTheGemsCoverThePriceExactly) {
  EXPECT_EQ(GetParam().run(*board, Gems()), Refusal::None);
}

// The day's game buys nothing, whatever the player could pay.
TEST_P(PaidCommandTest, RefusedInTheDaysGameAndNothingChanges) {
  board->SetDayRules(true);
  const BoardModel::MapData cells = board->Map();
  const size_t commands = board->CurrentReplay().commands.size();
  // A price of 1 is well within the 500 gems, so lack of gems cannot be the reason for the
  // refusal.
  EXPECT_EQ(GetParam().run(*board, 1), Refusal::NotInDaysGame);
  EXPECT_EQ(Gems(), 500);
  EXPECT_TRUE(board->Map() == cells);
  EXPECT_EQ(board->CurrentReplay().commands.size(), commands) << "nothing is recorded";
  EXPECT_EQ(board->SelectedPowerUp(), 0);
}

// GoogleTest builds the test names from these strings, so each entry needs a unique name made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(PaidCommands, PaidCommandTest, ::testing::ValuesIn(kPaidCommands),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
