#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Math.h"

// The shapes a block's band mark is drawn with; each is a white picture under assets/sprites,
// tinted with the mark's colour.
enum class MarkShape : int32_t { Dot, Triangle, Bar, Ring, Diamond, Cross, Square, Star };

// The mark of one colour band: `count` copies of `shape` in a row.
struct BandMark {
  MarkShape shape;
  int count;
};

// The one table of the block marks: for each colour band of the tiles (SkinPalette's block
// colours) a shape and a count, so that a block's value can be told without its colour. The
// shape changes from every band to the next and the count grows every eight bands, so no two
// neighbouring bands share a mark and all 24 differ. Marks take the number's colour, which every
// skin keeps readable on its tile. Stateless; BlockView draws the marks.
class BandMarks {
 public:
  static constexpr int kBandCount = 24;
  static constexpr int kMostCopies = 3;

  // The mark of a colour index, wrapping round past the table's end as the colours do.
  static BandMark Of(int colorIndex);
  static const std::array<BandMark, kBandCount>& Table();
  // The picture a shape is drawn with ("mark_dot", ...).
  static const std::string& Sprite(MarkShape shape);
  // The mark's colour on the tile of colorIndex in skin: the tile's number colour.
  static engine::Color Color(int colorIndex, int32_t skin);
};
