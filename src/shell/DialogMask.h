#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/KeyHandler.h"
#include "engine/Object.h"

class DialogStack;

// The dimming mask under an open popup, modal for keys as its image is for presses: a key the
// popup did not take itself ends here and never reaches the screen below. Enter and Back get the
// popup's answer when one is set for it (SetPopupAnswer); otherwise Back closes a popup of the
// stack unless it ignores the back key. Put on every mask the dialog stack makes, whether the
// popup is on the stack or manages its mask itself.
class DialogMask : public engine::Component, public engine::KeyHandler {
 public:
  // Answers Confirm or Back on a popup that takes no keys itself; true when it did. The game's
  // layer above the shell knows its popups' buttons and sets one per world.
  using PopupAnswer = std::function<bool(engine::Node* popup, engine::Key key)>;
  static void SetPopupAnswer(PopupAnswer answer);

  bool OnKeyDown(engine::Key key) override;

  // The popup the mask holds: the stack's record for it, else its first active child.
  engine::Node* Popup() const;

  engine::Ref<DialogStack> stack;  // the stack that made the mask
  bool onStack = false;            // it holds a popup the stack opened (show)
};
