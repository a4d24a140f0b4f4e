#include "shell/BoardAdBridge.h"

#include "board/BoardHooks.h"
#include "board/BoardModel.h"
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
  BoardHooks& hooks = BoardHooks::Get();
  hooks.stopAdBreak = [] { Calls().StopAdBreak(); };
  hooks.powerUpPrice = [](PowerUps powerUp) { return Calls().PowerUpPrice(powerUp); };
  hooks.startEliminationFrom = [] { return Calls().StartEliminationFrom(); };
}

void BoardAdBridge::PayInGameGems() {
  if (BoardModel* board = BoardModel::GetInstance()) board->OnRewarded();
}
