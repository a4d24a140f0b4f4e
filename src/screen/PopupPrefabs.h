#pragma once

namespace engine {
class PrefabRegistry;
}

// Registers the game screen's popups: the continue and game-over dialogs ("Prefabs/finish",
// "Prefabs/G00203"), the milestone popups ("prefabs/New Block Created", "prefabs/G00204",
// "Prefabs/G00205", "Prefabs/G00206", "Prefabs/LevelUp"), the free-gems offer ("Prefabs/Get
// Gems") and the merge burst ("Prefabs/effect/eff_comp"). Called once per world with the shell's
// templates.
void RegisterPopupPrefabs(engine::PrefabRegistry& registry);
