/*
 * Maps a block's colour index to a shape and a repeat count from a fixed table, and supplies the
 * picture name and colour to draw it with.
 */
#include "progress/BandMarks.h"

#include "progress/SkinPalette.h"

namespace {

using enum MarkShape;

// Band → mark. Shapes alike in outline (dot and ring, square and diamond) sit apart in the cycle.
constexpr std::array<BandMark, BandMarks::kBandCount> kMarks{{
    {Dot, 1},     {Triangle, 1}, {Bar, 1},    {Ring, 1},  // 1 .. 8
    {Diamond, 1}, {Cross, 1},    {Square, 1}, {Star, 1},  // 16 .. 128
    {Dot, 2},     {Triangle, 2}, {Bar, 2},    {Ring, 2},  // 256 .. 2048
    {Diamond, 2}, {Cross, 2},    {Square, 2}, {Star, 2},  // 4096 .. 32K
    {Dot, 3},     {Triangle, 3}, {Bar, 3},    {Ring, 3},  // 64K .. 512K
    {Diamond, 3}, {Cross, 3},    {Square, 3}, {Star, 3},  // 1M .. 8M
}};

}  // namespace

BandMark BandMarks::Of(int colorIndex) {
  // The second remainder handles negative indexes, since % keeps the sign in C++: -1 becomes 23,
  // the last band, while 24 becomes 0 and 25 becomes 1.
  const int wrapped = ((colorIndex % kBandCount) + kBandCount) % kBandCount;
  return kMarks[static_cast<std::size_t>(wrapped)];
}

const std::array<BandMark, BandMarks::kBandCount>& BandMarks::Table() {
  return kMarks;
}

const std::string& BandMarks::Sprite(MarkShape shape) {
  // The names must stay in the order of MarkShape, whose value is the index.
  static const std::array<std::string, 8> sprites{
      "mark_dot",     "mark_triangle", "mark_bar",    "mark_ring",
      "mark_diamond", "mark_cross",    "mark_square", "mark_star",
  };
  return sprites[static_cast<std::size_t>(shape)];
}

engine::Color BandMarks::Color(int colorIndex, int32_t skin) {
  return SkinPalette::Block(colorIndex, skin).text;
}
