#pragma once

#include "engine/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The level-up popup ("Prefabs/LevelUp"): the new level and its gem reward under a pulsing glow.
// Opened by the home screen on the dialog stack.
class LevelUp : public engine::Component {
 public:
  static constexpr const char* kPrefab = "Prefabs/LevelUp";

  void Start() override;
  void OnDestroy() override;
  void OnClickOK();

  engine::Image* m_img_cirlce = nullptr;
  engine::Text* m_txt_lv_value = nullptr;
  engine::Text* m_txt_awards = nullptr;

 private:
  bool m_closing = false;
};
