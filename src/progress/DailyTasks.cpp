#include "progress/DailyTasks.h"

#include <algorithm>
#include <vector>

#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/DesignData.h"
#include "progress/EventHub.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressEnv.h"
#include "progress/ProgressHooks.h"
#include "progress/StoredKeys.h"

namespace {

std::vector<int32_t> SortedTaskIds() {
  std::vector<int32_t> ids;
  for (const auto& [key, row] : DesignData::Tasks())
    ids.push_back(row.ID);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

ProgressRecord FreshTask(int32_t id) {
  return ProgressRecord(-1, BigNum(0), id, DailyTasks::TASK_STATUS_FINISHING);
}

void CheckTaskBadge() {
  if (auto& check = ProgressHooks::Get().checkTaskBadge) check();
}

}  // namespace

DailyTasks& DailyTasks::GetInstance() {
  return engine::World::Current().Instance<DailyTasks>();
}

void DailyTasks::Initialize() {
  GetInstance().Read();
}

std::string DailyTasks::StoreKey(int32_t type) {
  return StoredKeys::TaskKey(type);
}

void DailyTasks::Store(const ProgressRecord& record, int32_t type) {
  progress::Prefs().SetString(StoreKey(type), record.ToText());
}

void DailyTasks::Read() {
  tasks.clear();
  auto& prefs = progress::Prefs();
  for (const int32_t id : SortedTaskIds()) {
    ProgressRecord record = ProgressRecord::FromStored(prefs.GetString(StoreKey(id), "nil"));
    if (record.type == 0) {
      record = FreshTask(id);
      Store(record, id);
    }
    tasks[std::to_string(id)] = record;
  }
}

ProgressRecord DailyTasks::Get(int32_t type) const {
  const auto it = tasks.find(std::to_string(type));
  return it == tasks.end() ? ProgressRecord() : it->second;
}

bool DailyTasks::Has(int32_t type) const {
  return tasks.count(std::to_string(type)) != 0;
}

bool DailyTasks::isFinised(int32_t type) const {
  return Get(type).status == TASK_STATUS_FINISHED;
}

void DailyTasks::Add(int32_t type, const BigNum& value, bool isMerge) {
  const auto it = tasks.find(std::to_string(type));
  if (it == tasks.end()) return;
  ProgressRecord& record = it->second;
  record.value = isMerge ? record.value + value : value;
  Store(record, type);
  EventHub::EmitRefreshTaskHandle(type);

  const TaskRow* row = DesignData::Tasks().Find(type);
  if (row && record.status == TASK_STATUS_FINISHING && record.value >= row->Value) {
    record.status = TASK_STATUS_FINISHED;
    Store(record, type);
    CheckTaskBadge();
    EventHub::EmitRefreshTaskHandle(type);
  }
}

bool DailyTasks::MarkReceived(int32_t type) {
  const auto it = tasks.find(std::to_string(type));
  if (it == tasks.end()) return false;
  ProgressRecord& record = it->second;
  const TaskRow* row = DesignData::Tasks().Find(type);
  if (record.status != TASK_STATUS_FINISHED || !row || record.value < row->Value) return false;
  record.status = TASK_STATUS_RECEIVED;
  Store(record, type);
  CheckTaskBadge();
  return true;
}

int32_t DailyTasks::Collect(int32_t type) {
  const TaskRow* row = DesignData::Tasks().Find(type);
  if (!row || !MarkReceived(type)) return 0;
  const int32_t gems = row->Item;
  PlayerProfile::GetInstance().AddGems(gems, true, AnimGemPosition::Center);
  return gems;
}

void DailyTasks::Reset() {
  tasks.clear();
  for (const int32_t id : SortedTaskIds())
    Store(FreshTask(id), id);
  Read();
}
