#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;

namespace sdl {

// Textures of images by sprite id, made once per pixel size and reused: a PNG under
// assets/sprites/<id>.png wins, then an SVG rasterised at the needed size, then the built-in
// shapes (tile, panel, button, pill, circle, ring, ...). Built-in textures are tinted when they
// are made. Unused sizes are dropped after a while; the Painter asks for the resting size while
// a scale moves, so animations do not pile up textures. Owned by the NodeRenderer, one per SDL
// renderer.
class SpriteCache {
 public:
  struct Sprite {
    SDL_Texture* texture = nullptr;  // null: draw a plain filled rectangle
    int width = 0;                   // texture size in pixels
    int height = 0;
    bool art = false;  // a picture (PNG or SVG) rather than a tintable shape
  };

  SpriteCache(SDL_Renderer* renderer, std::string assetsDir);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The texture of `spriteId` for a quad of `widthPx` x `heightPx` output pixels; `unitPx` is
  // the number of output pixels per canvas unit (fixed-size corner radii scale with it).
  // A `cornerRadius` above 0 (canvas units) rounds a plain or built-in shape. The colour
  // `tintRgb` (0xRRGGBB) is baked into the texture: SDL's software blitter modulates colours
  // about four times slower than it copies, so a tinted texture per colour is the fast path.
  Sprite Get(std::string_view spriteId, float widthPx, float heightPx, float unitPx,
             float cornerRadius = 0, std::uint32_t tintRgb = 0xffffff);

  // Whether the sprite id is drawable: a built-in shape or an asset file.
  bool Knows(std::string_view spriteId);

  // Frees textures unused for a number of frames, and sooner while the cache is over its
  // budget of a few megabytes; call once per rendered frame.
  void EndFrame();
  std::size_t TextureCount() const { return m_entries.size(); }
  // Pixel bytes of the textures held, and of every texture made so far.
  std::uint64_t Bytes() const { return m_bytes; }
  std::uint64_t BytesMade() const { return m_bytesMade; }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool art = false;
    std::uint64_t lastFrame = 0;
    // Made again soon after the budget dropped it (a pulse that rests between beats): kept over
    // the budget until it has gone unused for the whole keeping time.
    bool recurring = false;
  };
  using Key = std::tuple<std::string, int, int, int, std::uint32_t>;  // id, w, h, radius, tint
  enum class Source { Missing, Png, Svg, Builtin };

  Source Find(const std::string& id);
  std::string Resolve(std::string_view spriteId);
  Entry Make(const std::string& id, Source source, int width, int height, float unitPx,
             int radiusPx, std::uint32_t tintRgb);

  SDL_Renderer* m_renderer;
  std::string m_assetsDir;
  std::map<Key, Entry> m_entries;
  std::map<Key, std::uint64_t> m_droppedOverBudget;  // the frame each was dropped in
  std::map<std::string, Source, std::less<>> m_sources;
  std::set<std::string, std::less<>> m_warned;
  std::uint64_t m_frame = 1;
  std::uint64_t m_bytes = 0;
  std::uint64_t m_bytesMade = 0;
};

}  // namespace sdl
