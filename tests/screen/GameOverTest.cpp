/*
 * Plays the end of a game from a full or nearly full board: when the continue dialog opens, what
 * each answer to it does, and how the game ends, pauses, restarts or is left for the home screen.
 * Most tests open a saved board with OpenGame, set the gems, run time until the dialog is up and
 * then call its click handlers directly. Time must be run between steps, since dialogs open and
 * close over several frames. The last test drives a seeded game through ScreenDriver instead and
 * answers popups until a new game starts.
 */
#include <ostream>
#include <string>

#include "PopupWorld.h"
#include "board/BoardRules.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Text.h"
#include "screen/ContinueDialog.h"
#include "screen/DoubleItOffer.h"
#include "screen/FreeGemsOffer.h"
#include "screen/GameOverDialog.h"
#include "screen/GameOverFlow.h"
#include "screen/LaunchInput.h"
#include "screen/LevelUp.h"
#include "screen/NewHighestPopup.h"
#include "screen/NumberAddedPopup.h"
#include "screen/NumberRemovedNotice.h"
#include "shell/DialogStack.h"
#include "shell/ShopPage.h"
#include "support/FakeServices.h"
#include "support/QuietLog.h"

namespace {

// Rows 2..7 full; row 1 full but for column 2, where a dropped 2 lands without a match.
std::vector<double> RowOneGap() {
  std::vector<double> cells = Checkered(1);
  // Emptying this one cell leaves column 2 as the only column with room for a drop.
  cells[static_cast<size_t>(BoardModel::GetIndex(1, 2))] = 0;
  return cells;
}

// Gives null both when no dialog is open and when the top one is of another kind. Top is asked
// only while the stack shows something.
GameOverDialog* OpenGameOverDialog() {
  DialogStack* dialogs = DialogStack::GetInstance();
  engine::Node* top = dialogs->IsShow() ? dialogs->Top() : nullptr;
  return top ? top->GetComponent<GameOverDialog>() : nullptr;
}

}  // namespace

using GameOverTest = PopupWorld;

