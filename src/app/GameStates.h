#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class PrefStore;
class World;
}  // namespace engine
class ScreenDriver;

namespace app {

// The scene a state is shown in: the playing screen (Play pressed on the game list) or the home
// screen.
enum class StateScene { Game, Home };

// One named situation of the game worth a picture or a measurement, reached the way a player
// reaches it: what is written to the store before the game starts, then what the player does
// once the scene shows. Adding a state is one row of the table in GameStates.cpp and the
// function that opens it.
struct GameState {
  const char* name;
  StateScene scene;
  // Writes the state's saved game or progress; null when the common start is enough.
  void (*prepare)(engine::PrefStore& prefs);
  // The taps that lead into the state once the scene shows; null when the scene is the state.
  void (*open)(ScreenDriver& game);
  // Frames of 1/60 s the screenshot runs afterwards, unless told otherwise.
  int frames;
  // What the picture shows, for --help.
  const char* shows;
};

// The table, in the order --help lists it.
const std::vector<GameState>& GameStates();
// The row of name, null for an unknown state.
const GameState* FindGameState(const std::string& name);
std::vector<std::string> GameStateNames();
// "midgame (a busy board), merge (...), ..." for --help.
std::string DescribeGameStates();

// Writes the state's data to the store (and, for every state, the first game's guide as done and
// gems to spend); to be called before the game starts on it.
void PrepareState(engine::PrefStore& prefs, const std::string& state);

// The taps that lead into the state once its scene shows.
void PlayState(ScreenDriver& game, const std::string& state);

// The whole way into a state on a world whose store PrepareState has filled: the game started in
// the state's scene as the program starts it, then the state's taps.
std::unique_ptr<ScreenDriver> StartInState(engine::World& world, const std::string& state);
// Puts skin 1 or 2 in use (and owned) before the game starts, so any state shows in that skin.
void PrepareSkin(engine::PrefStore& prefs, int skin);

// The column of the state "merge" whose drop sets off a chain of six merges.
inline constexpr int kChainColumn = 1;

}  // namespace app
