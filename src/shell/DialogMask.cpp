#include "shell/DialogMask.h"

#include "engine/FocusNavigator.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "shell/DialogEntry.h"
#include "shell/Popup.h"

Popup* DialogMask::HeldPopup() const {
  if (const DialogEntry* entry = entryOf ? entryOf(GetNode()) : nullptr) return entry->popup.Get();
  for (int i = 0; i < GetNode()->GetChildCount(); ++i) {
    engine::Node* child = GetNode()->GetChild(i);
    if (child->IsActiveSelf() && !child->IsDestroyed()) return child->GetComponent<Popup>();
  }
  return nullptr;
}

bool DialogMask::OnKeyDown(engine::Key key) {
  // Arrows and Tab walk the buttons the mask leaves reachable: the popup's own.
  if (engine::IsNavigationKey(key)) {
    GetWorld().GetInput().Focus().Move(key);
    return true;
  }
  if (key != engine::Key::Back && key != engine::Key::Confirm) return true;
  // A record already popped is closing: its popup has had its answer.
  if (onStack && !(entryOf && entryOf(GetNode()))) return true;
  if (Popup* popup = HeldPopup()) {
    if (key == engine::Key::Confirm) popup->Confirm();
    if (key == engine::Key::Back) popup->Back();
  }
  return true;
}
