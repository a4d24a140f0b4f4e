/*
 * Registers a CLI11 subcommand that prints one JSON object of statistics drawn from the save.
 * Parsing fills the bound option first, and Run then works from it and the data directory. Whether
 * Run gets the directory's lock decides if it may write: the holder brings the stored summaries up
 * to date before reading, and otherwise the store is opened read-only and read as it is.
 */
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "app/Commands.h"
#include "app/DataDirLock.h"
#include "app/ReplaySummary.h"
#include "core/Date.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "progress/DailyChallenge.h"
#include "progress/GameStatistics.h"

namespace app {
namespace {

const char* kHelp =
    "Print the player's statistics as one JSON object: games, moves, merges, best (the main\n"
    "game's best score), highest, longestChain, recentAverage and recent (the last 50 games'\n"
    "scores, oldest first; recentBest is the index of the best of them), highestBlocks (how many\n"
    "games ended with each highest block) and daily (today, open, streak, bestStreak and the\n"
    "last 30 days' results of the day's challenge). Every finished game counts, the day's\n"
    "challenge too, except in best. A game counts once it has ended: when the next game begins.\n"
    "The first run on a save summarises the games played before summaries existed from the\n"
    "replays still in <data dir>/replays; while the game is open there, the figures are read as\n"
    "they stand and that is left for later. gamesWithoutMerges counts games whose merges could\n"
    "not be worked out again from their replays.";

class StatsCommand : public Command {
 public:
  explicit StatsCommand(CLI::App& cli) {
    sub_ = cli.add_subcommand("stats", "Print the player's statistics as one JSON object");
    sub_->footer(kHelp);
    sub_->add_option("--today", today_,
                     "The day the challenge's figures end on (default: today's local date)")
        ->type_name("YYYY-MM-DD")
        ->check([](const std::string& text) {
          // CLI11 takes an empty string from a check as acceptance and anything else as the error
          // to show.
          return core::LocalDateTime::ParseDate(text) ? std::string()
                                                      : "not a date YYYY-MM-DD: " + text;
        });
  }

  bool Chosen() const override { return sub_->parsed(); }

  int Run(const ProgramOptions& options) override {
    engine::Log::SetPrintLevel(engine::Log::Level::Warning);
    const std::string today =
        today_.empty() ? DailyChallenge::DayOf(core::LocalDateTime::Now()) : today_;
    const std::string path = engine::PrefStore::PathIn(options.dataDir);
    // With an error code, exists() reports a failed lookup as false instead of throwing, so such a
    // path is also treated as having no save.
    std::error_code missing;
    // No save yet: nothing played, and nothing made in the directory.
    if (!std::filesystem::exists(path, missing)) {
      Print(GameStatistics::Make({}, BigNum(), {}, today));
      return 0;
    }
    // Declared before the store, so the store is destroyed first, while the lock object still
    // exists.
    DataDirLock lock;
    std::string error;
    const bool writes = lock.Acquire(options.dataDir, error) == DataDirLock::Result::Held;
    auto store = engine::PrefStore::Open(
        path, engine::PrefStore::Durability::Normal,
        writes ? engine::PrefStore::Access::ReadWrite : engine::PrefStore::Access::ReadOnly);
    // Must come before Read, so that the figures printed below include the summaries rebuilt here.
    if (writes) RebuildSummaries(*store, std::filesystem::path(options.dataDir) / "replays");
    Print(GameStatistics::Read(*store, today));
    return 0;
  }

 private:
  static void Print(const GameStatistics& stats) { std::cout << stats.ToJson().dump() << '\n'; }

  CLI::App* sub_ = nullptr;
  // The option writes here through a reference, so this object must stay alive and in place until
  // parsing is done. Empty means the option was not given.
  std::string today_;
};

}  // namespace

std::unique_ptr<Command> MakeStatsCommand(CLI::App& cli) {
  return std::make_unique<StatsCommand>(cli);
}

}  // namespace app
