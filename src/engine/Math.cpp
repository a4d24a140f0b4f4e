/*
 * Builds an affine matrix from placement values and inverts one; neither function keeps any state.
 */
#include "engine/Math.h"

#include <numbers>

namespace engine {

Affine Affine::Compose(Vec2 translation, float rotationDegrees, Vec2 scale) {
  const double radians = static_cast<double>(rotationDegrees) * std::numbers::pi / 180.0;
  const auto cs = static_cast<float>(std::cos(radians));
  const auto sn = static_cast<float>(std::sin(radians));
  // Scale applies first, then rotation, then translation: at 90 degrees with scale (2, 1), the
  // point (1, 0) lands at (0, 2) plus the translation.
  return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
}

Affine Affine::Inverse() const {
  const float det = Determinant();
  if (det == 0) return {0, 0, 0, 0, 0, 0};
  const float inv = 1.0f / det;
  const float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace engine
