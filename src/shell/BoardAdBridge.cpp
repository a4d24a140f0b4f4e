#include "shell/BoardAdBridge.h"

#include <string>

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
  BoardHooks& hooks = BoardHooks::Get();
  hooks.startEliminationFrom = [] { return Calls().StartEliminationFrom(); };
  hooks.showBanner = [] {
    if (const auto& show = Calls().showBanner) show();
  };
  // The board's milestones go to the ad layer and the analytics.
  hooks.newBlockUnlockedEvent = [](const std::string& block) {
    if (const auto& report = Calls().newBlockUnlockedEvent) report(block);
    Calls().ReportMilestone(GameMilestone::NewBlockUnlocked, block);
  };
  hooks.doubleItEvent = [](const std::string& block) {
    if (const auto& report = Calls().doubleItEvent) report(block);
    Calls().ReportMilestone(GameMilestone::DoubleItOffered, block);
  };
}