// Row 1: 4, 16, _, 256, 1024. The next number decides whether a column can still take it.
struct RowOneCase {
  // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  // The number that comes up once the dropped 2 has filled the gap.
  double next;
  // Whether the game is expected to be over after the drop.
  bool over;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RowOneCase.
void PrintTo(const RowOneCase& c, std::ostream* os) {
  *os << c.name;
}

class RowOneFull : public PopupWorld, public ::testing::WithParamInterface<RowOneCase> {};

// The 2 fills the last gap, so row 1 reads 4, 16, 2, 256, 1024. A next number of 8 equals none of
// these and the game is over; 4 can still go into column 0 and 1024 into column 4, so no dialog
// opens.
TEST_P(RowOneFull, OpensTheContinueDialogOnlyWithoutAMatch) {
  GameScreen& game = OpenGame(RowOneGap(), 2, GetParam().next);
  ASSERT_EQ(ContinueDialog::GetInstance(), nullptr);
  game.GetComponent<LaunchInput>()->DropIntoColumn(2);
  Run(1.5);
  EXPECT_EQ(board->GetNumber(1, 2).ToDouble(), 2);
  EXPECT_EQ(ContinueDialog::GetInstance() != nullptr, GetParam().over);
  EXPECT_EQ(board->IsGameOver(), GetParam().over);
  EXPECT_EQ(board->ContinuesOffered(), GetParam().over ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Next, RowOneFull,
                         ::testing::Values(RowOneCase{"NoMatch", 8, true},
                                           RowOneCase{"MatchesColumnZero", 4, false},
                                           RowOneCase{"MatchesColumnFour", 1024, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(GameOverTest, SavedFullBoardOpensTheDialogAtOnceAndOnlyOnce) {
  // Row 1 is full and holds no 8, so the game is already over when it opens, without a drop.
  OpenGame(Checkered(1), 8, 8);
  Run(0.5);
  ContinueDialog* dialog = ContinueDialog::GetInstance();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->m_gameID, BoardModel::kGameId);
  EXPECT_EQ(dialog->m_number.ToDouble(), 1024);
  screen->GetComponent<GameOverFlow>()
      ->CheckGameOver();  // a second test while the dialog is open does nothing
  Run(0.5);
  // A second offer would show up as a second dialog here, or as a count of 2 below.
  EXPECT_EQ(DialogStack::GetInstance()->Count(), 1);
  EXPECT_EQ(board->ContinuesOffered(), 1);
  // No ad is ready: the gem continue is offered, with the Delete price.
  EXPECT_TRUE(dialog->m_btn_coins->GetNode()->IsActiveSelf());
  EXPECT_FALSE(dialog->m_btn_continue->GetNode()->IsActiveSelf());
  EXPECT_EQ(dialog->priceText->GetText(), "x200");
}

TEST_F(GameOverTest, DecliningShowsScoreAndRecordAndEndsTheSavedGame) {
  OpenGame(Checkered(1), 8, 8);
  // Set before the decline, because the game over dialog shows both values.
  board->SetScore(BigNum(1500));
  board->SetMaxScore(BigNum(2048));
  Run(0.5);
  ASSERT_NE(ContinueDialog::GetInstance(), nullptr);
  // On the continue dialog, OnClickAgain is the decline; on the game over dialog further down, the
  // method of the same name starts the new game.
  ContinueDialog::GetInstance()->OnClickAgain();
  Run(1.0);
  EXPECT_EQ(ContinueDialog::GetInstance(), nullptr);
  GameOverDialog* over = OpenGameOverDialog();
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over->m_txt_score_value->GetText(), "1,500");
  EXPECT_EQ(over->m_txt_record_value->GetText(), "Highest Score: 2,048");
  // The decline ends the saved game, and the new game started below creates one again.
  EXPECT_FALSE(PlayerProfile::GetInstance().HasSavedGame());
  EXPECT_EQ(board->ContinuesOffered(), 0);

  over->OnClickAgain();
  Run(1.0);
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
  EXPECT_TRUE(PlayerProfile::GetInstance().HasSavedGame());
  for (double value : Values())
    EXPECT_EQ(value, 0);
  EXPECT_FALSE(board->IsGameOver());
}

TEST_F(GameOverTest, GemContinueClearsRowsFromTheDangerLineAndCharges) {
  OpenGame(Checkered(1), 8, 8);
  // The price is 200, so 50 gems must be left.
  SetGems(250);
  Run(0.5);
  ASSERT_NE(ContinueDialog::GetInstance(), nullptr);
  EXPECT_FALSE(world->GetPlatform().Audio().IsMusicPlaying()) << "game over stops the music";
  ContinueDialog::GetInstance()->OnClickCoin();
  Run(1.0);
  EXPECT_EQ(ContinueDialog::GetInstance(), nullptr);
  EXPECT_TRUE(world->GetPlatform().Audio().IsMusicPlaying());
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 50);
  const std::vector<double> values = Values();
  for (int row = 1; row <= 3; ++row) {
    for (int col = 0; col < 5; ++col)
      EXPECT_EQ(values[static_cast<size_t>(Cell(row, col))], 0) << row << "," << col;
  }
  // Row 4 is the first row that stays, which shows that the clearing stops after row 3.
  EXPECT_EQ(board->GetNumber(4, 0).ToDouble(), 32);
  // The block objects on screen must go along with the numbers in the model.
  for (int cell = Cell(1, 0); cell < Cell(4, 0); ++cell)
    EXPECT_EQ(screen->blocks[static_cast<size_t>(cell)], nullptr);
  EXPECT_EQ(board->State(), GameState::Playing);
  EXPECT_FALSE(board->IsGameOver());
  EXPECT_FALSE(board->IsOutOfMoves());
  // The cleared board takes drops again.
  screen->GetComponent<LaunchInput>()->DropIntoColumn(0);
  Run(2.0);
  // The 8 comes to rest on the 32 in row 4 without a match, so it keeps its value in row 3.
  EXPECT_EQ(board->GetNumber(3, 0).ToDouble(), 8);
}

TEST_F(GameOverTest, GemContinueWithoutTheGemsOnlyToasts) {
  OpenGame(Checkered(1), 8, 8);
  // One gem short of the price of 200.
  SetGems(199);
  Run(0.5);
  ASSERT_NE(ContinueDialog::GetInstance(), nullptr);
  ContinueDialog::GetInstance()->OnClickCoin();
  Run(0.5);
  // The dialog stays open and nothing is charged, so the player can still choose another answer.
  ASSERT_NE(ContinueDialog::GetInstance(), nullptr);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 199);
  ASSERT_FALSE(ToastTexts().empty());
  EXPECT_EQ(ToastTexts().back(), "Not enough gems!");
}

TEST_F(GameOverTest, HammerContinueSelectsTheHammerOnTheFullBoard) {
  OpenGame(Checkered(1), 8, 8);
  SetGems(200);
  Run(0.5);
  ASSERT_NE(ContinueDialog::GetInstance(), nullptr);
  ContinueDialog::GetInstance()->OnClickPowerUp(static_cast<int>(PowerUps::Delete));
  Run(1.0);
  EXPECT_EQ(ContinueDialog::GetInstance(), nullptr);
  EXPECT_EQ(board->SelectedPowerUp(), static_cast<int>(PowerUps::Delete));
  // The board is paused while the hammer waits for a target, yet it no longer counts as game over.
  EXPECT_TRUE(board->IsPaused());
  EXPECT_FALSE(board->IsGameOver());
  EXPECT_TRUE(home->panel_handle->IsActiveSelf());
  EXPECT_FALSE(home->blackFade->IsActiveSelf());
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 200);  // paid when the hammer falls
}

