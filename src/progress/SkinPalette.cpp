#include "progress/SkinPalette.h"

#include <array>

#include "engine/World.h"
#include "progress/PlayerProfile.h"

namespace {

using engine::Color;

constexpr Color kWhite = Color::White();
constexpr Color kBlack = Color::Black();

// A tile that takes white numbers, and a light one that takes black numbers. Light tiles sit at
// the same colour indexes in every skin (8, 13, 15, 16, 17, 19), spread through the high values
// so that neighbouring numbers never look alike; every white number has a contrast of at least
// 3:1 on its tile.
constexpr BlockColors Dark(unsigned rgb) {
  return {Color::FromRgb(rgb), kWhite};
}
constexpr BlockColors Light(unsigned rgb) {
  return {Color::FromRgb(rgb), kBlack};
}

constexpr std::size_t kRoleCount = static_cast<std::size_t>(SkinRole::RowDone) + 1;

struct Skin {
  std::array<Color, kRoleCount> parts;  // by SkinRole
  std::vector<BlockColors> blocks;
  std::string tileSprite;
};

// Skin 1, "Night": a deep night-blue screen with candy-coloured tiles.
// Skin 2, "Lagoon": a deep sea-green screen with coral, sea-glass and sand tiles on pebbles.
const std::array<Skin, SkinPalette::kSkinCount>& Skins() {
  static const std::array<Skin, SkinPalette::kSkinCount> skins{{
      {{
           Color::FromRgb(0x1F2340),         // GameBackground
           Color::FromRgb(0x1F2340),         // HomeBackground
           Color::FromRgb(0x2C315A),         // Bar
           Color::FromRgb(0x151833),         // Sunken
           Color::FromRgb(0x2A2F57),         // BoardTray
           Color::FromRgb(0x4A5290, 0.45f),  // BoardRim
           Color::FromRgb(0x4A5290, 0.9f),   // BoardCeiling
           Color::FromRgb(0x343A69),         // BoardWell
           Color::FromRgb(0x30365F),         // BoardWellAlt
           Color::FromRgb(0x4C8DF0),         // RowGo
           Color::FromRgb(0x43C46B),         // RowClaim
           Color::FromRgb(0xA7AABD),         // RowDone
       },
       {
           Dark(0x7D8794),  Dark(0x4F7FE0),  Dark(0x2E9E70), Dark(0xD97424),   // 1 .. 8
           Dark(0xE04654),  Dark(0x9B5DE5),  Dark(0x1F97A3), Dark(0xE04FA6),   // 16 .. 128
           Light(0xFFD166), Dark(0x5E60CE),  Dark(0xE83E67), Dark(0x06936E),   // 256 .. 2048
           Dark(0xD9480F),  Light(0xA8E6CF), Dark(0x7B2CBF), Light(0xFFADAD),  // 4096 .. 32K
           Light(0xBDE0FE), Light(0xFDFFB6), Dark(0x117FA6), Light(0xE2C2FF),  // 64K .. 512K
           Dark(0xC9184A),  Dark(0x2F78F0),  Dark(0x8338EC), Dark(0x2D6A4F),   // 1M .. 8M
       },
       "tile"},
      {{
           Color::FromRgb(0x0E2A30),         // GameBackground
           Color::FromRgb(0x0E2A30),         // HomeBackground
           Color::FromRgb(0x1A434B),         // Bar
           Color::FromRgb(0x0A1E23),         // Sunken
           Color::FromRgb(0x15373E),         // BoardTray
           Color::FromRgb(0x3F9C93, 0.45f),  // BoardRim
           Color::FromRgb(0x3F9C93, 0.9f),   // BoardCeiling
           Color::FromRgb(0x1F4A52),         // BoardWell
           Color::FromRgb(0x1B434A),         // BoardWellAlt
           Color::FromRgb(0x3470C8),         // RowGo
           Color::FromRgb(0xD95F3F),         // RowClaim
           Color::FromRgb(0x7F9A9D),         // RowDone
       },
       {
           Dark(0x5F7C80),  Dark(0x15877A),  Dark(0xD95F3F), Dark(0x3470C8),   // 1 .. 8
           Dark(0xB83E72),  Dark(0x4E7F22),  Dark(0xB07A0C), Dark(0x7450BE),   // 16 .. 128
           Light(0xF4D58D), Dark(0x0E6F7E),  Dark(0xCF4E1F), Dark(0x2A62A3),   // 256 .. 2048
           Dark(0xA82A62),  Light(0x9FE2D5), Dark(0x5644AA), Light(0xFFC4A8),  // 4096 .. 32K
           Light(0xC7E6FF), Light(0xF9F3C2), Dark(0x17704F), Light(0xF5C6E6),  // 64K .. 512K
           Dark(0x9E311B),  Dark(0x245EBD),  Dark(0x8038AD), Dark(0x125F6A),   // 1M .. 8M
       },
       "button"},
  }};
  return skins;
}

const Skin& SkinOf(int32_t skin) {
  return Skins()[static_cast<std::size_t>(SkinPalette::Normalized(skin) - 1)];
}

}  // namespace

int32_t SkinPalette::SkinInUse() {
  if (!engine::World::TryCurrent()) return 1;
  return Normalized(PlayerProfile::GetInstance().m_skinID);
}

int32_t SkinPalette::Normalized(int32_t skin) {
  return skin == 2 ? 2 : 1;
}

engine::Color SkinPalette::Of(SkinRole role, int32_t skin) {
  const auto& parts = SkinOf(skin).parts;
  const auto index = static_cast<std::size_t>(role);
  return index < parts.size() ? parts[index] : kWhite;
}

BlockColors SkinPalette::Block(int colorIndex, int32_t skin) {
  const auto& blocks = Blocks(skin);
  const int count = static_cast<int>(blocks.size());
  const int wrapped = ((colorIndex % count) + count) % count;
  return blocks[static_cast<std::size_t>(wrapped)];
}

const std::vector<BlockColors>& SkinPalette::Blocks(int32_t skin) {
  return SkinOf(skin).blocks;
}

const std::string& SkinPalette::TileSprite(int32_t skin) {
  return SkinOf(skin).tileSprite;
}
