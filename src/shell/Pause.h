#pragma once

#include <functional>
#include <string>

#include "core/BigNum.h"
#include "engine/Component.h"
#include "shell/Popup.h"
#include "shell/Restart.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// The pause popup ("Prefabs/pause") of the game screen: the score so far and the way home, back
// into the game, or to a restart confirmation. Opened by Popups::ShowPause with the screen's three
// callbacks; each button closes it through the dialog stack. Enter and Back both go back into the
// game.
class Pause : public Popup {
 public:
  static constexpr const char* kPrefab = "Prefabs/pause";
  static constexpr const char* kRestartPrefab = Restart::kPrefab;

  void SetScore(const BigNum& score);
  // The score label shows text id id.
  void SetTitle(const std::string& id);

  void OnClickHome();
  void OnClickContinue();
  void OnClickRestart();
  bool Confirm() override;
  bool Decline() override;
  const char* Name() const override { return "pause"; }

  engine::Text* m_lb_title = nullptr;
  engine::Text* m_lb_score = nullptr;
  engine::Text* m_lb_score_value = nullptr;
  engine::Button* m_btn_home = nullptr;
  engine::Button* m_btn_refresh = nullptr;
  engine::Button* m_btn_continue = nullptr;

  std::function<void()> OnClickHomeHandle;
  std::function<void()> OnClickRefreshHandle;
  std::function<void()> OnClickContinueHandle;

 private:
  bool m_closing = false;
};
