#pragma once

namespace engine {
class PrefabRegistry;
}

// Registers the login calendar popup's template ("Prefabs/activity").
void RegisterLoginCalendarPrefab(engine::PrefabRegistry& registry);
