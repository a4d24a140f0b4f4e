#include "progress/ProgressEnv.h"

#include <charconv>

#include "engine/Clock.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace progress {

engine::PrefStore& Prefs() {
  return engine::World::Current().Prefs();
}

core::LocalDateTime Now() {
  return engine::World::Current().GetClock().Now();
}

std::optional<std::string> LoadText(std::string_view path) {
  return engine::World::Current().GetResources().LoadText(path);
}

std::optional<core::LocalDateTime> ParseStoredDate(std::string_view text) {
  return core::LocalDateTime::ParseDateParts(text);
}

std::optional<int32_t> ParseInt(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace progress
