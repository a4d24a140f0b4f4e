/*
 * Reads and writes the player's options directly in the preference store, keeping no copy in
 * memory. The setters go through WriteInt, which stores the value before it raises the change
 * event, so listeners that read the option back get the new value.
 */
#include "progress/PlayOptions.h"

#include "engine/PrefStore.h"
#include "progress/EventHub.h"
#include "progress/ProgressEnv.h"
#include "progress/StoredKeys.h"

namespace PlayOptions {
namespace {

bool ReadFlag(const char* key) {
  // Only a stored 1 means on; other numbers read as off.
  return progress::ReadStoredInt(key).value == 1;
}

void WriteInt(const char* key, int32_t value) {
  // Setting the value already held raises no event, so listeners do no needless work.
  if (progress::ReadStoredInt(key).value == value) return;
  progress::Prefs().SetInt(key, value);
  EventHub::PlayOptionsChanged().Raise();
}

}  // namespace

int32_t AnimationSpeed() {
  int32_t stored = progress::ReadStoredInt(StoredKeys::AnimationSpeed).value;
  // Speeds other than 2 and 4, such as a stored 3, play as 1.
  return stored == 2 || stored == 4 ? stored : 1;
}
void SetAnimationSpeed(int32_t speed) {
  WriteInt(StoredKeys::AnimationSpeed, speed == 2 || speed == 4 ? speed : 1);
}
int32_t NextAnimationSpeed(int32_t speed) {
  // Cycles 1, 2, 4 and back to 1.
  return speed == 1 ? 2 : speed == 2 ? 4 : 1;
}

bool InstantChains() {
  return ReadFlag(StoredKeys::InstantChains);
}
void SetInstantChains(bool on) {
  WriteInt(StoredKeys::InstantChains, on ? 1 : 0);
}
bool InputBuffer() {
  return ReadFlag(StoredKeys::InputBuffer);
}
void SetInputBuffer(bool on) {
  WriteInt(StoredKeys::InputBuffer, on ? 1 : 0);
}
bool ReducedMotion() {
  return ReadFlag(StoredKeys::ReducedMotion);
}
void SetReducedMotion(bool on) {
  WriteInt(StoredKeys::ReducedMotion, on ? 1 : 0);
}
bool BlockMarks() {
  return ReadFlag(StoredKeys::BlockMarks);
}
void SetBlockMarks(bool on) {
  WriteInt(StoredKeys::BlockMarks, on ? 1 : 0);
}
bool LargeText() {
  return ReadFlag(StoredKeys::LargeText);
}
void SetLargeText(bool on) {
  WriteInt(StoredKeys::LargeText, on ? 1 : 0);
}

}  // namespace PlayOptions
