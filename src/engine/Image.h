#pragma once

#include <string>

#include "engine/Graphic.h"

namespace engine {

// A rectangle filled with a sprite (by id, such as "icon/gem"; the renderer resolves it) or with
// its plain colour when there is none, optionally with rounded corners, optionally only partly
// filled (progress bars, radial timers). A hit target by default.
class Image : public Graphic {
 public:
  enum class FillMethod { None, Horizontal, Vertical, Radial360 };

  Image() : Graphic(true) {}
  explicit Image(std::string sprite) : Graphic(true), m_sprite(std::move(sprite)) {}

  const std::string& GetSprite() const { return m_sprite; }
  void SetSprite(std::string sprite) { m_sprite = std::move(sprite); }
  FillMethod GetFillMethod() const { return m_fillMethod; }
  void SetFillMethod(FillMethod method) { m_fillMethod = method; }
  float GetFillAmount() const { return m_fillAmount; }
  void SetFillAmount(float amount);
  // Horizontal: 0 fills from the left, 1 from the right; vertical: 0 bottom, 1 top; radial:
  // clockwise from the top when true.
  int GetFillOrigin() const { return m_fillOrigin; }
  void SetFillOrigin(int origin) { m_fillOrigin = origin; }
  bool IsFillClockwise() const { return m_fillClockwise; }
  void SetFillClockwise(bool clockwise) { m_fillClockwise = clockwise; }
  float GetCornerRadius() const { return m_cornerRadius; }
  void SetCornerRadius(float radius) { m_cornerRadius = radius; }
  bool GetPreserveAspect() const { return m_preserveAspect; }
  void SetPreserveAspect(bool on) { m_preserveAspect = on; }

 private:
  std::string m_sprite;
  FillMethod m_fillMethod = FillMethod::None;
  float m_fillAmount = 1;
  int m_fillOrigin = 0;
  bool m_fillClockwise = true;
  float m_cornerRadius = 0;
  bool m_preserveAspect = false;
};

}  // namespace engine
