#pragma once

#include <cstdint>

namespace engine {
class Node;
class PrefabRegistry;
}  // namespace engine

// Registers the skin page ("Prefabs/skin") and the unlock popup ("Prefabs/skinBuy").
void RegisterSkinPrefabs(engine::PrefabRegistry& registry);

namespace shell {
// A picture of a skin: a piece of board in that skin's colours with a few of its tiles, size
// units square. The skin page's cards and the unlock popup show it.
engine::Node* BuildSkinPreview(engine::Node* parent, int32_t skin, float size);
}  // namespace shell
