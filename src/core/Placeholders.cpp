/*
 * Substitutes values by position in one string, replacing just the first match of each mark, so a
 * second "{0}" stays as text.
 */
#include "core/Placeholders.h"

namespace core {

std::string FillPlaceholders(std::string text, std::initializer_list<std::string_view> values) {
  int index = 0;
  for (std::string_view value : values) {
    const std::string placeholder = "{" + std::to_string(index++) + "}";
    if (const std::size_t at = text.find(placeholder); at != std::string::npos)
      text.replace(at, placeholder.size(), value);
  }
  return text;
}

}  // namespace core
