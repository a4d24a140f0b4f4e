#pragma once

#include <functional>

#include "engine/Component.h"

// The restart confirmation ("Prefabs/Restart") opened from the pause popup: yes runs the screen's
// restart and closes, no closes and lets the paused game go on.
class Restart : public engine::Component {
 public:
  void OnClickYes();
  void OnClickNo();

  std::function<void()> OnClickRestartHandle;

 private:
  bool m_closing = false;
};
