#pragma once

#include <functional>
#include <string>

#include "core/BigNum.h"

#include "engine/Math.h"

namespace engine {
class Node;
}

// How the shell shows a number on a block made from the block template ("Prefabs/G00201"): the
// home screen's highest block and the game list's record blocks are such blocks, but the block
// view belongs to the game screen's layer, which fills these slots when it registers its
// templates. Until then a tile keeps what it shows. One set per world, reached through Get().
struct NumberTiles {
  static constexpr const char* kTilePrefab = "Prefabs/G00201";

  static NumberTiles& Get();
  // A block from the block template that only shows numbers, size wide at position, or a plain
  // placeholder while the template is not registered (the shell alone, in tests). A holder
  // carries the size, so the block's own animations keep their scale of 1.
  static engine::Node* Make(engine::Node* parent, const std::string& name, float size,
                            engine::Vec2 position);

  // Shows number on the tile at once.
  std::function<void(engine::Node* tile, const BigNum& number)> show;
  // The record animation: the tile fades out, takes the number and fades back in.
  std::function<void(engine::Node* tile, const BigNum& number)> playRecord;

  void Show(engine::Node* tile, const BigNum& number) const;
  void PlayRecord(engine::Node* tile, const BigNum& number) const;
};
