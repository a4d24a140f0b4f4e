/*
 * Notices a game's end by comparing the board's replay name, frame by frame, with the last one
 * seen, and hands the ended game to SummarizeReplayFile. Meanwhile the board's CommandApplied
 * event feeds Count, whose tally is passed along to spare a second playing. Awake must read the
 * store first, since Update judges each change against the names found there.
 */
#include "app/GameSummaryWatch.h"

#include <algorithm>
#include <vector>

#include "app/ReplaySummary.h"
#include "board/BoardModel.h"
#include "board/Replay.h"
#include "engine/Node.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/GameSummaries.h"
#include "progress/StoredKeys.h"

namespace app {

void GameSummaryWatch::Install(engine::World& world) {
  if (world.Prefs().IsInMemory()) return;
  engine::Node* node = world.CreateNode("GameSummaryWatch", world.PersistentRoot());
  node->AddComponent<GameSummaryWatch>();
}

void GameSummaryWatch::WatchBoard(BoardModel* board) {
  if (board == m_board) return;
  m_board = board;
  m_commands = board ? board->CommandApplied.Subscribe(
                           [this, board](const MoveReport& report) { Count(*board, report); })
                     : core::Subscription();
}

void GameSummaryWatch::Count(const BoardModel& board, const MoveReport& report) {
  const Replay& replay = board.CurrentReplay();
  GameTally& tally = m_tally;
  if (tally.game != replay.name) {
    // Counted from the game's first command, or not at all.
    tally = GameTally();
    tally.game = replay.name;
    tally.complete = replay.commands.size() == 1;
  }
  const int merges = report.Merges();
  // One missed command spoils the tally for the rest of that game: with 4 counted and 6 in the
  // replay, 4 + 1 is not 6, and the flag cannot turn true again until the name changes.
  tally.complete = tally.complete && tally.commands + 1 == replay.commands.size();
  tally.commands = replay.commands.size();
  tally.merges += merges;
  tally.longestChain = std::max(tally.longestChain, merges);
  tally.highest = std::max(tally.highest, board.GetMapMaxNumber());
}

void GameSummaryWatch::Awake() {
  engine::PrefStore& prefs = GetWorld().Prefs();
  m_folder = std::filesystem::path(prefs.Path()).parent_path() / "replays";
  // The game the store left off with, before the board goes on with it or begins another.
  m_game = prefs.GetString(StoredKeys::ReplayName, "");
  m_kept = KeptGame(prefs);
}

void GameSummaryWatch::Update(float dt) {
  (void)dt;
  BoardModel* board = BoardModel::GetInstance();
  WatchBoard(board);
  if (board == nullptr) return;
  const std::string& now = board->CurrentReplay().name;
  if (now.empty() || now == m_game) return;
  const std::string left = m_game;
  m_game = now;
  // The second chance changes only as a game begins or ends, so it is read only then.
  const std::optional<std::string> kept = KeptGame(GetWorld().Prefs());
  // An empty optional equals no string, so with nothing kept the game just left is summarised.
  if (!left.empty() && left != kept) Summarize(left);
  // A kept game that is now the one in play was put back, not let go, so it gets no summary yet.
  if (m_kept && m_kept != kept && *m_kept != now) Summarize(*m_kept);
  m_kept = kept;
}

void GameSummaryWatch::Summarize(const std::string& name) {
  engine::PrefStore& prefs = GetWorld().Prefs();
  if (GameSummaries::Has(prefs, name)) return;
  if (std::optional<GameSummary> summary = SummarizeReplayFile(m_folder, name, &m_tally))
    GameSummaries::Add(prefs, *summary);
}

}  // namespace app
