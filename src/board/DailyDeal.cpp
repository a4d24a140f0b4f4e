/*
 * Deals a day's game and checks a replay against that deal. PrepareStore has to run before Deal,
 * because the date it stores is what DateOf later looks for among the replay's start keys.
 * DealDifference compares where two games began, while RuleBroken judges one command at a time.
 */
#include "board/DailyDeal.h"

#include <vector>

#include "board/BoardModel.h"
#include "board/Replay.h"
#include "core/DailySeed.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/StoredKeys.h"

namespace DailyDeal {

void PrepareStore(engine::World& world, const std::string& date) {
  world.Prefs().SetInt(StoredKeys::GuideGame02, 1);
  world.Prefs().SetString(StoredKeys::DailyDate, date);
}

void Deal(BoardModel& board, const std::string& date) {
  // Seeded before the deal, as a new game takes its own seed from this source; a date that gives
  // no seed uses 0.
  engine::World::Current().GetRandom().Seed(core::DailySeed(date).value_or(0));
  board.StartNewGame();
}

std::optional<std::string> DateOf(const Replay& replay) {
  if (!replay.start.is_object()) return std::nullopt;
  auto it = replay.start.find(StoredKeys::DailyDate);
  if (it == replay.start.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::string RuleBroken(const ReplayCommand& command) {
  if (command.kind == ReplayCommand::Kind::Continue) return "a day's challenge has no continue";
  if (command.price > 0) return "a day's challenge has no power-ups bought with gems";
  return {};
}

// Stops at the first of seed and start keys that differs; only when both agree are the differing
// state fields listed.
std::string DealDifference(const Replay& dealt, const Replay& recorded) {
  if (dealt.seed != recorded.seed) return "seed";
  // The replay's own name is no part of the deal.
  nlohmann::ordered_json dealtKeys = dealt.start;
  nlohmann::ordered_json recordedKeys = recorded.start;
  dealtKeys.erase(StoredKeys::ReplayName);
  // Erasing a key from a non-object would throw; left alone, it fails the comparison below.
  if (recordedKeys.is_object()) recordedKeys.erase(StoredKeys::ReplayName);
  if (dealtKeys != recordedKeys) return "start keys";
  const std::vector<std::string> differ = dealt.startState.Differences(recorded.startState);
  std::string joined;
  for (const std::string& name : differ)
    joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

}  // namespace DailyDeal
