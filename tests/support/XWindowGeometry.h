// The X window's own geometry, kept apart from the tests so Xlib's macros stay out of them.
#pragma once

#include <ostream>

struct SDL_Window;

struct XWindowGeometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const XWindowGeometry&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const XWindowGeometry& g) {
  return out << g.width << "x" << g.height << "+" << g.x << "+" << g.y;
}

// What the X server shows of an SDL window, which SDL's own figures may not match; all zero when
// the window is not on X.
XWindowGeometry ShownGeometry(SDL_Window* window);
