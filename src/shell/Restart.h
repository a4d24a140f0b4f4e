#pragma once

#include <functional>

#include "engine/Component.h"
#include "shell/Popup.h"

// The restart confirmation ("Prefabs/Restart") opened from the pause popup: yes runs the screen's
// restart and closes, no closes and lets the paused game go on. Enter is yes, Back is no. Yes
// keeps the unfinished game for the second chance before the restart replaces it.
class Restart : public Popup {
 public:
  static constexpr const char* kPrefab = "Prefabs/Restart";

  void OnClickYes();
  void OnClickNo();
  bool Confirm() override;
  bool Decline() override;
  const char* Name() const override { return "restart"; }

  std::function<void()> OnClickRestartHandle;

 private:
  bool m_closing = false;
};
