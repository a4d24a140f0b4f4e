// The value peek on the board: a held press or a right click on a block shows its exact value,
// the press that opened it neither drops nor selects, a short press still drops, and the panel
// stays inside the screen beside every cell of the board.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ScreenFixture.h"
#include "board/BoardModel.h"
#include "core/ExactDigits.h"
#include "engine/Button.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "progress/GameTypes.h"
#include "screen/BlockView.h"
#include "screen/GameScreen.h"
#include "screen/ValuePeek.h"
#include "shell/DialogStack.h"
#include "shell/NotationKeyPopup.h"
#include "shell/Popups.h"
#include "support/LayoutChecks.h"
#include "support/PowerOfTwo.h"

namespace {

using layout_checks::Box;
using layout_checks::WorldBox;

// What the peek shows with its line breaks and group separators taken out.
std::string PlainDigits(std::string text) {
  std::string out;
  const std::string_view sep = core::kDigitGroupSeparator;
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, sep.size(), sep) == 0) {
      i += sep.size();
    } else if (text[i] == '\n') {
      ++i;
    } else {
      out += text[i++];
    }
  }
  return out;
}

class ValuePeekTest : public ScreenTest {
 protected:
  // Places values the doubles of SetBoard cannot hold.
  void SetBigBoard(const std::vector<std::pair<std::pair<int, int>, BigNum>>& cells) {
    SetBoard({});
    for (const auto& [cell, value] : cells)
      Board().SetNumber(cell.first, cell.second, value);
    Board().SaveGame();
    Screen().RefreshMap(false, true);
  }
  engine::Input& Pointer() { return driver->World().GetInput(); }
  ValuePeek& Peek() {
    ValuePeek* peek = ValuePeek::GetInstance();
    EXPECT_NE(peek, nullptr);
    return *peek;
  }
  void Hold(int row, int col, double seconds) {
    Pointer().PointerDown(driver->CellPoint(row, col));
    Run(seconds);
  }
};

TEST_F(ValuePeekTest, AHeldPressShowsTheExactValueAndDropsNothing) {
  SetBigBoard({{{7, 2}, PowerOfTwo(100)}, {{7, 1}, BigNum(8)}});
  const BoardModel::MapData before = Board().Map();
  const BigNum current = Board().CurrentNumber();

  Hold(7, 2, ValuePeek::kHoldSeconds + 0.1);
  ASSERT_TRUE(Peek().IsOpen());
  EXPECT_TRUE(Peek().Value() == PowerOfTwo(100));
  EXPECT_EQ(PlainDigits(Peek().ShownDigits()), "1267650600228229401496703205376");
  EXPECT_EQ(Peek().ShownDigits(),
            ValuePeek::DigitLines(core::ExactDigits(PowerOfTwo(100)), ValuePeek::kGroupsPerLine));

  Pointer().PointerUp(driver->CellPoint(7, 2));
  Run(1.0);
  EXPECT_TRUE(Board().Map() == before) << "the held press dropped a number";
  EXPECT_TRUE(Board().CurrentNumber() == current);
  EXPECT_TRUE(Peek().IsOpen()) << "letting go keeps the peek for its button";
}

