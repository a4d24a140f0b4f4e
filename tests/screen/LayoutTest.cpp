#include <gtest/gtest.h>

#include <string>

#include "ScreenFixture.h"
#include "board/M002.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "screen/G002.h"
#include "screen/G00201.h"

namespace {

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
  const engine::Vec2 top = map->TransformPoint(G002::CellPosition(7, 4).XY());
  const engine::Vec2 bottom = map->TransformPoint(G002::CellPosition(0, 0).XY());
  EXPECT_LT(top.y + 55, 770) << "under the top bar";
  EXPECT_GT(bottom.y - 55, Screen().bloodPosList[2]->GetPosition().y + 50);
  for (int col = 0; col < M002::CONSTANT_MAP_COL; ++col) {
    EXPECT_FLOAT_EQ(Screen().bloodPosList[static_cast<std::size_t>(col)]->GetPosition().x,
                    map->TransformPoint(G002::CellPosition(0, col).XY()).x);
  }
  EXPECT_GE(Screen().bloodPosList.size(), 6u) << "five slots and the guide's target";
  EXPECT_EQ(Screen().mapColumns.size(), 5u);
  EXPECT_FLOAT_EQ(Screen().bloodPosList[2]->GetPosition().y, -460);
  EXPECT_EQ(Screen().GetNode()->Find("item3"), Screen().item3);
}

// A continue clears from the first block at or under the danger line: a full row 1 must be there.
TEST_F(Layout, DangerLineSitsBetweenRowsOneAndTwo) {
  engine::Node* map = Screen().m_map;
  const float line = Screen().m_objEndPos->GetPosition().y;
  EXPECT_LT(map->TransformPoint(G002::CellPosition(1, 0).XY()).y, line);
  EXPECT_GT(map->TransformPoint(G002::CellPosition(2, 0).XY()).y, line);
  EXPECT_GT(Screen().m_mask->GetLocalPosition().y, 0) << "the continue only clears above 0";
}

TEST_F(Layout, PowerUpPanelCarriesTheThreeButtonsAndPrices) {
  engine::Node* panel = Screen().m_pannel_props;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Screen().GetNode()->Find("img_pros"), panel);
  for (int i = 1; i <= 3; ++i)
    EXPECT_NE(Screen().GetNode()->Find("img_pros/item" + std::to_string(i)), nullptr) << i;
  EXPECT_EQ(Screen().powerUpPrices[0]->GetText(), "300");
  EXPECT_EQ(Screen().powerUpPrices[1]->GetText(), "200");
  EXPECT_EQ(Screen().powerUpPrices[2]->GetText(), "100");
  EXPECT_EQ(Screen().undoButton->GetNode(), Screen().GetNode()->Find("img_pros/item3"));
  EXPECT_GE(Screen().hammerImage->GetChildCount(), 1) << "the hammer head is its child";
  engine::Node* badge = Screen().m_img_double->GetNode();
  EXPECT_NE(badge->Find("txt"), nullptr);
  EXPECT_GE(badge->GetChildCount(), 7);
}

TEST_F(Layout, HammerButtonSelectsAndAgainCancels) {
  SetBoard({{{7, 0}, 8}});
  Board().m_isStart = true;
  engine::Node* hammer = Screen().GetNode()->Find("img_pros/item2");
  Tap(hammer);
  EXPECT_EQ(Board().m_curPropId, static_cast<int>(PowerUps::Delete));
  EXPECT_TRUE(Board().m_isPuase);
  driver->Run(0.1);
  // The panel's button is lent to the overlay; a press there cancels.
  Screen().OnClickProp(static_cast<int>(PowerUps::Delete));
  EXPECT_EQ(Board().m_curPropId, 0);
  EXPECT_FALSE(Board().m_isPuase);
}

TEST_F(Layout, UndoButtonWaitsForALanding) {
  SetBoard({});
  Board().m_isStart = true;
  engine::Node* undo = Screen().GetNode()->Find("img_pros/item3");
  Tap(undo);
  EXPECT_EQ(Board().m_curPropId, 0) << "nothing to undo yet";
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
  EXPECT_TRUE(Board().m_isPuase);
  EXPECT_EQ(driver->TapColumn(0).row, -1) << "no drop while paused";
}

TEST_F(Layout, TappingTheTipLineClosesIt) {
  Board().m_isStart = false;
  Tap(Screen().TipBox());
  EXPECT_FALSE(Screen().TipBox()->IsActiveSelf());
  EXPECT_TRUE(Board().m_isStart);
}

}  // namespace
