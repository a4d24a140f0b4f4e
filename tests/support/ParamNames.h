// Names for parameterised cases built from their texts.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace testsupport {

// gtest takes only letters, digits and '_'. Each other character becomes one '_' so texts
// differing only in punctuation length stay apart; gtest itself refuses a repeated name.
inline std::string ParamName(std::string_view text) {
  std::string name;
  for (char ch : text)
    name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name.empty() ? "Empty" : name;
}

}  // namespace testsupport
