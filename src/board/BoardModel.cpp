/*
 * Loads, starts and runs a game on the board: the saved state, the merging of blocks, the
 * milestones and the numbers dealt next. Starting or continuing first tests the saved board, and
 * m_savedGameUnreadable then steers the score, the map and the queue alike towards resuming or
 * starting afresh. During a command, MergeAt joins one group, SettleChain repeats gravity and
 * merging until nothing matches, and EndChain places a coin and reports a milestone. Dealt numbers
 * and coin placement draw on the same m_numberSource, so an added, removed or reordered draw
 * changes everything that follows from a given seed.
 */
#include "board/BoardModel.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <utility>

#include "board/BoardCommand.h"
#include "board/ReplayLog.h"
#include "board/ReplayRecords.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/AchievementProgress.h"
#include "progress/AdService.h"
#include "progress/AnalyticsSink.h"
#include "progress/DailyTasks.h"
#include "progress/DesignData.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressHooks.h"
#include "progress/RemoteSettings.h"
#include "progress/StoredFlags.h"
#include "progress/StoredKeys.h"

using board_model::ParseStoredValue;
using board_model::Prefs;

namespace {

// The highest number of the game in play, zero when the store holds no number the game writes.
BigNum StoredHighestNumber() {
  const std::string text = Prefs().GetString(StoredKeys::HighestNumber, "0");
  if (std::optional<BigNum> highest = ParseStoredValue(text)) return *highest;
  engine::Log::Warning("The stored highest number " + engine::Log::Quote(text) +
                       " is unreadable; it starts again");
  return BigNum();
}

}  // namespace

// The queue gets its full length here, so its slots can be indexed before a game is loaded.
BoardModel::BoardModel() : m_replay(std::make_unique<ReplayRecorder>()) {
  ClearQueue();
}

BoardModel::~BoardModel() = default;

BoardModel* BoardModel::GetInstance() {
  engine::World* world = engine::World::TryCurrent();
  return world ? world->Live<BoardModel>() : nullptr;
}

// --- addressing

int BoardModel::GetLeftIdx(int row, int col) {
  // Cells are numbered row by row, so in column 0 the index less one would be the last cell of the
  // neighbouring row; the edge gives -1 instead. The three methods below guard their edges the
  // same way.
  return col - 1 < 0 ? -1 : GetIndex(row, col) - 1;
}

int BoardModel::GetRightIdx(int row, int col) {
  return col + 1 >= CONSTANT_MAP_COL ? -1 : GetIndex(row, col) + 1;
}

int BoardModel::GetUpIdx(int row, int col) {
  return row + 1 >= CONSTANT_MAP_ROW ? -1 : GetIndex(row, col) + CONSTANT_MAP_COL;
}

int BoardModel::GetDownIdx(int row, int col) {
  return row - 1 < 0 ? -1 : GetIndex(row, col) - CONSTANT_MAP_COL;
}

// --- component lifecycle

void BoardModel::Awake() {
  GetWorld().SetLive(this);
  m_numberSource.Seed(GetWorld().GetRandom().NextBits());
  // Replays sit beside the store's file; a store in memory keeps them in memory too.
  engine::PrefStore& prefs = Prefs();
  const std::filesystem::path dir = std::filesystem::path(prefs.Path()).parent_path();
  // Without a directory in the store's path no folder is set.
  if (!prefs.IsInMemory() && !dir.empty()) m_replay->SetFolder(dir / "replays");
  // The callback captures this, so OnDestroy has to clear it before the model goes away.
  ProgressHooks::Get().resetBoardHighest = [this] { m_highestReached = BigNum(); };
}

