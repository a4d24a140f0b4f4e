#pragma once

#include "engine/Math.h"

namespace engine {
class Node;
class PrefabRegistry;
}  // namespace engine

// Builders of the layer's templates, registered by its template table.
namespace templates {
engine::Node* BuildDailyGiftPanel(engine::Node* parent);
}  // namespace templates
engine::Node* BuildDailyGiftButton(engine::Node* parent, engine::Vec2 at);
