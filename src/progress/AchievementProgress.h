#pragma once

#include <cstdint>
#include <string>

#include "core/BigNum.h"
#include "progress/ProgressRecord.h"
#include "progress/ProgressRecordStore.h"

// Achievement chain progress: one ProgressRecord per chain (per Type of the achievement table),
// kept by a ProgressRecordStore under "LocalData_Achive_{type}". Progress carries over from step
// to step and chains never restart. One per world.
class AchievementProgress {
 public:
  AchievementProgress();

  // Chain types that gameplay reports to.
  static constexpr int32_t kLevel = 1;
  static constexpr int32_t kMergeBlocks = 2;
  static constexpr int32_t kBestScore = 5;
  static constexpr int32_t kHighestBlock = 6;

  static AchievementProgress& GetInstance();
  static void Initialize();  // start-up: reads every chain's record

  void Read();

  // The record of chain type; a type absent from the table gives the empty record (type 0).
  ProgressRecord Get(int32_t type) const;
  bool Has(int32_t type) const;
  bool IsFinished(int32_t type) const;

  // Reports progress: added when isMerge, else replaces. A chain absent from the table is ignored.
  void Add(int32_t type, const BigNum& value, bool isMerge);

  // Collects the current step; moves to the next step or ends the chain.
  bool MarkReceived(int32_t type);

  // Collects the current step and pays its gems (the achievement row's collect step); returns the
  // gems paid, 0 when nothing could be collected.
  int32_t Collect(int32_t type);

  // Every chain's record, by chain type.
  ProgressRecordStore achievements;

  static std::string StoreKey(int32_t type);
};
