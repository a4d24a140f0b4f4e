#include "shell/BoardAdBridge.h"

#include "board/BoardHooks.h"
#include "engine/World.h"
#include "shell/AdCalls.h"

namespace {

// Never creates a set: the board may call while the world is being torn down.
const AdCalls& Calls() {
  static const AdCalls none;
  engine::World* world = engine::World::TryCurrent();
  const AdCalls* calls = world ? world->FindInstance<AdCalls>() : nullptr;
  return calls ? *calls : none;
}

}  // namespace

void BoardAdBridge::Connect() {
  BoardHooks::Get().startEliminationFrom = [] { return Calls().StartEliminationFrom(); };
}
