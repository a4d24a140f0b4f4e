/*
 * Decides what a key does while a popup is open, and reports each key as handled so that it goes
 * no further. Navigation keys move the focus; Confirm and Back go to the world's popup answer
 * first, and an unanswered Back closes the popup through the stack that made the mask.
 */
#include "shell/DialogMask.h"

#include "engine/FocusNavigator.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "shell/DialogStack.h"

namespace {

struct PopupAnswerSlot {
  DialogMask::PopupAnswer answer;
};

}  // namespace

void DialogMask::SetPopupAnswer(PopupAnswer answer) {
  engine::World::Current().Instance<PopupAnswerSlot>().answer = std::move(answer);
}

engine::Node* DialogMask::Popup() const {
  if (DialogStack* dialogs = stack.Get())
    if (const DialogEntry* entry = dialogs->EntryOfMask(GetNode())) return entry->child.Get();
  for (int i = 0; i < GetNode()->GetChildCount(); ++i) {
    engine::Node* child = GetNode()->GetChild(i);
    if (child->IsActiveSelf() && !child->IsDestroyed()) return child;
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
  DialogStack* dialogs = stack.Get();
  const DialogEntry* entry = dialogs ? dialogs->EntryOfMask(GetNode()) : nullptr;
  // Kept as a flag because Popup() and the answer below may erase records, after which entry could
  // dangle.
  const bool open = entry != nullptr;
  // A record already popped is closing: its popup has had its answer.
  if (onStack && !open) return true;
  if (key == engine::Key::Back && open && entry->isIgnoreBack) return true;
  engine::Node* popup = Popup();
  if (popup) {
    auto* slot = GetWorld().FindInstance<PopupAnswerSlot>();
    if (slot && slot->answer && slot->answer(popup, key)) return true;
  }
  // A popup lower in the stack stays open, because Close() acts on the topmost one.
  if (key == engine::Key::Back && open && popup && dialogs->Top() == popup) dialogs->Close();
  return true;
}
