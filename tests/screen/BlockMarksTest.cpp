// Block marks on the views: every view on screen gains or loses its band's mark the moment the
// option changes, shows the mark of its value in the skin's colours, keeps it off a hidden or
// unknown number, and keeps it clear of the number.

#include <gtest/gtest.h>

#include <vector>

#include "ScreenFixture.h"
#include "board/BoardModel.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/BandMarks.h"
#include "progress/PlayOptions.h"
#include "progress/PlayerProfile.h"
#include "progress/SkinPalette.h"
#include "screen/BlockView.h"
#include "screen/GameScreen.h"
#include "support/LayoutChecks.h"

namespace {

using BlockMarksTest = ScreenTest;

// The shapes a view shows: none while its mark is hidden.
std::vector<engine::Image*> ShownShapes(const BlockView& view) {
  std::vector<engine::Image*> shown;
  engine::Node* mark = view.BandMarkNode();
  if (!mark || !mark->IsActiveInHierarchy()) return shown;
  for (engine::Image* shape : mark->GetComponentsInChildren<engine::Image>(false))
    shown.push_back(shape);
  return shown;
}

// The view shows exactly its band's mark in the colour of the skin in use.
void ExpectMarkOf(const BlockView& view, const char* what) {
  SCOPED_TRACE(what);
  const BandMark mark = BandMarks::Of(view.CurrentColorIndex());
  const std::vector<engine::Image*> shapes = ShownShapes(view);
  ASSERT_EQ(static_cast<int>(shapes.size()), mark.count);
  for (engine::Image* shape : shapes) {
    EXPECT_EQ(shape->GetSprite(), BandMarks::Sprite(mark.shape));
    EXPECT_EQ(shape->GetColor(),
              BandMarks::Color(view.CurrentColorIndex(), SkinPalette::SkinInUse()));
  }
}

std::vector<BlockView*> ViewsShown(engine::World& world) {
  std::vector<BlockView*> views;
  for (BlockView* view : world.FindComponents<BlockView>())
    if (view->GetNode()->IsActiveInHierarchy()) views.push_back(view);
  return views;
}

TEST_F(BlockMarksTest, ViewsAlreadyShownGainAndLoseTheirMarkAtOnce) {
  SetBoard({{{7, 0}, 2}, {{7, 1}, 256}, {{6, 0}, 2048}, {{7, 4}, 1048576}}, 8);
  Screen().ShowNextNumber(BigNum(16));
  const std::vector<BlockView*> views = ViewsShown(driver->World());
  // The board's four, the current number and the next one.
  ASSERT_GE(views.size(), 6u);
  for (BlockView* view : views)
    EXPECT_TRUE(ShownShapes(*view).empty()) << "no marks until asked for";

  PlayOptions::SetBlockMarks(true);
  for (BlockView* view : views)
    ExpectMarkOf(*view, view->txt_number->GetText().c_str());

  PlayOptions::SetBlockMarks(false);
  for (BlockView* view : views)
    EXPECT_TRUE(ShownShapes(*view).empty()) << view->txt_number->GetText();
}

TEST_F(BlockMarksTest, EachValueShowsItsBandsMark) {
  PlayOptions::SetBlockMarks(true);
  struct Case {
    double value;
    MarkShape shape;
    int count;
  };
  const Case cases[] = {
      {2, MarkShape::Triangle, 1},
      {4, MarkShape::Bar, 1},
      {8, MarkShape::Ring, 1},
      {128, MarkShape::Star, 1},
      {256, MarkShape::Dot, 2},
      {2048, MarkShape::Ring, 2},
      {65536, MarkShape::Dot, 3},
      {8388608, MarkShape::Star, 3},
      // 16M's colour index wraps round to the first band's.
      {16777216, MarkShape::Dot, 1},
  };
  SetBoard({{{7, 0}, 2}});
  BlockView* view = View(7, 0);
  for (const Case& c : cases) {
    view->SetNumber(BigNum(c.value));
    const BandMark mark = BandMarks::Of(view->CurrentColorIndex());
    EXPECT_EQ(mark.shape, c.shape) << c.value;
    EXPECT_EQ(mark.count, c.count) << c.value;
    ExpectMarkOf(*view, view->txt_number->GetText().c_str());
  }
}

TEST_F(BlockMarksTest, AHiddenOrUnknownNumberCarriesNoMark) {
  PlayOptions::SetBlockMarks(true);
  SetBoard({{{7, 0}, 64}});
  BlockView* view = View(7, 0);
  ExpectMarkOf(*view, "shown");
  view->FadeOut();
  EXPECT_TRUE(ShownShapes(*view).empty()) << "fading out with its number";
  view->FadeIn();
  ExpectMarkOf(*view, "faded back in");

  // The next number before it is dealt.
  Screen().ShowNextNumber(BigNum());
  BlockView* next = Screen().nextNumber->GetComponent<BlockView>();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->txt_number->GetText(), "?");
  EXPECT_TRUE(ShownShapes(*next).empty());
  PlayerProfile::GetInstance().SetLocalSkinID(2);
  EXPECT_EQ(next->txt_number->GetText(), "?") << "a new skin keeps it unknown";
  EXPECT_TRUE(ShownShapes(*next).empty());
  Screen().ShowNextNumber(BigNum(4));
  ExpectMarkOf(*next, "dealt");
}

