/*
 * Computes the largest centred area with the canvas's proportions inside an output, once in the
 * constructor, and maps points between the two spaces from that result.
 */
#include "sdl/Letterbox.h"

#include <algorithm>

namespace sdl {

Letterbox::Letterbox(int outputWidth, int outputHeight, float canvasWidth, float canvasHeight)
    : m_outputWidth(std::max(outputWidth, 1)),
      m_outputHeight(std::max(outputHeight, 1)),
      m_canvasWidth(canvasWidth),
      m_canvasHeight(canvasHeight) {
  // The tighter side decides. A 1080 x 2400 output gives min(1, 1.25) = 1, so the 1080 x 1920
  // canvas starts at y 240.
  m_scale = std::min(m_outputWidth / m_canvasWidth, m_outputHeight / m_canvasHeight);
  float width = m_canvasWidth * m_scale;
  float height = m_canvasHeight * m_scale;
  m_area = {(m_outputWidth - width) * 0.5f, (m_outputHeight - height) * 0.5f, width, height};
}

// The inverse of CanvasToOutput: subtracting from cy turns y upwards again.
engine::Vec2 Letterbox::ToCanvas(engine::Vec2 output) const {
  float cx = m_area.x + m_area.width * 0.5f;
  float cy = m_area.y + m_area.height * 0.5f;
  return {(output.x - cx) / m_scale, (cy - output.y) / m_scale};
}

engine::Vec2 Letterbox::ToOutput(engine::Vec2 canvas) const {
  return CanvasToOutput().Apply(canvas);
}

bool Letterbox::OnCanvas(engine::Vec2 output) const {
  return output.x >= m_area.x && output.x < m_area.x + m_area.width && output.y >= m_area.y &&
         output.y < m_area.y + m_area.height;
}

engine::Affine Letterbox::CanvasToOutput() const {
  engine::Affine t;
  t.a = m_scale;
  t.d = -m_scale;
  t.tx = m_area.x + m_area.width * 0.5f;
  t.ty = m_area.y + m_area.height * 0.5f;
  return t;
}

}  // namespace sdl
