#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace core {

// The texts of the game and of the ad lines carry numbered placeholders ("Ad break in {0}"):
// the first "{0}" takes the first value, the first "{1}" the second, and so on. A placeholder the
// text lacks is skipped; one with no value stays as it is.
std::string FillPlaceholders(std::string text, std::initializer_list<std::string_view> values);

}  // namespace core
