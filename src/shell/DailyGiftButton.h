#pragma once

#include "engine/Component.h"
#include "progress/DailyGift.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

// The home screen's gift button: opens the gift panel, shows the day of the next gift and a dot
// while a gift is ready (checked once a second). Made by the home screen's template.
class DailyGiftButton : public engine::Component {
 public:
  static constexpr float kCheckSeconds = 1;

  void Start() override;
  void Update(float dt) override;
  void OnClick();
  void Refresh();

  engine::Text* menuDayText = nullptr;
  engine::Node* notification = nullptr;

 private:
  DailyGift m_gift;
  float m_sinceCheck = 0;
};
