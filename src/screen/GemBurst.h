#pragma once

namespace engine {
class Node;
}

namespace screen {

// Shows a gem reward's burst node (null is ignored) and plays its particles towards the home
// screen's gem counter, so the gems are seen flying into the balance. Shared by the popups that
// pay gems.
void PlayGemBurst(engine::Node* burst);

}  // namespace screen
