#pragma once

#include <filesystem>
#include <string>

#include "board/DailyDeal.h"
#include "progress/DailyChallenge.h"
#include "progress/GameSummaries.h"

struct Replay;
namespace engine {
class PrefStore;
}  // namespace engine

namespace app {

// An attempt at the day's deal (DailyDeal, board/), kept in the data directory: its replay in
// <data dir>/replays (under a name of its own: every attempt of a day has the same seed), and
// once it is finished its summary, and its result when it is the day's first (else it is
// practice).
namespace DailyAttempts {
struct Attempt {
  std::string game;
  std::filesystem::path file;
  bool finished = false;
  GameSummary summary;
  DailyChallenge::Outcome outcome = DailyChallenge::Outcome::Practice;
};
// False (why in error) when the replay cannot be written; nothing is recorded then.
bool Keep(engine::PrefStore& save, Replay replay, const std::string& date,
          const std::filesystem::path& folder, bool finished, Attempt& attempt, std::string& error);

}  // namespace DailyAttempts

}  // namespace app
