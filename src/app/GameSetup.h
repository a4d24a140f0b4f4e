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
std::unique_ptr<ScreenDriver> StartGame(engine::World& world);

// Starts the simulated ad network of the current world (consent first) with the `--ads`
// settings; false, with the reason in error, when they cannot be read (nothing is started).
bool StartAdNetwork(const std::string& settings, std::string& error);

// A world for the game: the save store at prefsPath (":memory:" allowed), the random source
// seeded when a seed is given.
std::unique_ptr<engine::World> MakeGameWorld(const std::string& prefsPath,
                                             std::optional<std::uint64_t> seed = std::nullopt);

// The save store's file in dataDir, creating the directory; empty (with the reason in error)
// when it cannot be made.
std::string PrefsPathIn(const std::string& dataDir, std::string& error);

}  // namespace app
