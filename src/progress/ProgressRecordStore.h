#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "progress/ProgressRecord.h"

// The stored progress records of one kind, one per id, in memory and in the save store: the daily
// tasks under "LocalData_Task_{id}", the achievement chains under "LocalData_Achive_{type}". A
// missing or damaged stored text reads as a fresh record, and negative progress as 0, which is
// stored at once; every change is written through. The rules (the daily restart, the walk along a
// chain) stay with the owner, DailyTasks or AchievementProgress. Iterated by id as decimal text, in
// text order.
class ProgressRecordStore {
 public:
  using Records = std::map<std::string, ProgressRecord>;
  using KeyOf = std::string (*)(int32_t id);

  // keyOf names the stored key of an id.
  explicit ProgressRecordStore(KeyOf keyOf) : m_keyOf(keyOf) {}

  // Reads id's stored record into memory; a missing or damaged one is replaced by makeFresh()'s
  // record, which is stored.
  ProgressRecord& Load(int32_t id, const std::function<ProgressRecord()>& makeFresh);
  // Sets id's record in memory and in the store.
  void Put(int32_t id, const ProgressRecord& record);
  // Writes id's record as it now is in memory; false when there is none or the store refused.
  bool Save(int32_t id) const;

  ProgressRecord* Find(int32_t id);
  const ProgressRecord* Find(int32_t id) const;
  // A copy of id's record; the empty record (type 0) when there is none.
  ProgressRecord Get(int32_t id) const;
  bool Has(int32_t id) const { return Find(id) != nullptr; }

  // Forgets the records in memory; the store keeps them.
  void Clear() { m_records.clear(); }
  std::size_t Size() const { return m_records.size(); }
  Records::const_iterator begin() const { return m_records.begin(); }
  Records::const_iterator end() const { return m_records.end(); }

  std::string StoreKey(int32_t id) const { return m_keyOf(id); }

 private:
  bool Write(int32_t id, const ProgressRecord& record) const;

  KeyOf m_keyOf;
  Records m_records;
};
