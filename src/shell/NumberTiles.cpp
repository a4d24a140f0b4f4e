/*
 * Makes number blocks for the shell and passes numbers to them through the show and playRecord
 * slots. An empty show slot leaves the tile untouched, and a null tile is ignored.
 */
#include "shell/NumberTiles.h"

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/World.h"

engine::Node* NumberTiles::Make(engine::Node* parent, const std::string& name, float size,
                                engine::Vec2 position) {
  engine::World& world = engine::World::Current();
  engine::Node* holder = world.CreateNode(name + "_holder", parent);
  holder->SetSizeDelta({100, 100});
  holder->SetAnchoredPosition(position);
  // A size of 150 scales the holder by 1.5, while the tile in it stays 100 wide at scale 1.
  holder->SetLocalScale(size / 100);
  engine::Node* tile = world.Prefabs().Contains(kTilePrefab)
                           ? world.Prefabs().Instantiate(kTilePrefab, holder)
                           : world.CreateNode(name, holder);
  if (!world.Prefabs().Contains(kTilePrefab)) tile->SetSizeDelta({100, 100});
  tile->SetName(name);
  tile->SetAnchoredPosition({0, 0});
  // The tile only displays, so the template's button goes.
  if (auto* button = tile->GetComponent<engine::Button>()) button->Destroy();
  return tile;
}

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
    // Without a record animation the number still appears, at once.
    Show(tile, number);
  }
}
