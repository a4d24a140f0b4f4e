/*
 * Keeps records in a map and mirrors them to the preference store. Load brings a record in from
 * the store, Put replaces it in both, and Save writes out what was changed in place through the
 * reference or pointer that Load and Find return. Such a change reaches the store only when Save
 * is called.
 */
#include "progress/ProgressRecordStore.h"

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "progress/ProgressEnv.h"

ProgressRecord& ProgressRecordStore::Load(int32_t id,
                                          const std::function<ProgressRecord()>& makeFresh) {
  ProgressRecord record =
      ProgressRecord::FromStored(progress::Prefs().GetString(StoreKey(id), "nil"));
  // makeFresh has to return a type other than 0, or the record would count as never stored again
  // at the next Load.
  if (record.type == 0) {
    record = makeFresh();
    Write(id, record);
  } else if (record.value < BigNum(0)) {
    // Progress only grows from zero; stored like a damaged record is, so it is reported once.
    engine::Log::Warning("Stored " + StoreKey(id) + " has progress " + record.value.ToString() +
                         " below 0; reading 0");
    record.value = BigNum(0);
    Write(id, record);
  }
  // Map nodes do not move, so the returned reference stays valid while other ids are added, until
  // Clear.
  ProgressRecord& kept = m_records[std::to_string(id)];
  kept = record;
  return kept;
}

void ProgressRecordStore::Put(int32_t id, const ProgressRecord& record) {
  m_records[std::to_string(id)] = record;
  Write(id, record);
}

bool ProgressRecordStore::Save(int32_t id) const {
  const ProgressRecord* record = Find(id);
  // With no record in memory the store is left untouched.
  return record != nullptr && Write(id, *record);
}

ProgressRecord* ProgressRecordStore::Find(int32_t id) {
  const auto it = m_records.find(std::to_string(id));
  return it == m_records.end() ? nullptr : &it->second;
}

const ProgressRecord* ProgressRecordStore::Find(int32_t id) const {
  const auto it = m_records.find(std::to_string(id));
  return it == m_records.end() ? nullptr : &it->second;
}

ProgressRecord ProgressRecordStore::Get(int32_t id) const {
  const ProgressRecord* record = Find(id);
  return record ? *record : ProgressRecord();
}

bool ProgressRecordStore::Write(int32_t id, const ProgressRecord& record) const {
  return progress::Prefs().SetString(StoreKey(id), record.ToText());
}
