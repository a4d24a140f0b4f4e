#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Date.h"

namespace engine {
class PrefStore;
}

// What the progress managers need from the engine, in one place: the current world's store, its
// wall clock and its text resources, plus tolerant readers for stored values.
namespace progress {

engine::PrefStore& Prefs();
core::LocalDateTime Now();
// The text of a resource such as "Config/Player"; nullopt (already logged) when missing.
std::optional<std::string> LoadText(std::string_view path);

// A stored date "y-M-d" at midnight; nullopt when it does not read as a real calendar date.
std::optional<core::LocalDateTime> ParseStoredDate(std::string_view text);

// A whole decimal int32 (optional sign, nothing else); nullopt otherwise.
std::optional<int32_t> ParseInt(std::string_view text);

}  // namespace progress
