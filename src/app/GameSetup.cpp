#include "app/GameSetup.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "ads/AdBreakController.h"
#include "ads/AdManager.h"
#include "ads/AdNetworkManager.h"
#include "ads/Analytics.h"
#include "ads/RemoteConfig.h"
#include "ads/VideoAdGate.h"
#include "engine/PrefStore.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "screen/ScreenDriver.h"

namespace app {

namespace {

// The ad layer first: it registers the services (ads, ad breaks, the video gate, the remote
// values, analytics) that the home scene's start-up and the game screen use from their first
// frame.
// The remote values activated last are applied before the screens are built; the fetch of
// remoteConfig (empty: the stored address) runs beside the game.
void StartAdLayer(const std::string& remoteConfig) {
  AdManager::GetInstance();
  VideoAdGate::GetInstance();
  AdBreakController::GetInstance();
  RemoteConfig::GetInstance()->Begin(remoteConfig);
  Analytics::GetInstance().Start();
}

}  // namespace

std::unique_ptr<ScreenDriver> StartGame(engine::World& world, const std::string& remoteConfig) {
  StartAdLayer(remoteConfig);
  return std::make_unique<ScreenDriver>(world, ScreenDriver::Opening::Game);
}

std::unique_ptr<ScreenDriver> StartHome(engine::World& world, const std::string& remoteConfig) {
  StartAdLayer(remoteConfig);
  return std::make_unique<ScreenDriver>(world, ScreenDriver::Opening::Home);
}

void StartThrough(engine::World& world, const char* scene, const std::string& remoteConfig) {
  StartAdLayer(remoteConfig);
  ScreenDriver::Install(world);
  world.Scenes().LoadScene(scene);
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
