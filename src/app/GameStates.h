#pragma once

#include <string>
#include <vector>

namespace engine {
class PrefStore;
}
class ScreenDriver;

namespace app {

// Named situations of the game worth a picture or a measurement, reached the way a player
// reaches them: a saved game written to the store before the screen starts, then the taps that
// lead there. Used by the screenshot command and the screen benchmark.
const std::vector<std::string>& GameStateNames();

// Writes the state's saved game (and the guide as done, gems to spend) to the store; to be
// called before the game starts on it.
void PrepareState(engine::PrefStore& prefs, const std::string& state);

// The taps that lead into the state once the screen shows.
void PlayState(ScreenDriver& game, const std::string& state);

// Puts skin 1 or 2 in use (and owned) before the game starts, so any state shows in that skin.
void PrepareSkin(engine::PrefStore& prefs, int skin);

// The column of the state "merge" whose drop sets off a chain of six merges.
inline constexpr int kChainColumn = 1;

}  // namespace app
