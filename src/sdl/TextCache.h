#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace sdl {

class FontLibrary;

// How a text is laid out and drawn, in output pixels.
struct TextStyle {
  enum class Align { Left, Center, Right };

  std::string font = "font/TiltWarp-Regular";
  int pixelSize = 32;
  engine::Color color = engine::Color::White();  // alpha is applied when drawn
  int wrapWidthPx = 0;                           // 0: break only at '\n'
  Align align = Align::Center;
  float lineSpacing = 1.0f;  // multiple of the font's line height
  int outlinePx = 0;
  engine::Color outlineColor = engine::Color::Black();
  int shadowPx = 0;  // offset down and right
  engine::Color shadowColor{0, 0, 0, 0.35f};

  // Parts of the text in another colour (rich-text marks), byte ranges of the text.
  struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
    engine::Color color;
  };
  std::vector<Span> spans;
};

// Rendered texts as textures, laid out with word wrapping (any character may break in CJK),
// per-line alignment, line spacing, an outline and a drop shadow. A text is rendered again only
// when its string or style change; unused ones are dropped after a while. Owned by the
// NodeRenderer, one per SDL renderer.
class TextCache {
 public:
  struct Image {
    SDL_Texture* texture = nullptr;
    int width = 0;  // texture size in pixels
    int height = 0;
    int padLeft = 0;  // outline and shadow pixels around the glyph box
    int padTop = 0;
    int padRight = 0;
    int padBottom = 0;
  };

  TextCache(SDL_Renderer* renderer, std::string assetsDir);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  Image Get(std::string_view text, const TextStyle& style);
  // Width and height of the laid-out glyph box (without outline and shadow).
  engine::Vec2 Measure(std::string_view text, const TextStyle& style);
  // The lines `text` breaks into for `style` (exposed for tests of the wrapping).
  // `starts` receives the byte offset in `text` at which each line begins.
  std::vector<std::string> Lines(std::string_view text, const TextStyle& style,
                                 std::vector<std::size_t>* starts = nullptr);
  // Renders without caching; the caller frees the surface. Null for an empty text.
  SDL_Surface* RenderSurface(std::string_view text, const TextStyle& style, Image* pads);

  void EndFrame();
  std::size_t TextureCount() const { return m_entries.size(); }
  FontLibrary& Fonts() { return *m_fonts; }

 private:
  struct Entry {
    Image image;
    std::uint64_t lastFrame = 0;
  };
  static std::string Key(std::string_view text, const TextStyle& style);

  SDL_Renderer* m_renderer;
  std::unique_ptr<FontLibrary> m_fonts;
  std::map<std::string, Entry, std::less<>> m_entries;
  std::uint64_t m_frame = 1;
  bool m_ttfStarted = false;
};

}  // namespace sdl
