/*
 * Moves achievement chains through their steps and pays for the finished ones. Read sets up one
 * record per chain type in the table, starting at the first step; Add changes the value and marks
 * the step Completed once its target is reached; Collect pays the gems and, through MarkReceived,
 * moves the record to the next step or ends the chain as Collected. The value is not reset between
 * steps. Changes are saved before listeners hear of them, so a listener may read the chains again.
 * Read has to run first, since Add ignores a chain without a record.
 */
#include "progress/AchievementProgress.h"

#include <algorithm>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "progress/DesignData.h"
#include "progress/EventHub.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressHooks.h"
#include "progress/StoredKeys.h"

namespace {

// Progress a chain starts from: a player is at level 1 before any level is gained.
BigNum InitialValue(int32_t type) {
  // Types 2 to 6 start at 0 silently; a type outside 1 to 6 also gets 0, but with a warning.
  if (type == AchievementProgress::kLevel) return BigNum(1);
  if (type < 1 || type > 6)
    engine::Log::Warning("Achievement type " + std::to_string(type) +
                         " has no start value, using 0");
  return BigNum(0);
}

void CheckAchievementBadge() {
  if (auto& check = ProgressHooks::Get().checkAchievementBadge) check();
}

}  // namespace

AchievementProgress::AchievementProgress() : achievements(&StoredKeys::AchievementKey) {}

AchievementProgress& AchievementProgress::GetInstance() {
  return engine::World::Current().Instance<AchievementProgress>();
}

void AchievementProgress::Initialize() {
  GetInstance().Read();
}

std::string AchievementProgress::StoreKey(int32_t type) {
  return StoredKeys::AchievementKey(type);
}

void AchievementProgress::Read() {
  achievements.Clear();
  // The first step of each chain, in table order, then ordered by chain type.
  std::vector<const AchievementRow*> firstSteps;
  // Only the first row met of each type counts, so the table has to list a chain's opening step
  // before its later ones.
  for (const auto& [key, row] : DesignData::Achievements()) {
    const auto type = row.Type;
    const bool seen = std::any_of(firstSteps.begin(), firstSteps.end(),
                                  [type](const AchievementRow* s) { return s->Type == type; });
    if (!seen) firstSteps.push_back(&row);
  }
  std::stable_sort(
      firstSteps.begin(), firstSteps.end(),
      [](const AchievementRow* a, const AchievementRow* b) { return a->Type < b->Type; });

  for (const AchievementRow* first : firstSteps) {
    ProgressRecord& record = achievements.Load(first->Type, [first] {
      return ProgressRecord(first->Type, InitialValue(first->Type), first->ID,
                            ProgressStatus::InProgress);
    });
    // The table decides the type, whatever the loaded record carried.
    record.type = first->Type;
  }
}

ProgressRecord AchievementProgress::Get(int32_t type) const {
  return achievements.Get(type);
}

bool AchievementProgress::Has(int32_t type) const {
  return achievements.Has(type);
}

// True only while a step waits to be collected; a chain that has ended is Collected and gives
// false.
bool AchievementProgress::IsFinished(int32_t type) const {
  return Get(type).status == ProgressStatus::Completed;
}

// The value changes in any status, so progress made while a step waits to be collected counts
// towards the next one. Without isMerge the value may also fall, which does not undo a Completed
// step.
void AchievementProgress::Add(int32_t type, const BigNum& value, bool isMerge) {
  ProgressRecord* record = achievements.Find(type);
  if (!record) return;
  record->value = isMerge ? record->value + value : value;
  achievements.Save(type);
  EventHub::EmitAchievementsChanged(type);
  CheckAchievementBadge();

  // Looked up again: a listener may have read the chains afresh.
  record = achievements.Find(type);
  if (!record) return;
  const AchievementRow* step = DesignData::Achievements().Find(record->key);
  // With 8 stored and a target of 10, merging 3 gives 11 and completes the step. Only one step
  // completes here, even if the value also passes later targets; MarkReceived settles those one at
  // a time.
  if (step && record->status == ProgressStatus::InProgress && record->value >= step->Value) {
    record->status = ProgressStatus::Completed;
    achievements.Save(type);
    // The step is now waiting to be collected: the badge and the page's row show it at once.
    CheckAchievementBadge();
    EventHub::EmitAchievementsChanged(type);
  }
}

bool AchievementProgress::MarkReceived(int32_t type) {
  ProgressRecord* record = achievements.Find(type);
  if (!record) return false;
  if (record->status != ProgressStatus::Completed) return false;
  const AchievementRow* step = DesignData::Achievements().Find(record->key);
  // The record is left as it was, still Completed.
  if (!step) {
    engine::Log::Error("Achievement step " + std::to_string(record->key) + " is not in the table");
    return false;
  }
  const AchievementRow* next =
      step->Next == 0 ? nullptr : DesignData::Achievements().Find(step->Next);
  if (step->Next != 0 && !next)
    engine::Log::Error("Achievement step " + std::to_string(step->Next) +
                       " is not in the table; the chain ends here");
  if (!next) {
    // The key stays on the last step, and the status check above refuses any further collecting.
    record->status = ProgressStatus::Collected;
  } else {
    record->key = next->ID;
    // The next step may be complete already: with a value of 120, a next target of 100 can be
    // collected at once, while 150 is in progress.
    record->status =
        record->value >= next->Value ? ProgressStatus::Completed : ProgressStatus::InProgress;
  }
  achievements.Save(type);
  CheckAchievementBadge();
  EventHub::EmitAchievementsChanged(type);
  return true;
}

int32_t AchievementProgress::Collect(int32_t type) {
  // The gems are read first, because MarkReceived moves the key on to the next step. They are paid
  // only if it succeeds, so a repeated call does not pay twice for one step.
  const AchievementRow* step = DesignData::Achievements().Find(Get(type).key);
  const int32_t gems = step ? step->Item : 0;
  if (!MarkReceived(type)) return 0;
  PlayerProfile::GetInstance().AddGems(gems, true, AnimGemPosition::Center);
  return gems;
}
