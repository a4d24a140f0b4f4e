#include "app/GameSetup.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "ads/AdBreakController.h"
#include "ads/AdManager.h"
#include "ads/AdNetworkManager.h"
#include "ads/VideoAdGate.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "screen/ScreenDriver.h"

namespace app {

std::unique_ptr<ScreenDriver> StartGame(engine::World& world) {
  // The ad layer first: it fills the board's price slots and the shell's ad-break calls that the
  // game screen uses from its first frame.
  AdManager::GetInstance();
  AdBreakController::GetInstance();
  VideoAdGate::Initialize();
  return std::make_unique<ScreenDriver>(world);
}

bool StartAdNetwork(const std::string& settings, std::string& error) {
  SimulatedAdSettings parsed;
  if (!parsed.Parse(settings, error)) return false;
  AdNetworkManager::Create(parsed);
  return true;
}

std::unique_ptr<engine::World> MakeGameWorld(const std::string& prefsPath,
                                             std::optional<std::uint64_t> seed) {
  engine::WorldOptions options;
  options.prefsPath = prefsPath;
  auto world = std::make_unique<engine::World>(std::move(options));
  if (seed) world->GetRandom().Seed(*seed);
  return world;
}

std::string PrefsPathIn(const std::string& dataDir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  return engine::PrefStore::PathIn(dataDir);
}

}  // namespace app