void BoardModel::Start() {
  PlayerProfile& gm = PlayerProfile::GetInstance();
  // Must come first: the score, the map and the queue below all depend on whether the saved board
  // can be read.
  CheckSavedGame(false);
  m_score = gm.HasSavedGame() && !m_savedGameUnreadable ? gm.GetScore(kGameId) : BigNum();
  m_maxScore = gm.GetScoreRecord(kGameId);
  // Read before LoadMapData and LoadQueue, which resume a saved game only when the guide is
  // finished.
  m_isFinishGuide = Prefs().GetInt(StoredKeys::GuideGame02, 0) == 1;
  // The map goes before the queue because it also restores or seeds the number source, from which
  // a freshly dealt queue draws.
  LoadMapData();
  LoadQueue();
  ContinueReplay();
  SaveGame();
  gm.SetSavedGameID(kGameId);
  m_highestReached = StoredHighestNumber();
  // Cleared only now that the loading steps have used it.
  m_savedGameUnreadable = false;
}

void BoardModel::OnDestroy() {
  ProgressHooks::Get().resetBoardHighest = nullptr;
  GetWorld().ClearLive(this);
}

void BoardModel::StartGameContinue() {
  CheckSavedGame(true);
  PlayerProfile::GetInstance().SetSavedGameID(kGameId);
  // Also reads the guide flag again, which LoadMapData and LoadQueue need below.
  ResetRunFlags();
  m_maxScore = PlayerProfile::GetInstance().GetScoreRecord(kGameId);
  // The saved game may have been put back from elsewhere (the second chance).
  m_score = m_savedGameUnreadable ? BigNum() : PlayerProfile::GetInstance().GetScore(kGameId);
  m_highestReached = StoredHighestNumber();
  LoadMapData();
  LoadQueue();
  ContinueReplay();
  SaveGame();
  m_savedGameUnreadable = false;
  GameLoaded.Raise(false);
}

void BoardModel::ReloadSavedGame() {
  StartGameContinue();
  GameLoaded.Raise(true);
}

void BoardModel::StartNewGame() {
  // The saves of the dealing below belong to the new game, not to the last one's replay.
  m_replay->End();
  Prefs().DeleteKey(StoredKeys::LowestNumber);
  // Eliminations double the live table in place, so it is loaded again before the new game draws
  // its first number.
  DesignData::LoadLiveQueueOdds();
  PlayerProfile& gm = PlayerProfile::GetInstance();
  gm.SetSavedGameID(kGameId);
  gm.ResetToNewGame();
  ResetRunFlags();
  m_coinIndex = -1;
  m_score = BigNum();
  m_maxScore = gm.GetScoreRecord(kGameId);
  m_savedGameUnreadable = false;
  InitMap();
  InitNewGame();
  DealQueue();
  // The preview shows the number that comes next, so it is dealt into the queue.
  if (m_isFinishGuide) m_queue[kNextSlot] = DrawNumber();
  SaveGame();
  StoredFlags::HighestNumberInMap("2");
  LoadQueue();
  BeginReplay();
  GameLoaded.Raise(true);
}

void BoardModel::ResetRunFlags() {
  m_canUndo = false;
  m_paused = false;
  m_state = GameState::Ready;
  m_isFinishGuide = Prefs().GetInt(StoredKeys::GuideGame02, 0) == 1;
}

void BoardModel::InitMap() {
  for (auto& row : m_cells)
    row.fill(BigNum());
}

// Each game draws its seed from the world's shared source, which is seeded from the clock unless
// a fixed seed was asked for (the headless simulation, the tests).
void BoardModel::InitNewGame() {
  m_numberSource.Seed(engine::World::Current().GetRandom().NextBits());
}

void BoardModel::SetSeed(uint64_t seed) {
  m_numberSource.Seed(seed);
}

void BoardModel::LoadMapData() {
  InitMap();
  // A saved game that fails to load here falls through to a game without a coin and with a fresh
  // seed.
  m_loadedSavedGame = ResumesSavedGame() && LoadLocalData();
  if (m_loadedSavedGame) {
    LoadSavedRandomAndCoin();
    return;
  }
  m_coinIndex = -1;
  InitNewGame();
}

