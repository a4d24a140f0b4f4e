/*
 * Fetches the current world's services anew on each call and turns stored text and integers into
 * checked values. The text readers answer nullopt for input they refuse, which leaves the fallback
 * to the caller. Integers go from ReadStoredInt, which looks up the key's default and range, to
 * HoldInRange, which clamps them and remembers in the world which bad values were already logged.
 */
#include "progress/ProgressEnv.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <string>
#include <utility>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "progress/StoredKeys.h"

namespace progress {
namespace {

// The out-of-range stored values already reported in this world.
struct ReportedValues {
  std::set<std::pair<std::string, int32_t>> seen;
};

}  // namespace

engine::PrefStore& Prefs() {
  return engine::World::Current().Prefs();
}

core::LocalDateTime Now() {
  return engine::World::Current().GetClock().Now();
}

std::optional<std::string> LoadText(std::string_view path) {
  return engine::World::Current().GetResources().LoadText(path);
}

namespace {
constexpr std::size_t npos = std::string_view::npos;
}  // namespace

std::optional<BigNum> ParseStoredNumber(std::string_view text) {
  // Splits at the first character that is neither a digit nor a point: "12.5K" gives the number
  // "12.5" and the letters "K", while "-5" gives an empty number and is refused below.
  const std::size_t digitsEnd = text.find_first_not_of("0123456789.");
  const std::string_view number = text.substr(0, digitsEnd);
  const std::string_view letters =
      digitsEnd == std::string_view::npos ? std::string_view() : text.substr(digitsEnd);
  if (number.empty() || number.front() == '.' || number.back() == '.' ||
      std::count(number.begin(), number.end(), '.') > 1) {
    return std::nullopt;
  }
  // The length test matters because find would also accept a longer run such as "KM" as part of
  // "KMBTQ".
  const bool named = letters.size() == 1 && std::string_view("KMBTQ").find(letters) != npos;
  const bool lowercase = !letters.empty() && letters.size() <= 7 &&
                         letters.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == npos;
  if (!letters.empty() && !named && !lowercase) return std::nullopt;
  return BigNum::Parse(text);
}

std::optional<core::LocalDateTime> ParseStoredDate(std::string_view text) {
  return core::LocalDateTime::ParseDateParts(text);
}

std::optional<int32_t> ParseInt(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // from_chars takes a leading minus but no plus, so the plus is removed first.
  if (text.front() == '+') text.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A value beyond int32 sets error, and "12x" yields 12 but stops before the end; both are
  // refused.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

StoredInt ReadStoredInt(std::string_view key) {
  const StoredKeys::Info* info = StoredKeys::Find(key);
  // An unlisted or non-integer key yields 0 with outOfRange false, so only the log tells it from a
  // stored 0.
  if (!info || info->kind != StoredKeys::Kind::Int) {
    engine::Log::Error("Not an integer key of the store: " + std::string(key));
    return {};
  }
  const int32_t stored = Prefs().GetInt(key, info->intDefault);
  return HoldInRange(key, stored, info->lowest, info->highest);
}

StoredInt HoldInRange(std::string_view key, int32_t value, int32_t lowest, int32_t highest) {
  // std::clamp requires its lower bound not to exceed the upper one, so reversed bounds collapse
  // to lowest. In [1, 5], a 9 is held to 5.
  const int32_t held = std::clamp(value, lowest, std::max(lowest, highest));
  if (held == value) return {value, false};
  auto& reported = engine::World::Current().Instance<ReportedValues>().seen;
  if (reported.emplace(std::string(key), value).second) {
    engine::Log::Warning("Stored " + std::string(key) + " " + std::to_string(value) +
                         " is out of range [" + std::to_string(lowest) + ", " +
                         std::to_string(highest) + "]; reading " + std::to_string(held));
  }
  return {held, true};
}

}  // namespace progress
