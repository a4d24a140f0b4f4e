#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/BigNum.h"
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

// A number as the game stores it (the storage or the display form, never negative): decimal
// digits with an optional fraction, then nothing or one magnitude name ("K", "M", "B", "T", "Q",
// or up to seven lowercase letters). nullopt for anything else, such as "1e300", "-5" or "2x";
// the lenient BigNum parser would read those as some other number.
std::optional<BigNum> ParseStoredNumber(std::string_view text);

// A whole decimal int32 (optional sign, nothing else); nullopt otherwise.
std::optional<int32_t> ParseInt(std::string_view text);

// A stored integer as the game may use it; outOfRange when the store held something else.
struct StoredInt {
  int32_t value = 0;
  bool outOfRange = false;
};

// The integer under key, a key of StoredKeys' table: the table's default when absent, and a value
// outside the table's range read as the nearest end of it. Nothing is written back.
StoredInt ReadStoredInt(std::string_view key);

// value held to [lowest, highest]. A value outside is logged once per world for each key and
// stored value, so a reader used every frame does not repeat the warning.
StoredInt HoldInRange(std::string_view key, int32_t value, int32_t lowest, int32_t highest);

}  // namespace progress
