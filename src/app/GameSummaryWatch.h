#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/ReplaySummary.h"
#include "core/BigNum.h"
#include "core/Event.h"
#include "engine/Component.h"

class BoardModel;
struct MoveReport;
namespace engine {
class World;
}

namespace app {

// Leaves a summary of every game that ends, from outside the board and the screens: a game has
// ended when the board goes on with another replay than its own (a new game, or the second
// chance putting a kept game back) and it is not the game the second chance keeps, or when the
// second chance lets its kept game go. Watching the replay's name each frame costs a string
// comparison; the summary (SummarizeReplay) is made once, from the file, as the game ends. The
// board tells the watch each applied command (CommandApplied), so a game counted from its first
// command needs no playing again. A game left over when the window closed is summarised when the
// next one begins. Lives on a persistent node of the world of the window or the sim, on a store
// in a folder.
class GameSummaryWatch : public engine::Component {
 public:
  // Starts watching in world, whose store is a file (a store in memory keeps no replays).
  static void Install(engine::World& world);

 protected:
  void Awake() override;
  void Update(float dt) override;

 private:
  void Summarize(const std::string& name);
  // Follows the board of the world, which the game screen makes and may make again.
  void WatchBoard(BoardModel* board);
  void Count(const BoardModel& board, const MoveReport& report);

  std::filesystem::path m_folder;
  std::string m_game;  // the replay of the game in play, as last seen
  std::optional<std::string> m_kept;
  GameTally m_tally;
  BoardModel* m_board = nullptr;
  core::Subscription m_commands;
};

}  // namespace app
