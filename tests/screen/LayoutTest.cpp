#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "board/BoardModel.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/PlayerProfile.h"
#include "screen/BlockView.h"
#include "screen/ContinueDialog.h"
#include "screen/DoubleItOffer.h"
#include "screen/FreeGemsOffer.h"
#include "screen/GameHost.h"
#include "screen/GameOverDialog.h"
#include "screen/GameScreen.h"
#include "screen/LevelUp.h"
#include "screen/NewHighestPopup.h"
#include "screen/NumberAddedPopup.h"
#include "screen/NumberRemovedNotice.h"
#include "shell/DialogStack.h"
#include "shell/HomeScreen.h"
#include "shell/Pause.h"
#include "support/LayoutChecks.h"

// gtest looks for the printer of PowerUps, a global type, in the global namespace.
static void PrintTo(PowerUps type, std::ostream* os) {
  switch (type) {
    case PowerUps::Swap:
      *os << "Swap";
      return;
    case PowerUps::Delete:
      *os << "Delete";
      return;
    case PowerUps::Undo:
      *os << "Undo";
      return;
  }
  *os << "PowerUps " << static_cast<int>(type);
}

namespace {

using layout_checks::Box;
using layout_checks::WorldBox;

class Layout : public ScreenTest {
 protected:
  void Tap(engine::Node* node) {
    const engine::Vec2 at = node->GetPosition().XY();
    driver->World().GetInput().PointerDown(at);
    driver->World().GetInput().PointerUp(at);
  }
};

// The board is centred, its cells 110 apart, every tile inside the canvas; the launcher slots
// sit under their columns and the current number's slot is where the queue animations expect.
TEST_F(Layout, BoardAndLauncherLineUp) {
  SetBoard({{{7, 0}, 2}, {{0, 4}, 4}});
  engine::Node* map = Screen().m_map;
  EXPECT_FLOAT_EQ(map->GetPosition().x, 0);
  EXPECT_FLOAT_EQ(map->GetLocalPosition().y, 0) << "the board rests at its container's origin";
  EXPECT_EQ(View(7, 0)->GetNode()->GetSizeDelta(), (engine::Vec2{100, 100}));
  const engine::Vec2 top = map->TransformPoint(GameScreen::CellPosition(7, 4).XY());
  const engine::Vec2 bottom = map->TransformPoint(GameScreen::CellPosition(0, 0).XY());
  EXPECT_LT(top.y + 55, 770) << "under the top bar";
  EXPECT_GT(bottom.y - 55, Screen().launcherSlots[2]->GetPosition().y + 50);
  for (int col = 0; col < BoardModel::CONSTANT_MAP_COL; ++col) {
    EXPECT_FLOAT_EQ(Screen().launcherSlots[static_cast<std::size_t>(col)]->GetPosition().x,
                    map->TransformPoint(GameScreen::CellPosition(0, col).XY()).x);
  }
  EXPECT_GE(Screen().launcherSlots.size(), 6u) << "five slots and the guide's target";
  EXPECT_EQ(Launch().mapColumns.size(), 5u);
  EXPECT_FLOAT_EQ(Screen().launcherSlots[2]->GetPosition().y, -460);
  EXPECT_EQ(Screen().GetNode()->Find("item3"), Screen().nextNumberHolder);
}

// A continue clears from the first block at or under the danger line: a full row 1 must be there.
TEST_F(Layout, DangerLineSitsBetweenRowsOneAndTwo) {
  engine::Node* map = Screen().m_map;
  const float line = Ends().m_objEndPos->GetPosition().y;
  EXPECT_LT(map->TransformPoint(GameScreen::CellPosition(1, 0).XY()).y, line);
  EXPECT_GT(map->TransformPoint(GameScreen::CellPosition(2, 0).XY()).y, line);
  EXPECT_GT(Screen().m_mask->GetLocalPosition().y, 0) << "the continue only clears above 0";
}

TEST_F(Layout, PowerUpPanelCarriesTheThreeButtonsAndPrices) {
  engine::Node* panel = Screen().m_powerUpPanel;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Screen().GetNode()->Find("img_pros"), panel);
  for (int i = 1; i <= 3; ++i)
    EXPECT_NE(Screen().GetNode()->Find("img_pros/item" + std::to_string(i)), nullptr) << i;
  EXPECT_EQ(PowerUps().powerUpPrices[0]->GetText(), "300");
  EXPECT_EQ(PowerUps().powerUpPrices[1]->GetText(), "200");
  EXPECT_EQ(PowerUps().powerUpPrices[2]->GetText(), "100");
  EXPECT_EQ(Screen().undoButton->GetNode(), Screen().GetNode()->Find("img_pros/item3"));
  EXPECT_GE(Steps().hammerImage->GetChildCount(), 1) << "the hammer head is its child";
  engine::Node* badge = Screen().m_img_double->GetNode();
  EXPECT_NE(badge->Find("txt"), nullptr);
  EXPECT_GE(badge->GetChildCount(), 7);
}

