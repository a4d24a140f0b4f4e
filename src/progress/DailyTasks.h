#pragma once

#include <cstdint>
#include <string>

#include "core/BigNum.h"
#include "progress/ProgressRecord.h"
#include "progress/ProgressRecordStore.h"

// Daily task progress: one ProgressRecord per task of the task table, kept by a
// ProgressRecordStore under "LocalData_Task_{id}". Gameplay reports progress through Add; the task
// page collects through Collect; the change of day restarts every task. One per world.
class DailyTasks {
 public:
  DailyTasks();

  // Task IDs that gameplay reports to.
  static constexpr int32_t kMergeBlocks = 100101;
  static constexpr int32_t kDropNumbers = 100102;
  static constexpr int32_t kReachNumber = 100104;
  static constexpr int32_t kWatchVideos = 100105;

  static DailyTasks& GetInstance();
  static void Initialize();  // start-up: reads every task's record

  void Read();

  // The record of task type (its ID); a task outside the table gives the empty record (type 0).
  ProgressRecord Get(int32_t type) const;
  bool Has(int32_t type) const;
  bool IsFinished(int32_t type) const;

  // Reports progress: added when isMerge, else replaces. A task absent from the table is ignored.
  void Add(int32_t type, const BigNum& value, bool isMerge);

  // Collects a completed task; false when it has no record, is not completed or below target.
  bool MarkReceived(int32_t type);

  // Collects and pays the task's gems (the task row's collect step); returns the gems paid, 0 when
  // nothing could be collected.
  int32_t Collect(int32_t type);

  // The daily restart: every task at 0 and in progress.
  void Reset();

  // Every task's record, by task ID.
  ProgressRecordStore tasks;

  static std::string StoreKey(int32_t type);
};
