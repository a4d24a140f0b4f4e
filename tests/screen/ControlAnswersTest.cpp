// Controls that cannot do their work right now still answer the press in words: the undo button
// with nothing to take back, the share button that puts the score on the clipboard.

#include "PopupWorld.h"
#include "progress/LanguageManager.h"
#include "screen/ContinueDialog.h"
#include "screen/GameOverDialog.h"
#include "shell/DialogStack.h"

namespace {

using ControlAnswers = PopupWorld;

TEST_F(ControlAnswers, UndoWithNothingToTakeBackSaysSo) {
  OpenGame({}, 2, 4);
  Run(0.5);
  ASSERT_FALSE(screen->undoButton->IsInteractable());
  Click(screen->undoButton->GetNode());
  ASSERT_FALSE(ToastTexts().empty());
  EXPECT_EQ(ToastTexts().back(), Language::GetText(GameScreen::kNothingToUndoText));
  EXPECT_EQ(board->m_curPropId, 0);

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

}  // namespace
