/*
 * Checks a block view on its own and within the game screen: the text and colours it derives from
 * its number, its reaction to taps, its move, its score popup and its return to the pool. Most
 * tests put a block on the board, fetch its view by row and column, act on it and let frames run
 * before looking at the result. The colour tests read the skin tables directly and compute
 * contrast with the two helpers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "ScreenFixture.h"
#include "board/BoardModel.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/SkinPalette.h"
#include "screen/BlockView.h"
#include "screen/GameScreen.h"
#include "support/ParamNames.h"

namespace {

using BlockViewTest = ScreenTest;

struct NumberCase {
  double value;
  const char* text;
  int colorIndex;
  bool blackText;
};

// GoogleTest finds this overload by argument lookup and prints a failing case as, for example,
// "16384 shows 16K" instead of raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << static_cast<long long>(c.value) << " shows " << c.text;
}

class SetNum : public BlockViewTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(SetNum, TextAndColoursFollowTheValue) {
  const NumberCase& c = GetParam();
  engine::Node* node = driver->World().Prefabs().Instantiate(BlockView::kPrefab);
  ASSERT_NE(node, nullptr);
  auto* view = node->GetComponent<BlockView>();
  view->SetNumber(BigNum(c.value));
  EXPECT_EQ(view->txt_number->GetText(), c.text);
  EXPECT_EQ(view->CurrentColorIndex(), c.colorIndex);
  const auto& table = SkinPalette::Blocks(1);
  const int count = static_cast<int>(table.size());
  // The table may be longer than 20 but not shorter, so the cases up to 1M, index 20, can wrap
  // only if it has exactly 20 entries. An index past the end is reduced by the remainder: in a
  // table of 24, index 24 would read entry 0.
  ASSERT_GE(count, 20);
  EXPECT_EQ(view->img_block->GetColor(),
            table[static_cast<std::size_t>(c.colorIndex % count)].tile);
  EXPECT_EQ(view->txt_number->GetColor(),
            c.blackText ? engine::Color::Black() : engine::Color::White());
}

// Values up to 8192 are written in full; larger ones are cut to whole thousands or millions, in
// steps of 1000 and without rounding: 524288 shows 524K, not 512K, and 16777216 shows 16M, not
// 17M. Each text must occur once, since the test names are built from it and GoogleTest rejects
// duplicates.
INSTANTIATE_TEST_SUITE_P(
    Values, SetNum,
    ::testing::Values(NumberCase{2, "2", 1, false}, NumberCase{256, "256", 8, true},
                      NumberCase{512, "512", 9, false}, NumberCase{1024, "1024", 10, false},
                      NumberCase{2048, "2048", 11, false}, NumberCase{8192, "8192", 13, true},
                      NumberCase{16384, "16K", 14, false}, NumberCase{32768, "32K", 15, true},
                      NumberCase{1048576, "1M", 20, false}, NumberCase{524288, "524K", 19, true},
                      // 2^24 has colour index 24: past the table's end it wraps round.
                      NumberCase{16777216, "16M", 24, false}),
    [](const auto& p) { return "Shows" + testsupport::ParamName(p.param.text); });

TEST_F(BlockViewTest, ColourIndexIsTheExponentUpToTwoToTheTwentieth) {
  for (int exponent = 1; exponent <= 20; ++exponent)
    EXPECT_EQ(BlockView::ColorIndex(BigNum(std::ldexp(1.0, exponent))), exponent) << exponent;
}

// WCAG relative luminance of a colour.
double Luminance(engine::Color c) {
  // Undoes the sRGB gamma of a channel in the range 0 to 1; very dark values lie on the curve's
  // straight part.
  const auto linear = [](float v) {
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double Contrast(engine::Color a, engine::Color b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  // The lighter colour goes on top, so the order of arguments does not matter and the result is at
  // least 1. Black against white gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every colour index has its tile and number colours in both skins; a number is black exactly on
// the light tiles, and readable on every tile (3:1, the large-text mark).
TEST_F(BlockViewTest, EverySkinColoursEveryBandReadably) {
  const std::size_t count = SkinPalette::Blocks(1).size();
  ASSERT_GE(count, 20u);
  for (int skin = 1; skin <= SkinPalette::kSkinCount; ++skin) {
    const auto& table = SkinPalette::Blocks(skin);
    // Stops the test on a missing or extra band, because both skins are read with the same colour
    // indices.
    ASSERT_EQ(table.size(), count) << "skin " << skin << " lacks bands";
    for (std::size_t i = 0; i < table.size(); ++i) {
      const BlockColors c = table[i];
      const bool light = BlockView::IsLightIndex(static_cast<int>(i));
      EXPECT_EQ(c.text, light ? engine::Color::Black() : engine::Color::White())
          << "skin " << skin << " index " << i;
      // With white text this holds for a tile luminance up to 0.30 (1.05 / 0.35 = 3), with black
      // text from 0.10 up (0.15 / 0.05 = 3). A new tile colour has to stay on the right side of
      // its limit.
      EXPECT_GE(Contrast(c.tile, c.text), 3.0) << "skin " << skin << " index " << i;
    }
  }
  EXPECT_NE(SkinPalette::Blocks(1)[10].tile, SkinPalette::Blocks(2)[10].tile)
      << "the second skin has tiles of its own";
}

TEST_F(BlockViewTest, TapWithoutAPowerUpOnlyClearsTheGameOverMark) {
  SetBoard({{{7, 0}, 8}});
  // Sets the mark by hand, so the tap has something to clear; the empty swap list then shows that
  // the same tap selected no block.
  Board().RunOutOfMoves();
  View(7, 0)->OnClick();
  EXPECT_FALSE(Board().IsOutOfMoves());
  EXPECT_TRUE(PowerUps().blocksToSwap.empty());
  Board().PressPowerUp(PowerUps::Swap, 0);
  View(7, 0)->OnClick();
  EXPECT_EQ(PowerUps().blocksToSwap.size(), 1u)
      << "with a power-up selected the tap goes to the screen";
}

TEST_F(BlockViewTest, DelayMoveWithoutDelayStartsAtOnceAndReturnsToThePool) {
  SetBoard({{{7, 0}, 8}});
  BlockView* view = View(7, 0);
  engine::Node* node = view->GetNode();
  // The completion callback gives the node back to the pool, so the view must not be used as a
  // board block after the run below.
  view->DelayMove(BoardModel::GetIndex(7, 1), 0,
                  [this](engine::Node* moved) { Screen().Pool().Free(moved); });
  Frame();
  EXPECT_GT(node->GetLocalPosition().x, BlockView::GetToPosition(7, 0).x);
  driver->Run(0.2);
  EXPECT_FALSE(node->IsActiveSelf());
  // The pool hands out its oldest view first, so getting this node also means no other view was
  // waiting ahead of it.
  EXPECT_EQ(Screen().Pool().Create(BigNum(4), 0, Screen().m_map), node)
      << "the pool hands it out again";
}

TEST_F(BlockViewTest, ScoreFloatsAboveTheBlockAndGoes) {
  SetBoard({{{7, 0}, 1024}});
  BlockView* view = View(7, 0);
  view->ShowScore();
  engine::Node* board = view->GetNode()->GetParent()->GetParent();
  // The popup is found only by being the newest child two levels above the block, so it has to be
  // fetched before anything else is added there.
  engine::Node* popup = board->GetChild(board->GetChildCount() - 1);
  ASSERT_NE(popup->Find("txt"), nullptr);
  EXPECT_EQ(popup->Find("txt")->GetComponent<engine::Text>()->GetText(), "+100");
  const float startY = popup->GetPosition().y;
  EXPECT_NEAR(startY, view->GetNode()->GetPosition().y, 0.01f);
  driver->Run(0.5);
  EXPECT_GT(popup->GetPosition().y, startY);
  // Taken while the popup still exists: the raw pointer may dangle after the next run, which
  // brings the total to 1.1 s. Either an empty reference or a destroyed node counts as gone.
  engine::Ref<engine::Node> ref(popup);
  driver->Run(0.6);
  EXPECT_TRUE(!ref || ref->IsDestroyed());
}

TEST_F(BlockViewTest, ClickListenerComesAndGoes) {
  SetBoard({{{7, 0}, 8}});
  BlockView* view = View(7, 0);
  view->AddClickListener();
  view->AddClickListener();
  EXPECT_EQ(view->GetNode()->GetComponents<engine::Button>().size(), 1u);
  view->RemoveClick();
  // Looks a frame later, so the button need not vanish within the call itself.
  Frame();
  EXPECT_EQ(view->GetNode()->GetComponent<engine::Button>(), nullptr);
}

}  // namespace

namespace {

// A crowned, selected, tappable view that goes back to the pool comes out plain.
TEST_F(BlockViewTest, PooledViewComesBackPlain) {
  SetBoard({{{7, 0}, 2048}});
  BlockView* view = View(7, 0);
  // Each extra is switched on directly, whatever the number would call for, so the checks below
  // depend on the trip through the pool alone to remove them.
  view->crown->SetActive(true);
  view->SelectMark()->SetActive(true);
  view->AddClickListener();
  engine::Node* node = view->GetNode();
  Screen().Pool().Free(node);
  Frame();
  engine::Node* again =
      Screen().Pool().Create(BigNum(2), BoardModel::GetIndex(6, 3), Screen().m_map);
  ASSERT_EQ(again, node);
  Frame();
  EXPECT_FALSE(view->crown->IsActiveSelf());
  EXPECT_FALSE(view->SelectMark()->IsActiveSelf());
  EXPECT_EQ(node->GetComponent<engine::Button>(), nullptr);
  EXPECT_EQ(view->number, BigNum(2));
  EXPECT_EQ(node->GetLocalPosition(), BlockView::GetToPosition(6, 3));
}

}  // namespace
