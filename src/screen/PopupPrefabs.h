#pragma once

namespace engine {
class PrefabRegistry;
}

// Registers the game screen's popups: the continue and game-over dialogs ("Prefabs/finish",
// "Prefabs/G00203"), the milestone popups ("prefabs/New Block Created", "prefabs/G00204",
// "Prefabs/G00205", "Prefabs/G00206", "Prefabs/LevelUp"), the free-gems offer ("Prefabs/Get
// Gems") and the burst of a cleared block ("Prefabs/effect/eff_comp"), and lets the board open the
// double-it offer. Called once per world with the shell's templates.
void RegisterPopupPrefabs(engine::PrefabRegistry& registry);