TEST_F(Layout, HammerButtonSelectsAndAgainCancels) {
  SetBoard({{{7, 0}, 8}});
  Board().StartPlaying();
  engine::Node* hammer = Screen().GetNode()->Find("img_pros/item2");
  Tap(hammer);
  EXPECT_EQ(Board().SelectedPowerUp(), static_cast<int>(PowerUps::Delete));
  EXPECT_TRUE(Board().IsPaused());
  driver->Run(0.1);
  // The panel's button is lent to the overlay; a press there cancels.
  PowerUps().TogglePowerUp(static_cast<int>(PowerUps::Delete));
  EXPECT_EQ(Board().SelectedPowerUp(), 0);
  EXPECT_FALSE(Board().IsPaused());
}

TEST_F(Layout, UndoButtonWaitsForALanding) {
  SetBoard({});
  Board().StartPlaying();
  engine::Node* undo = Screen().GetNode()->Find("img_pros/item3");
  Tap(undo);
  EXPECT_EQ(Board().SelectedPowerUp(), 0) << "nothing to undo yet";
  driver->TapColumn(1);
  ASSERT_FALSE(Board().GetNumber(7, 1).IsZero());
  Tap(undo);
  ASSERT_TRUE(driver->Settle());
  EXPECT_TRUE(Board().GetNumber(7, 1).IsZero()) << "the drop was undone";
  EXPECT_FALSE(Screen().undoButton->IsInteractable());
}

TEST_F(Layout, PauseButtonOpensThePauseDialog) {
  SetBoard({});
  Tap(Screen().pauseButton);
  driver->Run(0.5);
  EXPECT_TRUE(driver->DialogOpen());
  EXPECT_TRUE(Board().IsPaused());
  EXPECT_EQ(driver->TapColumn(0).row, -1) << "no drop while paused";
}

TEST_F(Layout, TappingTheTipLineClosesIt) {
  ASSERT_EQ(Board().State(), GameState::Ready);
  Tap(GameGuide().TipBox());
  EXPECT_FALSE(GameGuide().TipBox()->IsActiveSelf());
  EXPECT_EQ(Board().State(), GameState::Playing);
}

// While a power-up is chosen, the panel button lent to the overlay stays visible and pressable:
// the overlay's explanation panel and tip strip keep clear of it, and all of it is on the canvas.
class OverlayLayout : public Layout, public ::testing::WithParamInterface<PowerUps> {};