TEST_F(BlockMarksTest, MarksTakeTheNewSkinsColours) {
  PlayOptions::SetBlockMarks(true);
  SetBoard({{{7, 0}, 256}, {{7, 1}, 512}});
  PlayerProfile::GetInstance().SetLocalSkinID(2);
  ExpectMarkOf(*View(7, 0), "256 in skin 2");
  ExpectMarkOf(*View(7, 1), "512 in skin 2");
  EXPECT_EQ(ShownShapes(*View(7, 0)).front()->GetColor(), engine::Color::Black())
      << "256 is a light tile";
  PlayerProfile::GetInstance().SetLocalSkinID(1);
  ExpectMarkOf(*View(7, 0), "256 in skin 1");
}

// The mark sits on the tile, above its bottom lip, and the number moves up to leave it room;
// with the mark gone the number is back where the template put it.
TEST_F(BlockMarksTest, TheMarkStaysOnTheTileAndClearOfTheNumber) {
  SetBoard({{{7, 0}, 8388608}});
  BlockView* view = View(7, 0);
  engine::Node* label = view->txt_number->GetNode();
  const engine::Vec2 numberAt = label->GetAnchoredPosition();
  const engine::Vec2 numberSize = label->GetSizeDelta();
  PlayOptions::SetBlockMarks(true);
  const layout_checks::Box tile = layout_checks::WorldBox(view->GetNode());
  const float tileHeight = tile.top - tile.bottom;
  const float numberCentre =
      layout_checks::WorldBox(label).bottom +
      (layout_checks::WorldBox(label).top - layout_checks::WorldBox(label).bottom) * 0.5f;
  const float unit = tileHeight / 100;  // the template's tile is 100 units high
  const std::vector<engine::Image*> shapes = ShownShapes(*view);
  ASSERT_EQ(shapes.size(), 3u);
  for (engine::Image* shape : shapes) {
    const layout_checks::Box box = layout_checks::WorldBox(shape->GetNode());
    EXPECT_TRUE(box.Inside(tile));
    EXPECT_GE(box.bottom, tile.bottom + 7 * unit) << "above the tile's lip";
    // The digits reach about a third of the font size below the label's centre.
    EXPECT_LE(box.top, numberCentre - 0.45f * view->txt_number->GetFontSize() * unit);
  }
  for (std::size_t i = 1; i < shapes.size(); ++i)
    EXPECT_FALSE(layout_checks::WorldBox(shapes[i - 1]->GetNode())
                     .Overlaps(layout_checks::WorldBox(shapes[i]->GetNode())));
  EXPECT_GT(label->GetAnchoredPosition().y, numberAt.y) << "the number moves up";
  EXPECT_TRUE(layout_checks::WorldBox(label).Inside(tile));
  for (engine::Image* shape : shapes)
    EXPECT_FALSE(layout_checks::WorldBox(shape->GetNode()).Overlaps(layout_checks::WorldBox(label)))
        << "a number too large for its box shrinks inside it, above the mark";
  PlayOptions::SetBlockMarks(false);
  EXPECT_EQ(label->GetAnchoredPosition(), numberAt);
  EXPECT_EQ(label->GetSizeDelta(), numberSize);
}

}  // namespace
