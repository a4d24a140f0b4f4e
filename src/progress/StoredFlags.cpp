/*
 * Reads and writes shared values of the preference store under the StoredKeys names, keeping no
 * copy, so a getter sees whatever the store holds at that moment. The integers are read through
 * progress::ReadStoredInt, which is given the key alone, while the texts and booleans pass a
 * default of their own. The two ad flags are held in memory by the current world and never go to
 * the store.
 */
#include "progress/StoredFlags.h"

#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/ProgressEnv.h"
#include "progress/StoredKeys.h"

namespace {

// The ad layer's process-wide flags, one set per world.
struct AdState {
  bool ShowingFullScreenContent = false;
  int32_t mediation = 0;
};

AdState& State() {
  return engine::World::Current().Instance<AdState>();
}

}  // namespace

int32_t StoredFlags::NewBlockCreatedReward() {
  return progress::ReadStoredInt(StoredKeys::NewBlockCreatedReward).value;
}
void StoredFlags::NewBlockCreatedReward(int32_t value) {
  progress::Prefs().SetInt(StoredKeys::NewBlockCreatedReward, value);
}

int32_t StoredFlags::EliminationCount() {
  return progress::ReadStoredInt(StoredKeys::EliminateCount).value;
}
void StoredFlags::EliminationCount(int32_t value) {
  progress::Prefs().SetInt(StoredKeys::EliminateCount, value);
}

int32_t StoredFlags::DoublingCount() {
  return progress::ReadStoredInt(StoredKeys::DoubleCount).value;
}
void StoredFlags::DoublingCount(int32_t value) {
  progress::Prefs().SetInt(StoredKeys::DoubleCount, value);
}

int32_t StoredFlags::DoubleHighestBlockPrice() {
  return progress::ReadStoredInt(StoredKeys::DoubleHighestBlockPrice).value;
}
void StoredFlags::DoubleHighestBlockPrice(int32_t value) {
  progress::Prefs().SetInt(StoredKeys::DoubleHighestBlockPrice, value);
}

std::string StoredFlags::HighestNumberInMap() {
  // The same "2" stands in the StoredKeys table for this key, so the two have to change together;
  // LowestGeneratedNumber is in the same position.
  return progress::Prefs().GetString(StoredKeys::HighestNuminMap, "2");
}
void StoredFlags::HighestNumberInMap(const std::string& value) {
  progress::Prefs().SetString(StoredKeys::HighestNuminMap, value);
}

std::string StoredFlags::LowestGeneratedNumber() {
  return progress::Prefs().GetString(StoredKeys::LowestNumber, "2");
}
void StoredFlags::LowestGeneratedNumber(const std::string& value) {
  progress::Prefs().SetString(StoredKeys::LowestNumber, value);
}

bool StoredFlags::IsRateUsClicked() {
  return GetBool(StoredKeys::IsRateUsClicked, false);
}
void StoredFlags::IsRateUsClicked(bool value) {
  SetBool(StoredKeys::IsRateUsClicked, value);
}

bool StoredFlags::GetBool(const std::string& name, bool defaultValue) {
  // The default goes through the same 1 or 0 form, so an absent key gives it back; a stored 2 or
  // -1 reads as false.
  return progress::Prefs().GetInt(name, defaultValue ? 1 : 0) == 1;
}

bool StoredFlags::SetBool(const std::string& name, bool value) {
  // The store reports (and logs) a failed write by its result; it never throws.
  return progress::Prefs().SetInt(name, value ? 1 : 0);
}

bool& StoredFlags::ShowingFullScreenContent() {
  // Callers assign through this reference, which belongs to the world current at the call.
  return State().ShowingFullScreenContent;
}
int32_t& StoredFlags::Mediation() {
  return State().mediation;
}
