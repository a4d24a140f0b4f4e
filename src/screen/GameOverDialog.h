#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/BigNum.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "shell/Popup.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class LanguageComponent;

// The game-over dialog ("Prefabs/G00203"): the final score and the record, play again, home, a
// rewarded continue and share. Opening it ends the saved game. Opened by GameOverFlow::GameOver or
// by the continue dialog when declined.
class GameOverDialog : public Popup {
 public:
  static constexpr const char* kPrefab = "Prefabs/G00203";
  // "Highest Score: {0}"
  static constexpr const char* kRecordTextId = "TXT_NO_50309";
  static constexpr int32_t kShareGems = 5;
  static constexpr const char* kSharedText = "TXT_NO_50403";
  static constexpr float kTipSeconds = 4;

  // Instantiates and opens the dialog with the score and record.
  static GameOverDialog* Open(const BigNum& score, const BigNum& maxScore);

  void Start() override;
  void OnDestroy() override;
  bool Confirm() override;
  bool Decline() override;
  const char* Name() const override { return "game over"; }

  void Load(const BigNum& score, const BigNum& maxScore);
  void OnClickAgain();
  void OnClickHome();
  void OnClickAds();
  void OnClickShare();
  void PlayTips();

  engine::Text* m_txt_score_value = nullptr;
  engine::Text* m_txt_record_value = nullptr;
  engine::Button* m_btn_again = nullptr;
  engine::Button* m_btn_main = nullptr;
  int32_t gameID = 2;
  engine::Image* m_img_circle = nullptr;
  LanguageComponent* m_txt_tips = nullptr;
  std::array<engine::Vec2, 3> m_tips_component{};
  // One line per tip anchor, in the anchors' order: swap, hammer, undo.
  std::array<std::string, 3> m_tips_content{"TXT_NO_50009", "TXT_NO_50008", "TXT_NO_50022"};
  std::string temp;
  std::string temp1;

 private:
  engine::Routine Tips();
  bool m_closing = false;
  int m_tip = 0;
};
