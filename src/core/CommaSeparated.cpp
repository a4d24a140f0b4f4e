/*
 * Cuts a text at its commas in one forward scan, where the piece after the last comma ends the
 * loop, even when empty.
 */
#include "core/CommaSeparated.h"

namespace core {

std::vector<std::string_view> SplitCommas(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::string_view::size_type start = 0;
  while (true) {
    const auto comma = text.find(',', start);
    if (comma == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

}  // namespace core
