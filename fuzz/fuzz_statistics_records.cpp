// The statistics' stored texts: the input's first line is one game summary row, the rest the day's
// challenge results. Neither may crash or hang the reading; a row that reads writes back to a
// text that reads as the same row; the results that read are recorded again as they were, a day
// with a result is practice, and the statistics over them stay within their own figures.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "progress/DailyChallenge.h"
#include "progress/GameStatistics.h"
#include "progress/GameSummaries.h"
#include "progress/StoredKeys.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetPrintLevel(engine::Log::Level::Error);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  const std::string row(input.substr(0, newline));
  const std::string results(newline == std::string_view::npos ? std::string_view()
                                                              : input.substr(newline + 1));

  if (const std::optional<GameSummary> summary = GameSummary::FromText(row)) {
    const std::optional<GameSummary> back = GameSummary::FromText(summary->ToText());
    Check(back.has_value() && back->ToText() == summary->ToText());
  }

  std::unique_ptr<engine::PrefStore> prefs = engine::PrefStore::Open(":memory:");
  prefs->SetString(StoredKeys::DailyResults, results);
  const std::map<std::string, DailyResult> read = DailyChallenge::Results(*prefs);
  std::unique_ptr<engine::PrefStore> again = engine::PrefStore::Open(":memory:");
  for (const auto& [date, result] : read) {
    Check(DailyChallenge::RecordFinished(*again, date, result) == DailyChallenge::Outcome::Counted);
    Check(DailyChallenge::RecordFinished(*again, date, result) ==
          DailyChallenge::Outcome::Practice);
  }
  Check(DailyChallenge::Results(*again).size() == read.size());

  const std::string today = read.empty() ? "2027-01-04" : read.rbegin()->first;
  const GameStatistics stats = GameStatistics::Make({}, BigNum(), read, today);
  Check(stats.streak <= stats.bestStreak && stats.bestStreak <= static_cast<int>(read.size()));
  Check(stats.daily.size() == static_cast<size_t>(GameStatistics::kDailyDays));
  return 0;
}
