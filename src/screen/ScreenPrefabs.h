#pragma once

namespace engine {
class Node;
class PrefabRegistry;
}  // namespace engine

// Builders of the layer's templates, registered by its template table.
namespace templates {
engine::Node* BuildBlock(engine::Node* parent);
engine::Node* BuildPreview(engine::Node* parent);
engine::Node* BuildScore(engine::Node* parent);
}  // namespace templates

namespace screen {
inline constexpr const char* kGameScreenPrefab = "Prefabs/G002";
inline constexpr const char* kScorePrefab = "Prefabs/effect/score";

// The playing screen under parent (a stretched area, normally the home screen's content): the
// board model and its controller on the root, the board, the launcher, the queue, the tip line,
// the guide finger, the combo badge, the confetti, the hammer and the power-up panel.
engine::Node* BuildGameScreen(engine::Node* parent);
}  // namespace screen
