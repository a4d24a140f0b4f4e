/*
 * Writes the replay of a daily attempt to a file of its own, then, for a finished attempt, adds
 * its summary to the save and records the day's result. The file goes first, so a failed write
 * leaves the save untouched.
 */
#include "app/DailyAttempts.h"

#include <system_error>
#include <vector>

#include "app/ReplaceFile.h"
#include "app/ReplaySummary.h"
#include "board/Replay.h"
#include "engine/PrefStore.h"
#include "progress/StoredKeys.h"

namespace app::DailyAttempts {

bool Keep(engine::PrefStore& save, Replay replay, const std::string& date,
          const std::filesystem::path& folder, bool finished, Attempt& attempt,
          std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  const std::string stem = replay.name;
  // If "a.json" and "a-2.json" exist, the replay becomes "a-3"; an earlier attempt is not
  // overwritten.
  for (int n = 2; std::filesystem::exists(folder / (replay.name + ".json"), ec); ++n)
    replay.name = stem + "-" + std::to_string(n);
  // The start object carries the name as well, so it must follow the rename before ToText produces
  // the file.
  if (replay.start.is_object()) replay.start[StoredKeys::ReplayName] = replay.name;
  attempt.game = replay.name;
  attempt.file = folder / (replay.name + ".json");
  attempt.finished = finished;
  if (!ReplaceFile(attempt.file.string(), replay.ToText(), error)) return false;
  if (!finished) return true;
  attempt.summary = SummarizeReplay(replay);
  GameSummaries::Add(save, attempt.summary);
  attempt.outcome =
      DailyChallenge::RecordFinished(save, date,
                                     DailyResult{attempt.summary.score, attempt.summary.highest,
                                                 attempt.summary.moves, replay.name});
  return true;
}

}  // namespace app::DailyAttempts
