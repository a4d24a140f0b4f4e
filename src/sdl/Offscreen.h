#pragma once

#include <memory>
#include <string>

#include "engine/Input.h"
#include "engine/Math.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {
class World;
}

namespace sdl {

class NodeRenderer;

// Renders the world into memory with SDL's software renderer: no display, no X, no GPU. Used by
// the screenshot command, the renderer tests and the benchmarks. Owns its surface and renderer.
class Offscreen {
 public:
  Offscreen(int width, int height, const std::string& assetsDir);
  ~Offscreen();
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;

  bool IsOk() const { return m_renderer != nullptr; }
  // Paints the whole frame.
  void Render(engine::World& world);
  // Repaints only what changed since the last frame rendered here, as the window does.
  void RenderChanges(engine::World& world);
  bool SavePng(const std::string& path) const;
  // The frame as a PNG file's bytes; empty when it cannot be encoded.
  std::string EncodePng() const;

  // The colour of an output pixel (top-left origin), alpha 1.
  engine::Color PixelAt(int x, int y) const;
  // The output pixel under a canvas point.
  engine::Color CanvasPixel(engine::Vec2 canvas) const;

  engine::CanvasFit Fit() const { return m_fit; }
  SDL_Surface* Surface() const { return m_surface; }
  NodeRenderer& Renderer() { return *m_nodeRenderer; }

  // Starts SDL video on the dummy driver when nothing started it yet (clipboard, events).
  static bool StartHeadlessVideo();

 private:
  SDL_Surface* m_surface = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  std::unique_ptr<NodeRenderer> m_nodeRenderer;
  engine::CanvasFit m_fit;
};

}  // namespace sdl