TEST_F(ValuePeekTest, AShortPressOrOneThatLeavesTheBlockStillDrops) {
  struct Case {
    const char* what;
    double seconds;
    bool leave;
  };
  const Case cases[] = {{"short press", ValuePeek::kHoldSeconds - 0.2, false},
                        {"press that leaves the block", ValuePeek::kHoldSeconds + 0.3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetBoard({{{7, 2}, 64}});
    Pointer().PointerDown(driver->CellPoint(7, 2));
    Run(0.1);
    // Down into the empty cell below: off the block, still over column 2.
    if (c.leave) Pointer().PointerMove(driver->CellPoint(5, 2));
    Run(c.seconds);
    EXPECT_FALSE(Peek().IsOpen());
    Pointer().PointerUp(driver->CellPoint(c.leave ? 5 : 7, 2));
    ASSERT_TRUE(driver->Settle());
    EXPECT_TRUE(Board().GetNumber(6, 2) == BigNum(2)) << "the release did not drop";
  }
}

TEST_F(ValuePeekTest, ARightClickOpensMovesAndClosesThePeek) {
  SetBigBoard({{{7, 0}, PowerOfTwo(64)}, {{7, 4}, PowerOfTwo(1000)}});
  const BoardModel::MapData before = Board().Map();
  EXPECT_TRUE(Pointer().SecondaryClick(driver->CellPoint(7, 0)));
  ASSERT_TRUE(Peek().IsOpen());
  EXPECT_EQ(PlainDigits(Peek().ShownDigits()), "18446744073709551616");

  // Another block: the peek moves there.
  EXPECT_TRUE(Pointer().SecondaryClick(driver->CellPoint(7, 4)));
  Run(0.1);
  ASSERT_TRUE(Peek().IsOpen());
  EXPECT_EQ(PlainDigits(Peek().ShownDigits()), core::PowerOfTwoDigits(1000));

  // Beside the blocks: it closes.
  EXPECT_TRUE(Pointer().SecondaryClick(driver->CellPoint(3, 2)));
  Run(0.1);
  EXPECT_FALSE(Peek().IsOpen());
  EXPECT_FALSE(Pointer().SecondaryClick(driver->CellPoint(3, 2)));
  EXPECT_TRUE(Board().Map() == before);
}

TEST_F(ValuePeekTest, APressOutsideOrBackClosesItWithoutDroppingOrPausing) {
  SetBoard({{{7, 2}, 1024}});
  const BoardModel::MapData before = Board().Map();
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "back key" : "press outside");
    ASSERT_TRUE(Pointer().SecondaryClick(driver->CellPoint(7, 2)));
    ASSERT_TRUE(Peek().IsOpen());
    if (byKey) {
      EXPECT_TRUE(Pointer().KeyDown(engine::Key::Back));
    } else {
      // An empty cell of the bottom row, clear of the panel under the top row: without the
      // peek this press would drop into column 1.
      const engine::Vec2 cell = driver->CellPoint(0, 1);
      const Box card = WorldBox(Peek().Card());
      ASSERT_FALSE(cell.x > card.left && cell.x < card.right && cell.y > card.bottom &&
                   cell.y < card.top);
      Pointer().PointerDown(driver->CellPoint(0, 1));
      Pointer().PointerUp(driver->CellPoint(0, 1));
    }
    Run(1.0);
    EXPECT_FALSE(Peek().IsOpen());
    EXPECT_FALSE(DialogStack::GetInstance()->IsShow()) << "Back opened the pause";
    EXPECT_TRUE(Board().Map() == before);
  }
}

// In the swap's choice every block is a button: a right click peeks and selects nothing.
TEST_F(ValuePeekTest, ARightClickDuringTheSwapChoiceSelectsNothing) {
  SetBoard({{{7, 0}, 4}, {{7, 1}, 8}});
  driver->TapColumn(3);
  PowerUps().TogglePowerUp(static_cast<int>(PowerUps::Swap));
  Run(0.5);
  ASSERT_NE(View(7, 0)->GetComponent<engine::Button>(), nullptr);

  EXPECT_TRUE(Pointer().SecondaryClick(driver->CellPoint(7, 0)));
  EXPECT_TRUE(Peek().IsOpen());
  EXPECT_TRUE(PowerUps().blocksToSwap.empty());
}

TEST_F(ValuePeekTest, NoHoldWhileAMoveIsPlaying) {
  SetBoard({{{7, 2}, 64}});
  Launch().DropIntoColumn(0);
  ASSERT_TRUE(Screen().IsPlayingCommand());
  Hold(7, 2, ValuePeek::kHoldSeconds + 0.1);
  EXPECT_FALSE(Peek().IsOpen());
  Pointer().PointerUp(driver->CellPoint(7, 2));
  ASSERT_TRUE(Screen().IsPlayingCommand());
  EXPECT_FALSE(Pointer().SecondaryClick(driver->CellPoint(7, 2)));
  EXPECT_FALSE(Peek().IsOpen());
}

