#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// One short message on an opaque rounded strip above every popup: shown at once, faded out after
// a moment, then it removes itself. Made by ToastManager from the toast template, which sets
// image and text.
class Toast : public engine::Component {
 public:
  static constexpr float kHoldSeconds = 0.5f;
  static constexpr float kFadeSeconds = 2.0f;
  static constexpr float kGap = 10.0f;  // between stacked toasts

  // Shows str in the language's font and starts the fade; finish runs just before the toast is
  // destroyed.
  void Init(const std::string& str, std::function<void()> finish);
  // Moves to its place in the stack: list position index (0 = oldest).
  void MoveTo(int index, float duration);
  float Height() const;

  engine::Image* image = nullptr;
  engine::Text* text = nullptr;
};
