/*
 * Moves the game in play between the model, the store and its replay. SaveGame writes the board,
 * queue, score, number source and coin first, then the replay's file, and last the name and
 * command count that lead back to that file. A loaded game goes through ContinueReplay, which
 * picks that replay up again or falls back to BeginReplay. The store and the replay's states share
 * the same text converters, so PutState reads a recorded board with the code that reads a saved
 * one.
 */
#include "board/BoardModel.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <utility>

#include "board/BoardCommand.h"
#include "board/ReplayLog.h"
#include "board/ReplayRecords.h"
#include "core/CommaSeparated.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "progress/BoundedJson.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressEnv.h"
#include "progress/SavedGameKeys.h"
#include "progress/StoredKeys.h"

using board_model::ParseStoredValue;
using board_model::Prefs;

// --- persistence

void BoardModel::SaveGame() {
  PlayerProfile& gm = PlayerProfile::GetInstance();
  gm.SaveGame(MapToText(m_cells), QueueToText(m_queue));
  gm.SaveScore(kGameId, m_score);
  engine::PrefStore& prefs = Prefs();
  prefs.SetString(StoredKeys::OldRandom, m_numberSource.SaveState());
  prefs.SetInt(StoredKeys::OldCoin, m_coinIndex);
  if (m_replay->Active()) {
    // The replay's file takes the commands first, then the store commits how many it has: a
    // kill in between leaves a command on file that the next start drops.
    m_replay->Save(CurrentState());
    prefs.SetString(StoredKeys::ReplayName, m_replay->Current().name);
    // The store takes an int, so the count is capped instead of cast as it is: a wrapped count
    // could come out negative, and ContinueReplay uses -1 for a count that isn't stored.
    prefs.SetInt(StoredKeys::ReplayCommands,
                 static_cast<int>(std::min<size_t>(m_replay->Current().commands.size(),
                                                   std::numeric_limits<int>::max())));
  }
}

// --- replay

const Replay& BoardModel::CurrentReplay() const {
  return m_replay->Current();
}

ReplayState BoardModel::CurrentState() const {
  ReplayState state;
  state.board = MapToText(m_cells);
  state.queue = QueueToText(m_queue);
  // The score is plain ToString text, which PutState reads with BigNum::Parse; the cells and slots
  // use the storage form instead.
  state.score = m_score.ToString();
  state.random = m_numberSource.SaveState();
  state.coin = m_coinIndex;
  return state;
}

// Marks the swap or hammer that a "powerup" continue paid for. The payment is cleared with the
// first one, so of two swaps after such a continue only the first is recorded as continued.
void BoardModel::Record(ReplayCommand command) {
  const bool afterContinue = m_continuePayment == "powerup";
  if (command.kind == ReplayCommand::Kind::Swap || command.kind == ReplayCommand::Kind::Hammer) {
    command.continued = afterContinue;
    if (afterContinue) m_continuePayment.clear();
  } else if (command.kind == ReplayCommand::Kind::Continue) {
    m_continuePayment.clear();
  }
  m_replay->Add(std::move(command));
}

void BoardModel::ContinueReplay() {
  if (m_loadedSavedGame) {
    const std::string name = Prefs().GetString(StoredKeys::ReplayName, "");
    // Asked before Continue, since that call may change which replay is current.
    const bool inMemory = m_replay->Active() && m_replay->Current().name == name;
    if (m_replay->Continue(name, Prefs().GetInt(StoredKeys::ReplayCommands, -1))) {
      // Loaded from the store again (the program was closed, or the game was put back): the
      // replay says so, with the state it goes on from.
      if (!inMemory) {
        ReplayCommand resume;
        resume.kind = ReplayCommand::Kind::Resume;
        resume.state = CurrentState();
        m_replay->Add(std::move(resume));
      }
      return;
    }
    if (!name.empty())
      engine::Log::Warning("The saved game's replay " + engine::Log::Quote(name) +
                           " is missing; a replay begins from here");
  }
  // Reached by a new game and by a loaded one whose replay can't go on. In the second case the
  // replay starts from the loaded position, in the middle of the game.
  BeginReplay();
}

void BoardModel::KeepAsRecord() {
  // A game may raise the best score many times; remembering its name spares reading the records
  // again after the first.
  if (!m_replay->Active() || m_recordGame == m_replay->Current().name) return;
  m_recordGame = m_replay->Current().name;
  ReplayRecords records = ReplayRecords::Read(Prefs());
  if (records.Add(m_recordGame)) records.Write(Prefs());
}

