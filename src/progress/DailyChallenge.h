#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/BigNum.h"
#include "core/Date.h"

namespace engine {
class PrefStore;
}

// The day's result of the challenge: the first finished attempt at that day's deal.
struct DailyResult {
  BigNum score;
  BigNum highest;
  int64_t moves = 0;
  std::string game;  // its replay's name

  bool operator==(const DailyResult&) const = default;
};

// One day of the last days' chart: its date and its result, if it was played.
struct DailyDay {
  std::string date;
  std::optional<DailyResult> result;
};

// The rules of the day's challenge over the results stored by the day of their deal
// (LocalData_DailyResults). A result belongs to the day its deal was made for, not to the day it
// finished: a game of yesterday's deal finished after midnight is yesterday's, and a result kept
// yesterday stays yesterday's while today's challenge is unplayed again. The first finished
// attempt of a day is its result; every later one is practice. The streak is the run of days
// played in a row that ends today, or yesterday while today is still open; it is worked out from
// the results, so it carries across days and across installs of the same save.
namespace DailyChallenge {

enum class Outcome { Counted, Practice };

// The challenge of the day of now: its date "yyyy-MM-dd".
std::string DayOf(const core::LocalDateTime& now);

std::map<std::string, DailyResult> Results(engine::PrefStore& prefs);
std::optional<DailyResult> ResultOf(engine::PrefStore& prefs, const std::string& date);
// A finished attempt at date's deal: stored when the day has no result yet (Counted), else left
// alone (Practice). A date that is no calendar date is practice too and stores nothing.
Outcome RecordFinished(engine::PrefStore& prefs, const std::string& date,
                       const DailyResult& result);

// The home screen's dot: today's challenge has no result yet.
bool IsOpen(engine::PrefStore& prefs, const std::string& today);
int Streak(const std::map<std::string, DailyResult>& results, const std::string& today);
int BestStreak(const std::map<std::string, DailyResult>& results);
// The count days up to today, oldest first.
std::vector<DailyDay> LastDays(const std::map<std::string, DailyResult>& results,
                               const std::string& today, int count);

}  // namespace DailyChallenge
