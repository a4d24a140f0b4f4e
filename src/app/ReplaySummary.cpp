/*
 * Builds a game's summary from its replay: FromFile takes what the file states, while merges,
 * longest chain and any higher peak come from the tally counted during play or, failing that, from
 * playing the commands again in a world of its own. SummarizeReplayFile adds the reading and
 * parsing, and RebuildSummaries runs it over a folder once per store. A replay that diverges still
 * gives a summary, with the file's values alone.
 */
#include "app/ReplaySummary.h"

#include <algorithm>
#include <memory>
#include <system_error>
#include <vector>

#include "ads/AdManager.h"
#include "ads/RemoteConfig.h"
#include "board/BoardModel.h"
#include "board/Replay.h"
#include "core/Date.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/AchievementProgress.h"
#include "progress/BoundedJson.h"
#include "progress/DailyTasks.h"
#include "progress/DayChangeTimer.h"
#include "progress/DesignData.h"
#include "progress/PlayerProfile.h"
#include "progress/SavedGameKeys.h"
#include "progress/StoredKeys.h"

namespace app {
namespace {

// "yyyyMMdd-…", the name a game's replay gets when it begins, as "yyyy-MM-dd".
std::string DateOfName(const std::string& name) {
  // "20240305-1" gives "2024-03-05"; a name that is too short or whose first eight characters form
  // no date gives an empty string.
  if (name.size() < 8) return {};
  const std::string date = name.substr(0, 4) + "-" + name.substr(4, 2) + "-" + name.substr(6, 2);
  return core::LocalDateTime::ParseDate(date) ? date : std::string();
}

std::string DailyDateOf(const Replay& replay) {
  auto it = replay.start.find(StoredKeys::DailyDate);
  if (it == replay.start.end() || !it->is_string()) return {};
  const std::string date = it->get<std::string>();
  return core::LocalDateTime::ParseDate(date) ? date : std::string();
}

BigNum HighestOf(const std::string& boardText) {
  BigNum highest;
  if (std::optional<BoardModel::MapData> cells = BoardModel::MapFromText(boardText)) {
    for (const auto& row : *cells)
      for (const BigNum& value : row)
        if (value > highest) highest = value;
  }
  return highest;
}

// What the file alone says.
GameSummary FromFile(const Replay& replay) {
  GameSummary summary;
  summary.game = replay.name;
  // Without a final state the start state stands in, so the score is then the one the game began
  // with.
  const ReplayState& last = replay.final ? *replay.final : replay.startState;
  summary.score = BigNum::Parse(last.score).value_or(BigNum());
  // Only the two ends of the game are looked at here; a higher number that came and went in
  // between is found by the tally or the second playing.
  summary.highest = std::max(HighestOf(replay.startState.board), HighestOf(last.board));
  for (const ReplayCommand& command : replay.commands)
    summary.moves += command.kind == ReplayCommand::Kind::Drop;
  const std::string daily = DailyDateOf(replay);
  summary.daily = !daily.empty();
  summary.date = summary.daily ? daily : DateOfName(replay.name);
  if (summary.date.empty()) summary.date = "1970-01-01";
  return summary;
}

// While the guide is unfinished, the fourth drop brings the count to 4, above 3, and ends the
// guide before that drop is made.
constexpr int kGuideDrops = 3;

// The recorded game paid for its power-ups; where those gems came from is no part of the replay.
void Afford(int32_t price) {
  // Only the shortfall is added: a balance of 30 against a price of 100 gets 70, a balance of 120
  // gets nothing.
  PlayerProfile& profile = PlayerProfile::GetInstance();
  if (profile.gemBalance < price) profile.AddGems(price - profile.gemBalance);
}

MoveReport Apply(BoardModel& board, const ReplayCommand& command) {
  using Kind = ReplayCommand::Kind;
  Afford(command.price);
  switch (command.kind) {
    case Kind::Drop:
      return board.Drop(command.column);
    case Kind::Swap:
      // The continue is taken first at price 0, since the power-up's own call is handed the
      // recorded price.
      if (command.continued) board.ContinueWithPowerUp(0);
      return board.Swap(command.cell, command.other, command.price);
    case Kind::Hammer:
      if (command.continued) board.ContinueWithPowerUp(0);
      return board.Hammer(command.cell, command.price);
    case Kind::Undo:
      return board.Undo(command.price);
    case Kind::Continue: {
      board.GrantContinue(command.paidWith);
      MoveReport report = board.ClearRowsFrom(command.cell);
      board.ResumeAfterContinue();
      return report;
    }
    case Kind::DoubleIt:
      return board.DoubleIt(command.cell, command.price);
    case Kind::Resume:
      break;
  }
  return {};
}

// Plays the commands again; false (why in why) where the game goes another way than recorded.
bool Replayed(const Replay& replay, GameSummary& summary, std::string& why) {
  engine::WorldOptions options;
  // A store in memory keeps the second playing away from the player's saved data.
  options.prefsPath = ":memory:";
  options.seed = replay.seed;
  engine::World world(std::move(options));
  nlohmann::ordered_json start = replay.start;
  if (start.is_object()) start.erase(StoredKeys::ReplayName);
  // The start must be in the store before the managers below are set up, so that they begin from
  // the recorded values.
  if (!SavedGameKeys::Apply(world.Prefs(), start, SavedGameKeys::ReplayStartKeys())) {
    why = "its start holds values no game stores";
    return false;
  }
  // The remote values in force are the start's, as when the game was played.
  AdManager::GetInstance();
  RemoteConfig::GetInstance()->Begin(std::string());
  DesignData::LoadConfig();
  PlayerProfile::GetInstance().Init();
  AchievementProgress::Initialize();
  DailyTasks::Initialize();
  DayChangeTimer::Initialize();
  BoardModel* board = world.CreateNode("G002")->AddComponent<BoardModel>();
  world.Frame(0.02);
  if (!board->PutState(replay.startState)) {
    why = "its start state is unreadable";
    return false;
  }

  int64_t merges = 0;
  int chain = 0;
  int guideDrops = 0;
  BigNum highest = board->GetMapMaxNumber();
  for (size_t i = 0; i < replay.commands.size(); ++i) {
    const ReplayCommand& command = replay.commands[i];
    // Set before anything can fail, so a bare return false already names the place; the first
    // command is number 1.
    why = "command " + std::to_string(i + 1) + " (" + ReplayCommand::KindName(command.kind) + ")";
    if (command.kind == ReplayCommand::Kind::Resume) {
      // A resume is no move: the board has to match the recorded state before it goes on, and
      // nothing is added to the merges.
      if (!board->CurrentState().Differences(command.state).empty()) return false;
      board->StartGameContinue();
      continue;
    }
    // The first game's guide plays three drops, and the screen ends it as the fourth is tapped.
    if (command.kind == ReplayCommand::Kind::Drop && !board->IsFinishGuide() &&
        ++guideDrops > kGuideDrops)
      board->FinishGuide();
    const MoveReport report = Apply(*board, command);
    const std::vector<ReplayCommand>& taken = board->CurrentReplay().commands;
    // Being accepted is not enough: the board's own record of the command must equal the file's,
    // or the two games have parted.
    if (!report.accepted || taken.empty() || !(taken.back() == command)) {
      if (!taken.empty()) why += " taken as " + taken.back().ToLine();
      return false;
    }
    merges += report.Merges();
    chain = std::max(chain, report.Merges());
    highest = std::max(highest, board->GetMapMaxNumber());
  }
  if (replay.final && !board->CurrentState().Differences(*replay.final).empty()) {
    why = "the final state";
    return false;
  }
  // Written only after every check has passed, so a failure leaves the summary as FromFile made
  // it.
  summary.merges = merges;
  summary.longestChain = chain;
  summary.highest = std::max(summary.highest, highest);
  summary.score = board->Score();
  return true;
}

std::optional<std::string> NameIn(const nlohmann::json& keys) {
  if (!keys.is_object()) return std::nullopt;
  auto it = keys.find(StoredKeys::ReplayName);
  if (it == keys.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

GameSummary SummarizeReplay(const Replay& replay, const GameTally* tally) {
  GameSummary summary = FromFile(replay);
  // A tally over 40 commands is no use for a file of 42: name and count must both match, else the
  // game is played again.
  if (tally && tally->complete && tally->game == replay.name &&
      tally->commands == replay.commands.size()) {
    summary.merges = tally->merges;
    summary.longestChain = tally->longestChain;
    summary.highest = std::max(summary.highest, tally->highest);
    return summary;
  }
  const engine::Log::Level print = engine::Log::PrintLevel();
  // The game's own log lines were printed when it was played.
  engine::Log::SetPrintLevel(engine::Log::Level::Error);
  std::string why;
  const bool replayed = Replayed(replay, summary, why);
  // Restored before the warning below, which the Error level would hold back.
  engine::Log::SetPrintLevel(print);
  if (!replayed)
    engine::Log::Warning("The replay " + engine::Log::Quote(replay.name) +
                         " goes another way when played again (" + why +
                         "); its summary has no merges");
  return summary;
}

std::optional<GameSummary> SummarizeReplayFile(const std::filesystem::path& folder,
                                               const std::string& name, const GameTally* tally) {
  if (!Replay::IsValidName(name)) return std::nullopt;
  std::string text, error;
  if (!Replay::ReadFile(folder / (name + ".json"), text, error)) return std::nullopt;
  std::optional<Replay> replay = Replay::Parse(text, error);
  if (!replay) {
    engine::Log::Warning("The replay " + engine::Log::Quote(name) + " is unreadable: " + error);
    return std::nullopt;
  }
  return SummarizeReplay(*replay, tally);
}

std::optional<std::string> GameInPlay(engine::PrefStore& prefs) {
  // An id of 0 means no game is in play, even if a replay name is still stored.
  if (prefs.GetInt(StoredKeys::GameId, 0) == 0) return std::nullopt;
  const std::string name = prefs.GetString(StoredKeys::ReplayName, "");
  if (name.empty()) return std::nullopt;
  return name;
}

std::optional<std::string> KeptGame(engine::PrefStore& prefs) {
  const std::string text = prefs.GetString(StoredKeys::SecondChanceGame, "");
  if (text.empty()) return std::nullopt;
  return NameIn(progress::ParseBoundedJson(text, 1));
}

int RebuildSummaries(engine::PrefStore& prefs, const std::filesystem::path& folder) {
  if (GameSummaries::Rebuilt(prefs)) return 0;
  std::vector<std::string> names;
  std::error_code ec;
  // With ec given, a folder that cannot be opened yields no entries instead of an exception, and
  // the rebuild still counts as done.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  }
  // Directory order is unspecified; sorting puts names that begin with their date oldest first.
  std::sort(names.begin(), names.end());
  const std::optional<std::string> inPlay = GameInPlay(prefs);
  const std::optional<std::string> kept = KeptGame(prefs);
  int added = 0;
  for (const std::string& name : names) {
    // These two games can still go on, so they are left for the watch to summarise when they end.
    if (name == inPlay || name == kept) continue;
    std::optional<GameSummary> summary = SummarizeReplayFile(folder, name);
    // A day's attempt leaves its summary as it finishes; one left unfinished is none.
    if (summary && !summary->daily) added += GameSummaries::Add(prefs, *summary);
  }
  // Marked after the loop, so a rebuild cut short begins again next time.
  GameSummaries::MarkRebuilt(prefs);
  return added;
}

}  // namespace app
