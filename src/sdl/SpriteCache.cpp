/*
 * Turns a sprite id and a pixel size into a ready-tinted texture and keeps it for later frames.
 * Get resolves the id to a source, builds a key from id, rounded size, radius and tint, and calls
 * Make only when the key is not held yet. Get also stamps the entry with the current frame;
 * EndFrame advances that frame and drops what has gone unused. Whatever stays on screen therefore
 * has to pass through Get regularly, or its texture ages out. Source lookups and warnings are
 * remembered for the life of the cache.
 */
#include "sdl/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/Log.h"
#include "sdl/ShapeRaster.h"

namespace sdl {
namespace {

// Plain gives no texture at all unless the caller asks for a corner radius; Get then treats it
// like Rounded.
enum class Shape { Plain, Rounded, Ellipse };

// One table of the built-in shapes. Radii are either relative to the shorter side or fixed in
// canvas units (panels keep their corners when they grow).
struct Builtin {
  std::string_view id;
  Shape shape;
  float relativeRadius;  // of min(width, height)
  float fixedRadius;     // canvas units; used when relativeRadius is 0
  float lip;             // bottom lip, relative to the height
  float lipShade;
  float ring;  // ring thickness relative to the shorter side; 0 fills
};

constexpr Builtin kBuiltins[] = {
    {"", Shape::Plain, 0, 0, 0, 1, 0},
    {"rect", Shape::Plain, 0, 0, 0, 1, 0},
    {"mask", Shape::Plain, 0, 0, 0, 1, 0},
    {"tile", Shape::Rounded, 0.2f, 0, 0.07f, 0.8f, 0},
    {"block", Shape::Rounded, 0.2f, 0, 0.07f, 0.8f, 0},
    {"slot", Shape::Rounded, 0.2f, 0, 0, 1, 0},
    {"panel", Shape::Rounded, 0, 44, 0, 1, 0},
    {"card", Shape::Rounded, 0, 26, 0, 1, 0},
    {"button", Shape::Rounded, 0.32f, 0, 0.09f, 0.78f, 0},
    {"pill", Shape::Rounded, 0.5f, 0, 0, 1, 0},
    {"bar", Shape::Rounded, 0.5f, 0, 0, 1, 0},
    {"circle", Shape::Ellipse, 0, 0, 0, 1, 0},
    {"dot", Shape::Ellipse, 0, 0, 0, 1, 0},
    {"particle", Shape::Ellipse, 0, 0, 0, 1, 0},
    {"ring", Shape::Ellipse, 0, 0, 0, 1, 0.12f},
    {"confetti", Shape::Rounded, 0.25f, 0, 0, 1, 0},
};

const Builtin* FindBuiltin(std::string_view id) {
  for (const Builtin& b : kBuiltins) {
    if (b.id == id) return &b;
  }
  return nullptr;
}

const Builtin& Fallback() {
  // The index follows the order of kBuiltins, so a row inserted above "card" changes the fallback.
  return kBuiltins[7];
}  // "card": visible, yet plainly a stand-in

// Large textures are made at a coarser step so that a growing popup reuses a few of them.
int Quantise(float px) {
  // Up to 256 the size is exact; above that it rounds up to a multiple of 4, and above 512 to a
  // multiple of 8: 301 gives 304 and 601 gives 608.
  int v = std::max(1, static_cast<int>(std::lround(px)));
  if (v > 512) return (v + 7) / 8 * 8;
  if (v > 256) return (v + 3) / 4 * 4;
  return v;
}

// SVG art is rasterised on a ladder of sizes (about 6 % apart) and scaled to the exact size.
int SvgStep(float px) {
  // Takes the first rung of 4 * 1.06^n at or above the request, so the size asked of the
  // rasteriser is not below the quad's: 100 px needs n = 56, which gives 105. Requests under 4 px
  // use the first rung, and log never sees zero.
  float v = std::max(px, 4.0f);
  float step = std::ceil(std::log(v / 4.0f) / std::log(1.06f));
  return static_cast<int>(std::ceil(4.0f * std::pow(1.06f, step)));
}

// An entry last used in frame 10 is dropped when m_frame reaches 101, the first value for which 10
// + 90 < m_frame holds.
constexpr std::uint64_t kKeepFrames = 90;
// Over the budget, textures that have gone unused for a few frames are dropped, oldest first;
// what is on screen stays whatever it weighs.
constexpr std::uint64_t kMaxBytes = 4ull << 20;
constexpr std::uint64_t kBudgetGraceFrames = 10;

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::string assetsDir)
    : m_renderer(renderer), m_assetsDir(std::move(assetsDir)) {}

// SDL frees a renderer's textures along with it, so the cache has to be destroyed before the
// renderer.
SpriteCache::~SpriteCache() {
  for (auto& [key, entry] : m_entries)
    SDL_DestroyTexture(entry.texture);
}

SpriteCache::Source SpriteCache::Find(const std::string& id) {
  // The answer is cached, Missing included, so an id costs its file checks once and a file added
  // later is not noticed.
  if (auto it = m_sources.find(id); it != m_sources.end()) return it->second;
  Source source = Source::Missing;
  std::error_code ec;
  // Ids are names of our own art; anything that could leave the folder is refused.
  bool safe = id.find("..") == std::string::npos && (id.empty() || id.front() != '/');
  std::string base = m_assetsDir + "/sprites/" + id;
  // A built-in name gives way to a PNG of that name but not to an SVG, because this test comes
  // before the SVG one.
  if (FindBuiltin(id) != nullptr && !std::filesystem::is_regular_file(base + ".png", ec)) {
    source = Source::Builtin;
  } else if (safe && std::filesystem::is_regular_file(base + ".png", ec)) {
    source = Source::Png;
  } else if (safe && std::filesystem::is_regular_file(base + ".svg", ec)) {
    source = Source::Svg;
  }
  m_sources.emplace(id, source);
  return source;
}

std::string SpriteCache::Resolve(std::string_view spriteId) {
  // Screens may name art by a folder-like id ("icon/gem"); the art folder is flat.
  std::string id(spriteId);
  // The full id wins over its leaf. When neither is known the full id comes back, so the warning
  // names what the screen asked for.
  if (Find(id) != Source::Missing) return id;
  std::size_t slash = id.rfind('/');
  if (slash == std::string::npos) return id;
  std::string leaf = id.substr(slash + 1);
  return Find(leaf) != Source::Missing ? leaf : id;
}

bool SpriteCache::Knows(std::string_view spriteId) {
  return Find(Resolve(spriteId)) != Source::Missing;
}

SpriteCache::Sprite SpriteCache::Get(std::string_view spriteId, float widthPx, float heightPx,
                                     float unitPx, float cornerRadius, std::uint32_t tintRgb) {
  std::string id = Resolve(spriteId);
  Source source = Find(id);
  if (source == Source::Missing && m_warned.insert(id).second) {
    engine::Log::Warning("No sprite \"" + id + "\" (assets/sprites); drawing a plain card");
  }
  const Builtin* builtin = source == Source::Builtin ? FindBuiltin(id) : nullptr;
  bool rounded = cornerRadius > 0.0f && (builtin != nullptr && builtin->shape != Shape::Ellipse);
  if (builtin != nullptr && builtin->shape == Shape::Plain && !rounded) return {};

  int width = 0;
  int height = 0;
  int radiusKey = -1;
  // Width and height stay 0 in the key, so all drawn sizes of a picture share one entry per tint.
  if (source == Source::Png) {
    // A picture is loaded once at its own size and scaled when drawn.
  } else if (source == Source::Svg) {
    width = SvgStep(widthPx);
    height = SvgStep(heightPx);
  } else {
    width = Quantise(widthPx);
    height = Quantise(heightPx);
    const Builtin& b = builtin != nullptr ? *builtin : Fallback();
    if (rounded) {
      radiusKey = static_cast<int>(std::lround(cornerRadius * unitPx));
    } else if (b.relativeRadius == 0.0f && b.shape == Shape::Rounded) {
      // Fixed radii go into the key because the same pixel size can occur at different unitPx: a
      // panel's 44 units are 22 px at 0.5 and 44 px at 1. Relative radii follow from the size and
      // need no key.
      radiusKey = static_cast<int>(std::lround(b.fixedRadius * unitPx));
    }
  }
  Key key{id, width, height, radiusKey, tintRgb & 0xffffff};
  auto it = m_entries.find(key);
  if (it == m_entries.end()) {
    Entry entry = Make(id, source, width, height, unitPx, rounded ? radiusKey : -1, tintRgb);
    if (entry.texture == nullptr) return {};
    if (auto dropped = m_droppedOverBudget.find(key); dropped != m_droppedOverBudget.end()) {
      // The budget dropped this key recently; marking it recurring keeps EndFrame from dropping
      // and remaking it over and over.
      entry.recurring = true;
      m_droppedOverBudget.erase(dropped);
    }
    m_bytes += static_cast<std::uint64_t>(entry.width) * entry.height * 4;
    m_bytesMade += static_cast<std::uint64_t>(entry.width) * entry.height * 4;
    it = m_entries.emplace(key, entry).first;
  }
  it->second.lastFrame = m_frame;
  return {it->second.texture, it->second.width, it->second.height, it->second.art};
}

SpriteCache::Entry SpriteCache::Make(const std::string& id, Source source, int width, int height,
                                     float unitPx, int radiusPx, std::uint32_t tintRgb) {
  SDL_Surface* surface = nullptr;
  std::string base = m_assetsDir + "/sprites/" + id;
  if (source == Source::Png) {
    surface = IMG_Load((base + ".png").c_str());
  } else if (source == Source::Svg) {
    if (SDL_RWops* rw = SDL_RWFromFile((base + ".svg").c_str(), "rb")) {
      surface = IMG_LoadSizedSVG_RW(rw, width, height);
      // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here whether or not the load
      // worked.
      SDL_RWclose(rw);
    }
  } else {
    const Builtin& b = source == Source::Builtin ? *FindBuiltin(id) : Fallback();
    float shorter = static_cast<float>(std::min(width, height));
    if (b.shape == Shape::Ellipse) {
      surface = ShapeRaster::Ellipse(width, height, b.ring * shorter);
    } else {
      float radius = b.relativeRadius > 0.0f ? b.relativeRadius * shorter : b.fixedRadius * unitPx;
      if (radiusPx >= 0) radius = static_cast<float>(radiusPx);
      surface = ShapeRaster::RoundedRect(width, height, radius, b.lip * height, b.lipShade);
    }
  }
  if (surface == nullptr) {
    if (m_warned.insert(id).second) {
      engine::Log::Warning("Cannot make sprite \"" + id + "\": " + SDL_GetError());
    }
    return {};
  }
  if ((tintRgb & 0xffffff) != 0xffffff) {
    // The loop below reads 32-bit pixels with alpha in the top byte, and a loaded picture may have
    // another layout.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
      SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(surface);
      surface = converted;
      if (surface == nullptr) return {};
    }
    const std::uint32_t tr = (tintRgb >> 16) & 0xff;
    const std::uint32_t tg = (tintRgb >> 8) & 0xff;
    const std::uint32_t tb = tintRgb & 0xff;
    for (int y = 0; y < surface->h; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                   y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) {
        std::uint32_t p = row[x];
        // Each channel is scaled by tint / 255 and alpha is kept: red 200 under a tint of 128
        // becomes 100.
        std::uint32_t r = ((p >> 16) & 0xff) * tr / 255;
        std::uint32_t g = ((p >> 8) & 0xff) * tg / 255;
        std::uint32_t b = (p & 0xff) * tb / 255;
        row[x] = (p & 0xff000000) | (r << 16) | (g << 8) | b;
      }
    }
  }
  Entry entry;
  entry.art = source == Source::Png || source == Source::Svg;
  entry.texture = SDL_CreateTextureFromSurface(m_renderer, surface);
  entry.width = surface->w;
  entry.height = surface->h;
  SDL_FreeSurface(surface);
  if (entry.texture != nullptr) {
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
  }
  return entry;
}

