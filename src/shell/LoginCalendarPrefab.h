#pragma once

namespace engine {
class Node;
}

// Builders of the layer's templates, registered by its template table.
namespace templates {
engine::Node* BuildActivity(engine::Node* parent);
engine::Node* BuildActivityDialog(engine::Node* parent);
}  // namespace templates
