/*
 * Passes a tile and its number to the filled slots; a null tile or an empty slot is no error.
 */
#include "shell/NumberTiles.h"

#include "engine/World.h"

NumberTiles& NumberTiles::Get() {
  return engine::World::Current().Instance<NumberTiles>();
}

void NumberTiles::Show(engine::Node* tile, const BigNum& number) const {
  if (tile && show) show(tile, number);
}

void NumberTiles::PlayRecord(engine::Node* tile, const BigNum& number) const {
  if (!tile) return;
  if (playRecord) {
    playRecord(tile, number);
  } else {
    // Without an animation the number still changes, at once.
    Show(tile, number);
  }
}
