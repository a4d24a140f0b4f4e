#pragma once

#include <functional>
#include <string>

#include "core/BigNum.h"
#include "shell/ConfirmPopup.h"

namespace engine {
class Node;
}
class Pause;

// The shell's entry points for the common popups and the back key: each opens its template on
// the dialog stack with the popup sound. Stateless; every screen calls it.
class Popups {
 public:
  static constexpr const char* kConfirmPrefab = ConfirmPopup::kPrefab;
  static constexpr const char* kVideoConfirmPrefab = ConfirmPopup::kVideoPrefab;
  static constexpr const char* kPopupSound = "sound_eff_popup";

  // A message with one OK button; text is a text id when isID.
  static ConfirmPopup* ShowConfirm(std::function<void()> confirmCallFunc, const std::string& text,
                                   bool isID);
  // A question with OK and cancel (the template's type).
  static ConfirmPopup* ShowConfirmOrCancel(std::function<void()> confirmCallFunc,
                                           std::function<void()> cancelConfirm,
                                           const std::string& text, bool isID);
  // An offer to watch a video for value gems; its OK asks for the rewarded video.
  static ConfirmPopup* ShowVideoConfirm(int32_t value, const std::string& txtID,
                                        ConfirmPopup::ConfirmType type);
  static Pause* ShowPause(const BigNum& score, std::function<void()> homeCallFunc,
                          std::function<void()> refreshCallFunc,
                          std::function<void()> continueCallFunc);
  // The login calendar, when a day is claimable and today is not the install day; else nothing.
  static engine::Node* ShowLoginRewards();
  // The login calendar whatever its state (the home screen's calendar button).
  static engine::Node* ShowLoginCalendar();

  // The device's back key: closes the top popup unless it ignores the back key; with no popup
  // open, runs action.
  static void AndroidBack(const std::function<void()>& action);
  static void ExitGame();
};
