#pragma once

namespace engine {
class Node;
}

// Builders of the layer's templates, registered by its template table.
namespace templates {
engine::Node* BuildShop(engine::Node* parent);
engine::Node* BuildLevelUpEffect(engine::Node* parent);
}  // namespace templates
