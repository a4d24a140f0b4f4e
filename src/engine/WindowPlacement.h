#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// A window's place on the desktop in screen points: its top-left corner and its size.
struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const WindowRect&) const = default;
};

// The stored form, "x,y,width,height".
std::string FormatWindowRect(const WindowRect& rect);
// The rectangle of a stored text; none for anything but four integers with a positive size.
std::optional<WindowRect> ParseWindowRect(std::string_view text);

// Where a remembered window opens among the displays there are now (their usable areas, the
// primary first): on the display it overlaps most, or centred on the primary one when it
// overlaps none (the display it was on is gone, or it was moved off every screen); shrunk to fit
// that display, never under the minimum size, and moved so that it lies wholly on it. None when
// there is no display.
std::optional<WindowRect> PlaceWindow(const WindowRect& saved, std::span<const WindowRect> displays,
                                      int minWidth, int minHeight);

}  // namespace engine
