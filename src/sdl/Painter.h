#pragma once

#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Renderer;

namespace sdl {

struct PaintItem;
class SpriteCache;
class TextCache;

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
  void EndFrame();

  SDL_Renderer* Renderer() const { return m_renderer; }
  SpriteCache& Sprites() { return *m_sprites; }
  TextCache& Texts() { return *m_texts; }

 private:
  void DrawImage(const PaintItem& item, float unitPx);
  void DrawText(const PaintItem& item);

  SDL_Renderer* m_renderer;
  std::unique_ptr<SpriteCache> m_sprites;
  std::unique_ptr<TextCache> m_texts;
  // Best-fit sizes already found, so a still label is not measured again every frame.
  std::unordered_map<std::string, int> m_fitted;
};

}  // namespace sdl
