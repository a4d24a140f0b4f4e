// Controls that cannot do their work right now still answer the press in words: the undo button
// with nothing to take back, the share button that puts the score on the clipboard.

#include <cmath>

#include "PopupWorld.h"
#include "progress/Language.h"
#include "screen/ContinueDialog.h"
#include "screen/GameOverDialog.h"
#include "screen/PowerUpMode.h"
#include "shell/DialogStack.h"

namespace {

using ControlAnswers = PopupWorld;

// Whether two nodes' rectangles overlap on the canvas (scale 1, no rotation).
bool Overlap(const engine::Node* a, const engine::Node* b) {
  const engine::Vec2 pa = a->GetPosition().XY();
  const engine::Vec2 pb = b->GetPosition().XY();
  const engine::Vec2 sa = a->GetSize();
  const engine::Vec2 sb = b->GetSize();
  return std::abs(pa.x - pb.x) * 2 < sa.x + sb.x && std::abs(pa.y - pb.y) * 2 < sa.y + sb.y;
}

TEST_F(ControlAnswers, UndoWithNothingToTakeBackSaysSo) {
  OpenGame({}, 2, 4);
  Run(0.5);
  ASSERT_FALSE(screen->undoButton->IsInteractable());
  Click(screen->undoButton->GetNode());
  ASSERT_FALSE(ToastTexts().empty());
  EXPECT_EQ(ToastTexts().back(), Language::GetText(PowerUpMode::kNothingToUndoText));
  EXPECT_EQ(board->SelectedPowerUp(), 0);
  Run(0.3);  // the toast has moved into place
  for (const auto& toast : ToastManager::GetInstance()->Toasts())
    EXPECT_FALSE(Overlap(toast->GetNode(), screen->undoButton->GetNode())) << "over the button";

  Press(engine::Key::Digit2);
  Run(3.0);  // landed
  ASSERT_TRUE(screen->undoButton->IsInteractable());
  const size_t toasts = ToastTexts().size();
  Click(screen->undoButton->GetNode());
  Run(1.0);
  EXPECT_TRUE(board->GetNumber(7, 1).IsZero()) << "a drop to take back is taken back";
  EXPECT_EQ(ToastTexts().size(), toasts);
}

TEST_F(ControlAnswers, ShareSaysTheScoreIsOnTheClipboard) {
  OpenGame(Checkered(1), 8, 8);
  Run(0.5);
  Click(ContinueDialog::GetInstance()->m_btn_no->GetNode());
  engine::Node* over = DialogStack::GetInstance()->Top();
  ASSERT_TRUE(over && over->GetComponent<GameOverDialog>());
  Click(over->Find("panel/btn_share"));
  ASSERT_FALSE(ToastTexts().empty());
  EXPECT_EQ(ToastTexts().back(), Language::GetText(GameOverDialog::kSharedText));
}

// Three toasts at once over a popup leave every one of its buttons uncovered.
TEST_F(ControlAnswers, ToastsStayOffThePopupsButtons) {
  OpenGame(Checkered(1), 8, 8);
  Run(0.5);
  ContinueDialog* dialog = ContinueDialog::GetInstance();
  ASSERT_NE(dialog, nullptr);
  for (int i = 0; i < 3; ++i)
    ToastManager::GetInstance()->Show("TXT_NO_50001", true);
  Run(0.3);
  ASSERT_EQ(ToastManager::GetInstance()->Toasts().size(), 3u);
  for (engine::Button* button :
       {dialog->m_btn_power, dialog->m_btn_coins, dialog->m_btn_continue, dialog->m_btn_no}) {
    for (const auto& toast : ToastManager::GetInstance()->Toasts())
      EXPECT_FALSE(Overlap(toast->GetNode(), button->GetNode())) << button->GetNode()->GetName();
  }
}

}  // namespace
