#pragma once

#include "engine/Math.h"

namespace sdl {

// Fits the portrait reference canvas into an output of any size, keeping its aspect ratio and
// centring it (bars on the long sides). Canvas space has its origin at the canvas centre and y
// pointing up; output space is in pixels from the top-left corner with y pointing down. The
// window and the off-screen renderer each hold one and remake it when the output size changes.
class Letterbox {
 public:
  static constexpr float kCanvasWidth = 1080.0f;
  static constexpr float kCanvasHeight = 1920.0f;

  Letterbox() : Letterbox(static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)) {}
  Letterbox(int outputWidth, int outputHeight, float canvasWidth = kCanvasWidth,
            float canvasHeight = kCanvasHeight);

  // Output pixels per canvas unit.
  float Scale() const { return m_scale; }
  // The canvas area in output pixels (left, top, width, height).
  engine::Rect Area() const { return m_area; }
  int OutputWidth() const { return m_outputWidth; }
  int OutputHeight() const { return m_outputHeight; }
  float CanvasWidth() const { return m_canvasWidth; }
  float CanvasHeight() const { return m_canvasHeight; }

  engine::Vec2 ToCanvas(engine::Vec2 output) const;
  engine::Vec2 ToOutput(engine::Vec2 canvas) const;
  // Whether an output point falls on the canvas rather than on a bar.
  bool OnCanvas(engine::Vec2 output) const;
  // Canvas space -> output space, as an affine transform (flips y).
  engine::Affine CanvasToOutput() const;

 private:
  int m_outputWidth;
  int m_outputHeight;
  float m_canvasWidth;
  float m_canvasHeight;
  float m_scale;
  engine::Rect m_area;
};

}  // namespace sdl
