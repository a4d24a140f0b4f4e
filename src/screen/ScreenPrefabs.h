#pragma once

namespace engine {
class Node;
class PrefabRegistry;
}  // namespace engine

// Registers the game screen's own templates: the block view ("Prefabs/G00201"), the drag ghost
// ("Prefabs/Preview Block"), the floating score ("Prefabs/effect/score") and the playing screen
// itself ("Prefabs/G002", built by BuildGameScreen). Called once per world beside the shell's
// and the popups' templates.
void RegisterScreenPrefabs(engine::PrefabRegistry& registry);

namespace screen {
inline constexpr const char* kGameScreenPrefab = "Prefabs/G002";
inline constexpr const char* kScorePrefab = "Prefabs/effect/score";

// The playing screen under parent (a stretched area, normally the home screen's content): the
// board model and its controller on the root, the board, the launcher, the queue, the tip line,
// the guide finger, the combo badge, the confetti, the hammer and the power-up panel.
engine::Node* BuildGameScreen(engine::Node* parent);
}  // namespace screen
