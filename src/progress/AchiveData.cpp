/*
 * Tracks achievement chains in a map keyed by the chain type as text, and writes each changed
 * record to the preference store as text. Read() fills the map from the design table and the
 * stored records, and until then Add() and Finish() find nothing to work on. Add() counts progress
 * and marks the current step FINISHED when its target is met. Collect() then looks up the reward,
 * lets Finish() advance the chain, and pays only if that succeeded.
 */
#include "progress/AchiveData.h"

#include <algorithm>
#include <vector>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/Configs.h"
#include "progress/GM.h"
#include "progress/GlobalEventHandle.h"
#include "progress/ProgressEnv.h"
#include "progress/ProgressHooks.h"
#include "progress/StoredKeys.h"

namespace {

// Progress a chain starts from: a player is at level 1 before any level is gained.
BigNum InitialValue(int32_t type) {
  if (type == AchiveData::kLevel) return BigNum(1);
  // The warning does not stop the load: type 9, for instance, is reported and its chain begins at
  // 0.
  if (type < 1 || type > 6)
    engine::Log::Warning("Achievement type " + std::to_string(type) +
                         " has no start value, using 0");
  return BigNum(0);
}

void CheckAchiveBadge() {
  if (auto& check = ProgressHooks::Get().checkAchiveBadge) check();
}

}  // namespace

AchiveData& AchiveData::GetInstance() {
  return engine::World::Current().Instance<AchiveData>();
}

void AchiveData::Initialize() {
  GetInstance().Read();
}

std::string AchiveData::StoreKey(int32_t type) {
  return StoredKeys::AchiveKey(type);
}

void AchiveData::Store(const LocalData& record) {
  // The key comes from the record's own type, so that field must be right before a record is
  // stored.
  progress::Prefs().SetString(StoreKey(record.type), record.ToText());
}

void AchiveData::Read() {
  // Memory is rebuilt from scratch, so a chain that has left the table also disappears from the
  // map; its stored text is not touched here.
  achives.clear();
  // The first step of each chain, in table order, then ordered by chain type.
  std::vector<const TAchive*> firstSteps;
  for (const auto& [key, row] : Configs::TAchives()) {
    const auto type = row.Type;
    // A type already collected is skipped, which makes the table's order decide where a chain
    // begins: the first row of a type is its opening step.
    const bool seen = std::any_of(firstSteps.begin(), firstSteps.end(),
                                  [type](const TAchive* s) { return s->Type == type; });
    if (!seen) firstSteps.push_back(&row);
  }
  std::stable_sort(firstSteps.begin(), firstSteps.end(),
                   [](const TAchive* a, const TAchive* b) { return a->Type < b->Type; });

  auto& prefs = progress::Prefs();
  for (const TAchive* first : firstSteps) {
    LocalData record = LocalData::FromStored(prefs.GetString(StoreKey(first->Type), "nil"));
    // Type 0 marks an empty record, meaning the chain has no usable saved progress. The fresh one
    // is stored at once; a record that was loaded is not written back here.
    if (record.type == 0) {
      record =
          LocalData(first->Type, InitialValue(first->Type), first->ID, ACHIVE_STATUS_FINISHING);
      Store(record);
    }
    record.type = first->Type;
    achives[std::to_string(first->Type)] = record;
  }
}

LocalData AchiveData::Get(int32_t type) const {
  const auto it = achives.find(std::to_string(type));
  // Callers get a copy, so changing it affects neither the map nor the store. An unknown type
  // yields a default record.
  return it == achives.end() ? LocalData() : it->second;
}

bool AchiveData::Has(int32_t type) const {
  return achives.count(std::to_string(type)) != 0;
}

bool AchiveData::isFinised(int32_t type) const {
  return Get(type).status == ACHIVE_STATUS_FINISHED;
}

void AchiveData::Add(int32_t type, const BigNum& value, bool isMerge) {
  const auto it = achives.find(std::to_string(type));
  if (it == achives.end()) return;
  LocalData& record = it->second;
  record.value = isMerge ? record.value + value : value;
  Store(record);
  GlobalEventHandle::EmitRefreshAchiveHandle(type);
  CheckAchiveBadge();

  const TAchive* step = Configs::TAchives().Find(record.key);
  // Reaching the target exactly is enough: 45 plus 5 against a target of 50 finishes the step. A
  // chain in any other status only gathers value.
  if (step && record.status == ACHIVE_STATUS_FINISHING && record.value >= step->Value) {
    record.status = ACHIVE_STATUS_FINISHED;
    Store(record);
  }
}

bool AchiveData::Finish(int32_t type) {
  const auto it = achives.find(std::to_string(type));
  if (it == achives.end()) return false;
  LocalData& record = it->second;
  // Only a completed step that has not been collected passes, so a repeated call cannot advance
  // the chain again unless the next step is complete too.
  if (record.status != ACHIVE_STATUS_FINISHED) return false;
  const TAchive* step = Configs::TAchives().Find(record.key);
  if (!step) {
    engine::Log::Error("Achievement step " + std::to_string(record.key) + " is not in the table");
    return false;
  }
  const TAchive* next = step->Next == 0 ? nullptr : Configs::TAchives().Find(step->Next);
  if (step->Next != 0 && !next)
    engine::Log::Error("Achievement step " + std::to_string(step->Next) +
                       " is not in the table; the chain ends here");
  // With no next step the key stays on the last one and RECEIVED closes the chain, since neither
  // Add() nor Finish() leaves that status.
  if (!next) {
    record.status = ACHIVE_STATUS_RECEIVED;
  } else {
    record.key = next->ID;
    // Progress carries over: a value of 30 meets a next target of 25 straight away, so that step
    // can be collected without further play.
    record.status = record.value >= next->Value ? ACHIVE_STATUS_FINISHED : ACHIVE_STATUS_FINISHING;
  }
  Store(record);
  CheckAchiveBadge();
  return true;
}

int32_t AchiveData::Collect(int32_t type) {
  // Looked up before Finish(), which replaces the key; afterwards the reward found would be the
  // next step's.
  const TAchive* step = Configs::TAchives().Find(Get(type).key);
  const int32_t gems = step ? step->Item : 0;
  if (!Finish(type)) return 0;
  GM::GetInstance().AddDiamond(gems, true, AnimGemPosition::Center);
  return gems;
}
