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
  // The board's milestones go to the analytics.
  BoardHooks::Get().newBlockUnlockedEvent = [](const std::string& block) {
    Calls().ReportMilestone(GameMilestone::NewBlockUnlocked, block);
  };
  BoardHooks::Get().doubleItEvent = [](const std::string& block) {
    Calls().ReportMilestone(GameMilestone::DoubleItOffered, block);
  };
}
