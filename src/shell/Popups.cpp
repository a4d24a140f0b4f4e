/*
 * Builds the common popups and routes the back key. The openers share one order: create the popup
 * from its template, return null if that fails, fill in its content and callbacks, then open it on
 * the dialog stack. Filling in comes first so that the popup is complete once it can be answered.
 */
#include "shell/Popups.h"

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PrefabRegistry.h"
#include "engine/World.h"
#include "progress/LoginData.h"
#include "progress/PlayerProfile.h"
#include "shell/DialogStack.h"
#include "shell/LoginCalendarPopup.h"
#include "shell/Pause.h"
#include "shell/Popup.h"
#include "shell/RewardedAd.h"

ConfirmPopup* Popups::ShowConfirm(std::function<void()> confirmCallFunc, const std::string& text,
                                  bool isID) {
  ConfirmPopup* confirm = Popup::Create<ConfirmPopup>();
  if (!confirm) return nullptr;
  confirm->SetType(ConfirmPopup::ConfirmType::OK);
  confirm->SetText(text, isID);
  // The null second callback means there is no cancel action to run.
  confirm->SetCallFunc(std::move(confirmCallFunc), nullptr);
  confirm->OpenOnStack(kPopupSound);
  return confirm;
}

ConfirmPopup* Popups::ShowConfirmOrCancel(std::function<void()> confirmCallFunc,
                                          std::function<void()> cancelConfirm,
                                          const std::string& text, bool isID) {
  ConfirmPopup* confirm = Popup::Create<ConfirmPopup>();
  if (!confirm) return nullptr;
  confirm->SetText(text, isID);
  confirm->SetCallFunc(std::move(confirmCallFunc), std::move(cancelConfirm));
  confirm->OpenOnStack(kPopupSound);
  return confirm;
}

ConfirmPopup* Popups::ShowVideoConfirm(int32_t value, const std::string& txtID,
                                       ConfirmPopup::ConfirmType type) {
  ConfirmPopup* confirm = Popup::Create<ConfirmPopup>(ConfirmPopup::kVideoPrefab);
  if (!confirm) return nullptr;
  confirm->SetType(type);
  confirm->SetText(txtID, true);
  confirm->SetValue(value);
  // The lambdas capture only value, by copy, so they do not depend on the popup still existing
  // when the ad pays. The gems are added in the reward callback, not on the press: with no ad, or
  // one closed early, nothing is granted.
  confirm->SetCallFunc(
      [value] {
        ShowRewardedAd(RewardedAdKind::VideoOffer, [value] {
          PlayerProfile::GetInstance().AddGems(value, true, AnimGemPosition::Center);
        });
      },
      nullptr);
  confirm->OpenOnStack(kPopupSound);
  return confirm;
}

Pause* Popups::ShowPause(const BigNum& score, std::function<void()> homeCallFunc,
                         std::function<void()> refreshCallFunc,
                         std::function<void()> continueCallFunc) {
  Pause* pause = Popup::Create<Pause>();
  if (!pause) return nullptr;
  pause->SetScore(score);
  pause->OnClickHomeHandle = std::move(homeCallFunc);
  pause->OnClickRefreshHandle = std::move(refreshCallFunc);
  pause->OnClickContinueHandle = std::move(continueCallFunc);
  pause->OpenOnStack(kPopupSound);
  return pause;
}

engine::Node* Popups::ShowLoginRewards() {
  // Null here means either that no reward is on offer or that the template could not be created;
  // the caller cannot tell which.
  if (!LoginData::GetInstance().ShouldOffer()) return nullptr;
  return ShowLoginCalendar();
}

engine::Node* Popups::ShowLoginCalendar() {
  auto* popup = Popup::Create<LoginCalendarPopup>();
  if (!popup) return nullptr;
  // The true is ignoreBack: AndroidBack returns early while the calendar is on top, and
  // Popup::Back counts the key as handled without closing it.
  popup->OpenOnStack(kPopupSound, true);
  return popup->GetNode();
}

void Popups::AndroidBack(const std::function<void()>& action) {
  DialogStack* dialogs = DialogStack::GetInstance();
  if (dialogs->IsShow()) {
    // The key is used up even though nothing closes, so action does not run for the screen
    // underneath.
    if (dialogs->TopIgnoresBack()) return;
    // The popup answers the key its own way (the pause flow's own way out keeps the game from
    // staying paused behind a closed popup).
    dialogs->TopPopup()->Back();
    return;
  }
  // Calling an empty std::function throws, so a caller without an action may pass an empty one.
  if (action) action();
}

void Popups::ExitGame() {
  engine::World::Current().GetPlatform().System().Quit();
}
