/*
 * Keeps a list of popups per world and passes opening, closing and state questions on to the
 * dialog stack. The constructor enters a popup in the list, and Front reads it for the popups the
 * stack does not put in front. IsOpen and IgnoresBack ask through Live, so the question itself
 * makes no stack.
 */
#include "shell/Popup.h"

#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "shell/DialogEntry.h"
#include "shell/PopupStack.h"

namespace {

// Every popup made in a world, oldest first (a popup gone reads as null and is dropped). The
// popup in front is asked for after every move and every answer; walking the whole scene tree
// for it cost more than the move.
struct PopupList {
  std::vector<engine::Ref<Popup>> popups;

  std::vector<Popup*> Alive() {
    // Dead refs must go before the loop below, which uses ref.Get() without a null check.
    std::erase_if(popups, [](const engine::Ref<Popup>& popup) { return !popup; });
    std::vector<Popup*> alive;
    alive.reserve(popups.size());
    for (const engine::Ref<Popup>& ref : popups) {
      Popup* popup = ref.Get();
      if (popup->GetNode() != nullptr && !popup->IsDestroyed()) alive.push_back(popup);
    }
    return alive;
  }
};

}  // namespace

Popup::Popup() {
  // With no current world the popup is not listed, and Front cannot find it by rank or beside the
  // stack.
  if (engine::World* world = engine::World::TryCurrent())
    world->Instance<PopupList>().popups.emplace_back(this);
}

void Popup::OpenOnStack(const std::string& sound, bool ignoreBack) {
  PopupStack::Current().Show(this, ignoreBack, sound);
}

bool Popup::Close(std::function<void()> then) {
  return PopupStack::Current().CloseDialog(GetNode(), std::move(then));
}

bool Popup::IsOpen() const {
  PopupStack* dialogs = PopupStack::Live();
  return dialogs && dialogs->EntryOf(this) != nullptr;
}

bool Popup::IgnoresBack() const {
  PopupStack* dialogs = PopupStack::Live();
  const DialogEntry* entry = dialogs ? dialogs->EntryOf(this) : nullptr;
  return entry && entry->isIgnoreBack;
}

void Popup::OpenWhenFree(std::function<void()> open) {
  PopupStack::Current().ShowWhenFree(std::move(open));
}

Popup* Popup::Front() {
  engine::World* world = engine::World::TryCurrent();
  if (!world) return nullptr;
  const std::vector<Popup*> popups = world->Instance<PopupList>().Alive();
  Popup* front = nullptr;
  // Starting from 0 with a strict comparison leaves out rank 0 and keeps the older popup on a tie:
  // ranks 0, 2, 2 choose the second popup.
  for (Popup* popup : popups)
    if (popup->FrontRank() > (front ? front->FrontRank() : 0)) front = popup;
  if (front) return front;
  PopupStack& dialogs = PopupStack::Current();
  if (dialogs.IsShow()) return dialogs.TopPopup();
  for (auto it = popups.rbegin(); it != popups.rend(); ++it)
    if ((*it)->ShownBesideStack()) return *it;
  return nullptr;
}

Popup* Popup::Checked(const char* path, engine::Node* node, Popup* popup) {
  // A null node passes through as null without a log here. A node lacking the component is
  // destroyed so that the unusable instance does not stay in the scene.
  if (node && !popup) {
    engine::Log::Error(std::string("popup template without its component: ") + path);
    node->Destroy();
  }
  return popup;
}