TEST_P(OverlayLayout, ExplanationPanelLeavesTheLentButtonFree) {
  SetBoard({{{7, 0}, 8}, {{7, 1}, 16}});
  Board().StartPlaying();
  PlayerProfile::GetInstance().AddGems(1000);
  const int type = static_cast<int>(GetParam());
  engine::Node* lent = Screen().GetNode()->Find("img_pros/item" + std::to_string(type));
  ASSERT_NE(lent, nullptr);
  const Box before = WorldBox(lent);
  PowerUps().TogglePowerUp(type);
  Run(0.1);
  HomeScreen* home = driver->Home();
  ASSERT_TRUE(home->panel_handle->IsActiveInHierarchy());
  ASSERT_EQ(lent->GetParent(), home->panel_handle) << "the button is lent to the overlay";
  const Box button = WorldBox(lent);
  EXPECT_FLOAT_EQ(button.left, before.left) << "it keeps its place";
  EXPECT_FLOAT_EQ(button.bottom, before.bottom);

  ASSERT_TRUE(home->propPanel->IsActiveInHierarchy());
  const Box panel = WorldBox(home->propPanel);
  EXPECT_FALSE(panel.Overlaps(button)) << "the explanation panel covers the lent button";
  EXPECT_GE(panel.bottom, -960);
  EXPECT_LE(panel.top, 960);
  const engine::Node* cancel = home->propObj[static_cast<std::size_t>(type - 1)]->GetNode();
  EXPECT_TRUE(cancel->IsActiveInHierarchy());
  EXPECT_FALSE(WorldBox(cancel).Overlaps(button));
  for (const char* name : {"txt_tips", "tips_back"}) {
    const engine::Node* tips = home->panel_handle->Find(name);
    ASSERT_NE(tips, nullptr) << name;
    EXPECT_FALSE(WorldBox(tips).Overlaps(button)) << name;
    EXPECT_FALSE(WorldBox(tips).Overlaps(panel)) << name;
  }
  // No lent block hides under the explanation panel.
  for (const BlockView* view : Screen().blocks) {
    if (view) {
      EXPECT_FALSE(WorldBox(view->GetNode()).Overlaps(panel));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Chosen, OverlayLayout, ::testing::Values(PowerUps::Swap, PowerUps::Delete),
                         [](const auto& p) {
                           return p.param == PowerUps::Swap ? std::string("Swap")
                                                            : std::string("Hammer");
                         });

// The home menu (rate and settings buttons) draws over the pages; it must be gone whenever a game
// is shown, also when the game list's own start brings the game back after a trip home.
TEST_F(Layout, HomeMenuIsHiddenWhileAGameIsShown) {
  HomeScreen* home = driver->Home();
  ASSERT_NE(home->menuButtons, nullptr);
  EXPECT_FALSE(home->menuButtons->IsActiveInHierarchy());
  Ends().Pause();
  Run(0.5);
  Pause* pause = DialogStack::GetInstance()->Top()->GetComponent<Pause>();
  ASSERT_NE(pause, nullptr);
  pause->OnClickHome();
  Run(0.5);
  ASSERT_TRUE(home->menuButtons->IsActiveInHierarchy()) << "home shows its menu";
  ASSERT_FALSE(Screen().GetNode()->IsActiveInHierarchy());
  GameHost::GetInstance()->OnClickStartGame(BoardModel::kGameId);
  Run(0.5);
  EXPECT_TRUE(Screen().GetNode()->IsActiveInHierarchy());
  EXPECT_FALSE(home->menuButtons->IsActiveInHierarchy());
}

// After a trip home the game list's start button leads back into the game it left.
TEST_F(Layout, HomeStartButtonReturnsToTheGame) {
  SetBoard({{{7, 2}, 64}});
  HomeScreen* home = driver->Home();
  Ends().Pause();
  Run(0.5);
  DialogStack::GetInstance()->Top()->GetComponent<Pause>()->OnClickHome();
  Run(0.5);
  ASSERT_FALSE(Screen().GetNode()->IsActiveInHierarchy());
  engine::Node* start = home->gamelist->Find("m_node002/btn_start");
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(start->IsActiveInHierarchy());
  Tap(start);
  Run(0.5);
  EXPECT_TRUE(Screen().GetNode()->IsActiveInHierarchy());
  EXPECT_FALSE(home->gamelist->IsActiveInHierarchy());
  EXPECT_FALSE(home->menuButtons->IsActiveInHierarchy());
  EXPECT_EQ(Board().GetNumber(7, 2).ToDouble(), 64) << "the same game goes on";
}

// Every popup of the game screen: a button's label sits between its icon and its price, all of
// it inside the button; the buttons shown together stay apart and on the card.
TEST_F(Layout, PopupButtonsKeepLabelIconAndPriceApart) {
  for (const char* prefab :
       {ContinueDialog::kPrefab, GameOverDialog::kPrefab, NewHighestPopup::kPrefab,
        NumberAddedPopup::kPrefab, NumberRemovedNotice::kPrefab, DoubleItOffer::kPrefab,
        LevelUp::kPrefab, FreeGemsOffer::kPrefab}) {
    engine::Node* root = driver->World().Prefabs().Instantiate(prefab, Screen().GetNode());
    ASSERT_NE(root, nullptr) << prefab;
    Frame();
    ASSERT_NE(root->Find("panel"), nullptr) << prefab;
    layout_checks::ExpectTidyButtons(root, prefab, {"icon", "price"}, /*labelRequired=*/true);
    root->Destroy();
    Frame();
  }
}

}  // namespace
