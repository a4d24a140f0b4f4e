/*
 * Keeps one JSON object in the store that maps a date to the result of its first finished attempt,
 * and works out streaks and a chart of days from it. RecordFinished is the only writer; Results
 * reads and checks the whole document on each call, and ResultOf and IsOpen build on it. Streak,
 * BestStreak and LastDays take a map from the caller, so one read can serve all three. An
 * unreadable row is left out and does not spoil the others.
 */
#include "progress/DailyChallenge.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "progress/BoundedJson.h"
#include "progress/ProgressEnv.h"
#include "progress/StoredKeys.h"

namespace {

// Answers an object in every case, so callers can search it without a check. Unreadable text stays
// in the store until RecordFinished next writes over it.
nlohmann::json ReadDocument(engine::PrefStore& prefs) {
  const std::string text = prefs.GetString(StoredKeys::DailyResults, "{}");
  // Day → result is two levels; anything deeper is no result list.
  nlohmann::json doc = progress::ParseBoundedJson(text, 2);
  // A refused parse gives a discarded value, which is no object either, so this one test covers
  // broken, too deep and wrongly shaped text.
  if (!doc.is_object()) {
    engine::Log::Warning("The day's challenge results are unreadable; they start again");
    return nlohmann::json::object();
  }
  return doc;
}

// A row counts only when it is whole: three strings, an integer of moves that is zero or more, and
// two numbers that parse. The type of moves is tested before its value is taken, because get
// throws on text.
std::optional<DailyResult> ResultFrom(const nlohmann::json& row) {
  if (!row.is_object()) return std::nullopt;
  auto text = [&row](const char* name) -> std::optional<std::string> {
    auto it = row.find(name);
    if (it == row.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  const std::optional<std::string> score = text("score");
  const std::optional<std::string> highest = text("highest");
  const std::optional<std::string> game = text("game");
  auto moves = row.find("moves");
  if (!score || !highest || !game || moves == row.end() || !moves->is_number_integer())
    return std::nullopt;
  std::optional<BigNum> scoreValue = progress::ParseStoredNumber(*score);
  std::optional<BigNum> highestValue = progress::ParseStoredNumber(*highest);
  if (!scoreValue || !highestValue || moves->get<int64_t>() < 0) return std::nullopt;
  return DailyResult{*scoreValue, *highestValue, moves->get<int64_t>(), *game};
}

std::optional<core::LocalDateTime> DayFrom(const std::string& date) {
  return core::LocalDateTime::ParseDate(date);
}

}  // namespace

namespace DailyChallenge {

std::string DayOf(const core::LocalDateTime& now) {
  return now.FormatDate();
}

std::map<std::string, DailyResult> Results(engine::PrefStore& prefs) {
  std::map<std::string, DailyResult> results;
  const nlohmann::json doc = ReadDocument(prefs);
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    std::optional<DailyResult> result = ResultFrom(it.value());
    if (result && DayFrom(it.key())) {
      results.emplace(it.key(), std::move(*result));
    } else {
      engine::Log::Warning("The day's challenge result of " + engine::Log::Quote(it.key()) +
                           " is unreadable; it is left out");
    }
  }
  return results;
}

std::optional<DailyResult> ResultOf(engine::PrefStore& prefs, const std::string& date) {
  std::map<std::string, DailyResult> results = Results(prefs);
  auto it = results.find(date);
  if (it == results.end()) return std::nullopt;
  return it->second;
}

Outcome RecordFinished(engine::PrefStore& prefs, const std::string& date,
                       const DailyResult& result) {
  if (!DayFrom(date)) return Outcome::Practice;
  nlohmann::json doc = ReadDocument(prefs);
  // contains is asked first because doc[date] would insert a null entry for a missing day. A row
  // that is there but unreadable is no result, so this attempt replaces it.
  if (doc.contains(date) && ResultFrom(doc[date])) return Outcome::Practice;
  nlohmann::ordered_json row;
  row["score"] = result.score.ToStorageString();
  row["highest"] = result.highest.ToStorageString();
  row["moves"] = result.moves;
  row["game"] = result.game;
  doc[date] = row;
  prefs.SetString(StoredKeys::DailyResults, doc.dump());
  return Outcome::Counted;
}

bool IsOpen(engine::PrefStore& prefs, const std::string& today) {
  return !ResultOf(prefs, today).has_value();
}

int Streak(const std::map<std::string, DailyResult>& results, const std::string& today) {
  std::optional<core::LocalDateTime> day = DayFrom(today);
  // With results for the 3rd, 4th and 5th and the 6th still open, counting starts at the 5th and
  // gives 3. Without the 5th it gives 0.
  if (!day) return 0;
  // Today still open does not break the run that ended yesterday.
  if (!results.contains(today)) day = day->AddDays(-1);
  int streak = 0;
  while (results.contains(day->FormatDate())) {
    ++streak;
    day = day->AddDays(-1);
  }
  return streak;
}

int BestStreak(const std::map<std::string, DailyResult>& results) {
  int best = 0;
  int run = 0;
  std::optional<core::LocalDateTime> last;
  // The map runs in date order, as "yyyy-MM-dd" sorts.
  for (const auto& [date, result] : results) {
    const std::optional<core::LocalDateTime> day = DayFrom(date);
    if (!day) continue;
    // Results on the 1st, 2nd, 3rd, 7th and 8th give runs of 1, 2, 3, 1 and 2, so the best is 3.
    // The first date has no last and starts a run of 1.
    run = last && core::LocalDateTime::DaysBetween(*last, *day) == 1 ? run + 1 : 1;
    best = std::max(best, run);
    last = day;
  }
  return best;
}

std::vector<DailyDay> LastDays(const std::map<std::string, DailyResult>& results,
                               const std::string& today, int count) {
  std::vector<DailyDay> days;
  const std::optional<core::LocalDateTime> end = DayFrom(today);
  if (!end || count <= 0) return days;
  // For the 10th and a count of 3 this goes back 2, 1 and 0 days: the 8th, 9th and 10th. A day
  // without a result is still listed, with its result empty.
  for (int back = count - 1; back >= 0; --back) {
    DailyDay day;
    day.date = end->AddDays(-back).FormatDate();
    if (auto it = results.find(day.date); it != results.end()) day.result = it->second;
    days.push_back(std::move(day));
  }
  return days;
}

}  // namespace DailyChallenge
