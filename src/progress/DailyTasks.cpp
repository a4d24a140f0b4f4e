/*
 * Keeps one progress record for each task ID of the design table and moves it from InProgress to
 * Completed to Collected. Read or Reset must fill the records first, since Add and MarkReceived do
 * nothing for a task without one. Add completes a task when its value reaches the row's target,
 * and Collect pays only after MarkReceived succeeds. Both status changes are saved before the
 * badge check and the refresh event run.
 */
#include "progress/DailyTasks.h"

#include <algorithm>
#include <vector>

#include "engine/World.h"
#include "progress/DesignData.h"
#include "progress/EventHub.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressHooks.h"
#include "progress/StoredKeys.h"

namespace {

// Sorted, so tasks load in the same order whatever the table's order is; rows that share an ID
// make one record.
std::vector<int32_t> SortedTaskIds() {
  std::vector<int32_t> ids;
  for (const auto& [key, row] : DesignData::Tasks())
    ids.push_back(row.ID);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

ProgressRecord FreshTask(int32_t id) {
  return ProgressRecord(-1, BigNum(0), id, ProgressStatus::InProgress);
}

void CheckTaskBadge() {
  // The hook is optional; with none set, nothing is checked.
  if (auto& check = ProgressHooks::Get().checkTaskBadge) check();
}

}  // namespace

DailyTasks::DailyTasks() : tasks(&StoredKeys::TaskKey) {}

DailyTasks& DailyTasks::GetInstance() {
  return engine::World::Current().Instance<DailyTasks>();
}

void DailyTasks::Initialize() {
  GetInstance().Read();
}

std::string DailyTasks::StoreKey(int32_t type) {
  return StoredKeys::TaskKey(type);
}

void DailyTasks::Read() {
  tasks.Clear();
  for (const int32_t id : SortedTaskIds())
    tasks.Load(id, [id] { return FreshTask(id); });
}

ProgressRecord DailyTasks::Get(int32_t type) const {
  return tasks.Get(type);
}

bool DailyTasks::Has(int32_t type) const {
  return tasks.Has(type);
}

bool DailyTasks::IsFinished(int32_t type) const {
  return Get(type).status == ProgressStatus::Completed;
}

void DailyTasks::Add(int32_t type, const BigNum& value, bool isMerge) {
  ProgressRecord* record = tasks.Find(type);
  if (!record) return;
  // At 30, a value of 5 gives 35 with isMerge and 5 without it, so a plain set can also lower the
  // value.
  record->value = isMerge ? record->value + value : value;
  tasks.Save(type);
  EventHub::EmitRefreshTaskHandle(type);

  // Looked up again: a listener may have restarted the tasks.
  record = tasks.Find(type);
  const TaskRow* row = DesignData::Tasks().Find(type);
  if (record && row && record->status == ProgressStatus::InProgress &&
      record->value >= row->Value) {
    record->status = ProgressStatus::Completed;
    tasks.Save(type);
    CheckTaskBadge();
    EventHub::EmitRefreshTaskHandle(type);
  }
}

bool DailyTasks::MarkReceived(int32_t type) {
  ProgressRecord* record = tasks.Find(type);
  if (!record) return false;
  const TaskRow* row = DesignData::Tasks().Find(type);
  // The value is compared again because Add may have set it lower after the task was completed.
  if (record->status != ProgressStatus::Completed || !row || record->value < row->Value)
    return false;
  record->status = ProgressStatus::Collected;
  tasks.Save(type);
  CheckTaskBadge();
  EventHub::EmitRefreshTaskHandle(type);
  return true;
}

int32_t DailyTasks::Collect(int32_t type) {
  const TaskRow* row = DesignData::Tasks().Find(type);
  // The record is Collected before any gems are paid, so a second call, even one from a listener
  // of the refresh event, gets 0.
  if (!row || !MarkReceived(type)) return 0;
  const int32_t gems = row->Item;
  PlayerProfile::GetInstance().AddGems(gems, true, AnimGemPosition::Center);
  return gems;
}

// Puts fresh records in place without loading the stored ones, so each task starts again from 0.
void DailyTasks::Reset() {
  tasks.Clear();
  for (const int32_t id : SortedTaskIds())
    tasks.Put(id, FreshTask(id));
}
