#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

// The themed parts of the interface that change with the skin.
enum class SkinRole : int32_t {
  GameBackground,  // behind the game screen
  HomeBackground,  // behind the home screen's pages
  Bar,             // the bars and panels on the background (top bar, launcher, power-ups, tips)
  Sunken,          // wells cut into a bar (the gem balance, the experience bar's groove)
  BoardTray,       // the board's tray
  BoardRim,        // the glow round the tray
  BoardCeiling,    // the line the blocks rest against
  BoardWell,       // an empty cell of an even board row (row 0 by the launcher)
  BoardWellAlt,    // an empty cell of an odd board row
  RowGo,           // a task or achievement row's button: still to do
  RowClaim,        // ... ready to collect
  RowDone,         // ... collected
};

// A block's colours for one colour index: the tile and its number.
struct BlockColors {
  engine::Color tile;
  engine::Color text;
};

// The one table of the skins' colours: per skin, a colour for every themed part, a tile and text
// colour for every colour index of the blocks, and the tile's picture. Every view that draws a
// themed colour asks here, with the skin in use or the skin it pictures. Stateless.
class SkinPalette {
 public:
  static constexpr int32_t kSkinCount = 2;

  // The skin in use (the profile's), read as the palette reads any skin number.
  static int32_t SkinInUse();
  // Skin 2 is the second palette; any other number the first (a damaged or unknown skin).
  static int32_t Normalized(int32_t skin);

  static engine::Color Of(SkinRole role, int32_t skin);
  static engine::Color Of(SkinRole role) { return Of(role, SkinInUse()); }

  // The colours of a colour index (wrapping round past the table's end).
  static BlockColors Block(int colorIndex, int32_t skin);
  static BlockColors Block(int colorIndex) { return Block(colorIndex, SkinInUse()); }
  // The table's entries for one skin; as long for every skin.
  static const std::vector<BlockColors>& Blocks(int32_t skin);
  // The picture of a block's tile.
  static const std::string& TileSprite(int32_t skin);
  static const std::string& TileSprite() { return TileSprite(SkinInUse()); }
};
