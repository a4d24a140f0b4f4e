// The game at the keyboard in the program's window: Enter launches whenever no button is focused,
// and a popup closed from the keys leaves no focus behind on the home screen's bar.

#include <SDL.h>
#include <gtest/gtest.h>

#include "WindowSession.h"
#include "engine/Button.h"
#include "engine/FocusNavigator.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "shell/DialogStack.h"
#include "shell/Pause.h"
#include "shell/ToastManager.h"

namespace {

using window_test::GameWindowTest;
using window_test::Session;

int BlocksOnTheBoard(BoardModel& board) {
  int count = 0;
  for (const auto& row : board.map)
    for (const BigNum& cell : row)
      count += cell.IsZero() ? 0 : 1;
  return count;
}

// Tabs until the focus is on node (a handful of presses at most); false when it never gets there.
bool TabTo(Session& session, const engine::Node* node) {
  engine::FocusNavigator& focus = session.world->GetInput().Focus();
  for (int i = 0; i < 8; ++i) {
    if (focus.Focused() && focus.Focused()->GetNode() == node) return true;
    session.Press(SDLK_TAB);
  }
  return focus.Focused() && focus.Focused()->GetNode() == node;
}

TEST_F(GameWindowTest, EnterLaunchesAtOnceWithNoButtonFocused) {
  Session session(dir, true);
  ASSERT_TRUE(session.EnterGame());
  ASSERT_EQ(BlocksOnTheBoard(session.Board()), 0);
  session.Press(SDLK_RETURN);
  EXPECT_EQ(BlocksOnTheBoard(session.Board()), 1) << "the first Enter launched";
  session.Press(SDLK_RETURN);
  EXPECT_EQ(BlocksOnTheBoard(session.Board()), 2);
}

TEST_F(GameWindowTest, EnterAfterRestartCancelledLaunchesIntoTheGame) {
  Session session(dir, true);
  ASSERT_TRUE(session.EnterGame());
  session.Press(SDLK_ESCAPE);
  ASSERT_EQ(app::TopPopup(), app::PopupKind::Pause);
  Pause* pause = DialogStack::GetInstance()->Top()->GetComponentInChildren<Pause>();
  ASSERT_NE(pause, nullptr);
  ASSERT_TRUE(TabTo(session, pause->m_btn_refresh->GetNode()));
  session.Press(SDLK_RETURN);
  ASSERT_EQ(app::TopPopup(), app::PopupKind::Restart) << app::PopupName(app::TopPopup());
  engine::Node* no = DialogStack::GetInstance()->Top()->Find("panel/btn_no");
  ASSERT_TRUE(TabTo(session, no));
  session.Press(SDLK_RETURN);
  ASSERT_EQ(app::TopPopup(), app::PopupKind::None) << app::PopupName(app::TopPopup());
  EXPECT_FALSE(session.world->GetInput().Focus().IsShown()) << "no focus left on the top bar";

  const size_t toasts = ToastManager::GetInstance()->Toasts().size();
  session.Press(SDLK_RETURN);
  EXPECT_EQ(BlocksOnTheBoard(session.Board()), 1) << "Enter launched";
  EXPECT_EQ(ToastManager::GetInstance()->Toasts().size(), toasts) << "no level toast";
}

}  // namespace
