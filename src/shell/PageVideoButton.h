#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

// The free-video button of the task, achievement and skin pages: "free" under it and a looping
// attention animation while the free video is ready, the cooldown left otherwise; a tap asks for
// the free video once. Held by value by the page that built it; the page calls Refresh when it is
// shown and while it stays shown.
class PageVideoButton {
 public:
  static constexpr const char* kFreeText = "TXT_NO_50037";

  engine::Button* button = nullptr;
  engine::Node* freeLabel = nullptr;  // "free"
  engine::Text* txt_timer = nullptr;  // the cooldown left

  // Lays the button out under parent at position; panelName names it in the button analytics.
  // The page connects its press.
  void Build(engine::Node* parent, engine::Vec2 position, const std::string& panelName);
  // How often a shown page looks at the free video's cooldown.
  static constexpr float kRefreshSeconds = 0.25f;

  // Label and animation as the free video is now; the page's tweens are bound to owner.
  void Refresh(const engine::Object* owner);
  // The page's per-frame step: refreshes every kRefreshSeconds while the page is shown.
  void Tick(const engine::Object* owner, float dt);
  // One free video per tap: a single rewarded ad through the free-video gate.
  static void Play();

  void StartAttention(const engine::Object* owner);
  void StopAttention();
  bool IsAttentionPlaying() const { return m_attention; }

 private:
  bool m_attention = false;
  float m_sinceRefresh = 0;
};
