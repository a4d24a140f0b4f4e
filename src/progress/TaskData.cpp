/*
 * Tracks the progress of each configured task and pays its gems. Read fills the tasks map from the
 * store; until then Add and Finish find no record and do nothing. Add moves a task from FINISHING
 * to FINISHED when its value reaches the target, and Finish moves it on to RECEIVED. Changes go to
 * the map and to the store together.
 */
#include "progress/TaskData.h"

#include <algorithm>
#include <vector>

#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/Configs.h"
#include "progress/GM.h"
#include "progress/GlobalEventHandle.h"
#include "progress/ProgressEnv.h"
#include "progress/ProgressHooks.h"
#include "progress/StoredKeys.h"

namespace {

// Sorted and without duplicates, so records are read and written in a fixed order whatever the
// order of the table.
std::vector<int32_t> SortedTaskIds() {
  std::vector<int32_t> ids;
  for (const auto& [key, row] : Configs::TTasks())
    ids.push_back(row.ID);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

LocalData FreshTask(int32_t id) {
  return LocalData(-1, BigNum(0), id, TaskData::TASK_STATUS_FINISHING);
}

void CheckTaskBadge() {
  if (auto& check = ProgressHooks::Get().checkTaskBadge) check();
}

}  // namespace

TaskData& TaskData::GetInstance() {
  return engine::World::Current().Instance<TaskData>();
}

void TaskData::Initialize() {
  GetInstance().Read();
}

std::string TaskData::StoreKey(int32_t type) {
  return StoredKeys::TaskKey(type);
}

void TaskData::Store(const LocalData& record, int32_t type) {
  progress::Prefs().SetString(StoreKey(type), record.ToText());
}

void TaskData::Read() {
  tasks.clear();
  auto& prefs = progress::Prefs();
  for (const int32_t id : SortedTaskIds()) {
    LocalData record = LocalData::FromStored(prefs.GetString(StoreKey(id), "nil"));
    // Type 0 marks a record that cannot be used; a fresh one takes its place and is stored at
    // once.
    if (record.type == 0) {
      record = FreshTask(id);
      Store(record, id);
    }
    tasks[std::to_string(id)] = record;
  }
}

LocalData TaskData::Get(int32_t type) const {
  const auto it = tasks.find(std::to_string(type));
  return it == tasks.end() ? LocalData() : it->second;
}

bool TaskData::Has(int32_t type) const {
  return tasks.count(std::to_string(type)) != 0;
}

// False again once the reward is collected, because the status is then RECEIVED.
bool TaskData::isFinised(int32_t type) const {
  return Get(type).status == TASK_STATUS_FINISHED;
}

void TaskData::Add(int32_t type, const BigNum& value, bool isMerge) {
  const auto it = tasks.find(std::to_string(type));
  if (it == tasks.end()) return;
  LocalData& record = it->second;
  // With 3 recorded, adding 2 gives 5 when isMerge is true and 2 when it is false.
  record.value = isMerge ? record.value + value : value;
  Store(record, type);
  GlobalEventHandle::EmitRefreshTaskHandle(type);

  const TTask* row = Configs::TTasks().Find(type);
  // Only a FINISHING task can complete, so later additions still raise the value but do not
  // complete it twice.
  if (row && record.status == TASK_STATUS_FINISHING && record.value >= row->Value) {
    record.status = TASK_STATUS_FINISHED;
    Store(record, type);
    CheckTaskBadge();
    GlobalEventHandle::EmitRefreshTaskHandle(type);
  }
}

bool TaskData::Finish(int32_t type) {
  const auto it = tasks.find(std::to_string(type));
  if (it == tasks.end()) return false;
  LocalData& record = it->second;
  const TTask* row = Configs::TTasks().Find(type);
  if (record.status != TASK_STATUS_FINISHED || !row || record.value < row->Value) return false;
  record.status = TASK_STATUS_RECEIVED;
  Store(record, type);
  CheckTaskBadge();
  return true;
}

int32_t TaskData::Collect(int32_t type) {
  const TTask* row = Configs::TTasks().Find(type);
  // Finish succeeds once per task, so a second call returns 0 and pays nothing.
  if (!row || !Finish(type)) return 0;
  const int32_t gems = row->Item;
  GM::GetInstance().AddDiamond(gems, true, AnimGemPosition::Center);
  return gems;
}

void TaskData::Reset() {
  tasks.clear();
  for (const int32_t id : SortedTaskIds())
    Store(FreshTask(id), id);
  // Rebuilds the map from the fresh records just stored.
  Read();
}
