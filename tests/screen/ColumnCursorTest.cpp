// The game screen at a keyboard or controller: the column cursor that Left and Right move and
// Confirm launches into, and the focus walking the buttons of a popup over the game.

#include <cmath>
#include <string>

#include "PopupWorld.h"
#include "engine/FocusNavigator.h"
#include "engine/Input.h"
#include "engine/KeyHandler.h"
#include "screen/ColumnKeys.h"
#include "screen/LaunchInput.h"
#include "shell/DialogStack.h"
#include "shell/Pause.h"

namespace {

// The helpers reach the cursor and the columns through the open game screen, so each test opens a
// game before it uses them.
class ColumnCursorTest : public PopupWorld {
 protected:
  ColumnKeys& Keys() { return *screen->GetNode()->GetComponent<ColumnKeys>(); }
  // The marker is drawn over the column the cursor names.
  void ExpectMarkerOver(int col) {
    // The ASSERT returns from this helper only, not from the calling test. It keeps a null marker
    // from being dereferenced below.
    engine::Node* marker = Keys().Marker();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->IsActiveInHierarchy());
    const engine::Node* column =
        screen->GetComponent<LaunchInput>()->mapColumns[static_cast<std::size_t>(col)];
    // Position and width are both compared, within half a unit, so a marker centred on the right
    // column but sized for another still fails.
    EXPECT_NEAR(marker->GetPosition().x, column->GetPosition().x, 0.5f) << "column " << col;
    EXPECT_NEAR(marker->GetSize().x, column->GetSize().x, 0.5f);
  }
  // Counts the columns that hold a block, not the blocks: two blocks stacked in one column count
  // as 1.
  int Blocks() const {
    int count = 0;
    for (int col = 0; col < BoardModel::CONSTANT_MAP_COL; ++col)
      count += ColumnHasBlock(col) ? 1 : 0;
    return count;
  }
};

TEST_F(ColumnCursorTest, TheFirstKeyShowsTheCursorInTheMiddleWithoutMovingIt) {
  OpenGame({}, 2, 4);
  EXPECT_FALSE(Keys().IsCursorShown());
  EXPECT_EQ(Keys().Marker(), nullptr) << "nothing drawn before the cursor is used";
  // The key that brings up the cursor is used up by doing so: the cursor appears on kStartColumn,
  // not one column to its right.
  Press(engine::Key::Right);
  EXPECT_TRUE(Keys().IsCursorShown());
  EXPECT_EQ(Keys().CursorColumn(), ColumnKeys::kStartColumn);
  ExpectMarkerOver(ColumnKeys::kStartColumn);
  // Showing the cursor must not launch anything.
  EXPECT_EQ(Blocks(), 0);
}

TEST_F(ColumnCursorTest, MovesClampsAtTheEdgesAndLaunchesTheColumnItShows) {
  OpenGame({}, 2, 4);
  // The first press only shows the cursor, which leaves four to move it. Four steps reach column 4
  // from any start, and presses left over must not carry the cursor past it.
  for (int i = 0; i < 5; ++i)
    Press(engine::Key::Right);
  EXPECT_EQ(Keys().CursorColumn(), 4);
  ExpectMarkerOver(4);
  Press(engine::Key::Confirm);
  EXPECT_TRUE(ColumnHasBlock(4));
  EXPECT_EQ(Blocks(), 1);
  // From column 4, four presses reach column 0 and the other three push against the edge.
  for (int i = 0; i < 7; ++i)
    Press(engine::Key::Left);
  EXPECT_EQ(Keys().CursorColumn(), 0);
  ExpectMarkerOver(0);
  Press(engine::Key::Confirm);
  EXPECT_TRUE(ColumnHasBlock(0));
  EXPECT_EQ(Blocks(), 2);
}

TEST_F(ColumnCursorTest, AFirstConfirmShowsTheCursorAndLaunchesIntoIt) {
  OpenGame({}, 2, 4);
  // Unlike a first arrow key, a first Confirm does both things at once: it shows the cursor and
  // drops the block.
  Press(engine::Key::Confirm);
  EXPECT_TRUE(Keys().IsCursorShown());
  EXPECT_EQ(Blocks(), 1);
  EXPECT_TRUE(ColumnHasBlock(ColumnKeys::kStartColumn));
}

