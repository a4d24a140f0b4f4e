#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/KeyHandler.h"

// The restart confirmation ("Prefabs/Restart") opened from the pause popup: yes runs the screen's
// restart and closes, no closes and lets the paused game go on. Enter is yes, Back is no. Yes
// keeps the unfinished game for the second chance before the restart replaces it.
class Restart : public engine::Component, public engine::KeyHandler {
 public:
  void OnClickYes();
  void OnClickNo();
  bool OnKeyDown(engine::Key key) override;

  std::function<void()> OnClickRestartHandle;

 private:
  bool m_closing = false;
};
