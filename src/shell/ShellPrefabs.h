#pragma once

namespace engine {
class Node;
}

// Builders of the layer's templates, registered by its template table.
namespace templates {
engine::Node* BuildConfirm(engine::Node* parent);
engine::Node* BuildVideoConfirm(engine::Node* parent);
engine::Node* BuildMask(engine::Node* parent);
engine::Node* BuildToast(engine::Node* parent);
engine::Node* BuildPause(engine::Node* parent);
engine::Node* BuildRestart(engine::Node* parent);
engine::Node* BuildGem(engine::Node* parent);
engine::Node* BuildHomeScreen(engine::Node* parent);
}  // namespace templates

namespace shell {
inline constexpr const char* kHomeScreenPrefab = "Prefabs/MainScene";
}
