#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/BigNum.h"

namespace engine {
class PrefStore;
}

// What one finished game leaves behind for the statistics, whether or not its replay is still on
// disk: its score, the highest block it made, its drops, merges and longest chain (the most
// merges one command set off), the local date its deal belongs to and whether it was a day's
// challenge. merges and longestChain are -1 where they could not be worked out.
struct GameSummary {
  std::string game;  // the replay's name, which also keeps a game from being counted twice
  BigNum score;
  BigNum highest;
  int64_t moves = 0;
  int64_t merges = -1;
  int longestChain = -1;
  std::string date;  // "yyyy-MM-dd"
  bool daily = false;

  bool operator==(const GameSummary&) const = default;
  // One row's text: a flat JSON object.
  std::string ToText() const;
  // nullopt for a text that is no such row.
  static std::optional<GameSummary> FromText(const std::string& text);
};

// The summaries of every finished game, one stored row each (LocalData_GameSummary_<n>, n from
// 1 to LocalData_GameSummaries), added and never pruned, so the statistics cost one read of the
// rows whatever became of the replays. LocalData_GameSummariesRebuilt is 1 once the games played
// before summaries existed were summarised from their replays.
namespace GameSummaries {

int32_t Count(engine::PrefStore& prefs);
// Every readable row in the order the games finished; an unreadable row is skipped with a
// warning.
std::vector<GameSummary> ReadAll(engine::PrefStore& prefs);
bool Has(engine::PrefStore& prefs, const std::string& game);
// Adds the row in one transaction with the count; false (nothing written) when that game has
// a row already.
bool Add(engine::PrefStore& prefs, const GameSummary& summary);

bool Rebuilt(engine::PrefStore& prefs);
void MarkRebuilt(engine::PrefStore& prefs);

}  // namespace GameSummaries
