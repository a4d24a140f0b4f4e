#pragma once

#include <cstdint>

namespace engine {
class Node;
class PrefabRegistry;
}  // namespace engine

// Builders of the layer's templates, registered by its template table.
namespace templates {
engine::Node* BuildSkinPage(engine::Node* parent);
engine::Node* BuildSkinBuy(engine::Node* parent);
}  // namespace templates

namespace shell {
// A picture of a skin: a piece of board in that skin's colours with a few of its tiles, size
// units square. The skin page's cards and the unlock popup show it.
engine::Node* BuildSkinPreview(engine::Node* parent, int32_t skin, float size);
}  // namespace shell
