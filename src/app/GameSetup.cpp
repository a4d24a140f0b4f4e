#include "app/GameSetup.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "ads/AdBreakController.h"
#include "ads/AdManager.h"
#include "ads/Analytics.h"
#include "ads/RemoteConfig.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "screen/ScreenDriver.h"

namespace app {

std::unique_ptr<ScreenDriver> StartGame(engine::World& world, const std::string& remoteConfig) {
  // The ad layer first: it fills the board's price slots and the shell's ad-break calls that the
  // game screen uses from its first frame.
  AdManager::GetInstance();
  AdBreakController::GetInstance();
  RemoteConfig::GetInstance()->Begin(remoteConfig);
  Analytics::GetInstance().Start();
  return std::make_unique<ScreenDriver>(world);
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