void BoardModel::KeepReplaysWithin() {
  std::vector<std::string> keep = ReplayRecords::Read(Prefs()).Games();
  // The game the pause's restart set aside may still be put back, with its replay.
  // A flat object of stored keys.
  const nlohmann::json kept =
      progress::ParseBoundedJson(Prefs().GetString(StoredKeys::SecondChanceGame, ""), 1);
  // The stored text may be absent or damaged. All three checks come before the read: indexing a
  // const object by a missing key is undefined, and get throws on a value that is no string.
  if (kept.is_object() && kept.contains(StoredKeys::ReplayName) &&
      kept[StoredKeys::ReplayName].is_string())
    keep.push_back(kept[StoredKeys::ReplayName].get<std::string>());
  m_replay->KeepWithin(ReplayRecorder::kKeptRecent, keep);
}

void BoardModel::BeginReplay() {
  m_replay->Begin(NewReplayName(), m_numberSource.GetSeed(), nlohmann::ordered_json::object());
  KeepReplaysWithin();
  m_continuePayment.clear();
  // Saves before Capture, because the start keys are read from the store and would otherwise still
  // describe the game stored before.
  SaveGame();
  m_replay->SetStart(SavedGameKeys::Capture(Prefs(), SavedGameKeys::ReplayStartKeys()),
                     CurrentState());
  // The save above ran before the start was set, so the file is written again with it.
  m_replay->Save(CurrentState());
}

// Parses every part into locals before the first member changes, which is how a refusal leaves the
// game as it was.
bool BoardModel::PutState(const ReplayState& state) {
  std::optional<MapData> cells = MapFromText(state.board);
  std::optional<std::vector<BigNum>> slots = QueueFromText(state.queue);
  std::optional<BigNum> score = BigNum::Parse(state.score);
  core::Random random;
  if (!cells || !slots || !score || !random.RestoreState(state.random)) return false;
  // The coin may be -1 or a cell from 0 to 39; 40 is refused.
  if (state.coin < -1 || state.coin >= kCellCount) return false;
  m_cells = *cells;
  m_queue = *slots;
  m_score = *score;
  m_numberSource = random;
  m_coinIndex = state.coin;
  // The undo snapshot still holds the position before this one.
  m_canUndo = false;
  SaveGame();
  GameLoaded.Raise(true);
  return true;
}

std::string BoardModel::NewReplayName() const {
  const core::LocalDateTime now = progress::Now();
  char stamp[64];
  // Seed 255 ends the name as 00000000000000ff. With a four-digit year the text has 32 characters,
  // well within the buffer.
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d-%016llx", now.year, now.month,
                now.day, now.hour, now.minute, now.second,
                static_cast<unsigned long long>(m_numberSource.GetSeed()));
  // Two games of one second and seed (a fixed --seed) keep their own files.
  std::string name = stamp;
  // With an error code, exists returns false on a failed lookup instead of throwing, so the loop
  // ends. The first clash gets "-2", the next "-3".
  std::error_code ec;
  for (int n = 2; !m_replay->Folder().empty() &&
                  std::filesystem::exists(m_replay->Folder() / (name + ".json"), ec);
       ++n)
    name = std::string(stamp) + "-" + std::to_string(n);
  return name;
}

bool BoardModel::LoadLocalData() {
  std::optional<MapData> cells = MapFromText(PlayerProfile::GetInstance().GetSavedGameMap());
  if (!cells) return false;
  m_cells = *cells;
  return true;
}

// Writes row 0 first, so a piece's position is its cell index: row 2, column 3 is piece 13.
std::string BoardModel::MapToText(const MapData& cells) {
  std::vector<BigNum> flat;
  flat.reserve(kCellCount);
  for (const auto& row : cells)
    flat.insert(flat.end(), row.begin(), row.end());
  return core::JoinCommas(flat, &BigNum::ToStorageString);
}

std::optional<BoardModel::MapData> BoardModel::MapFromText(std::string_view text) {
  std::vector<std::string_view> pieces = core::SplitCommas(text);
  // Pieces past the fortieth are ignored.
  if (pieces.size() < kCellCount) return std::nullopt;
  MapData cells{};
  for (int i = 0; i < kCellCount; ++i) {
    std::optional<BigNum> value = ParseStoredValue(pieces[static_cast<size_t>(i)]);
    if (!value) return std::nullopt;
    cells[GetRow(i)][GetCol(i)] = *value;
  }
  return cells;
}

std::string BoardModel::QueueToText(const std::vector<BigNum>& slots) {
  return core::JoinCommas(slots, &BigNum::ToStorageString);
}

// Gives kQueueSize slots whenever it succeeds, so the current and next slots can be indexed. Two
// pieces fill slots 0 and 1 and leave the rest at their default; pieces past the fifth are
// ignored.
std::optional<std::vector<BigNum>> BoardModel::QueueFromText(std::string_view text) {
  std::vector<BigNum> slots(kQueueSize);
  std::vector<std::string_view> pieces = core::SplitCommas(text);
  for (size_t i = 0; i < pieces.size() && i < kQueueSize; ++i) {
    std::optional<BigNum> value = ParseStoredValue(pieces[i]);
    if (!value) return std::nullopt;
    slots[i] = *value;
  }
  return slots;
}
