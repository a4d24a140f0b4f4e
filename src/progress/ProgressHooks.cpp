/*
 * Hands out the hook set that the current world owns.
 */
#include "progress/ProgressHooks.h"

#include "engine/World.h"

ProgressHooks& ProgressHooks::Get() {
  return engine::World::Current().Instance<ProgressHooks>();
}
