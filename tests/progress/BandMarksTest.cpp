// The block marks' table: one mark for every colour band, never shared by neighbouring bands, a
// picture for every shape, and readable on its tile in every skin.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <utility>

#include "ProgressFixture.h"
#include "engine/Resources.h"
#include "progress/BandMarks.h"
#include "progress/SkinPalette.h"

namespace {

using BandMarksTest = ProgressWorld;

bool SameMark(BandMark a, BandMark b) {
  return a.shape == b.shape && a.count == b.count;
}

TEST_F(BandMarksTest, EveryColourBandOfEverySkinHasAMark) {
  for (int skin = 1; skin <= SkinPalette::kSkinCount; ++skin)
    EXPECT_EQ(SkinPalette::Blocks(skin).size(), static_cast<std::size_t>(BandMarks::kBandCount))
        << "skin " << skin << ": the marks and the colours count bands alike";
  for (int band = 0; band < BandMarks::kBandCount; ++band) {
    const BandMark mark = BandMarks::Of(band);
    EXPECT_GE(mark.count, 1) << band;
    EXPECT_LE(mark.count, BandMarks::kMostCopies) << band;
  }
}

// Neighbours differ in shape, not only in count, so a glance at one copy tells them apart; the
// wrap past the table's end (8M to 16M) is a neighbour too.
TEST_F(BandMarksTest, NeighbouringBandsNeverShareAShapeAndNoTwoBandsShareAMark) {
  std::set<std::pair<int, int>> seen;
  for (int band = 0; band < BandMarks::kBandCount; ++band) {
    const BandMark mark = BandMarks::Of(band);
    const BandMark next = BandMarks::Of(band + 1);
    EXPECT_NE(mark.shape, next.shape) << "bands " << band << " and " << band + 1;
    EXPECT_FALSE(SameMark(mark, next)) << "bands " << band << " and " << band + 1;
    EXPECT_TRUE(seen.emplace(static_cast<int>(mark.shape), mark.count).second)
        << "band " << band << " repeats a mark";
  }
}

TEST_F(BandMarksTest, ColourIndexesPastTheTableWrapRoundLikeTheColours) {
  for (int band : {0, 5, 23}) {
    EXPECT_TRUE(SameMark(BandMarks::Of(band + BandMarks::kBandCount), BandMarks::Of(band)));
    EXPECT_TRUE(SameMark(BandMarks::Of(band - BandMarks::kBandCount), BandMarks::Of(band)));
  }
}

TEST_F(BandMarksTest, EveryShapeHasItsPictureAmongTheArt) {
  const std::filesystem::path art =
      std::filesystem::path(world->GetResources().AssetsDir()) / "sprites";
  std::set<std::string> sprites;
  for (const BandMark& mark : BandMarks::Table()) {
    const std::string& sprite = BandMarks::Sprite(mark.shape);
    sprites.insert(sprite);
    EXPECT_TRUE(std::filesystem::is_regular_file(art / (sprite + ".svg"))) << sprite;
  }
  EXPECT_EQ(sprites.size(), 8u) << "each shape its own picture";
}

// WCAG relative luminance.
double Luminance(engine::Color c) {
  const auto linear = [](float v) {
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// 3:1, the contrast asked of the parts of a picture that carry meaning.
TEST_F(BandMarksTest, MarksStandOutFromTheirTileInEverySkin) {
  for (int skin = 1; skin <= SkinPalette::kSkinCount; ++skin) {
    for (int band = 0; band < BandMarks::kBandCount; ++band) {
      const double mark = Luminance(BandMarks::Color(band, skin));
      const double tile = Luminance(SkinPalette::Block(band, skin).tile);
      const double contrast = (std::max(mark, tile) + 0.05) / (std::min(mark, tile) + 0.05);
      EXPECT_GE(contrast, 3.0) << "skin " << skin << " band " << band;
    }
  }
}

}  // namespace
