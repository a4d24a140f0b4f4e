#pragma once

namespace engine {
class PrefabRegistry;
}

// Registers the shell's templates: the dimming mask, the toast, the confirmation popups
// ("Prefabs/confirm", "Prefabs/confirm02"), the pause popup and its restart confirmation, the
// flying gem ("Prefabs/effect/eff_gem"), the home screen ("Prefabs/MainScene") and its pages
// (HomePagePrefabs). Called once per world by the start-up (and by tests).
void RegisterShellPrefabs(engine::PrefabRegistry& registry);

namespace shell {
inline constexpr const char* kHomeScreenPrefab = "Prefabs/MainScene";
}
