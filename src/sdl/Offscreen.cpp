/*
 * Paints a world into a block of memory and hands the result back as PNG data or single colours.
 * The constructor builds a surface, a software renderer that draws into it, and a node renderer on
 * top; it stops at the first failure, and the null pointers left behind tell the other methods to
 * do nothing. A frame must be rendered before it is read: both render methods end by presenting,
 * which makes SDL carry out its queued drawing on the surface that the PNG and pixel methods read.
 */
#include "sdl/Offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "sdl/NodeRenderer.h"

namespace sdl {

bool Offscreen::StartHeadlessVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  // SDL reads this hint while the video subsystem starts, so it has to be set first.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    engine::Log::Warning(std::string("Cannot start the dummy video driver: ") + SDL_GetError());
    return false;
  }
  return true;
}

Offscreen::Offscreen(int width, int height, const std::string& assetsDir) {
  // A zero or negative size is raised to one pixel, so 0 by -5 gives a 1 by 1 surface.
  m_surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                             SDL_PIXELFORMAT_ARGB8888);
  if (m_surface == nullptr) {
    engine::Log::Error(std::string("Cannot make the off-screen surface: ") + SDL_GetError());
    return;
  }
  m_renderer = SDL_CreateSoftwareRenderer(m_surface);
  if (m_renderer == nullptr) {
    engine::Log::Error(std::string("Cannot make the software renderer: ") + SDL_GetError());
    return;
  }
  // The fit takes its size from the surface, not from the arguments, so it follows the clamping
  // above.
  m_fit.windowWidth = m_surface->w;
  m_fit.windowHeight = m_surface->h;
  m_nodeRenderer = std::make_unique<NodeRenderer>(m_renderer, assetsDir);
  m_nodeRenderer->UseStillLayer(m_surface->format->format);
}

Offscreen::~Offscreen() {
  // The node renderer was built on m_renderer and must go before it. Left to the automatic
  // destruction of members, it would outlive the renderer destroyed on the next line.
  m_nodeRenderer.reset();
  if (m_renderer != nullptr) SDL_DestroyRenderer(m_renderer);
  if (m_surface != nullptr) SDL_FreeSurface(m_surface);
}

void Offscreen::Render(engine::World& world) {
  if (m_renderer == nullptr) return;
  m_nodeRenderer->RenderWorld(world, m_fit);
  SDL_RenderPresent(m_renderer);
}

void Offscreen::RenderChanges(engine::World& world) {
  if (m_renderer == nullptr) return;
  // Prepare comes first because RenderChanges is given neither the world nor the fit.
  m_nodeRenderer->Prepare(world, m_fit);
  m_nodeRenderer->RenderChanges();
  SDL_RenderPresent(m_renderer);
}

bool Offscreen::SavePng(const std::string& path) const {
  if (m_surface == nullptr) return false;
  // PNG readers expect opaque pixels; the software target may leave alpha at 0.
  SDL_Surface* opaque = SDL_ConvertSurfaceFormat(m_surface, SDL_PIXELFORMAT_RGB24, 0);
  if (opaque == nullptr) return false;
  bool ok = IMG_SavePNG(opaque, path.c_str()) == 0;
  if (!ok) engine::Log::Error("Cannot write " + path + ": " + IMG_GetError());
  SDL_FreeSurface(opaque);
  return ok;
}

namespace {

// An SDL stream that appends what is written to a string, so that a failed file write can be
// told apart from a failed encoding.
struct PngBuffer {
  std::string bytes;
  Sint64 position = 0;
};

PngBuffer& BufferOf(SDL_RWops* stream) {
  return *static_cast<PngBuffer*>(stream->hidden.unknown.data1);
}

}  // namespace

// Encodes through a hand-made SDL stream whose callbacks find the local buffer through data1, so
// the buffer has to outlive the stream.
std::string Offscreen::EncodePng() const {
  if (m_surface == nullptr) return {};
  SDL_Surface* opaque = SDL_ConvertSurfaceFormat(m_surface, SDL_PIXELFORMAT_RGB24, 0);
  if (opaque == nullptr) return {};
  PngBuffer buffer;
  SDL_RWops* stream = SDL_AllocRW();
  if (stream == nullptr) {
    SDL_FreeSurface(opaque);
    return {};
  }
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->hidden.unknown.data1 = &buffer;
  stream->size = [](SDL_RWops* s) -> Sint64 {
    return static_cast<Sint64>(BufferOf(s).bytes.size());
  };
  stream->seek = [](SDL_RWops* s, Sint64 offset, int whence) -> Sint64 {
    PngBuffer& b = BufferOf(s);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? b.position
                                                : static_cast<Sint64>(b.bytes.size());
    // A seek to before the start fails and leaves the position alone. With 100 bytes held, an
    // offset of -20 from the end gives 80.
    if (base + offset < 0) return -1;
    b.position = base + offset;
    return b.position;
  };
  stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  stream->write = [](SDL_RWops* s, const void* data, size_t size, size_t count) -> size_t {
    PngBuffer& b = BufferOf(s);
    const size_t length = size * count;
    const auto at = static_cast<size_t>(b.position);
    // Grows the string only as far as needed, then overwrites in place: at position 4 of 10 bytes,
    // writing 8 makes the string 12 long. The result counts objects, not bytes, as SDL expects.
    if (b.bytes.size() < at + length) b.bytes.resize(at + length);
    b.bytes.replace(at, length, static_cast<const char*>(data), length);
    b.position += static_cast<Sint64>(length);
    return count;
  };
  stream->close = [](SDL_RWops*) -> int { return 0; };
  // The last argument, 0, leaves the stream open, so it is freed here by hand.
  const bool ok = IMG_SavePNG_RW(opaque, stream, 0) == 0;
  if (!ok) engine::Log::Error(std::string("Cannot encode the picture: ") + IMG_GetError());
  SDL_FreeRW(stream);
  SDL_FreeSurface(opaque);
  return ok ? std::move(buffer.bytes) : std::string();
}

engine::Color Offscreen::PixelAt(int x, int y) const {
  if (m_surface == nullptr || x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) return {};
  // The pitch counts bytes and may include padding, so the row is found on a byte pointer before
  // it is read as 32-bit pixels.
  const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(m_surface->pixels) +
                                                    y * m_surface->pitch);
  Uint8 r = 0;
  Uint8 g = 0;
  Uint8 b = 0;
  SDL_GetRGB(row[x], m_surface->format, &r, &g, &b);
  return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

engine::Color Offscreen::CanvasPixel(engine::Vec2 canvas) const {
  engine::Vec2 p = m_fit.CanvasToWindow(canvas);
  // Rounding down rather than towards zero keeps -0.5 outside the picture, as pixel -1 instead of
  // pixel 0.
  return PixelAt(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

}  // namespace sdl
