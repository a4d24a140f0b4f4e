#pragma once

namespace engine {
class Node;
}

// Builders of the layer's templates, registered by its template table.
namespace templates {
engine::Node* BuildTaskPage(engine::Node* parent);
engine::Node* BuildAchievementPage(engine::Node* parent);
}  // namespace templates
