#pragma once

namespace engine {
class Node;
}

// Builders of the layer's templates, registered by its template table.
namespace templates {
engine::Node* BuildSetting(engine::Node* parent);
engine::Node* BuildLanguage(engine::Node* parent);
engine::Node* BuildRateUs(engine::Node* parent);
engine::Node* BuildNoInternet(engine::Node* parent);
}  // namespace templates
