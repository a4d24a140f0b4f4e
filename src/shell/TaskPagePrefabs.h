#pragma once

namespace engine {
class PrefabRegistry;
}

// Registers the templates of the task page ("Prefabs/task") and the achievement page
// ("Prefabs/achive"), with their rows and free-video buttons. Called by RegisterHomePagePrefabs.
void RegisterTaskPagePrefabs(engine::PrefabRegistry& registry);
