/*
 * Hands callers the hook set kept by the current world.
 */
#include "board/BoardHooks.h"

#include "engine/World.h"

BoardHooks& BoardHooks::Get() {
  return engine::World::Current().Instance<BoardHooks>();
}
