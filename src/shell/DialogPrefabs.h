#pragma once

namespace engine {
class PrefabRegistry;
}

// Registers the templates of the settings, language, rating and no-internet popups.
void RegisterDialogPrefabs(engine::PrefabRegistry& registry);
