#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Base of the drawable widgets (Image, Text): a colour and whether the rectangle is a hit target
// for the pointer. What is drawn on screen is the colour's alpha times every enclosing
// FadingGroup's alpha (EffectiveAlpha).
class Graphic : public Component {
 public:
  Color GetColor() const { return m_color; }
  void SetColor(Color color) { m_color = color; }
  float GetAlpha() const { return m_color.a; }
  void SetAlpha(float alpha) { m_color.a = alpha; }
  bool IsRaycastTarget() const { return m_raycastTarget; }
  void SetRaycastTarget(bool on) { m_raycastTarget = on; }

  float EffectiveAlpha() const;

 protected:
  explicit Graphic(bool raycastTarget) : m_raycastTarget(raycastTarget) {}

 private:
  Color m_color = Color::White();
  bool m_raycastTarget;
};

}  // namespace engine
