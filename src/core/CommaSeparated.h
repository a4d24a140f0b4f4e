#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The comma-separated texts of the save store ("type,value,key,status", the board and queue, the
// score, skin and trial lists): split into pieces and joined back. Pieces never hold a comma, so
// there is no quoting; splitting a joined text gives the same pieces again.

// The pieces in order: n commas always give n + 1 pieces, so "" is one empty piece and "a," ends
// in an empty one. The views point into text.
std::vector<std::string_view> SplitCommas(std::string_view text);

// The pieces (anything that converts to std::string_view) with "," between them.
template <class Pieces>
std::string JoinCommas(const Pieces& pieces) {
  std::string text;
  bool first = true;
  for (const auto& piece : pieces) {
    if (!first) text += ',';
    first = false;
    text += std::string_view(piece);
  }
  return text;
}

inline std::string JoinCommas(std::initializer_list<std::string_view> pieces) {
  return JoinCommas<std::initializer_list<std::string_view>>(pieces);
}

// Each item written by toText (a callable or a member function such as
// &BigNum::ToStorageString), with "," between them.
template <class Items, class ToText>
std::string JoinCommas(const Items& items, ToText&& toText) {
  std::string text;
  bool first = true;
  for (const auto& item : items) {
    if (!first) text += ',';
    first = false;
    text += std::invoke(toText, item);
  }
  return text;
}

}  // namespace core
