/*
 * Maps command-line language codes to the settings' language numbers through one table, which also
 * supplies the list of codes for messages in its own order.
 */
#include "app/LanguageCodes.h"

#include <array>
#include <utility>

#include "progress/Language.h"

namespace app {
namespace {

constexpr std::array<std::pair<std::string_view, int32_t>, 7> kCodes{{
    {"en", Language::kEnglish},
    {"zh", Language::kChineseSimplified},
    {"zh-TW", Language::kChineseTraditional},
    {"id", Language::kIndonesian},
    {"pt", Language::kPortuguese},
    {"ja", Language::kJapanese},
    {"ru", Language::kRussian},
}};

}  // namespace

std::optional<int32_t> LanguageOfCode(std::string_view code) {
  for (const auto& [name, id] : kCodes) {
    // The match is exact, case included: "zh-TW" is found, "zh-tw" is not.
    if (name == code) return id;
  }
  return std::nullopt;
}

std::string LanguageCodeList() {
  std::string out;
  for (const auto& [name, id] : kCodes) {
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

}  // namespace app