void BoardModel::LoadSavedRandomAndCoin() {
  engine::PrefStore& prefs = Prefs();
  const std::string state = prefs.GetString(StoredKeys::OldRandom, "");
  // A game saved before the source was kept goes on with the source it has; a source already in
  // the saved state (the game loaded again as it stands) is not restored again.
  if (!state.empty() && state != m_numberSource.SaveState() &&
      !m_numberSource.RestoreState(state)) {
    engine::Log::Warning("The saved game's random source is unreadable; it is seeded afresh");
    InitNewGame();
  }
  const int coin = prefs.GetInt(StoredKeys::OldCoin, -1);
  // The coin is kept only on a free cell within the board, so the map must already be loaded;
  // anything else means no coin.
  m_coinIndex = coin >= 0 && coin < kCellCount && GetNumber(coin).IsZero() ? coin : -1;
}

void BoardModel::FinishGuide() {
  m_isFinishGuide = true;
  Prefs().SetInt(StoredKeys::GuideGame02, 1);
  AdService::Get().ShowBanner();
}

void BoardModel::CheckSavedGame(bool resuming) {
  m_savedGameUnreadable = false;
  PlayerProfile& gm = PlayerProfile::GetInstance();
  // With nothing saved there is nothing to test, except when the caller is explicitly resuming.
  if (!resuming && !gm.HasSavedGame()) return;
  // Parsed only to see whether it can be read; the result is not used here.
  if (!MapFromText(gm.GetSavedGameMap())) {
    engine::Log::Warning("The saved board is unreadable; a new game starts");
    m_savedGameUnreadable = true;
  }
}

// LoadQueue tests the same three conditions. They have to stay in step, or a resumed board could
// be paired with a fresh queue.
bool BoardModel::ResumesSavedGame() const {
  return PlayerProfile::GetInstance().HasSavedGame() && m_isFinishGuide && !m_savedGameUnreadable;
}

// --- the rules of a move

int BoardModel::AddBlock(int col) {
  // The landing row depends on the current number as well as the column. A negative row means the
  // column cannot take it, and the board stays unchanged.
  const int row = BoardRules::LandingRow(m_cells, col, CurrentNumber());
  if (row >= 0) m_cells[row][col] = CurrentNumber();
  return row;
}

// Joins the group around index into that cell and returns false, changing nothing, when the cell
// has no partner. The other cells pay score and experience and are emptied.
bool BoardModel::MergeAt(int index, Command& command) {
  const std::vector<int> list = BoardRules::GroupAt(m_cells, index);
  const int n = static_cast<int>(list.size());
  if (n <= 1) return false;
  // Set before the loop, so reading index there gives the merged number while the other cells
  // still hold the old one.
  SetNumber(index, BoardRules::MergedValue(GetNumber(index), n));

  PlayerProfile& gm = PlayerProfile::GetInstance();
  DailyTasks& tasks = DailyTasks::GetInstance();
  AchievementProgress& achievements = AchievementProgress::GetInstance();
  for (int cell : list) {
    if (cell == index) {
      const BigNum w = GetNumber(cell);
      if (!m_dayRules && tasks.Get(DailyTasks::kReachNumber).value < w)
        tasks.Add(DailyTasks::kReachNumber, w, false);
      // A number above the highest so far can start an elimination; matching the highest, once it
      // is at the threshold, can bring the double-it offer. With a threshold of 1024, the first
      // 1024 takes the first branch and a second 1024 takes the other.
      if (m_highestReached < w) {
        EliminationAndIncrement(w);
      } else if (w >= Threshold() && w == m_highestReached) {
        DoubleHighestPopUp(w, index);
      }
      continue;
    }
    const BigNum u = GetNumber(cell);
    const double log2u = std::log2(u.ToDouble());
    // Each block used up pays by its log2: an 8 gives 3, which is 30 points and 6 experience, so
    // three 8s pay twice that.
    AddScore(BigNum(log2u));
    // An infinite log2, as from zero, cannot be converted to an integer, so it earns no
    // experience.
    gm.AddExp(std::isfinite(log2u) ? 2 * static_cast<int32_t>(std::floor(log2u)) : 0);
    achievements.Add(AchievementProgress::kMergeBlocks, BigNum(1), true);
    if (!m_dayRules) tasks.Add(DailyTasks::kMergeBlocks, BigNum(1), true);
    SetNumber(cell, BigNum());
  }
  StoredFlags::HighestNumberInMap(GetMapMaxNumber().ToString());
  MoveStep& step = command.Record(MoveStep::Kind::Merge);
  step.cell = index;
  step.value = GetNumber(index);
  step.cells = list;
  return true;
}

