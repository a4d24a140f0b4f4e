#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/BigNum.h"
#include "progress/DailyChallenge.h"
#include "progress/GameSummaries.h"

namespace engine {
class PrefStore;
}

// The player's statistics, the one model the statistics page draws and `upmerge stats` prints:
// totals over every finished game (the day's challenge too), the last games' scores with the
// best of them marked, how often each highest block was reached, and the day's challenge over
// the last days. The best score is the main game's record: the challenge keeps to its own
// results. Games whose merges could not be worked out add nothing to the merges and the
// longest chain, and are counted in gamesWithoutMerges.
struct GameStatistics {
  static constexpr int kRecentGames = 50;
  static constexpr int kDailyDays = 30;

  struct BlockCount {
    BigNum block;
    int64_t games = 0;
  };

  int64_t games = 0;
  int64_t moves = 0;
  int64_t merges = 0;
  int64_t gamesWithoutMerges = 0;
  BigNum best;
  BigNum highest;
  int longestChain = 0;
  // The last kRecentGames scores, oldest first, their mean, and the index of the best of them
  // (the first such, -1 without games).
  std::vector<BigNum> recent;
  BigNum recentAverage;
  int recentBest = -1;
  // Lowest block first.
  std::vector<BlockCount> highestBlocks;

  std::string today;
  bool dailyOpen = true;
  int streak = 0;
  int bestStreak = 0;
  std::vector<DailyDay> daily;  // the last kDailyDays days, oldest first, today last

  static GameStatistics Make(const std::vector<GameSummary>& summaries, const BigNum& record,
                             const std::map<std::string, DailyResult>& results,
                             const std::string& today);
  // From the store: the summaries, the main game's record and the challenge's results.
  static GameStatistics Read(engine::PrefStore& prefs, const std::string& today);

  // Scores and blocks in display form, as the game shows them.
  nlohmann::ordered_json ToJson() const;
};
