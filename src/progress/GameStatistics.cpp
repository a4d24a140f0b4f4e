/*
 * Works out the player's statistics from stored records and writes them as JSON. Read gathers the
 * game summaries, the main game's record and the challenge results from the store and passes them
 * to Make, which computes from its arguments alone. Make relies on the summaries being in the
 * order the games finished, because the recent scores are simply the last ones in the list.
 */
#include "progress/GameStatistics.h"

#include <algorithm>

#include "progress/PlayerProfile.h"

namespace {

// The main game's identifier in the score records.
constexpr int32_t kMainGameId = 2;

}  // namespace

GameStatistics GameStatistics::Make(const std::vector<GameSummary>& summaries, const BigNum& record,
                                    const std::map<std::string, DailyResult>& results,
                                    const std::string& today) {
  GameStatistics stats;
  stats.best = record;
  std::map<std::string, BlockCount> blocks;  // by storage form: equal blocks, one bar
  for (const GameSummary& game : summaries) {
    ++stats.games;
    stats.moves += game.moves;
    // A negative count means the merges are unknown; such a game still counts in games, moves, the
    // highest block and the recent scores.
    if (game.merges >= 0) {
      stats.merges += game.merges;
      stats.longestChain = std::max(stats.longestChain, game.longestChain);
    } else {
      ++stats.gamesWithoutMerges;
    }
    // The stored record is only the starting value. With a record of 500, an ordinary game of 620
    // raises best to 620, while a daily game of 900 leaves it alone.
    if (!game.daily && game.score > stats.best) stats.best = game.score;
    if (game.highest > stats.highest) stats.highest = game.highest;
    BlockCount& count = blocks[game.highest.ToStorageString()];
    count.block = game.highest;
    ++count.games;
  }
  for (auto& [key, count] : blocks)
    stats.highestBlocks.push_back(count);
  // The map hands its entries over in the order of their text keys, which need not be numeric
  // order, so the bars are sorted by block value.
  std::sort(stats.highestBlocks.begin(), stats.highestBlocks.end(),
            [](const BlockCount& a, const BlockCount& b) { return a.block < b.block; });

  // With 53 summaries this gives 3, so indices 3 to 52 are read. The size is compared first
  // because the unsigned subtraction would wrap around for a shorter list.
  const size_t first = summaries.size() > kRecentGames ? summaries.size() - kRecentGames : 0;
  double total = 0;
  for (size_t i = first; i < summaries.size(); ++i) {
    const BigNum& score = summaries[i].score;
    // The index refers to recent, not to summaries, and is taken before the push, when the size
    // equals the position the score is about to get. The strict comparison keeps the first of
    // equal scores: 40, 90, 90 gives 1. Daily games take part here, so this score can be above
    // best.
    if (stats.recentBest < 0 || score > stats.recent[static_cast<size_t>(stats.recentBest)])
      stats.recentBest = static_cast<int>(stats.recent.size());
    stats.recent.push_back(score);
    total += score.ToDouble();
  }
  // Without games the average keeps its default, which also avoids dividing by zero.
  if (!stats.recent.empty()) stats.recentAverage = BigNum(total / stats.recent.size());

  stats.today = today;
  // The day's challenge counts as open as long as the results hold no entry under today's date.
  stats.dailyOpen = !results.contains(today);
  stats.streak = DailyChallenge::Streak(results, today);
  stats.bestStreak = DailyChallenge::BestStreak(results);
  stats.daily = DailyChallenge::LastDays(results, today, kDailyDays);
  return stats;
}

GameStatistics GameStatistics::Read(engine::PrefStore& prefs, const std::string& today) {
  return Make(GameSummaries::ReadAll(prefs), PlayerProfile::ScoreRecordIn(prefs, kMainGameId),
              DailyChallenge::Results(prefs), today);
}

nlohmann::ordered_json GameStatistics::ToJson() const {
  nlohmann::ordered_json out;
  out["games"] = games;
  out["moves"] = moves;
  out["merges"] = merges;
  out["gamesWithoutMerges"] = gamesWithoutMerges;
  out["best"] = best.ToString();
  out["highest"] = highest.ToString();
  out["longestChain"] = longestChain;
  out["recentAverage"] = recentAverage.ToString();
  nlohmann::ordered_json scores = nlohmann::ordered_json::array();
  for (const BigNum& score : recent)
    scores.push_back(score.ToString());
  out["recent"] = scores;
  out["recentBest"] = recentBest;
  nlohmann::ordered_json bars = nlohmann::ordered_json::array();
  for (const BlockCount& bar : highestBlocks)
    bars.push_back({{"block", bar.block.ToString()}, {"games", bar.games}});
  out["highestBlocks"] = bars;
  nlohmann::ordered_json days = nlohmann::ordered_json::array();
  for (const DailyDay& day : daily) {
    nlohmann::ordered_json row;
    row["date"] = day.date;
    // A day without a result keeps its row with played false and has no score, highest or moves
    // members.
    row["played"] = day.result.has_value();
    if (day.result) {
      row["score"] = day.result->score.ToString();
      row["highest"] = day.result->highest.ToString();
      row["moves"] = day.result->moves;
    }
    days.push_back(row);
  }
  out["daily"] = {{"today", today},
                  {"open", dailyOpen},
                  {"streak", streak},
                  {"bestStreak", bestStreak},
                  {"days", days}};
  return out;
}