TEST_F(ColumnCursorTest, ANumberKeyMovesAShownCursorToItsColumn) {
  OpenGame({}, 2, 4);
  // Shows the cursor first, because the test is about a number key moving one that is already
  // visible.
  Press(engine::Key::Left);
  // Digit keys count from 1 and columns from 0, so Digit5 launches into column 4.
  Press(engine::Key::Digit5);
  EXPECT_TRUE(ColumnHasBlock(4));
  EXPECT_EQ(Keys().CursorColumn(), 4);
  ExpectMarkerOver(4);
}

TEST_F(ColumnCursorTest, ATapHidesTheCursor) {
  OpenGame({}, 2, 4);
  Press(engine::Key::Right);
  ASSERT_TRUE(Keys().IsCursorShown());
  // Down and up at the same point make a tap.
  world->GetInput().PointerDown({0, 900});
  world->GetInput().PointerUp({0, 900});
  Run(0.1);
  EXPECT_FALSE(Keys().IsCursorShown());
  // The marker node outlives the hiding and is only switched off, so it can still be read here.
  EXPECT_FALSE(Keys().Marker()->IsActiveSelf());
}

TEST_F(ColumnCursorTest, UpFocusesTheScreensButtonsAndLeftComesBackToTheColumns) {
  OpenGame({}, 2, 4);
  Press(engine::Key::Right);
  Press(engine::Key::Up);
  // The column cursor and the button focus take turns: showing one hides the other, in both
  // directions.
  engine::FocusNavigator& focus = world->GetInput().Focus();
  ASSERT_TRUE(focus.IsShown()) << "the game screen has buttons to focus";
  EXPECT_FALSE(Keys().IsCursorShown());
  Press(engine::Key::Left);
  EXPECT_FALSE(focus.IsShown());
  EXPECT_TRUE(Keys().IsCursorShown());
}

TEST_F(ColumnCursorTest, OverThePauseTheArrowsWalkItsButtonsAndConfirmPressesTheFocusedOne) {
  OpenGame({}, 2, 4);
  Press(engine::Key::Right);
  Press(engine::Key::Back);
  engine::Node* pause = DialogStack::GetInstance()->Top();
  ASSERT_TRUE(pause && pause->GetComponentInChildren<Pause>());
  // Remembered before the next key, to show that the key leaves the cursor where it was.
  const int column = Keys().CursorColumn();
  Press(engine::Key::Right);
  EXPECT_EQ(Keys().CursorColumn(), column) << "the popup's mask keeps the keys from the board";
  engine::FocusNavigator& focus = world->GetInput().Focus();
  ASSERT_TRUE(focus.IsShown());
  // Every focus the keys reach lies on the popup.
  for (int i = 0; i < 6; ++i) {
    ASSERT_NE(focus.Focused(), nullptr);
    EXPECT_TRUE(focus.Focused()->GetNode()->IsChildOf(pause));
    Press(engine::Key::Next);
  }
  // Walk to the button that continues the game and press it with Confirm: not the pause's own
  // Confirm answer, the focused button's click.
  Pause* popup = pause->GetComponentInChildren<Pause>();
  // Six presses at the most, so a walk that never reaches the button ends in the failed ASSERT
  // below instead of looping forever.
  for (int i = 0; i < 6 && focus.Focused() != popup->m_btn_continue; ++i)
    Press(engine::Key::Down);
  ASSERT_EQ(focus.Focused(), popup->m_btn_continue);
  Press(engine::Key::Confirm);
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
  EXPECT_FALSE(board->IsPaused());
  // With the popup gone, the arrows belong to the columns again.
  Press(engine::Key::Left);
  EXPECT_TRUE(Keys().IsCursorShown());
}

TEST_F(ColumnCursorTest, ConfirmOnTheFocusedHomeButtonOfThePauseGoesHome) {
  OpenGame({}, 2, 4);
  Press(engine::Key::Back);
  Pause* popup = DialogStack::GetInstance()->Top()->GetComponentInChildren<Pause>();
  ASSERT_NE(popup, nullptr);
  engine::FocusNavigator& focus = world->GetInput().Focus();
  for (int i = 0; i < 6 && focus.Focused() != popup->m_btn_home; ++i)
    Press(engine::Key::Next);
  ASSERT_EQ(focus.Focused(), popup->m_btn_home);
  Press(engine::Key::Confirm);
  Run(1.0);
  EXPECT_TRUE(PlayerProfile::GetInstance().isMenu);
}

}  // namespace
