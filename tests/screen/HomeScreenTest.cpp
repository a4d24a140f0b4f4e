// The home screen with the whole game behind it: the record block, the level bar and the
// level-up popup over the home screen and over a game.

#include <gtest/gtest.h>

#include "PopupWorld.h"
#include "engine/Image.h"
#include "progress/EventHub.h"
#include "screen/LevelUp.h"
#include "shell/DialogStack.h"
#include "shell/GameListPage.h"
#include "shell/Pause.h"

namespace {

class HomeScreenTest : public PopupWorld {
 protected:
  // Leaves the game the player's way: pause, then home.
  void GoHome() {
    screen->Pause();
    Run(0.5);
    DialogStack::GetInstance()->Top()->GetComponent<Pause>()->OnClickHome();
    Run(0.5);
  }
  GameListPage* List() { return home->gamelist->GetComponent<GameListPage>(); }
};

TEST_F(HomeScreenTest, RecordBlockShowsTheRecordAfterItsAnimation) {
  OpenGame({}, 2, 4);
  GoHome();
  Run(1.5);
  GameListPage* list = List();
  ASSERT_NE(list, nullptr);
  auto* view = list->m_maxNumber02->GetComponent<BlockView>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(list->m_maxNumber02->IsActiveInHierarchy());
  EXPECT_EQ(view->number, BigNum(64));
  EXPECT_FLOAT_EQ(view->img_block->GetAlpha(), 1.0f);
  EXPECT_TRUE(view->txt_number->GetNode()->IsActiveSelf());
}

}  // namespace
