/*
 * Checks that the numbers on screen keep step with the board's queue, and that the tip line holds
 * play back until it is closed. The tests set the queue or start a game, launch through the
 * fixture, then compare the views' number, text, scale and position with the model. The current
 * number sits in queue slot 2 and the next in slot 3, so a launch moves the value of slot 3 into
 * slot 2.
 */
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "board/BoardModel.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "screen/BlockView.h"
#include "screen/GameScreen.h"
#include "shell/HomeScreen.h"

namespace {

using Queue = ScreenTest;

// Reads the slot anew on every call, and gives null when the slot holds no node or the node has no
// BlockView.
BlockView* CurrentView(GameScreen& screen) {
  engine::Node* node = screen.queueViews[GameScreen::kCurrentSlot];
  return node ? node->GetComponent<BlockView>() : nullptr;
}

TEST_F(Queue, LaunchAdvancesTheQueueWithItsGrowAndSlide) {
  SetBoard({}, 8);
  // This writes only the model, so ShowNextNumber has to bring the preview to the same 16.
  Board().SetQueueSlot(3, BigNum(16));
  Screen().ShowNextNumber(BigNum(16));
  BlockView* current = CurrentView(Screen());
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->number, BigNum(8));
  EXPECT_FLOAT_EQ(current->GetNode()->GetLocalScale().x, GameScreen::kCurrentScale);
  EXPECT_FALSE(current->crown->IsActiveSelf());

  Launch().DropIntoColumn(0);
  Frame();  // the launch starts: the next number moves up
  engine::Node* node = current->GetNode();
  EXPECT_EQ(current->number, BigNum(16));
  // One frame in, the view already carries 16 but is still small and more than 60 to the right;
  // 0.35 seconds later it rests at x 0.
  EXPECT_LT(node->GetLocalScale().x, 0.3f);
  EXPECT_GT(node->GetLocalPosition().x, 60);
  driver->Run(0.35);
  EXPECT_FLOAT_EQ(node->GetLocalScale().x, GameScreen::kCurrentScale);
  EXPECT_FLOAT_EQ(node->GetLocalPosition().x, 0);
  EXPECT_FLOAT_EQ(Screen().nextNumberHolder->GetLocalScale().x, 1);
  auto* next = Screen().nextNumber->GetComponent<BlockView>();
  // Slot 3 was refilled by the launch, so the preview is compared with the queue's present value,
  // not with 16.
  EXPECT_EQ(next->number, Board().Queue()[3]);
  EXPECT_EQ(next->txt_number->GetText(), BlockView::NumberText(Board().Queue()[3]));
}

TEST_F(Queue, UndoGrowsTheCurrentNumberBackToItsRestingSize) {
  SetBoard({}, 8);
  Screen().PlayUndoQueue();
  driver->Run(0.4);
  EXPECT_FLOAT_EQ(CurrentView(Screen())->GetNode()->GetLocalScale().x, GameScreen::kCurrentScale);
  EXPECT_FLOAT_EQ(Screen().nextNumberHolder->GetAnchoredPosition().x, 622.5f);
  EXPECT_FLOAT_EQ(Screen().nextNumberHolder->GetAnchoredPosition().y, 478.5f);
}

// The preview of a new game shows the number that comes next, and it does come.
TEST_F(Queue, NewGamePreviewShowsTheNumberThatComes) {
  SetBoard({{{7, 0}, 64}, {{7, 1}, 32}}, 8);
  Board().StartNewGame();
  auto* next = Screen().nextNumber->GetComponent<BlockView>();
  // Copied before the tap, because the launch gives the preview another number.
  const BigNum promised = next->number;
  ASSERT_EQ(next->txt_number->GetText(), BlockView::NumberText(promised));
  EXPECT_EQ(Board().NextNumber(), promised);
  driver->TapColumn(2);
  EXPECT_EQ(Board().CurrentNumber(), promised);
  EXPECT_EQ(CurrentView(Screen())->number, promised);
}

// A game that is shown covers the home screen's backdrop.
TEST_F(Queue, ShownGameHidesTheHomeBackdrop) {
  ASSERT_NE(driver->Home(), nullptr);
  EXPECT_FALSE(driver->Home()->bgImage->IsActiveSelf());
}

using FirstQueue = FirstGameTest;

TEST_F(FirstQueue, GuideDealsTwosAndTheNextNumberIsUnknown) {
  auto* next = Screen().nextNumber->GetComponent<BlockView>();
  EXPECT_EQ(next->txt_number->GetText(), "?");
  for (int drop = 0; drop < 3; ++drop) {
    driver->TapColumn(0);
    EXPECT_EQ(CurrentView(Screen())->number, BigNum(2));
    EXPECT_EQ(next->txt_number->GetText(), "?");
  }
}

using Tips = ScreenTest;

TEST_F(Tips, TipLinePulsesUntilClosedAndClosingStartsPlay) {
  engine::Node* box = GameGuide().TipBox();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsActiveSelf());
  driver->Run(0.5);
  // The pulse moves between scale 1 and 0.95, and half a second in it is strictly between the two.
  EXPECT_LT(box->GetLocalScale().x, 1);
  EXPECT_GT(box->GetLocalScale().x, 0.95f);
  ASSERT_EQ(Board().State(), GameState::Ready);
  GameGuide().HideTxtTips();
  EXPECT_FALSE(box->IsActiveSelf());
  EXPECT_EQ(Board().State(), GameState::Playing);
  GameGuide().ShowTxtTips();
  GameGuide().ShowTxtTips();  // a second call adds no second pulse
  driver->Run(1.0);
  EXPECT_NEAR(box->GetLocalScale().x, 0.95f, 0.005f);
}

}  // namespace
