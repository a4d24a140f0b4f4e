#include "app/PopupAnswers.h"

#include <vector>

#include "ads/AdSimulatorPopup.h"
#include "ads/ConsentPopup.h"
#include "engine/Button.h"
#include "engine/KeyHandler.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "screen/ContinueDialog.h"
#include "screen/DoubleItOffer.h"
#include "screen/FreeGemsOffer.h"
#include "screen/GameOverDialog.h"
#include "screen/LevelUp.h"
#include "screen/NewHighestPopup.h"
#include "screen/NumberAddedPopup.h"
#include "screen/NumberRemovedNotice.h"
#include "shell/Confirm.h"
#include "shell/DialogMask.h"
#include "shell/DialogStack.h"
#include "shell/LanguagePopup.h"
#include "shell/NoInternetPanel.h"
#include "shell/Pause.h"
#include "shell/RatePrompt.h"
#include "shell/Restart.h"
#include "shell/SettingsPopup.h"
#include "shell/SkinUnlockPopup.h"

namespace app {
namespace {

template <class T>
T* Live() {
  engine::World* world = engine::World::TryCurrent();
  if (!world) return nullptr;
  std::vector<T*> found = world->FindComponents<T>();
  return found.empty() ? nullptr : found.back();
}

// Whether a popup that registers itself while it lives is up.
template <class T>
bool Shown() {
  engine::World* world = engine::World::TryCurrent();
  T* popup = world ? world->Live<T>() : nullptr;
  return popup && popup->GetNode()->IsActiveInHierarchy();
}

engine::Node* DialogTop() {
  DialogStack* dialogs = DialogStack::GetInstance();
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
  DialogStack* dialogs = DialogStack::GetInstance();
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

template <class T, void (*Answer)(T&)>
bool Call(engine::Node* top) {
  T* popup = Find<T>(top);
  if (popup) Answer(*popup);
  return popup != nullptr;
}

template <class T, void (T::*Main)(), void (T::*Decline)()>
constexpr PopupEntry Entry(PopupKind kind, const char* name) {
  return {kind, name, &IsOn<T>, &Press<T, Main>, &Press<T, Decline>};
}

// The continue without gems: the rewarded continue when the dialog offers one, else no thanks.
void ContinueForFree(ContinueDialog& dialog) {
  if (dialog.m_btn_continue && dialog.m_btn_continue->GetNode()->IsActiveSelf()) {
    dialog.OnClickAds();
  } else {
    dialog.OnClickAgain();
  }
}

// In the order a node is tested for its kind. A main button is what Enter presses: never one that
// spends gems.
constexpr PopupEntry kPopups[] = {
    {PopupKind::Continue, "continue", &IsOn<ContinueDialog>,
     &Call<ContinueDialog, &ContinueForFree>,
     &Press<ContinueDialog, &ContinueDialog::OnClickAgain>},
    Entry<GameOverDialog, &GameOverDialog::OnClickAgain, &GameOverDialog::OnClickAgain>(
        PopupKind::GameOver, "game over"),
    // The plain claim: the doubled one needs a video, which a desktop rarely has.
    Entry<NewHighestPopup, &NewHighestPopup::OnNoClicked, &NewHighestPopup::OnNoClicked>(
        PopupKind::NewHighest, "new highest"),
    Entry<NumberAddedPopup, &NumberAddedPopup::Continue, &NumberAddedPopup::Continue>(
        PopupKind::NumberAdded, "number added"),
    Entry<NumberRemovedNotice, &NumberRemovedNotice::Continue, &NumberRemovedNotice::Continue>(
        PopupKind::NumberRemoved, "number removed"),
    Entry<DoubleItOffer, &DoubleItOffer::NoThanks, &DoubleItOffer::NoThanks>(PopupKind::DoubleIt,
                                                                             "double it"),
    Entry<LevelUp, &LevelUp::OnClickOK, &LevelUp::OnClickOK>(PopupKind::LevelUp, "level up"),
    Entry<FreeGemsOffer, &FreeGemsOffer::Get, &FreeGemsOffer::NoThanks>(PopupKind::FreeGemsOffer,
                                                                        "free gems"),
    Entry<Pause, &Pause::OnClickContinue, &Pause::OnClickContinue>(PopupKind::Pause, "pause"),
    Entry<Restart, &Restart::OnClickYes, &Restart::OnClickNo>(PopupKind::Restart, "restart"),
    {PopupKind::Confirm, "confirm", &IsOn<Confirm>, &Press<Confirm, &Confirm::OnClickOk>,
     &CloseTopDialog},
    // A player who wants to keep playing closes these; the store page is never opened for them.
    Entry<SettingsPopup, &SettingsPopup::OnClickClose, &SettingsPopup::OnClickClose>(
        PopupKind::Settings, "settings"),
    Entry<LanguagePopup, &LanguagePopup::OnClickClose, &LanguagePopup::OnClickClose>(
        PopupKind::Language, "language"),
    Entry<RatePrompt, &RatePrompt::CloseRateUs, &RatePrompt::CloseRateUs>(PopupKind::RatePrompt,
                                                                          "rate"),
    {PopupKind::NoInternet, "no internet", &IsOn<NoInternetPanel>,
     &Press<NoInternetPanel, &NoInternetPanel::Retry>,
     &Press<NoInternetPanel, &NoInternetPanel::Retry>},
    // Buying spends gems and trying needs an ad: Enter closes it as a refusal does.
    Entry<SkinUnlockPopup, &SkinUnlockPopup::OnClickClose, &SkinUnlockPopup::OnClickClose>(
        PopupKind::SkinUnlock, "skin unlock"),
    // The ad layer's popups: a player who only wants to play keeps their data to themselves and
    // closes the ad (a rewarded ad closed early still pays; a skipped one would not).
    // Consent is never the main button.
    Entry<ConsentPopup, &ConsentPopup::OnClickNonPersonalised,
          &ConsentPopup::OnClickNonPersonalised>(PopupKind::Consent, "consent"),
    Entry<AdSimulatorPopup, &AdSimulatorPopup::OnClickClose, &AdSimulatorPopup::OnClickClose>(
        PopupKind::AdSimulator, "simulated ad"),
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
  // The offline panel covers every popup.
  if (NoInternetPanel* panel = NoInternetPanel::GetInstance(); panel && panel->IsActive())
    return PopupKind::NoInternet;
  // The free-gems offer opens over the dialog that ran short.
  if (FreeGemsOffer::GetInstance()) return PopupKind::FreeGemsOffer;
  if (engine::Node* top = DialogTop()) {
    const PopupKind kind = KindOf(top);
    return kind == PopupKind::None ? PopupKind::Other : kind;
  }
  // Notices and offers that keep their own mask beside the dialog stack; each registers itself
  // while it lives, so asking after every move walks no tree.
  if (Shown<DoubleItOffer>()) return PopupKind::DoubleIt;
  if (Shown<NumberRemovedNotice>()) return PopupKind::NumberRemoved;
  if (Shown<NumberAddedPopup>()) return PopupKind::NumberAdded;
  if (Shown<LevelUp>()) return PopupKind::LevelUp;
  if (NewHighestPopup::GetInstance()) return PopupKind::NewHighest;
  if (ContinueDialog::GetInstance()) return PopupKind::Continue;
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

void AnswerPopupKeys() {
  DialogMask::SetPopupAnswer([](engine::Node* popup, engine::Key key) {
    const PopupEntry* entry = EntryOf(KindOf(popup));
    if (!entry) return false;
    if (key == engine::Key::Confirm) return entry->pressMain(popup);
    if (key == engine::Key::Back) return entry->decline(popup);
    return false;
  });
}

}  // namespace app
