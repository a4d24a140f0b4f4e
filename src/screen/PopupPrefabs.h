#pragma once

namespace engine {
class Node;
}

// Builders of the layer's templates, registered by its template table.
namespace templates {
engine::Node* BuildFinish(engine::Node* parent);
engine::Node* BuildGameOver(engine::Node* parent);
engine::Node* BuildNewBlock(engine::Node* parent);
engine::Node* BuildNumberAdded(engine::Node* parent);
engine::Node* BuildNumberRemoved(engine::Node* parent);
engine::Node* BuildDoubleIt(engine::Node* parent);
engine::Node* BuildLevelUp(engine::Node* parent);
engine::Node* BuildGetGems(engine::Node* parent);
engine::Node* BuildClearBurst(engine::Node* parent);
}  // namespace templates
