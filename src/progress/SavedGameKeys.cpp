/*
 * Copies a chosen set of stored keys into a JSON object and writes such an object back. Capture
 * leaves out absent keys, and Apply takes that absence as an instruction to delete, so a round
 * trip with the same list also restores which keys did not exist. Apply checks the values before
 * it writes any.
 */
#include "progress/SavedGameKeys.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "progress/StoredKeys.h"

namespace SavedGameKeys {
namespace {

// The size is written out and must change with the list: one too small does not compile, one too
// large leaves empty keys at the end.
constexpr std::array<std::string_view, 16> kKeys{
    StoredKeys::GameId,
    StoredKeys::OldGame,
    StoredKeys::OldLife,
    StoredKeys::OldScore,
    StoredKeys::HighestNumber,
    StoredKeys::HighestNuminMap,
    StoredKeys::LowestNumber,
    StoredKeys::EliminateCount,
    StoredKeys::IsNumberEliminated,
    StoredKeys::ShowCreatedAgain,
    StoredKeys::DoubleCount,
    StoredKeys::OldRandom,
    StoredKeys::OldCoin,
    StoredKeys::ReplayName,
    StoredKeys::ReplayCommands,
    // A day's challenge game knows the day of its deal; the main game has no such key.
    StoredKeys::DailyDate,
};

// Shares all keys of the list above except ReplayCommands, so applying a replay's start neither
// overwrites nor deletes the stored commands.
constexpr std::array<std::string_view, 21> kReplayStartKeys{
    StoredKeys::GameId,
    StoredKeys::OldGame,
    StoredKeys::OldLife,
    StoredKeys::OldScore,
    StoredKeys::HighestNumber,
    StoredKeys::HighestNuminMap,
    StoredKeys::LowestNumber,
    StoredKeys::EliminateCount,
    StoredKeys::IsNumberEliminated,
    StoredKeys::ShowCreatedAgain,
    StoredKeys::DoubleCount,
    StoredKeys::OldRandom,
    StoredKeys::OldCoin,
    StoredKeys::ReplayName,
    StoredKeys::RecordScore,
    StoredKeys::GuideGame02,
    StoredKeys::RemoteConfigActive,
    StoredKeys::RemoteConfigApplied,
    StoredKeys::NewBlockCreatedReward,
    StoredKeys::DoubleHighestBlockPrice,
    StoredKeys::DailyDate,
};

}  // namespace

std::span<const std::string_view> Keys() {
  return kKeys;
}

std::span<const std::string_view> ReplayStartKeys() {
  return kReplayStartKeys;
}

nlohmann::ordered_json Capture(engine::PrefStore& prefs, std::span<const std::string_view> keys) {
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (std::string_view key : keys) {
    std::optional<engine::PrefStore::Entry> entry = prefs.Find(key);
    if (!entry) continue;
    // The stored kind decides the JSON type, which Apply later uses to choose between SetInt and
    // SetString.
    if (entry->kind == engine::PrefStore::Kind::Int) {
      values[std::string(key)] = entry->intValue;
    } else {
      values[std::string(key)] = entry->textValue;
    }
  }
  return values;
}

bool Apply(engine::PrefStore& prefs, const nlohmann::ordered_json& values,
           std::span<const std::string_view> keys) {
  if (!values.is_object()) return false;
  // A separate pass over all values, unlisted keys included, so that a refusal returns false
  // before the store is touched.
  for (const auto& [key, value] : values.items()) {
    const bool integer = value.is_number_integer() &&
                         value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                         value.get<int64_t>() <= std::numeric_limits<int>::max();
    if (!integer && !value.is_string()) return false;
  }
  engine::PrefStore::Transaction transaction(prefs);
  for (const auto& [key, value] : values.items()) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
      engine::Log::Warning("A kept game names the key " + engine::Log::Quote(key) +
                           ", which is no part of a game; it is left out");
      continue;
    }
    if (value.is_string()) {
      prefs.SetString(key, value.get<std::string>());
    } else {
      prefs.SetInt(key, value.get<int>());
    }
  }
  // Without this, keys of the game being replaced would mix into the restored one: a DailyDate
  // left by a challenge game would stay beside a main game that has none.
  for (std::string_view key : keys) {
    if (!values.contains(std::string(key))) prefs.DeleteKey(key);
  }
  return true;
}

}  // namespace SavedGameKeys
