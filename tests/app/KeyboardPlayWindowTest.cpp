// The game at the keyboard and mouse in the program's window: Enter launches whenever no button is
// focused, a popup closed from the keys leaves no focus behind on the home screen's bar, and the
// mouse wheel scrolls the list under it.

#include <SDL.h>
#include <gtest/gtest.h>

#include "WindowSession.h"
#include "engine/Button.h"
#include "engine/FocusNavigator.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "shell/DialogStack.h"
#include "shell/NotationKeyPopup.h"
#include "shell/Pause.h"
#include "shell/ToastManager.h"

namespace {

using window_test::GameWindowTest;
using window_test::Session;

int BlocksOnTheBoard(BoardModel& board) {
  int count = 0;
  for (const auto& row : board.Map())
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
  ASSERT_EQ(app::TopPopupName(), "pause");
  Pause* pause = DialogStack::GetInstance()->Top()->GetComponentInChildren<Pause>();
  ASSERT_NE(pause, nullptr);
  ASSERT_TRUE(TabTo(session, pause->m_btn_refresh->GetNode()));
  session.Press(SDLK_RETURN);
  ASSERT_EQ(app::TopPopupName(), "restart") << app::TopPopupName();
  engine::Node* no = DialogStack::GetInstance()->Top()->Find("panel/btn_no");
  ASSERT_TRUE(TabTo(session, no));
  session.Press(SDLK_RETURN);
  ASSERT_EQ(app::TopPopupName(), "none") << app::TopPopupName();
  EXPECT_FALSE(session.world->GetInput().Focus().IsShown()) << "no focus left on the top bar";

  const size_t toasts = ToastManager::GetInstance()->Toasts().size();
  session.Press(SDLK_RETURN);
  EXPECT_EQ(BlocksOnTheBoard(session.Board()), 1) << "Enter launched";
  EXPECT_EQ(ToastManager::GetInstance()->Toasts().size(), toasts) << "no level toast";
}

TEST_F(GameWindowTest, TheMouseWheelScrollsTheNotationKeysList) {
  Session session(dir, false, "notation");
  ASSERT_TRUE(session.EnterGame());
  session.Play("notation");
  engine::Node* top = DialogStack::GetInstance()->Top();
  NotationKeyPopup* key = top ? top->GetComponentInChildren<NotationKeyPopup>() : nullptr;
  ASSERT_NE(key, nullptr);
  ASSERT_GT(key->list->ScrollRange(), 0);
  const float before = key->list->GetNormalizedPosition();
  // The wheel turned towards the player over the middle of the list.
  const engine::Vec2 middle = key->list->GetNode()->GetPosition().XY();
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(session.window->Window(), &width, &height);
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = -1;
  e.wheel.preciseY = -1;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  e.wheel.mouseX = static_cast<int>(width * 0.5f + middle.x * width / 1080.0f);
  e.wheel.mouseY = static_cast<int>(height * 0.5f - middle.y * height / 1920.0f);
  session.window->HandleEvent(e);
  session.game->Run(0.1);
  EXPECT_GT(key->list->GetNormalizedPosition(), before) << "the list moved on";
}

}  // namespace