TEST_F(GameOverTest, HammerContinueWithoutTheGemsHidesTheDialogUntilTheOfferIsDeclined) {
  OpenGame(Checkered(1), 8, 8);
  SetGems(10);
  Run(0.5);
  ContinueDialog* dialog = ContinueDialog::GetInstance();
  ASSERT_NE(dialog, nullptr);
  dialog->OnClickPowerUp(static_cast<int>(PowerUps::Delete));
  // A single frame is enough: the dialog has to be hidden at once, not after an animation.
  Frame();
  // The dialog's parent node is switched off and the dialog itself lives on, so the same object
  // can come back at the end of the test.
  EXPECT_FALSE(dialog->GetNode()->GetParent()->IsActiveSelf());
  EXPECT_EQ(board->SelectedPowerUp(), 0);
  EXPECT_EQ(ToastTexts().back(), "Not enough gems!");
  // The shop page shows; the free-gems offer follows when it closes.
  ASSERT_NE(ShopPage::GetInstance(), nullptr);
  EXPECT_TRUE(ShopPage::GetInstance()->GetNode()->IsActiveInHierarchy());
  // The offer must wait until the shop page is closed.
  EXPECT_EQ(FreeGemsOffer::GetInstance(), nullptr);
  ShopPage::GetInstance()->OnClickReturn();
  Run(0.5);
  EXPECT_TRUE(screen->GetNode()->IsActiveInHierarchy());
  FreeGemsOffer* offer = FreeGemsOffer::GetInstance();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->gemsText->GetText(), "+100");
  offer->NoThanks();
  // Looks in the middle of the return, while the fade is still up; 0.6 seconds later the dialog is
  // back and the fade is gone.
  Run(0.2);
  EXPECT_TRUE(home->blackFade->IsActiveSelf());
  Run(0.6);
  EXPECT_TRUE(dialog->GetNode()->GetParent()->IsActiveSelf());
  EXPECT_FALSE(home->blackFade->IsActiveSelf());
  EXPECT_EQ(FreeGemsOffer::GetInstance(), nullptr);
  EXPECT_EQ(ContinueDialog::GetInstance(), dialog);
}

TEST_F(GameOverTest, PowerUpContinueAsksThePriceOfThePowerUpItHandsOver) {
  OpenGame(Checkered(1), 8, 8);
  SetGems(250);  // enough for the hammer, not for the swap
  Run(0.5);
  ContinueDialog* dialog = ContinueDialog::GetInstance();
  ASSERT_NE(dialog, nullptr);
  dialog->OnClickPowerUp(static_cast<int>(PowerUps::Swap));
  Run(1.0);
  EXPECT_EQ(ToastTexts().back(), "Not enough gems!");
  EXPECT_EQ(board->SelectedPowerUp(), 0);
  // A refused power-up must not clear the game over state, or play would go on with a full board.
  EXPECT_TRUE(board->IsGameOver()) << "the dialog waits for an answer it can take";
  EXPECT_EQ(ContinueDialog::GetInstance(), dialog);
}

