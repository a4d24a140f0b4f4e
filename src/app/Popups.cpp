#include "app/Popups.h"

#include <vector>

#include "engine/Node.h"
#include "engine/World.h"
#include "screen/Finish.h"
#include "screen/G00203.h"
#include "screen/G00204.h"
#include "screen/G00205.h"
#include "screen/G00206.h"
#include "screen/GetGems.h"
#include "screen/LevelUp.h"
#include "screen/NewBlockCreated.h"
#include "shell/Confirm.h"
#include "shell/DialogManager.h"
#include "shell/Pause.h"
#include "shell/Restart.h"

namespace app {
namespace {

template <class T>
T* Live() {
  engine::World* world = engine::World::TryCurrent();
  if (!world) return nullptr;
  std::vector<T*> found = world->FindComponents<T>();
  return found.empty() ? nullptr : found.back();
}

engine::Node* DialogTop() {
  DialogManager* dialogs = DialogManager::GetInstance();
  return dialogs && dialogs->IsShow() ? dialogs->Top() : nullptr;
}

// Finds the popup of type T: on the top of the dialog stack first, else anywhere alive.
template <class T>
T* Find(engine::Node* top) {
  if (top)
    if (T* on = top->GetComponentInChildren<T>()) return on;
  return Live<T>();
}

// Closes the top of the dialog stack: the answer to a popup with no decline of its own.
bool CloseTopDialog(engine::Node*) {
  DialogManager* dialogs = DialogManager::GetInstance();
  if (!dialogs || !dialogs->IsShow()) return false;
  dialogs->Close();
  return true;
}

// One row per popup the program can answer: its name, how to spot it on a node, its main
// button and the answer of a player who only wants to keep playing.
struct PopupEntry {
  PopupKind kind;
  const char* name;
  bool (*isOn)(engine::Node* node);
  bool (*pressMain)(engine::Node* top);
  bool (*decline)(engine::Node* top);
};

template <class T>
bool IsOn(engine::Node* node) {
  return node->GetComponentInChildren<T>() != nullptr;
}

template <class T, void (T::*Answer)()>
bool Press(engine::Node* top) {
  T* popup = Find<T>(top);
  if (popup) (popup->*Answer)();
  return popup != nullptr;
}

template <class T, void (T::*Main)(), void (T::*Decline)()>
constexpr PopupEntry Entry(PopupKind kind, const char* name) {
  return {kind, name, &IsOn<T>, &Press<T, Main>, &Press<T, Decline>};
}

// In the order a node is tested for its kind.
constexpr PopupEntry kPopups[] = {
    Entry<Finish, &Finish::OnClickCoin, &Finish::OnClickAgain>(PopupKind::Continue, "continue"),
    Entry<G00203, &G00203::OnClickAgain, &G00203::OnClickAgain>(PopupKind::GameOver, "game over"),
    // The plain claim: the doubled one needs a video, which a desktop rarely has.
    Entry<NewBlockCreated, &NewBlockCreated::OnNoClicked, &NewBlockCreated::OnNoClicked>(
        PopupKind::NewHighest, "new highest"),
    Entry<G00204, &G00204::Continue, &G00204::Continue>(PopupKind::NumberAdded, "number added"),
    Entry<G00205, &G00205::Continue, &G00205::Continue>(PopupKind::NumberRemoved, "number removed"),
    Entry<G00206, &G00206::DoubleIt, &G00206::NoThanks>(PopupKind::DoubleIt, "double it"),
    Entry<LevelUp, &LevelUp::OnClickOK, &LevelUp::OnClickOK>(PopupKind::LevelUp, "level up"),
    Entry<GetGems, &GetGems::Get, &GetGems::NoThanks>(PopupKind::GetGems, "free gems"),
    Entry<Pause, &Pause::OnClickContinue, &Pause::OnClickContinue>(PopupKind::Pause, "pause"),
    Entry<Restart, &Restart::OnClickYes, &Restart::OnClickNo>(PopupKind::Restart, "restart"),
    {PopupKind::Confirm, "confirm", &IsOn<Confirm>, &Press<Confirm, &Confirm::OnClickOk>,
     &CloseTopDialog},
};

const PopupEntry* EntryOf(PopupKind kind) {
  for (const PopupEntry& entry : kPopups)
    if (entry.kind == kind) return &entry;
  return nullptr;
}

// The kind of popup on node, None when it is none of the game's.
PopupKind KindOf(engine::Node* node) {
  if (!node) return PopupKind::None;
  for (const PopupEntry& entry : kPopups)
    if (entry.isOn(node)) return entry.kind;
  return PopupKind::None;
}

}  // namespace

const char* PopupName(PopupKind kind) {
  if (const PopupEntry* entry = EntryOf(kind)) return entry->name;
  return kind == PopupKind::None ? "none" : "other";
}

PopupKind TopPopup() {
  // The free-gems offer opens over the dialog that ran short.
  if (GetGems::instance()) return PopupKind::GetGems;
  if (engine::Node* top = DialogTop()) {
    const PopupKind kind = KindOf(top);
    return kind == PopupKind::None ? PopupKind::Other : kind;
  }
  // Notices and offers that keep their own mask beside the dialog stack.
  if (Live<G00206>()) return PopupKind::DoubleIt;
  if (Live<G00205>()) return PopupKind::NumberRemoved;
  if (Live<G00204>()) return PopupKind::NumberAdded;
  if (Live<LevelUp>()) return PopupKind::LevelUp;
  if (NewBlockCreated::instance()) return PopupKind::NewHighest;
  if (Finish::instance()) return PopupKind::Continue;
  return PopupKind::None;
}

bool PressMainButton() {
  const PopupEntry* entry = EntryOf(TopPopup());
  return entry && entry->pressMain(DialogTop());
}

bool DeclinePopup() {
  const PopupKind kind = TopPopup();
  if (kind == PopupKind::None) return false;
  const PopupEntry* entry = EntryOf(kind);
  return entry ? entry->decline(DialogTop()) : CloseTopDialog(nullptr);
}

}  // namespace app
