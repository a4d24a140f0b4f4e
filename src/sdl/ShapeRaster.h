#pragma once

struct SDL_Surface;

namespace sdl {

// Rasterises the built-in anti-aliased shapes into white ARGB surfaces that are tinted when
// drawn: rounded rectangles (optionally with a darker bottom lip, the tile look), ellipses and
// rings. Shapes are made once per pixel size by SpriteCache and kept as textures, since filling
// triangles every frame is the slow path of the software renderer. Caller frees the surface.
class ShapeRaster {
 public:
  // `lipPx` > 0 shades the bottom `lipPx` rows to `lipShade` (0..1) under a rounded face.
  static SDL_Surface* RoundedRect(int w, int h, float radius, float lipPx = 0.0f,
                                  float lipShade = 1.0f);
  // `thickness` 0 fills the ellipse; otherwise only a ring of that width is drawn.
  static SDL_Surface* Ellipse(int w, int h, float thickness = 0.0f);
};

}  // namespace sdl
