#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <string>

namespace sdl {

struct PaintItem;

// FNV-1a over the bytes of what is drawn.
struct Fingerprint {
  std::uint64_t value = 1469598103934665603ull;
  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      value ^= bytes[i];
      value *= 1099511628211ull;
    }
  }
  template <class T>
  void Add(const T& v) {
    Add(&v, sizeof v);
  }
  void Add(const std::string& s) {
    Add(s.data(), s.size());
    Add(s.size());
  }
};

// Everything about an item that changes its pixels, and where they go (never 0, which marks
// "draws nothing").
std::uint64_t HashOf(const PaintItem& item, const SDL_Rect& bounds, int variant);

}  // namespace sdl
