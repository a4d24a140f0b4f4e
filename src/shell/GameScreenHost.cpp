/*
 * Keeps one list of hosts per world so that callers reach the one registered last; when that one
 * unregisters, the one before it becomes current again.
 */
#include "shell/GameScreenHost.h"

#include <algorithm>
#include <vector>

#include "engine/World.h"

namespace {

// The hosts of a world, newest last.
struct Hosts {
  std::vector<GameScreenHost*> live;
};

}  // namespace

GameScreenHost* GameScreenHost::Current() {
  engine::World* world = engine::World::TryCurrent();
  Hosts* hosts = world ? world->FindInstance<Hosts>() : nullptr;
  return hosts && !hosts->live.empty() ? hosts->live.back() : nullptr;
}

void GameScreenHost::Register(GameScreenHost* host) {
  auto& live = engine::World::Current().Instance<Hosts>().live;
  // Removed first, so registering again moves a host to the newest place instead of listing it
  // twice.
  std::erase(live, host);
  live.push_back(host);
}

void GameScreenHost::Unregister(const GameScreenHost* host) {
  if (engine::World* world = engine::World::TryCurrent())
    if (Hosts* hosts = world->FindInstance<Hosts>()) std::erase(hosts->live, host);
}
