#pragma once

#include <vector>

#include "engine/Math.h"

namespace engine {

class Graphic;
class Node;
class ParticleBurst;
class World;

// The order in which the world's visible content is drawn, bottom first: the scene root's tree,
// then the persistent root's, depth first in child order, regrouped by sorting layer (ascending,
// stable). The renderer draws it; the input router hit-tests it from the end.
struct DrawItem {
  Node* node = nullptr;
  Graphic* graphic = nullptr;          // an Image or Text, or
  ParticleBurst* particles = nullptr;  // a particle effect
  float alpha = 1;                     // graphic alpha times the enclosing fading groups
  int layer = 0;
  bool clipped = false;  // inside a RectMask: draw (and hit) only within `clip`
  Rect clip;             // canvas space
};

std::vector<DrawItem> BuildDrawList(const World& world);

}  // namespace engine
