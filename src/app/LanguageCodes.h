#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The language of a command-line code (en, zh, zh-TW, id, pt, ja, ru: the seven languages of the
// settings), as the language manager numbers it; nullopt for any other code.
std::optional<int32_t> LanguageOfCode(std::string_view code);
// "en, zh, zh-TW, id, pt, ja, ru", for messages and --help.
std::string LanguageCodeList();

}  // namespace app
