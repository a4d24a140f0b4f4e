#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/KeyHandler.h"

class Popup;
struct DialogEntry;

// The dimming mask under an open popup, modal for keys as its image is for presses: a key the
// popup's buttons did not take ends here and never reaches the screen below. Enter and Back go to
// the popup it holds (Popup::Confirm, Popup::Back). Put on every mask the dialog stack makes,
// whether the popup is on the stack or manages its mask itself.
class DialogMask : public engine::Component, public engine::KeyHandler {
 public:
  bool OnKeyDown(engine::Key key) override;

  // The popup the mask holds: the stack's record for it, else its first active child's.
  Popup* HeldPopup() const;

  // The record of the popup open in the mask, from the stack that made it (null: none, closing,
  // or the stack is gone).
  std::function<const DialogEntry*(const engine::Node* mask)> entryOf;
  bool onStack = false;  // it holds a popup the stack opened (Show)
};
