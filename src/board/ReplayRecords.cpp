/*
 * Loads and saves the record-game list as one JSON text in the preference store; changes made
 * through Add or SetHighestBlock reach the store only when Write replaces that text.
 */
#include "board/ReplayRecords.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "board/Replay.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "progress/BoundedJson.h"
#include "progress/StoredKeys.h"

ReplayRecords ReplayRecords::Read(engine::PrefStore& prefs) {
  ReplayRecords records;
  const std::string text = prefs.GetString(StoredKeys::ReplayRecords, "");
  if (text.empty()) return records;
  // Two levels and no more: deeper text is no record list.
  const nlohmann::json doc = progress::ParseBoundedJson(text, 2);
  std::optional<BigNum> highest;
  // The tests run left to right, so a key is indexed only once contains has found it: operator[]
  // on a const document must not be given an absent key. The last test fills highest, so it holds
  // a value whenever readable is true.
  const bool readable = doc.is_object() && doc.contains("highest") && doc["highest"].is_string() &&
                        doc.contains("games") && doc["games"].is_array() &&
                        (highest = BigNum::Parse(doc["highest"].get<std::string>())).has_value();
  if (!readable) {
    engine::Log::Warning("The list of record games is unreadable; it starts again");
    return records;
  }
  records.m_highest = *highest;
  // A bad entry is skipped without losing the others, and Add drops repeats.
  for (const auto& name : doc["games"]) {
    if (name.is_string() && Replay::IsValidName(name.get<std::string>()))
      records.Add(name.get<std::string>());
  }
  return records;
}

void ReplayRecords::Write(engine::PrefStore& prefs) const {
  nlohmann::json doc;
  // The display form would cut 33.554432M to 33.554M, lowering the record at each reload.
  doc["highest"] = m_highest.ToStorageString();
  doc["games"] = m_games;
  prefs.SetString(StoredKeys::ReplayRecords, doc.dump());
}

bool ReplayRecords::Has(const std::string& name) const {
  return std::find(m_games.begin(), m_games.end(), name) != m_games.end();
}

bool ReplayRecords::Add(const std::string& name) {
  if (Has(name)) return false;
  m_games.push_back(name);
  return true;
}
