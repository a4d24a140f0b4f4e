/*
 * Plays the swap power-up's choice of two blocks and checks what it leaves in the model, the
 * views, the marks and the gem balance. The fixture selects Swap before a test body runs; each
 * test then lays out its board and hands block views to GetBlocksToSwap one at a time. The first
 * block waits in blocksToSwap, and the second decides between deselecting, a refusal with a toast,
 * and a swap. A swap changes the board at once but plays on screen for a while, so the tests run
 * time forward before they look at the views.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScreenFixture.h"
#include "board/BoardModel.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredKeys.h"
#include "screen/BlockView.h"
#include "screen/GameScreen.h"
#include "shell/Toast.h"
#include "shell/ToastManager.h"

namespace {

// Gives an empty string when there is no toast, or the last one is gone or has no text, so a
// missing toast fails the comparison instead of crashing the test.
std::string LastToast() {
  const auto& toasts = ToastManager::GetInstance()->Toasts();
  if (toasts.empty() || !toasts.back().Get() || !toasts.back()->text) return "";
  return toasts.back()->text->GetText();
}

// Spends the whole balance before adding, so the result doesn't depend on what the profile held:
// with 500 gems and a request for 300, it goes to 0 and then to 300.
void SetGems(int32_t gems) {
  PlayerProfile& gm = PlayerProfile::GetInstance();
  gm.SpendGems(gm.gemBalance);
  gm.AddGems(gems);
}

// The swap's choice of two blocks on the game screen, with Swap selected as its button does.
class SwapSelection : public ScreenTest {
 protected:
  SwapSelection() { Board().PressPowerUp(PowerUps::Swap, 0); }
  static bool Marked(BlockView* view) { return view->SelectMark()->IsActiveSelf(); }
};

TEST_F(SwapSelection, SelectingTheSameBlockTwiceDeselectsEverything) {
  SetBoard({{{7, 0}, 4}, {{7, 1}, 8}});
  BlockView* a = View(7, 0);
  BlockView* b = View(7, 1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  PowerUps().GetBlocksToSwap(a);
  EXPECT_TRUE(Marked(a));
  EXPECT_EQ(PowerUps().blocksToSwap.size(), 1u);
  PowerUps().GetBlocksToSwap(a);
  EXPECT_TRUE(PowerUps().blocksToSwap.empty());
  EXPECT_FALSE(Marked(a));
  EXPECT_FALSE(Marked(b));
  EXPECT_FALSE(Screen().IsPlayingCommand());
}

TEST_F(SwapSelection, EqualNumbersAreRefusedWithTheToast) {
  SetBoard({{{7, 0}, 16}, {{7, 2}, 16}});
  // Exactly the price of one swap, so a refusal that charged anyway would leave 0.
  SetGems(300);
  BlockView* a = View(7, 0);
  BlockView* b = View(7, 2);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  PowerUps().GetBlocksToSwap(a);
  PowerUps().GetBlocksToSwap(b);
  EXPECT_EQ(LastToast(), "No need to swap same numbers");
  EXPECT_TRUE(PowerUps().blocksToSwap.empty());
  EXPECT_FALSE(Marked(a));
  EXPECT_FALSE(Marked(b));
  EXPECT_FALSE(Screen().IsPlayingCommand());
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 300);
}

TEST_F(SwapSelection, DifferentNumbersSwapAtOnceAndTheViewsFollowAndPay) {
  SetBoard({{{7, 0}, 4}, {{7, 1}, 8}});
  SetGems(300);
  BlockView* a = View(7, 0);
  BlockView* b = View(7, 1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  PowerUps().GetBlocksToSwap(a);
  PowerUps().GetBlocksToSwap(b);
  // The model has swapped, paid and saved; the views fly to each other's cells meanwhile.
  EXPECT_TRUE(Screen().IsPlayingCommand());
  EXPECT_EQ(Board().GetNumber(7, 0).ToDouble(), 8);
  EXPECT_EQ(Board().GetNumber(7, 1).ToDouble(), 4);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 0);
  // Part of the way through the flight the view still carries its old 4, although the model
  // already has 8 in that cell.
  Run(0.2);
  EXPECT_EQ(a->number.ToDouble(), 4) << "still on its way";
  EXPECT_TRUE(Screen().IsPlayingCommand());
  Run(1.0);
  EXPECT_FALSE(Screen().IsPlayingCommand());
  EXPECT_TRUE(PowerUps().blocksToSwap.empty());
  EXPECT_EQ(Board().SelectedPowerUp(), 0) << "the swap closes the power-up";
  // The views are looked up again by cell, since the pointers taken before the swap need not
  // belong to the same cells now.
  ASSERT_NE(View(7, 0), nullptr);
  ASSERT_NE(View(7, 1), nullptr);
  EXPECT_EQ(View(7, 0)->number.ToDouble(), 8);
  EXPECT_EQ(View(7, 1)->number.ToDouble(), 4);
  EXPECT_FALSE(Marked(View(7, 0)));
  EXPECT_FALSE(Marked(View(7, 1)));
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 0) << "paid once";
}

TEST_F(SwapSelection, NoChoiceWhileASwapPlays) {
  SetBoard({{{7, 0}, 4}, {{7, 1}, 8}, {{7, 2}, 16}});
  // Enough for two swaps at 300 each: one swap leaves 300, and a second one started by the third
  // block would show as 0.
  SetGems(600);
  PowerUps().GetBlocksToSwap(View(7, 0));
  PowerUps().GetBlocksToSwap(View(7, 1));
  ASSERT_TRUE(Screen().IsPlayingCommand());
  BlockView* third = View(7, 2);
  ASSERT_NE(third, nullptr);
  PowerUps().GetBlocksToSwap(third);
  EXPECT_FALSE(Marked(third));
  Run(1.2);
  EXPECT_TRUE(PowerUps().blocksToSwap.empty());
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 300);
  EXPECT_EQ(Board().GetNumber(7, 2).ToDouble(), 16);
}

}  // namespace
