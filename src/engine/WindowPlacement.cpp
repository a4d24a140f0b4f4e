/*
 * Converts a window rectangle to and from its stored text and fits a remembered one onto the
 * displays at hand. PlaceWindow picks a display, settles the size and then the position, which
 * depends on that size. No state is kept, and an empty optional reports that there is no result.
 */
#include "engine/WindowPlacement.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

namespace engine {

std::string FormatWindowRect(const WindowRect& rect) {
  return std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.width) +
         "," + std::to_string(rect.height);
}

std::optional<WindowRect> ParseWindowRect(std::string_view text) {
  int values[4] = {};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (at == end || *at != ',') return std::nullopt;
      ++at;
    }
    // from_chars takes a minus sign but no leading space or plus, and reports overflow as an
    // error: "10, 20,30,40" fails at the space.
    const auto [next, error] = std::from_chars(at, end, values[i]);
    if (error != std::errc()) return std::nullopt;
    at = next;
  }
  if (at != end || values[2] <= 0 || values[3] <= 0) return std::nullopt;
  return WindowRect{values[0], values[1], values[2], values[3]};
}

namespace {

// The edges are summed in 64 bits because x + width may exceed int. Both signs are tested, since
// two negative extents would multiply to a positive area.
std::int64_t Overlap(const WindowRect& a, const WindowRect& b) {
  const std::int64_t w =
      std::min<std::int64_t>(std::int64_t{a.x} + a.width, std::int64_t{b.x} + b.width) -
      std::max(a.x, b.x);
  const std::int64_t h =
      std::min<std::int64_t>(std::int64_t{a.y} + a.height, std::int64_t{b.y} + b.height) -
      std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

std::optional<WindowRect> PlaceWindow(const WindowRect& saved, std::span<const WindowRect> displays,
                                      int minWidth, int minHeight) {
  std::vector<WindowRect> usable;
  for (const WindowRect& display : displays)
    if (display.width > 0 && display.height > 0) usable.push_back(display);
  if (usable.empty()) return std::nullopt;
  const WindowRect* home = nullptr;
  std::int64_t best = 0;
  for (const WindowRect& display : usable) {
    const std::int64_t area = Overlap(saved, display);
    // Being strict, this leaves a tie to the earlier display and never picks one with no overlap.
    if (area > best) best = area, home = &display;
  }
  const bool lost = home == nullptr;
  if (lost) home = &usable.front();
  WindowRect placed = saved;
  // The lower bound is capped because clamp needs low <= high: a minimum of 800 on a display 640
  // wide gives 640.
  placed.width = std::clamp(saved.width, std::min(minWidth, home->width), home->width);
  placed.height = std::clamp(saved.height, std::min(minHeight, home->height), home->height);
  if (lost) {
    placed.x = home->x + (home->width - placed.width) / 2;
    placed.y = home->y + (home->height - placed.height) / 2;
  } else {
    // On a display from 0 to 1920, a window 800 wide may start at 1120 at most, so a saved x of
    // 1500 becomes 1120.
    placed.x = std::clamp(placed.x, home->x, home->x + home->width - placed.width);
    placed.y = std::clamp(placed.y, home->y, home->y + home->height - placed.height);
  }
  return placed;
}

}  // namespace engine
