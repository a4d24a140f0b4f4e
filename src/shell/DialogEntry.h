#pragma once

#include "engine/Object.h"

namespace engine {
class Node;
}
class Popup;

// One open popup on the dialog stack: the dimming mask that holds it, the popup and its node, and
// whether the back key must leave it open. Held by value in DialogStack's stack; the references
// are weak so that a popup destroyed behind the stack's back is noticed, never touched.
struct DialogEntry {
  engine::Ref<engine::Node> parent;  // the mask
  engine::Ref<engine::Node> child;   // the popup's node
  engine::Ref<Popup> popup;
  bool isIgnoreBack = false;

  DialogEntry() = default;
  DialogEntry(engine::Node* mask, Popup* popup, bool ignoreBack);

  // Both the mask and the popup still exist and are not being destroyed.
  bool IsAlive() const;
};