TEST_F(GameOverTest, FreeGemsOfferPaysWhenItsAdRewards) {
  OpenGame(Checkered(1), 8, 8);
  // 150 gems are too few for the hammer at 200, but the offer's 100 bring them to 250, which is
  // enough.
  SetGems(150);
  Run(0.5);
  ContinueDialog::GetInstance()->OnClickPowerUp(static_cast<int>(PowerUps::Delete));
  Run(0.5);
  ASSERT_NE(ShopPage::GetInstance(), nullptr);
  ShopPage::GetInstance()->OnClickReturn();
  Run(0.5);
  ASSERT_NE(FreeGemsOffer::GetInstance(), nullptr);
  // An ad network that pays at once.
  FakeAdService ads;
  // Calls the reward callback before it returns and leaves the other callback alone. The gems are
  // therefore paid inside Get, and the checks after it need no frames.
  ads.showRewarded = [](RewardedAdKind, std::function<void()> onReward, std::function<void()>) {
    onReward();
    return true;
  };
  FreeGemsOffer::GetInstance()->Get();
  EXPECT_TRUE(ContinueDialog::GetInstance()->GetNode()->GetParent()->IsActiveSelf());
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 250);
  Run(1.6);
  EXPECT_EQ(FreeGemsOffer::GetInstance(), nullptr);
  // Now the hammer continue can be paid.
  ContinueDialog::GetInstance()->OnClickPowerUp(static_cast<int>(PowerUps::Delete));
  Run(1.0);
  EXPECT_EQ(board->SelectedPowerUp(), static_cast<int>(PowerUps::Delete));
}

TEST_F(GameOverTest, FirstShareOfTheDayPaysFiveGemsOnce) {
  OpenGame(Checkered(1), 8, 8);
  SetGems(0);
  Run(0.5);
  ContinueDialog::GetInstance()->OnClickAgain();
  Run(1.0);
  GameOverDialog* over = OpenGameOverDialog();
  ASSERT_NE(over, nullptr);
  over->OnClickShare();
  // The second share on the same day pays nothing but still goes out, hence two shared texts and
  // one payment.
  over->OnClickShare();
  Run(2.0);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, GameOverDialog::kShareGems);
  EXPECT_EQ(world->GetPlatform().HeadlessSystemOrNull()->SharedTexts().size(), 2u);
}

TEST_F(GameOverTest, BackKeyPausesTheGameAndTheHomeWayLeavesIt) {
  OpenGame(RowOneGap(), 2, 4);
  board->SetScore(BigNum(640));
  world->GetInput().Back();
  Frame();
  EXPECT_TRUE(board->IsPaused());
  Run(0.6);
  engine::Node* pause = DialogStack::GetInstance()->Top();
  ASSERT_NE(pause, nullptr);
  pause->FindDeep("btn_home")->GetComponent<engine::Button>()->Click();
  Run(0.6);
  // Leaving through the home button stores the score in the profile.
  EXPECT_EQ(PlayerProfile::GetInstance().GetScore(BoardModel::kGameId).ToDouble(), 640);
  EXPECT_FALSE(home->content->IsActiveSelf());
  EXPECT_TRUE(home->gamelist->IsActiveSelf());
  EXPECT_EQ(PlayerProfile::GetInstance().m_gameId, 0);
  // Back into the game: the same screen shows the saved game again.
  host->OnClickStartGame(BoardModel::kGameId);
  Run(0.5);
  // The screen object is reused on the way back, so the pointers the test already holds stay
  // valid.
  EXPECT_EQ(GameScreen::GetInstance(), screen);
  EXPECT_TRUE(screen->GetNode()->IsActiveInHierarchy());
  EXPECT_EQ(board->GetNumber(7, 0).ToDouble(), Checkered(1)[static_cast<size_t>(Cell(7, 0))]);
  EXPECT_FALSE(board->IsPaused());
}

TEST_F(GameOverTest, PauseRestartStartsAFreshGame) {
  GameScreen& game = OpenGame(RowOneGap(), 2, 4);
  board->SetScore(BigNum(300));
  game.GetComponent<GameOverFlow>()->ShowPause();
  EXPECT_TRUE(board->IsPaused());
  Run(0.6);
  engine::Node* pause = DialogStack::GetInstance()->Top();
  ASSERT_NE(pause, nullptr);
  // Restarting takes two steps: this button opens a question, and only its yes button clears the
  // board.
  pause->FindDeep("btn_refresh")->GetComponent<engine::Button>()->Click();
  Run(0.6);
  engine::Node* restart = DialogStack::GetInstance()->Top();
  ASSERT_NE(restart, nullptr);
  restart->FindDeep("btn_yes")->GetComponent<engine::Button>()->Click();
  Run(0.6);
  for (double value : Values())
    EXPECT_EQ(value, 0);
  EXPECT_EQ(board->Score().ToDouble(), 0);
  EXPECT_FALSE(board->IsPaused());
}