// Plays the board out after a change. Each round records a Settle step, even when nothing fell,
// and then merges one group. A merge leaves fewer blocks, so the loop ends, provided that
// NextChainTarget names only cells that can merge.
void BoardModel::SettleChain(Command& command) {
  while (true) {
    std::vector<CellDrop> drops = BoardRules::ApplyGravity(m_cells);
    RiseCoin();
    command.Record(MoveStep::Kind::Settle).drops = std::move(drops);
    const int target = BoardRules::NextChainTarget(m_cells);
    if (target < 0) break;
    MergeAt(target, command);
  }
  EndChain(command);
}

// The coin rises with the blocks to the first free cell above it.
void BoardModel::RiseCoin() {
  const int coin = m_coinIndex;
  // Nothing to do without a coin or with one already in the last row.
  if (coin < 1 || GetRow(coin) > CONSTANT_MAP_ROW - 2) return;
  const int col = GetCol(coin);
  for (int row = CONSTANT_MAP_ROW - 1; row > GetRow(coin); --row) {
    if (!m_cells[row][col].IsZero()) continue;
    m_coinIndex = GetIndex(row, col);
    return;
  }
}

void BoardModel::EndChain(Command& command) {
  engine::PrefStore& prefs = Prefs();
  const int coinBefore = m_coinIndex;
  // Placed before the ChainEnd step is recorded, so the step's state already holds the new coin.
  RandomCoinPosition();
  MoveStep::Milestone milestone = MoveStep::Milestone::None;
  BigNum value;
  int cell = -1;
  if (m_numbersEliminated || m_onlyCelebrates) {
    milestone = MoveStep::Milestone::NewHighest;
    value = m_milestoneNumber;
    StoredFlags::DoublingCount(0);
    AnalyticsSink::Get().ReportMilestone(GameMilestone::NewBlockUnlocked,
                                         m_milestoneNumber.ToString());
  } else if (prefs.GetInt(StoredKeys::ShowCreatedAgain, 0) == 1 &&
             StoredFlags::DoublingCount() == 0) {
    milestone = MoveStep::Milestone::DoubleItOffer;
    value = m_numberToDouble;
    cell = m_doubleCell;
    StoredFlags::DoublingCount(1);
    AnalyticsSink::Get().ReportMilestone(GameMilestone::DoubleItOffered,
                                         m_numberToDouble.ToString());
  }
  m_numbersEliminated = false;
  m_offersDoubleIt = false;
  prefs.SetInt(StoredKeys::IsNumberEliminated, 0);
  prefs.SetInt(StoredKeys::ShowCreatedAgain, 0);
  MoveStep& end = command.Record(MoveStep::Kind::ChainEnd);
  end.milestone = milestone;
  end.value = value;
  end.cell = cell;
  end.coinPlaced = m_coinIndex != coinBefore;
}

void BoardModel::AddScore(const BigNum& number) {
  // Ten points per unit with the fraction dropped: 3 gives 30 and 3.58 gives 35.
  const double amount = std::trunc((number * 10).ToDouble());
  m_score = m_score + amount;
  // The day's game keeps its score but never touches the record.
  if (!m_dayRules && m_score > m_maxScore) {
    m_maxScore = m_score;
    KeepAsRecord();
    AchievementProgress::GetInstance().Add(AchievementProgress::kBestScore, m_maxScore, false);
    PlayerProfile::GetInstance().SaveScoreRecord(kGameId, m_maxScore);
  }
}

