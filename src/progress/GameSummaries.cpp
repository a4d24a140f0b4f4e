/*
 * Stores one summary per finished game as a numbered row of JSON text and reads them back. The
 * stored count decides which rows exist: ReadAll walks from 1 to it, and Add writes the next
 * number and raises it. Every row passes through FromText, which accepts it whole or rejects it,
 * so callers never see a half-filled summary.
 */
#include "progress/GameSummaries.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "progress/BoundedJson.h"
#include "progress/ProgressEnv.h"
#include "progress/StoredKeys.h"

namespace {

std::string RowKey(int32_t n) {
  return std::string(StoredKeys::GameSummaryPrefix) + std::to_string(n);
}

}  // namespace

std::string GameSummary::ToText() const {
  nlohmann::ordered_json row;
  row["game"] = game;
  row["score"] = score.ToStorageString();
  row["highest"] = highest.ToStorageString();
  row["moves"] = moves;
  row["merges"] = merges;
  row["longestChain"] = longestChain;
  row["date"] = date;
  row["daily"] = daily;
  return row.dump();
}

// Collects all members first, then checks their values, and builds the summary only when
// everything holds. Members it does not know are ignored.
std::optional<GameSummary> GameSummary::FromText(const std::string& text) {
  // A flat object: anything nested is no row, and is not worth a recursive read.
  const nlohmann::json row = progress::ParseBoundedJson(text, 1);
  if (!row.is_object()) return std::nullopt;
  // Returns a pointer into row, valid as long as row lives, or null when the member is absent or
  // not a string; both cases reject the text below.
  auto text_of = [&row](const char* name) -> const std::string* {
    auto it = row.find(name);
    return it != row.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
  };
  auto int_of = [&row](const char* name) -> std::optional<int64_t> {
    auto it = row.find(name);
    // A number written with a fraction, such as 3.0, is not an integer to the JSON library and
    // counts as missing.
    if (it == row.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int64_t>();
  };
  const std::string* game = text_of("game");
  const std::string* score = text_of("score");
  const std::string* highest = text_of("highest");
  const std::string* date = text_of("date");
  const std::optional<int64_t> moves = int_of("moves");
  const std::optional<int64_t> merges = int_of("merges");
  const std::optional<int64_t> chain = int_of("longestChain");
  auto daily = row.find("daily");
  if (!game || !score || !highest || !date || !moves || !merges || !chain || daily == row.end() ||
      !daily->is_boolean())
    return std::nullopt;
  std::optional<BigNum> scoreValue = progress::ParseStoredNumber(*score);
  std::optional<BigNum> highestValue = progress::ParseStoredNumber(*highest);
  // For merges and chain, -1 is allowed because it marks a value that could not be worked out. The
  // upper bound on chain makes the later cast to int exact.
  if (!scoreValue || !highestValue || !progress::ParseStoredDate(*date) || *moves < 0 ||
      *merges < -1 || *chain < -1 || *chain > INT32_MAX)
    return std::nullopt;
  GameSummary summary;
  summary.game = *game;
  summary.score = *scoreValue;
  summary.highest = *highestValue;
  summary.moves = *moves;
  summary.merges = *merges;
  summary.longestChain = static_cast<int>(*chain);
  summary.date = *date;
  summary.daily = daily->get<bool>();
  return summary;
}

namespace GameSummaries {

int32_t Count(engine::PrefStore& prefs) {
  // A negative stored count is read as 0; otherwise the cast to size_t in ReadAll would ask for an
  // enormous reservation.
  return std::max<int32_t>(0, prefs.GetInt(StoredKeys::GameSummaries, 0));
}

std::vector<GameSummary> ReadAll(engine::PrefStore& prefs) {
  std::vector<GameSummary> rows;
  const int32_t count = Count(prefs);
  rows.reserve(static_cast<size_t>(count));
  for (int32_t n = 1; n <= count; ++n) {
    const std::string key = RowKey(n);
    if (std::optional<GameSummary> row = GameSummary::FromText(prefs.GetString(key, ""))) {
      rows.push_back(std::move(*row));
    } else {
      // The bad row keeps its number and still counts, so later rows stay where they are and Add
      // goes on after the last number.
      engine::Log::Warning("The game summary " + engine::Log::Quote(key) +
                           " is unreadable; the statistics leave it out");
    }
  }
  return rows;
}

bool Has(engine::PrefStore& prefs, const std::string& game) {
  // Parses all rows on each call, so the cost grows with the number of games, and an unreadable
  // row cannot match.
  for (const GameSummary& row : ReadAll(prefs))
    if (row.game == game) return true;
  return false;
}

bool Add(engine::PrefStore& prefs, const GameSummary& summary) {
  if (Has(prefs, summary.game)) return false;
  const int32_t n = Count(prefs) + 1;
  // Row and count belong together: with a count of 4, row 5 is written and the count becomes 5. A
  // row without its count would be invisible to ReadAll and overwritten by the next Add.
  engine::PrefStore::Transaction transaction(prefs);
  prefs.SetString(RowKey(n), summary.ToText());
  prefs.SetInt(StoredKeys::GameSummaries, n);
  return true;
}

bool Rebuilt(engine::PrefStore& prefs) {
  // Any stored value other than 1, or none, means the rebuild has not been done.
  return prefs.GetInt(StoredKeys::GameSummariesRebuilt, 0) == 1;
}

void MarkRebuilt(engine::PrefStore& prefs) {
  prefs.SetInt(StoredKeys::GameSummariesRebuilt, 1);
}

}  // namespace GameSummaries
