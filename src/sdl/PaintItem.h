#pragma once

#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "sdl/TextCache.h"

struct SDL_Texture;

namespace sdl {

// One thing to draw, already resolved from the node tree: a rectangle in a node's local space
// with the transform from that space to output pixels, and what fills it. Built per frame by
// the NodeRenderer and consumed by the Painter; strings are copied so items outlive the walk.
struct PaintItem {
  // A picture is a group of drawings made once at rest and drawn as one (ScaledGroups).
  enum class Kind { Image, Text, Picture };
  enum class Fill { Full, Horizontal, Vertical, Radial };
  enum class VAlign { Top, Middle, Bottom };

  Kind kind = Kind::Image;
  const void* source = nullptr;  // the graphic it comes from: the same one frame after frame
  engine::Affine toOutput;       // local space -> output pixels (y down)
  engine::Rect rect;             // local space, y up
  engine::Color color = engine::Color::White();  // alpha already includes the fading groups
  bool clipped = false;  // drawn only inside `clip` (output pixels: left, top, width, height)
  engine::Rect clip;

  // Image
  std::string sprite;
  float cornerRadius = 0;  // canvas units; > 0 rounds a plain or built-in shape
  bool preserveAspect = false;
  Fill fill = Fill::Full;
  float fillAmount = 1.0f;
  bool fillFromEnd = false;  // right / top / counter-clockwise instead of left / bottom / clockwise
  float rotationDegrees = 0;  // extra spin of the quad about its centre (particles)

  // Picture: its texture (the rectangle's size in pixels) and a hash of what it shows
  SDL_Texture* picture = nullptr;
  std::uint64_t pictureContent = 0;

  // Text
  std::string text;
  float fontSize = 32;  // canvas units
  TextStyle style;      // font, alignment, spacing, outline; size and wrap are set when drawn
  bool wrap = true;
  bool shrinkToFit = true;     // a single line that is too wide shrinks instead of spilling over
  float smallestFontSize = 0;  // canvas units; 0: shrinking stops at half the font size
  VAlign valign = VAlign::Middle;
};

}  // namespace sdl
