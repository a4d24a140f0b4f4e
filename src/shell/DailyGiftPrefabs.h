#pragma once

#include "engine/Math.h"

namespace engine {
class Node;
class PrefabRegistry;
}  // namespace engine

// The daily gift's templates: the panel ("Prefabs/dailyRewardsPanel") and the home screen's gift
// button with its day label and ready dot.
void RegisterDailyGiftPrefabs(engine::PrefabRegistry& registry);
engine::Node* BuildDailyGiftButton(engine::Node* parent, engine::Vec2 at);