// Takes number as the new highest and, from the threshold on, raises the level of the whole game:
// the dealt numbers double, and blocks too small for the new table leave the board and the queue.
void BoardModel::EliminationAndIncrement(const BigNum& number) {
  engine::PrefStore& prefs = Prefs();
  m_highestReached = number;
  // The replay's name is added to the records only when the number beats the highest block stored
  // there.
  if (m_replay->Active() && !m_dayRules) {
    ReplayRecords records = ReplayRecords::Read(prefs);
    if (number > records.HighestBlock()) {
      records.SetHighestBlock(number);
      records.Add(m_replay->Current().name);
      m_recordGame = m_replay->Current().name;
      records.Write(prefs);
    }
  }
  AchievementProgress::GetInstance().Add(AchievementProgress::kHighestBlock, number, false);
  prefs.SetString(StoredKeys::HighestNumber, number.ToStorageString());
  // Below the threshold only the highest number and its records change.
  if (number < Threshold()) return;
  m_milestoneNumber = number;
  // Two eliminations are followed by one reprieve: counts 0 and 1 eliminate and become 1 and 2,
  // then 2 goes back to 0 and the board and table are left as they are.
  if (StoredFlags::EliminationCount() > 1) {
    StoredFlags::EliminationCount(0);
    m_onlyCelebrates = true;
    return;
  }

  auto& table = DesignData::LiveQueueOdds();
  const int size = static_cast<int>(table.Size());
  for (int i = 1; i <= size; ++i) {
    // A table of 2, 4 and 8 becomes 4, 8 and 16. Row 1 then supplies the lowest number, 4, and
    // every 2 on the board is cleared.
    if (QueueOddsRow* entry = table.Find(i)) entry->Number = entry->Number * 2;
  }
  BigNum lowest;
  if (const QueueOddsRow* first = table.Find(1)) {
    lowest = first->Number;
  } else {
    std::optional<BigNum> stored = ParseStoredValue(StoredFlags::LowestGeneratedNumber());
    // Without a first row the stored lowest number is doubled instead; if that is unusable, 2 is
    // taken and gives 4.
    lowest = (stored && stored->coefficient > 0 ? *stored : BigNum(2)) * 2;
  }
  StoredFlags::LowestGeneratedNumber(lowest.ToStorageString());

  for (auto& row : m_cells) {
    for (BigNum& cell : row) {
      if (cell < lowest) cell = BigNum();
    }
  }
  // Drawn after the table was doubled, so the replacements come from the new range.
  if (m_queue[kCurrentSlot] < lowest) m_queue[kCurrentSlot] = DrawNumber();
  if (m_queue[kNextSlot] < lowest) m_queue[kNextSlot] = DrawNumber();
  m_numbersEliminated = true;
  m_offersDoubleIt = false;
  prefs.SetInt(StoredKeys::IsNumberEliminated, 1);
  prefs.SetInt(StoredKeys::ShowCreatedAgain, 0);
  StoredFlags::EliminationCount(StoredFlags::EliminationCount() + 1);
  // Outside a command there is no report to record the step in.
  if (m_command) m_command->Record(MoveStep::Kind::Eliminate).value = lowest;
}

void BoardModel::DoubleHighestPopUp(const BigNum& number, int current) {
  const int row = GetRow(current);
  const int col = GetCol(current);
  const BigNum value = GetNumber(current);
  for (int next :
       {GetLeftIdx(row, col), GetRightIdx(row, col), GetDownIdx(row, col), GetUpIdx(row, col)}) {
    // An equal neighbour means the chain will merge the two anyway, so no offer is made.
    if (next >= 0 && GetNumber(next) == value) return;
  }
  m_doubleCell = current;
  m_numberToDouble = number;
  m_offersDoubleIt = true;
  Prefs().SetInt(StoredKeys::ShowCreatedAgain, 1);
}

void BoardModel::RandomCoinPosition() {
  if (m_coinIndex >= 0) return;
  // The upper bound is exclusive, so the draw is 1 to 99, and a coin appears for 70 to 99, or 30
  // values of 99.
  if (m_numberSource.Range(1, 100) < 70) return;
  std::vector<int> candidates;
  for (int col = 0; col < CONSTANT_MAP_COL; ++col) {
    // Each column offers at most one cell, its free cell with the highest row number; row 0 is
    // never used.
    for (int row = CONSTANT_MAP_ROW - 1; row >= 1; --row) {
      if (m_cells[row][col].IsZero()) {
        candidates.push_back(GetIndex(row, col));
        break;
      }
    }
  }
  if (candidates.empty()) return;
  m_coinIndex =
      candidates[static_cast<size_t>(m_numberSource.Range(0, static_cast<int>(candidates.size())))];
}