TEST_F(ValuePeekTest, TheNotationButtonOpensTheKeyMarkingThePeekedValue) {
  SetBigBoard({{{7, 2}, PowerOfTwo(100)}});
  ASSERT_TRUE(Pointer().SecondaryClick(driver->CellPoint(7, 2)));
  engine::Node* button = Peek().Card()->Find("btn_notation");
  ASSERT_NE(button, nullptr);
  button->GetComponent<engine::Button>()->Click();
  Run(0.5);
  engine::Node* top = DialogStack::GetInstance()->Top();
  ASSERT_NE(top, nullptr);
  auto* key = top->GetComponent<NotationKeyPopup>();
  ASSERT_NE(key, nullptr);
  ASSERT_TRUE(key->Value().has_value());
  EXPECT_TRUE(*key->Value() == PowerOfTwo(100));
  ASSERT_NE(key->MarkedRow(), nullptr);
  EXPECT_EQ(key->MarkedRow()->GetName(), "row_e");

  // Back closes the key first, then the peek under it.
  Pointer().KeyDown(engine::Key::Back);
  Run(0.5);
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
  EXPECT_TRUE(Peek().IsOpen());
  Pointer().KeyDown(engine::Key::Back);
  Run(0.1);
  EXPECT_FALSE(Peek().IsOpen());
}

TEST_F(ValuePeekTest, ADialogOpeningByItselfTakesThePeekAway) {
  SetBigBoard({{{7, 2}, PowerOfTwo(100)}});
  ASSERT_TRUE(Pointer().SecondaryClick(driver->CellPoint(7, 2)));
  ASSERT_TRUE(Peek().IsOpen());
  Popups::ShowPause(BigNum(10), nullptr, nullptr, nullptr);
  Run(0.1);
  EXPECT_FALSE(Peek().IsOpen());
}

// Beside every cell, with the tallest panel a value can give (its digits scrolling), the panel
// stays on the screen and off the block it explains.
TEST_F(ValuePeekTest, ThePanelStaysOnScreenAndOffItsBlockEverywhere) {
  const Box canvas{-540, -960, 540, 960};
  for (int exponent : {10, 100, 3000}) {
    std::vector<std::pair<std::pair<int, int>, BigNum>> cells;
    for (int row = 0; row < BoardModel::CONSTANT_MAP_ROW; ++row) {
      for (int col = 0; col < BoardModel::CONSTANT_MAP_COL; ++col)
        cells.push_back({{row, col}, PowerOfTwo(exponent + (row + col) % 2)});
    }
    SetBigBoard(cells);
    for (int row = 0; row < BoardModel::CONSTANT_MAP_ROW; ++row) {
      for (int col = 0; col < BoardModel::CONSTANT_MAP_COL; ++col) {
        SCOPED_TRACE("2^" + std::to_string(exponent) + " at " + std::to_string(row) + "," +
                     std::to_string(col));
        ASSERT_TRUE(Peek().Open(View(row, col)));
        const Box card = WorldBox(Peek().Card());
        EXPECT_TRUE(card.Inside(canvas));
        EXPECT_FALSE(card.Overlaps(WorldBox(View(row, col)->GetNode())));
      }
    }
    Peek().Close();
  }
}

TEST_F(ValuePeekTest, DigitLinesBreakAtGroupsOnly) {
  const std::string sep(core::kDigitGroupSeparator);
  const std::string grouped = core::GroupDigits("1234567890123", sep);
  EXPECT_EQ(ValuePeek::DigitLines(grouped, 2), "1" + sep + "234\n567" + sep + "890\n123");
  EXPECT_EQ(ValuePeek::DigitLines("512", 7), "512");
  EXPECT_EQ(ValuePeek::DigitLines(grouped, 7), grouped);
}

}  // namespace
