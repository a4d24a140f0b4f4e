#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/ReplaySummary.h"
#include "core/BigNum.h"
#include "engine/Component.h"

namespace engine {
class World;
}

namespace app {

// Leaves a summary of every game that ends, from outside the board and the screens: a game has
// ended when the board goes on with another replay than its own (a new game, or the second
// chance putting a kept game back) and it is not the game the second chance keeps, or when the
// second chance lets its kept game go. Watching the replay's name each frame costs a string
// comparison; the summary (SummarizeReplay) is made once, from the file, as the game ends. Who
// sees each command's steps (the sim's moves) tells the watch their merges (NoteCommand), and a
// game told of whole needs no playing again. A game left over when the window closed is
// summarised when the next one begins. Lives on a persistent node of the world of the window or
// the sim, on a store in a folder.
class GameSummaryWatch : public engine::Component {
 public:
  // Starts watching in world, whose store is a file (a store in memory keeps no replays).
  static void Install(engine::World& world);
  // A command of the game in play was applied with merges merges, leaving highest on the board;
  // nothing without a watch in the current world.
  static void NoteCommand(int merges, const BigNum& highest);

 protected:
  void Awake() override;
  void Update(float dt) override;

 private:
  void Summarize(const std::string& name);

  std::filesystem::path m_folder;
  std::string m_game;  // the replay of the game in play, as last seen
  std::optional<std::string> m_kept;
  GameTally m_tally;
};

}  // namespace app