BigNum BoardModel::GetMapMaxNumber() const {
  return BoardRules::Highest(m_cells);
}

bool BoardModel::IsBoardEmpty() const {
  for (const auto& row : m_cells)
    for (const BigNum& cell : row)
      if (!cell.IsZero()) return false;
  return true;
}

bool BoardModel::IsBoardFull() const {
  const BigNum current = CurrentNumber();
  for (int col = 0; col < CONSTANT_MAP_COL; ++col) {
    // A column with a free row 1, or with the current number there, keeps the board from counting
    // as full.
    if (m_cells[1][col].IsZero() || m_cells[1][col] == current) return false;
  }
  return true;
}

BigNum BoardModel::Threshold() const {
  return BigNum(RemoteSettings::Get().StartEliminationFrom());
}

// --- next-number queue

void BoardModel::ClearQueue() {
  m_queue.assign(kQueueSize, BigNum());
}

void BoardModel::DealQueue() {
  ClearQueue();
  m_queue[2] = m_isFinishGuide ? DrawNumber() : BigNum(2);
}

void BoardModel::LoadQueue() {
  if (!PlayerProfile::GetInstance().HasSavedGame() || !m_isFinishGuide || m_savedGameUnreadable) {
    DealQueue();
    return;
  }
  ClearQueue();
  LoadSavedQueue();
}

void BoardModel::LoadSavedQueue() {
  ClearQueue();
  std::optional<std::vector<BigNum>> slots =
      QueueFromText(PlayerProfile::GetInstance().GetSavedQueue());
  // Slot 2 holds the current number and slot 3 the next one.
  if (!slots || !((*slots)[2] > BigNum())) {
    // Without a current number no drop could ever be made; the queue starts afresh.
    engine::Log::Warning("The saved m_queue is unreadable; it is dealt again");
    DealQueue();
    return;
  }
  m_queue = *slots;
}

// Moves the next number up and draws its successor: with 4 and 8 queued and a 2 drawn, the queue
// becomes 8 and 2. Until the guide is finished the current number is always 2.
void BoardModel::AdvanceQueue() {
  if (!m_isFinishGuide) {
    m_queue[2] = BigNum(2);
    return;
  }
  if (!m_queue[3].IsZero()) {
    m_queue[2] = m_queue[3];
    m_queue[3] = DrawNumber();
  } else {
    m_queue[2] = DrawNumber();
    m_queue[3] = DrawNumber();
  }
}

BigNum BoardModel::DrawNumber() {
  // A damaged table (every weighted entry holding zero) must not stall the game in this loop.
  constexpr int kAttempts = 1000;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    BigNum number = DrawWeightedNumber();
    if (!number.IsZero()) return number;
  }
  engine::Log::Warning("The next-number table deals nothing but zero; dealing 2");
  return BigNum(2);
}

// Picks a row in proportion to its Percent by comparing one draw with running sums. Weights 50, 30
// and 20 give sums 50, 80 and 100, so a draw of 80 picks the second row and 81 the third. The
// weights need not add up to 100.
BigNum BoardModel::DrawWeightedNumber() {
  int64_t sum = 0;
  std::vector<std::pair<int64_t, const QueueOddsRow*>> steps;
  for (const auto& [key, entry] : DesignData::LiveQueueOdds()) {
    sum += entry.Percent;
    steps.emplace_back(sum, &entry);
  }
  // Capped one below the largest int, so that top + 1 cannot overflow.
  const int top = static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max() - 1));
  const int64_t r = sum > 0 ? m_numberSource.Range(1, top + 1) : 1;
  for (const auto& [running, entry] : steps) {
    // A row of weight zero is never picked, because its sum is no higher than that of the row
    // before it.
    if (running >= r) return entry->Number;
  }
  return BigNum(static_cast<double>(r));
}
