#pragma once

#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/Math.h"
#include "sdl/SpriteCache.h"
#include "sdl/TextCache.h"

struct SDL_Renderer;

namespace sdl {

struct PaintItem;

// Draws resolved items onto an SDL renderer: images as cached sprite textures (tinted, faded,
// rotated, cut by fill amounts), plain rectangles as fills, texts as cached text textures placed
// by their alignment. Owns the sprite and text caches of that renderer; owned by the
// NodeRenderer.
class Painter {
 public:
  Painter(SDL_Renderer* renderer, const std::string& assetsDir);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // `unitPx` is the number of output pixels per canvas unit.
  void Draw(const PaintItem& item, float unitPx);
  // The output pixels the item may touch (a little generous), clipped by its mask, and which
  // of its layouts it is drawn with; none when it draws nothing. Makes the textures Draw uses.
  struct Footprint {
    SDL_Rect box;
    int variant = 0;
    // Drawn by stretching its picture: SDL samples a stretched copy that is cut by a clip
    // rectangle a little differently from a whole one.
    bool stretched = false;
    bool plain = false;  // a flat colour, no picture
  };
  std::optional<Footprint> Bounds(const PaintItem& item, float unitPx);
  void EndFrame();

  SDL_Renderer* Renderer() const { return m_renderer; }
  SpriteCache& Sprites() { return *m_sprites; }
  TextCache& Texts() { return *m_texts; }

 private:
  // Where and with what an item is drawn; shared by Draw and Bounds.
  struct ImageLayout {
    SpriteCache::Sprite sprite;
    engine::Affine m;  // local -> output, with the item's own spin
    engine::Rect local;
    SDL_Rect src;
    SDL_Color colour;
    float amount = 1;     // the fill amount
    bool radial = false;  // a pie cut instead of a quad
  };
  struct TextLayout {
    TextCache::Image image;
    engine::Rect quad;  // local space of the item
    int variant = 0;    // the pixel size and whether it is scaled as a picture
  };
  // A drawing's last scale and when it last changed, in rendered frames.
  struct DrawingScale {
    float sx = 0;
    float sy = 0;
    std::uint64_t changedFrame = 0;
    std::uint64_t seenFrame = 0;
  };
  static constexpr std::uint64_t kScaleSettleFrames = 30;
  // Whether the drawing from `source` changed its scale within the last frames.
  bool IsScaling(const void* source, float sx, float sy);
  bool LayOutImage(const PaintItem& item, float unitPx, ImageLayout& out);
  bool LayOutText(const PaintItem& item, float unitPx, TextLayout& out);
  void DrawImage(const PaintItem& item, float unitPx);
  void DrawText(const PaintItem& item, float unitPx);

  SDL_Renderer* m_renderer;
  std::unique_ptr<SpriteCache> m_sprites;
  std::unique_ptr<TextCache> m_texts;
  // Best-fit sizes already found, so a still label is not measured again every frame.
  std::unordered_map<std::string, int> m_fitted;
  std::unordered_map<const void*, DrawingScale> m_drawingScales;
  std::uint64_t m_frame = 1;
};

}  // namespace sdl
