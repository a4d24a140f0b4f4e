/*
 * Opens the shell's popups in one pattern: instantiate a template, fill in its component's texts
 * and callbacks, and put the node on the DialogStack last, so a popup is complete before it shows.
 * A null return means nothing was put on the stack, so callers have to check for it. AndroidBack
 * works from the other end: it chooses how the top popup is left, and runs the caller's action
 * when none is open.
 */
#include "shell/Popups.h"

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PrefabRegistry.h"
#include "engine/World.h"
#include "progress/LoginData.h"
#include "progress/PlayerProfile.h"
#include "shell/AdCalls.h"
#include "shell/DialogStack.h"
#include "shell/Pause.h"
#include "shell/Restart.h"

namespace {

// A template instantiated with its component, or null (logged) when either is missing.
template <class T>
T* Instantiate(const char* path, engine::Node** nodeOut) {
  engine::Node* node = engine::World::Current().Prefabs().Instantiate(path);
  if (!node) return nullptr;
  T* component = node->GetComponentInChildren<T>(true);
  if (!component) {
    engine::Log::Error(std::string("popup template without its component: ") + path);
    // The node is not on the stack yet, so nobody else would remove it; nodeOut is left untouched
    // on this path.
    node->Destroy();
    return nullptr;
  }
  *nodeOut = node;
  return component;
}

}  // namespace

Confirm* Popups::ShowConfirm(std::function<void()> confirmCallFunc, const std::string& text,
                             bool isID) {
  engine::Node* node = nullptr;
  Confirm* confirm = Instantiate<Confirm>(kConfirmPrefab, &node);
  if (!confirm) return nullptr;
  // The type is set explicitly here, while ShowConfirmOrCancel keeps whatever type the template
  // carries.
  confirm->SetType(Confirm::ConfirmType::OK);
  confirm->SetText(text, isID);
  confirm->SetCallFunc(std::move(confirmCallFunc), nullptr);
  DialogStack::GetInstance()->show(node, false, kPopupSound);
  return confirm;
}

Confirm* Popups::ShowConfirmOrCancel(std::function<void()> confirmCallFunc,
                                     std::function<void()> cancelConfirm, const std::string& text,
                                     bool isID) {
  engine::Node* node = nullptr;
  Confirm* confirm = Instantiate<Confirm>(kConfirmPrefab, &node);
  if (!confirm) return nullptr;
  confirm->SetText(text, isID);
  confirm->SetCallFunc(std::move(confirmCallFunc), std::move(cancelConfirm));
  DialogStack::GetInstance()->show(node, false, kPopupSound);
  return confirm;
}

Confirm* Popups::ShowVideoConfirm(int32_t value, const std::string& txtID,
                                  Confirm::ConfirmType type) {
  engine::Node* node = nullptr;
  Confirm* confirm = Instantiate<Confirm>(kVideoConfirmPrefab, &node);
  if (!confirm) return nullptr;
  confirm->SetType(type);
  confirm->SetText(txtID, true);
  confirm->SetValue(value);
  // Pressing OK just requests the ad; the gems are added in the inner callback that ShowRewarded
  // receives. Both lambdas copy value because they can run after this function has returned: an
  // offer of 20 still adds 20 then.
  confirm->SetCallFunc(
      [value] {
        AdCalls::Get().ShowRewarded(RewardedAdKind::VideoOffer, [value] {
          PlayerProfile::GetInstance().AddGems(value, true, AnimGemPosition::Center);
        });
      },
      nullptr);
  DialogStack::GetInstance()->show(node, false, kPopupSound);
  return confirm;
}

Pause* Popups::ShowPause(const BigNum& score, std::function<void()> homeCallFunc,
                         std::function<void()> refreshCallFunc,
                         std::function<void()> continueCallFunc) {
  engine::Node* node = nullptr;
  Pause* pause = Instantiate<Pause>(kPausePrefab, &node);
  if (!pause) return nullptr;
  pause->SetScore(score);
  // The callbacks are in place before the popup is shown, since Pause skips an empty one and would
  // close without telling the screen.
  pause->OnClickHomeHandle = std::move(homeCallFunc);
  pause->OnClickRefreshHandle = std::move(refreshCallFunc);
  pause->OnClickContinueHandle = std::move(continueCallFunc);
  DialogStack::GetInstance()->show(node, false, kPopupSound);
  return pause;
}

engine::Node* Popups::ShowLoginRewards() {
  // Null here means no offer is due, which a caller cannot tell from a template that failed to
  // instantiate.
  if (!LoginData::GetInstance().ShouldOffer()) return nullptr;
  return ShowLoginCalendar();
}

engine::Node* Popups::ShowLoginCalendar() {
  // No component needs filling in, so the node is instantiated directly rather than through the
  // helper above.
  engine::Node* node = engine::World::Current().Prefabs().Instantiate(kLoginRewardsPrefab);
  if (!node) return nullptr;
  DialogStack::GetInstance()->show(node, true, kPopupSound);
  return node;
}

void Popups::AndroidBack(const std::function<void()>& action) {
  DialogStack* dialogs = DialogStack::GetInstance();
  if (dialogs->IsShow()) {
    // The press is used up here: action must not run behind a popup that refuses to close.
    if (dialogs->isIgnoreBack()) return;
    // Leaving the pause flow by the back key answers like its own way out, so the paused game
    // does not stay paused behind a closed popup.
    engine::Node* top = dialogs->Top();
    // The top node itself is searched, not its children, so these two branches need the component
    // on the popup's root; other popups get a plain Close.
    if (auto* pause = top->GetComponent<Pause>()) {
      pause->OnClickContinue();
    } else if (auto* restart = top->GetComponent<Restart>()) {
      restart->OnClickNo();
    } else {
      dialogs->Close();
    }
    return;
  }
  // An empty action is allowed, and Back then does nothing.
  if (action) action();
}

void Popups::BackListener(engine::Node* obj, const std::function<void()>& action) {
  (void)obj;
  (void)action;
}

void Popups::ExitGame() {
  engine::World::Current().GetPlatform().System().Quit();
}
