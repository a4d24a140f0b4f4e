#include "shell/Popup.h"

#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "shell/DialogStack.h"

void Popup::OpenOnStack(const std::string& sound, bool ignoreBack) {
  DialogStack::GetInstance()->Show(this, ignoreBack, sound);
}

bool Popup::Close(std::function<void()> then) {
  return DialogStack::GetInstance()->CloseDialog(GetNode(), std::move(then));
}

bool Popup::IsOpen() const {
  engine::World* world = engine::World::TryCurrent();
  DialogStack* dialogs = world ? world->Live<DialogStack>() : nullptr;
  return dialogs && dialogs->EntryOf(this) != nullptr;
}

bool Popup::IgnoresBack() const {
  engine::World* world = engine::World::TryCurrent();
  DialogStack* dialogs = world ? world->Live<DialogStack>() : nullptr;
  const DialogEntry* entry = dialogs ? dialogs->EntryOf(this) : nullptr;
  return entry && entry->isIgnoreBack;
}

void Popup::OpenWhenFree(std::function<void()> open) {
  DialogStack::GetInstance()->ShowWhenFree(std::move(open));
}

Popup* Popup::Front() {
  engine::World* world = engine::World::TryCurrent();
  if (!world) return nullptr;
  const std::vector<Popup*> popups = world->FindComponents<Popup>(true);
  Popup* front = nullptr;
  for (Popup* popup : popups)
    if (popup->FrontRank() > (front ? front->FrontRank() : 0)) front = popup;
  if (front) return front;
  DialogStack* dialogs = DialogStack::GetInstance();
  if (dialogs && dialogs->IsShow()) return dialogs->TopPopup();
  for (auto it = popups.rbegin(); it != popups.rend(); ++it)
    if ((*it)->ShownBesideStack()) return *it;
  return nullptr;
}

Popup* Popup::Checked(const char* path, engine::Node* node, Popup* popup) {
  if (node && !popup) {
    engine::Log::Error(std::string("popup template without its component: ") + path);
    node->Destroy();
  }
  return popup;
}