void SpriteCache::EndFrame() {
  ++m_frame;
  auto drop = [this](std::map<Key, Entry>::iterator it) {
    m_bytes -= static_cast<std::uint64_t>(it->second.width) * it->second.height * 4;
    SDL_DestroyTexture(it->second.texture);
    return m_entries.erase(it);
  };
  std::vector<std::map<Key, Entry>::iterator> idle;
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (it->second.lastFrame + kKeepFrames < m_frame) {
      it = drop(it);
      continue;
    }
    if (!it->second.recurring && it->second.lastFrame + kBudgetGraceFrames < m_frame) {
      idle.push_back(it);
    }
    ++it;
  }
  // Forgets drops older than the keeping time, so a key that returns later starts as an ordinary
  // entry.
  std::erase_if(m_droppedOverBudget,
                [this](const auto& dropped) { return dropped.second + kKeepFrames < m_frame; });
  if (m_bytes <= kMaxBytes) return;
  std::sort(idle.begin(), idle.end(),
            [](const auto& a, const auto& b) { return a->second.lastFrame < b->second.lastFrame; });
  // Erasing from a std::map invalidates only the erased iterator, so the rest of the list stays
  // usable.
  for (auto it : idle) {
    if (m_bytes <= kMaxBytes) break;
    // The key must be copied before drop erases the entry that holds it.
    m_droppedOverBudget[it->first] = m_frame;
    drop(it);
  }
}

}  // namespace sdl
