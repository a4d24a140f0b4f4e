/*
 * Walks a game through its states, Ready, Playing, OutOfMoves and game over, mostly by calling the
 * model's transitions directly instead of filling a board. The fixture opens the board and starts
 * a new game, so each test begins in Ready, and ToGameOver takes it to the end. Pausing and a
 * chosen power-up are tracked apart from the state, so the tests check them side by side. One test
 * plays real drops to compare the main game's records with those under the day's rules.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/BoardModel.h"
#include "board/ReplayRecords.h"
#include "progress/DailyTasks.h"
#include "progress/PlayerProfile.h"
#include "progress/SecondChance.h"
#include "progress/StoredKeys.h"

namespace {

// The game in play's state as the screens move it: the first drop starts it, a full board runs
// it out of moves, the game-over flow offers continues, and a continue plays on.
class GameStateTest : public BoardWorld {
 protected:
  GameStateTest() {
    FinishGuide();
    OpenBoard();
    board->StartNewGame();
  }
  void ToGameOver() {
    board->StartPlaying();
    board->RunOutOfMoves();
    // A failed ASSERT in a helper returns from the helper alone; the calling test carries on.
    ASSERT_TRUE(board->EnterGameOver());
  }
};

TEST_F(GameStateTest, AGameGoesFromReadyThroughGameOverAndBackToPlay) {
  EXPECT_EQ(board->State(), GameState::Ready);
  EXPECT_FALSE(board->PowerUpsOpen()) << "the power-ups wait for the first drop";
  board->StartPlaying();
  EXPECT_EQ(board->State(), GameState::Playing);
  EXPECT_TRUE(board->PowerUpsOpen());
  board->RunOutOfMoves();
  EXPECT_EQ(board->State(), GameState::OutOfMoves);
  EXPECT_TRUE(board->IsOutOfMoves());
  EXPECT_FALSE(board->IsGameOver());
  EXPECT_TRUE(board->EnterGameOver());
  EXPECT_TRUE(board->IsGameOver());
  EXPECT_TRUE(board->IsOutOfMoves());
  EXPECT_FALSE(board->PowerUpsOpen());
  board->StartPlaying();
  EXPECT_TRUE(board->IsGameOver()) << "a tap under the dialog does not end the game over";
  board->ResumeAfterContinue();
  EXPECT_EQ(board->State(), GameState::Playing);
  EXPECT_FALSE(board->IsOutOfMoves());
}

TEST_F(GameStateTest, GameOverNeedsABoardOutOfMoves) {
  board->StartPlaying();
  EXPECT_FALSE(board->EnterGameOver());
  EXPECT_EQ(board->State(), GameState::Playing);
  // The refused game over does not use up one of the continues.
  EXPECT_EQ(board->ContinuesOffered(), 0);
}

TEST_F(GameStateTest, TheContinueWithAPowerUpKeepsTheBoardOutOfMovesUntilItIsAimed) {
  ToGameOver();
  ASSERT_EQ(board->ContinueWithPowerUp(0), Refusal::None);
  // The power-up continue steps back from game over without starting play; AimPowerUp does that,
  // while the pause lasts through the aiming.
  EXPECT_EQ(board->State(), GameState::OutOfMoves);
  EXPECT_TRUE(board->PowerUpsOpen()) << "the power-up it hands over can be chosen";
  EXPECT_EQ(board->PressPowerUp(PowerUps::Delete, 0), PowerUpPress::Chosen);
  board->AimPowerUp();
  EXPECT_EQ(board->State(), GameState::Playing);
  EXPECT_TRUE(board->IsPaused()) << "still aiming";
}

TEST_F(GameStateTest, ContinuesAreOfferedUpToTheLimitAndAfreshAfterTheGameOverDialog) {
  // Each pass takes one offer through EnterGameOver; ResumeAfterContinue returns to play without
  // giving the offer back.
  for (int i = 0; i < BoardModel::kContinueLimit; ++i) {
    board->RunOutOfMoves();
    ASSERT_TRUE(board->EnterGameOver()) << i;
    board->ResumeAfterContinue();
  }
  board->RunOutOfMoves();
  EXPECT_FALSE(board->EnterGameOver());
  EXPECT_TRUE(board->IsGameOver()) << "the game ends without asking";
  board->ResetContinuesOffered();
  // The board is already in game over here, yet a reset count lets the offer be made again.
  EXPECT_TRUE(board->EnterGameOver());
}

// The day's game ends at its first full board and counts toward none of the main game's records;
// the main game's rules, played the same way, do count.
TEST_F(GameStateTest, TheDaysGameOffersNoContinueAndLeavesTheMainRecordsAlone) {
  // Main rules go first to show that these drops do move the records checked, so an unchanged
  // record under the day's rules means something.
  for (bool day : {false, true}) {
    board->StartNewGame();
    board->SetDayRules(day);
    SecondChance::Keep();
    const BigNum best = board->MaxScore();
    const std::string storedBest = Prefs().GetString(StoredKeys::RecordScore, "");
    const size_t records = ReplayRecords::Read(Prefs()).Games().size();
    const BigNum drops = DailyTasks::GetInstance().Get(DailyTasks::kDropNumbers).value;
    const BigNum merges = DailyTasks::GetInstance().Get(DailyTasks::kMergeBlocks).value;
    for (int i = 0; i < SecondChance::kOfferDrops; ++i) {
      // A first highest block and a score above any before.
      SetRows(*board, {"512 16"});
      // The 512 lands under the 512 at cell 35 and makes 1.024K, so each pass counts one drop and
      // one merge.
      Deal("512", "4");
      ASSERT_TRUE(board->Drop(0).accepted) << day;
    }
    const char* rules = day ? "the day's rules" : "the main rules";
    // Comparing the equality with day checks both ways at once: unchanged under the day's rules,
    // changed under the main ones.
    EXPECT_EQ(board->MaxScore() == best, day) << rules;
    EXPECT_EQ(Prefs().GetString(StoredKeys::RecordScore, "") == storedBest, day) << rules;
    EXPECT_EQ(ReplayRecords::Read(Prefs()).Games().size() == records, day) << rules;
    EXPECT_EQ(DailyTasks::GetInstance().Get(DailyTasks::kDropNumbers).value == drops, day) << rules;
    EXPECT_EQ(DailyTasks::GetInstance().Get(DailyTasks::kMergeBlocks).value == merges, day)
        << rules;
    EXPECT_EQ(SecondChance::IsOffered(), day) << rules << ": the kept game waits";
    board->StartPlaying();
    board->RunOutOfMoves();
    EXPECT_EQ(board->EnterGameOver(), !day) << rules << ": a continue is offered";
    EXPECT_TRUE(board->IsGameOver()) << rules;
    board->SetDayRules(false);
  }
}

TEST_F(GameStateTest, APauseStopsAnyStateAndLeavesItAsItWas) {
  // The order matters: each pass steps on from the state the one before left.
  for (GameState state : {GameState::Ready, GameState::Playing, GameState::OutOfMoves}) {
    if (state == GameState::Playing) board->StartPlaying();
    if (state == GameState::OutOfMoves) board->RunOutOfMoves();
    board->Pause();
    EXPECT_TRUE(board->IsPaused());
    EXPECT_EQ(board->State(), state);
    board->Resume();
    EXPECT_FALSE(board->IsPaused());
    EXPECT_EQ(board->State(), state);
  }
}

TEST_F(GameStateTest, APowerUpPressChoosesAndASecondPutsItAwayForFree) {
  board->StartPlaying();
  PlayerProfile& gm = PlayerProfile::GetInstance();
  // Enough for the Swap's price of 300; the balance is read after this and stays the same because
  // choosing does not charge.
  gm.AddGems(300);
  const int32_t gems = gm.gemBalance;
  EXPECT_EQ(board->PressPowerUp(PowerUps::Swap, 300), PowerUpPress::Chosen);
  EXPECT_EQ(board->SelectedPowerUp(), static_cast<int>(PowerUps::Swap));
  EXPECT_TRUE(board->IsPaused());
  // The second press names another power-up at a price of 1073741824 and still puts the first
  // away; PowerUpKind then reports the pressed Delete with nothing selected.
  EXPECT_EQ(board->PressPowerUp(PowerUps::Delete, 1 << 30), PowerUpPress::PutAway)
      << "putting away costs nothing, whatever the button";
  EXPECT_EQ(board->SelectedPowerUp(), 0);
  EXPECT_EQ(board->PowerUpKind(), PowerUps::Delete);
  EXPECT_FALSE(board->IsPaused());
  EXPECT_EQ(gm.gemBalance, gems);
}

TEST_F(GameStateTest, ANewOrResumedGameStartsReadyAndUnpaused) {
  for (bool resume : {false, true}) {
    ToGameOver();
    // Game over and a pause are both set, so either kind of start has both to undo.
    board->Pause();
    if (resume) {
      board->StartGameContinue();
    } else {
      board->StartNewGame();
    }
    EXPECT_EQ(board->State(), GameState::Ready) << resume;
    EXPECT_FALSE(board->IsPaused()) << resume;
  }
}

}  // namespace