// A whole game through the real screen, answering every popup as a player would: the queue's
// milestones, one gem continue, then the decline and a new game.
TEST(WholeGame, EveryPopupAnsweredUntilANewGame) {
  const QuietLog quietLog;
  ScreenDriver::Options options;
  // A fixed seed gives the same sequence of numbers on each run.
  options.seed = 21;
  options.finishGuide = true;
  ScreenDriver driver(options);
  // Enough gems that the one paid continue cannot fail for lack of them.
  PlayerProfile::GetInstance().AddGems(100000);
  int continues = 0, newBlocks = 0, added = 0, removed = 0, doubled = 0, levelUps = 0;
  bool restarted = false;
  // Gives null when no dialog is open, so callers check the result before they look for a
  // component.
  auto top = [] {
    DialogStack* dialogs = DialogStack::GetInstance();
    return dialogs->IsShow() ? dialogs->Top() : nullptr;
  };
  // The limits on moves and on answers per move turn a game that never ends, or a popup that never
  // closes, into a failed check instead of a hang.
  for (int move = 0; move < 2000 && !restarted; ++move) {
    for (int answer = 0; answer < 20; ++answer) {
      engine::World& world = driver.World();
      if (ContinueDialog* dialog = ContinueDialog::GetInstance()) {
        // The counter goes up with either answer: the first dialog is paid with gems, the second
        // declined, which makes 2 in the end.
        if (continues++ == 0) {
          dialog->OnClickCoin();
        } else {
          dialog->OnClickAgain();
        }
      } else if (engine::Node* node = top(); node && node->GetComponent<GameOverDialog>()) {
        // The node declared in this condition stays in scope for the later branches of the chain,
        // which test it for null again.
        node->GetComponent<GameOverDialog>()->OnClickAgain();
        restarted = true;
      } else if (NewHighestPopup* popup = NewHighestPopup::GetInstance()) {
        ++newBlocks;
        popup->OnNoClicked();
      } else if (node && node->GetComponent<NumberAddedPopup>()) {
        ++added;
        node->GetComponent<NumberAddedPopup>()->Continue();
      } else if (auto notices = world.FindComponents<NumberRemovedNotice>(); !notices.empty()) {
        ++removed;
        notices[0]->Continue();
      } else if (auto offers = world.FindComponents<DoubleItOffer>(); !offers.empty()) {
        ++doubled;
        offers[0]->DoubleIt();
      } else if (node && node->GetComponent<LevelUp>()) {
        ++levelUps;
        node->GetComponent<LevelUp>()->OnClickOK();
      } else {
        // No popup is left to answer, so the player can make the next move.
        break;
      }
      // Gives the answered popup time to close and the next one time to open before the loop looks
      // again.
      driver.Run(2.5);
    }
    if (restarted) break;
    // Without a merge anywhere, the drop goes to the column of the move number modulo 5: move 7
    // goes to column 2. This spreads the blocks instead of piling them up in one column.
    int best = 0, bestCol = move % 5;
    for (int col = 0; col < 5; ++col) {
      int row = -1;
      const int merged = BoardRules::PredictMergedCells(driver.Board().Map(),
                                                        driver.Board().CurrentNumber(), col, row);
      // A row still at -1 rules the column out. The comparison is strict, so of two equally good
      // columns the left one wins.
      if (row >= 0 && merged > best) best = merged, bestCol = col;
    }
    driver.TapColumn(bestCol);
  }
  // Written to the test report for information; no check depends on the level-up count.
  RecordProperty("levelUps", std::to_string(levelUps));
  RecordProperty("popups", std::to_string(newBlocks) + " new, " + std::to_string(added) +
                               " added, " + std::to_string(removed) + " removed, " +
                               std::to_string(doubled) + " doubled");
  EXPECT_TRUE(restarted);
  EXPECT_EQ(continues, 2);
  EXPECT_GT(newBlocks, 0);
  // Only the sum is checked, so the test does not depend on which of the three kinds comes up.
  EXPECT_GT(added + removed + doubled, 0);
  // For each number added to the queue, one must be removed.
  EXPECT_EQ(added, removed);
  // The new game starts clean and playable.
  EXPECT_FALSE(driver.Board().IsGameOver());
  EXPECT_FALSE(driver.Board().IsPaused());
  // The highest number is back to 1, so no block of the finished game has been carried over.
  EXPECT_EQ(driver.Board().GetMapMaxNumber().ToDouble(), 1);
  EXPECT_GE(driver.TapColumn(2).row, 1);
}
