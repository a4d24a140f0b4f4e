#pragma once

namespace engine {
class PrefabRegistry;
}

// Registers the notation key's template ("Prefabs/NotationKey", NotationKeyPopup).
void RegisterNotationKeyPrefab(engine::PrefabRegistry& registry);
