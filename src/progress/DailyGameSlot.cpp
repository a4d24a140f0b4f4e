/*
 * Swaps the store's saved-game keys between the main game and the day's challenge. Open sets the
 * main game aside as one JSON text and applies the day's keys; Close goes the other way. The text
 * set aside is also the mark of an open challenge, so Open refuses while it reads as an object and
 * cannot overwrite the main game with the day's. Both do their writes inside one store
 * transaction.
 */
#include "progress/DailyGameSlot.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "progress/BoundedJson.h"
#include "progress/ProgressEnv.h"
#include "progress/SavedGameKeys.h"
#include "progress/StoredKeys.h"

namespace {

// Every key the board's game and its replay's start read: these are swapped whole.
const std::vector<std::string_view>& SwappedKeys() {
  static const std::vector<std::string_view> keys = [] {
    std::vector<std::string_view> all(SavedGameKeys::Keys().begin(), SavedGameKeys::Keys().end());
    for (std::string_view key : SavedGameKeys::ReplayStartKeys()) {
      // A key that stands in both lists is taken once.
      if (std::find(all.begin(), all.end(), key) == all.end()) all.push_back(key);
    }
    return all;
  }();
  return keys;
}

// A flat object of stored keys, or null for none or an unreadable text.
nlohmann::ordered_json Stored(const char* key) {
  const std::string text = progress::Prefs().GetString(key, "");
  if (text.empty()) return nullptr;
  nlohmann::ordered_json keys = progress::ParseBoundedJson<nlohmann::ordered_json>(text, 1);
  return keys.is_object() ? keys : nullptr;
}

std::string DateIn(const nlohmann::ordered_json& keys) {
  if (!keys.is_object()) return {};
  auto it = keys.find(StoredKeys::DailyDate);
  return it != keys.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

namespace DailyGameSlot {

bool Open(const std::string& date) {
  engine::PrefStore& prefs = progress::Prefs();
  if (IsOpen()) return false;
  // Captured before the first write, while the keys still hold the main game.
  const nlohmann::ordered_json main = SavedGameKeys::Capture(prefs, SwappedKeys());
  nlohmann::ordered_json day = Stored(StoredKeys::DailyGame);
  // DateIn answers an empty string when no game is kept, so for a real date a missing game and one
  // of another day both lead to a fresh deal.
  if (DateIn(day) != date) {
    day = nlohmann::ordered_json::object();
    day[StoredKeys::GuideGame02] = 1;
    day[StoredKeys::DailyDate] = date;
  }
  engine::PrefStore::Transaction transaction(prefs);
  prefs.SetString(StoredKeys::DailyMainGame, main.dump());
  // From here the day's game lives in the saved-game keys; Close stores this copy again when it is
  // to be kept.
  prefs.DeleteKey(StoredKeys::DailyGame);
  if (!SavedGameKeys::Apply(prefs, day, SwappedKeys())) {
    engine::Log::Warning("The kept day's game holds values no game stores; a fresh deal starts");
    nlohmann::ordered_json fresh = nlohmann::ordered_json::object();
    fresh[StoredKeys::GuideGame02] = 1;
    fresh[StoredKeys::DailyDate] = date;
    SavedGameKeys::Apply(prefs, fresh, SwappedKeys());
  }
  return true;
}

bool Close(bool keep) {
  engine::PrefStore& prefs = progress::Prefs();
  const nlohmann::ordered_json main = Stored(StoredKeys::DailyMainGame);
  if (main.is_null()) return false;
  // Must come before Apply, which puts the main game over these same keys.
  const nlohmann::ordered_json day = SavedGameKeys::Capture(prefs, SwappedKeys());
  engine::PrefStore::Transaction transaction(prefs);
  if (keep) {
    prefs.SetString(StoredKeys::DailyGame, day.dump());
  } else {
    prefs.DeleteKey(StoredKeys::DailyGame);
  }
  if (!SavedGameKeys::Apply(prefs, main, SwappedKeys()))
    engine::Log::Warning("The main game set aside holds values no game stores; it is let go");
  // Removing this text is what makes IsOpen answer false, and it goes even when Apply refused the
  // values.
  prefs.DeleteKey(StoredKeys::DailyMainGame);
  return true;
}

bool IsOpen() {
  return !Stored(StoredKeys::DailyMainGame).is_null();
}

std::string OpenDate() {
  return IsOpen() ? progress::Prefs().GetString(StoredKeys::DailyDate, "") : std::string();
}

}  // namespace DailyGameSlot
