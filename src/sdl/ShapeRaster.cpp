/*
 * Computes shapes pixel by pixel from a signed distance to their edge, negative inside, which
 * Coverage turns into alpha. RoundedRect and Ellipse share this path and return a new surface, or
 * null when SDL cannot make one.
 */
#include "sdl/ShapeRaster.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sdl {
namespace {

// Signed distance from pixel centre (px, py) to a rounded box centred at (cx, cy).
float RoundedBoxDistance(float px, float py, float cx, float cy, float halfW, float halfH,
                         float r) {
  // qx and qy measure from the box shrunk by r, where the corner circles have their centres. In
  // the middle of a 20 x 20 box with r 4 both are -6, so the result is -6 - 4 = -10, ten pixels
  // inside.
  float qx = std::abs(px - cx) - (halfW - r);
  float qy = std::abs(py - cy) - (halfH - r);
  float ox = std::max(qx, 0.0f);
  float oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Coverage(float distance) {
  // The edge is a ramp one pixel wide: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
  return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

uint32_t Pixel(float shade, float alpha) {
  auto s = static_cast<uint32_t>(std::lround(std::clamp(shade, 0.0f, 1.0f) * 255.0f));
  auto a = static_cast<uint32_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
  return (a << 24) | (s << 16) | (s << 8) | s;
}

SDL_Surface* NewSurface(int w, int h) {
  // Sizes below 1 become 1, which is why the callers read w and h back from the surface.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
  if (surface != nullptr) SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
  return surface;
}

}  // namespace

SDL_Surface* ShapeRaster::RoundedRect(int w, int h, float radius, float lipPx, float lipShade) {
  SDL_Surface* surface = NewSurface(w, h);
  if (surface == nullptr) return nullptr;
  w = surface->w;
  h = surface->h;
  float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
  float halfW = w * 0.5f;
  float halfH = h * 0.5f;
  float faceHalfH = (h - lipPx) * 0.5f;
  // The face is shorter than the box by the lip, so its radius is limited again by its own half
  // height.
  float faceR = std::min(r, faceHalfH);
  const uint32_t solid = Pixel(1.0f, 1.0f);
  for (int y = 0; y < h; ++y) {
    auto* row =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
    float py = y + 0.5f;
    bool inLip = lipPx > 0.0f && py > h - lipPx - r - 1.0f;
    bool inCornerBand = py < r + 1.0f || py > h - r - 1.0f;
    // Rows away from the corners and lip are solid across the full width and skip the distance
    // work. With h 100, r 20 and lip 7, that is rows 21 to 71.
    if (!inLip && !inCornerBand) {
      std::fill(row, row + w, solid);
      continue;
    }
    for (int x = 0; x < w; ++x) {
      float px = x + 0.5f;
      float cover = Coverage(RoundedBoxDistance(px, py, halfW, halfH, halfW, halfH, r));
      float shade = 1.0f;
      if (lipPx > 0.0f) {
        float face =
            Coverage(RoundedBoxDistance(px, py, halfW, faceHalfH, halfW, faceHalfH, faceR));
        // Blends from lip to face along the face's soft edge: with lipShade 0.8, half coverage
        // gives 0.8 + 0.2 * 0.5 = 0.9.
        shade = lipShade + (1.0f - lipShade) * face;
      }
      row[x] = Pixel(shade, cover);
    }
  }
  return surface;
}

SDL_Surface* ShapeRaster::Ellipse(int w, int h, float thickness) {
  SDL_Surface* surface = NewSurface(w, h);
  if (surface == nullptr) return nullptr;
  w = surface->w;
  h = surface->h;
  float a = w * 0.5f;
  float b = h * 0.5f;
  float scale = std::min(a, b);
  for (int y = 0; y < h; ++y) {
    auto* row =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < w; ++x) {
      float nx = (x + 0.5f - a) / a;
      float ny = (y + 0.5f - b) / b;
      // Exact for a circle; for other ellipses an approximation, scaled by the shorter half axis.
      float distance = (std::sqrt(nx * nx + ny * ny) - 1.0f) * scale;
      float cover = Coverage(distance);
      // The second coverage cuts out the inside. With thickness 6, distance -3 stays at 1, while
      // -10 gives Coverage(4) = 0.
      if (thickness > 0.0f) cover = std::min(cover, Coverage(-distance - thickness));
      row[x] = Pixel(1.0f, cover);
    }
  }
  return surface;
}

}  // namespace sdl
