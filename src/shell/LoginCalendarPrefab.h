#pragma once

namespace engine {
class PrefabRegistry;
}

// Registers the templates of the login calendar popup ("Prefabs/activity") and of its one-day
// notice ("Prefabs/activityDialog").
void RegisterLoginCalendarPrefab(engine::PrefabRegistry& registry);
