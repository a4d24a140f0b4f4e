#pragma once

namespace engine {
class Node;
}

// Closes popup through the dialog stack wherever it lies on the stack and returns true; false
// (and nothing closed) when it is closing already or was never opened on the stack. A popup's own
// close button uses it so that a second press, or a press on a popup shown some other way, never
// closes another popup.
bool CloseOwnDialog(engine::Node* popup);
