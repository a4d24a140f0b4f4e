#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class World;
}
class ScreenDriver;

namespace app {

// The one start-up of the game, shared by the window, the screenshot and the sim so that the
// three start exactly alike: the ad manager and the ad-break countdown, then the design tables,
// profile, stores and every template, then the home screen with the game screen open on the
// saved game. The returned driver steps and plays that screen; the caller keeps the world.
// remoteConfig is the --remote-config source (empty: the stored address); the remote values
// activated last are applied before the screens are built, and its fetch runs beside the game.
std::unique_ptr<ScreenDriver> StartGame(engine::World& world, const std::string& remoteConfig = {});

// A world for the game: the save store at prefsPath (":memory:" allowed), the random source
// seeded when a seed is given.
std::unique_ptr<engine::World> MakeGameWorld(const std::string& prefsPath,
                                             std::optional<std::uint64_t> seed = std::nullopt);

// The save store's file in dataDir, creating the directory; empty (with the reason in error)
// when it cannot be made.
std::string PrefsPathIn(const std::string& dataDir, std::string& error);

}  // namespace app
