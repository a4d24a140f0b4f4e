#pragma once

#include <array>
#include <string>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine
class GameScreen;
class LanguageComponent;

// The first game's guide and the tip line: the first three drops go to the guide's columns
// whatever was touched, the finger points at the next one, the tip line says what to do and the
// animation speed is offered where the power-ups will be; after the guide the power-up panel
// comes back on the second drop. It lives on the game screen's root node beside GameScreen, whose
// reloads it follows (ViewsLoaded); the layout builder sets its fields.
class FirstGameGuide : public engine::Component {
 public:
  static constexpr int kGuidedDrops = 3;

  // The column the guide sends the next drop to, -1 once the player chooses.
  int GuidedColumn() const;
  // A drop the player asked for into column touched: the column it goes to, the guide counted.
  int TakeDrop(int touched);

  // The box around the tip line (the parent of m_txt_tips).
  engine::Node* TipBox() const;
  void ShowTxtTips();
  void HideTxtTips();
  void ShowGuide();
  void PlayFingerAni();
  void StopFingerAni();
  // The guide's speed button: shown while the guide runs, each press the next speed.
  void ShowGuideSpeed();
  void OnClickGuideSpeed();

  // --- fields (scene objects are made by the layout builder)
  // The animation speed offered where the power-ups will be, while the first game's guide runs.
  engine::Node* guideSpeedButton = nullptr;
  engine::Text* guideSpeedText = nullptr;
  LanguageComponent* m_txt_tips = nullptr;  // its node's parent is the tip box
  engine::Image* m_img_finger = nullptr;
  engine::Vec3 m_saveFingerPos;
  int m_step = 0;  // drops of the guide so far
  std::array<std::string, 4> m_data_tiptxts{"TXT_NO_50011", "TXT_NO_50033", "TXT_NO_50034",
                                            "TXT_NO_50035"};

 protected:
  void Awake() override;
  void Start() override;

 private:
  GameScreen& Screen() const { return *m_screen; }
  void OnViewsLoaded(bool showTxtTips);

  GameScreen* m_screen = nullptr;
  engine::Tween m_fingerTween;
  // Holds back the power-up panel for one drop after the guide ends.
  int m_powerUpPanelWait = 0;
  core::Subscription m_viewsLoaded;
  core::Subscription m_gameLoaded;
};
