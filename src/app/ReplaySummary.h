#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/BigNum.h"
#include "progress/GameSummaries.h"

struct Replay;
namespace engine {
class PrefStore;
}

namespace app {

// A finished game's summary from its replay. The commands are played again on a board model in a
// world of their own (a store in memory; the caller's world and store are untouched), so the
// merges and the longest chain are the ones the rules make. A replay that goes another way than
// recorded (a remote value the world alone does not have, a file from another version) still
// gives what the file itself says: the recorded score, the highest block of its final board and
// its drops, with merges and the longest chain unknown (-1). The date is the day the game began
// (from its name), or for a day's challenge the day of its deal.
// The counts of a game kept while it was played by whoever saw each command's steps, so that
// its summary need not play it again: valid for the replay named game when it holds exactly
// commands commands.
struct GameTally {
  std::string game;
  size_t commands = 0;
  bool complete = false;  // every command of the game since its start was counted
  int64_t merges = 0;
  int longestChain = 0;
  BigNum highest;
};

// A tally that covers the replay's every command gives the merges, the longest chain and the
// highest block; without one the commands are played again.
GameSummary SummarizeReplay(const Replay& replay, const GameTally* tally = nullptr);

// Reads and summarises replays/<name>.json of folder; nothing for a file that is missing or is no
// replay.
std::optional<GameSummary> SummarizeReplayFile(const std::filesystem::path& folder,
                                               const std::string& name,
                                               const GameTally* tally = nullptr);

// The games played before summaries existed, summarised once from the replays left in folder
// (oldest first, as the names begin with the time the game began), leaving out the game in play
// and the game the second chance keeps, which may still go on. Does nothing once done
// (LocalData_GameSummariesRebuilt). Returns how many summaries it added.
int RebuildSummaries(engine::PrefStore& prefs, const std::filesystem::path& folder);

// The replay names of the games that may still go on: the saved game in play and the game the
// second chance keeps.
std::optional<std::string> GameInPlay(engine::PrefStore& prefs);
std::optional<std::string> KeptGame(engine::PrefStore& prefs);

}  // namespace app
