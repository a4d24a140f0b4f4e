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

// The one start-up of the game, shared by the window, the screenshot, the sim and the tests so
// that they start exactly alike: the ad layer (the ad manager and the ad-break countdown, which
// live across scenes), the game's templates and scenes, then the home scene, whose start-up
// makes the design tables, profile, stores and timer. StartGame then presses Play on the game
// list, which opens the game screen on the saved game; StartHome stays on the home screen. The
// returned driver steps and plays the world; the caller keeps it.
// remoteConfig is the --remote-config source (empty: the stored address); the remote values
// activated last are applied before the screens are built, and its fetch runs beside the game.
std::unique_ptr<ScreenDriver> StartGame(engine::World& world, const std::string& remoteConfig = {});
std::unique_ptr<ScreenDriver> StartHome(engine::World& world, const std::string& remoteConfig = {});
// The window's start: the same, but the home scene comes through the splash (scene is one of
// the game's scenes of shell/SceneNames.h). The frames are the window's.
void StartThrough(engine::World& world, const char* scene, const std::string& remoteConfig = {});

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
