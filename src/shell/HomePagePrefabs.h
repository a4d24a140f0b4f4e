#pragma once

namespace engine {
class PrefabRegistry;
}

// Registers the templates of the home screen's own pages and effects: the shop page
// ("Prefabs/shop") and the level-up burst ("Prefabs/effect/eff_levelup"). Called by
// RegisterShellPrefabs.
void RegisterHomePagePrefabs(engine::PrefabRegistry& registry);
