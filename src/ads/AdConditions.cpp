/*
 * Answers each question afresh from the current world's platform or preferences, keeping no state.
 */
#include "ads/AdConditions.h"

#include "engine/Platform.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/StoredKeys.h"

namespace AdConditions {

bool Online() {
  return engine::World::Current().GetPlatform().System().GetReachability() !=
         engine::Reachability::NotReachable;
}

bool GuideFinished() {
  return engine::World::Current().Prefs().GetInt(StoredKeys::GuideGame02, 0) != 0;
}

// Only a stored 1 counts; a missing key reads as 0, not pending.
bool ConsentPending() {
  return engine::World::Current().Prefs().GetInt(StoredKeys::GdprAcept, 0) == 1;
}

}  // namespace AdConditions
