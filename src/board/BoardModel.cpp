#include "board/BoardModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <utility>

#include "board/BoardHooks.h"
#include "board/ReplayLog.h"
#include "board/ReplayRecords.h"
#include "core/CommaSeparated.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/AchievementProgress.h"
#include "progress/DailyTasks.h"
#include "progress/DesignData.h"
#include "progress/EventHub.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressEnv.h"
#include "progress/ProgressHooks.h"
#include "progress/SavedGameKeys.h"
#include "progress/SecondChance.h"
#include "progress/StoredFlags.h"
#include "progress/StoredKeys.h"

namespace {

engine::PrefStore& Prefs() {
  return engine::World::Current().Prefs();
}

// A stored cell or slot: a number text as the board writes them ("1e300" is none).
std::optional<BigNum> ParseStoredValue(std::string_view piece) {
  return progress::ParseStoredNumber(piece);
}

// The highest number of the game in play, zero when the store holds no number the game writes.
BigNum StoredHighestNumber() {
  const std::string text = Prefs().GetString(StoredKeys::HighestNumber, "0");
  if (std::optional<BigNum> highest = ParseStoredValue(text)) return *highest;
  engine::Log::Warning("The stored highest number " + engine::Log::Quote(text) +
                       " is unreadable; it starts again");
  return BigNum();
}

}  // namespace

// One command in progress: its writes go to the store in one transaction, and its steps are
// recorded with the state after each and the announcements made on the way.
class BoardModel::Command {
 public:
  explicit Command(BoardModel& board)
      : m_board(board), m_transaction(engine::World::Current().Prefs()) {
    m_board.m_command = this;
    m_holds = board.m_announcesWithSteps && !EventHub::IsHolding();
    if (m_holds) EventHub::Hold(true);
  }

  ~Command() {
    if (m_holds) {
      // Whatever was announced after the last step goes with it.
      std::vector<std::function<void()>> late = EventHub::TakeHeld();
      EventHub::Hold(false);
      if (!m_report.steps.empty()) {
        auto& notices = m_report.steps.back().notices;
        for (auto& notice : late)
          notices.push_back(std::move(notice));
      }
    }
    m_board.m_command = nullptr;
  }

  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  MoveStep& Record(MoveStep::Kind kind) {
    MoveStep step;
    step.kind = kind;
    step.board = m_board.m_cells;
    step.score = m_board.m_score;
    step.current = m_board.CurrentNumber();
    step.next = m_board.NextNumber();
    step.coin = m_board.m_coinIndex;
    if (m_holds) step.notices = EventHub::TakeHeld();
    m_report.steps.push_back(std::move(step));
    return m_report.steps.back();
  }

  // Saves the result; the transaction commits when the command ends.
  MoveReport Finish() {
    m_report.accepted = true;
    m_report.refusal = Refusal::None;
    m_board.SaveGame();
    if (m_holds && !m_report.steps.empty()) {
      for (auto& notice : EventHub::TakeHeld())
        m_report.steps.back().notices.push_back(std::move(notice));
    }
    return std::move(m_report);
  }

  MoveReport& Report() { return m_report; }

 private:
  BoardModel& m_board;
  engine::PrefStore::Transaction m_transaction;
  MoveReport m_report;
  bool m_holds = false;
};

int MoveReport::Merges() const {
  return static_cast<int>(std::count_if(steps.begin(), steps.end(), [](const MoveStep& step) {
    return step.kind == MoveStep::Kind::Merge;
  }));
}

int MoveReport::MergedCells() const {
  int cells = 0;
  for (const MoveStep& step : steps) {
    if (step.kind == MoveStep::Kind::Merge) cells += static_cast<int>(step.cells.size()) - 1;
  }
  return cells;
}

void MoveReport::PlayNotices() const {
  for (const MoveStep& step : steps)
    step.PlayNotices();
}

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
  if (!prefs.IsInMemory() && !dir.empty()) m_replay->SetFolder(dir / "replays");
  ProgressHooks::Get().resetBoardHighest = [this] { m_highestReached = BigNum(); };
}

void BoardModel::Start() {
  PlayerProfile& gm = PlayerProfile::GetInstance();
  CheckSavedGame(false);
  m_score = gm.isSavedGame() && !m_savedGameUnreadable ? gm.GetScore(kGameId) : BigNum();
  m_maxScore = gm.GetScoreRecord(kGameId);
  m_isFinishGuide = Prefs().GetInt(StoredKeys::GuideGame02, 0) == 1;
  LoadMapData();
  LoadQueue();
  ContinueReplay();
  SaveGame();
  gm.SetSavedGameID(kGameId);
  m_highestReached = StoredHighestNumber();
  m_savedGameUnreadable = false;
}

void BoardModel::OnDestroy() {
  ProgressHooks::Get().resetBoardHighest = nullptr;
  GetWorld().ClearLive(this);
}

void BoardModel::StartGameContinue() {
  CheckSavedGame(true);
  PlayerProfile::GetInstance().SetSavedGameID(kGameId);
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
  // The preview shows the number that comes next, so it is dealt into the m_queue.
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
  m_coinIndex = coin >= 0 && coin < kCellCount && GetNumber(coin).IsZero() ? coin : -1;
}

void BoardModel::FinishGuide() {
  m_isFinishGuide = true;
  Prefs().SetInt(StoredKeys::GuideGame02, 1);
  if (auto& banner = BoardHooks::Get().showBanner) banner();
}

void BoardModel::CheckSavedGame(bool resuming) {
  m_savedGameUnreadable = false;
  PlayerProfile& gm = PlayerProfile::GetInstance();
  if (!resuming && !gm.isSavedGame()) return;
  if (!MapFromText(gm.GetSavedGameMap())) {
    engine::Log::Warning("The saved board is unreadable; a new game starts");
    m_savedGameUnreadable = true;
  }
}

bool BoardModel::ResumesSavedGame() const {
  return PlayerProfile::GetInstance().isSavedGame() && m_isFinishGuide && !m_savedGameUnreadable;
}

// --- the player's commands

MoveReport BoardModel::Drop(int column) {
  const MapData before = m_cells;
  const BigNum beforeCurrent = CurrentNumber();
  const BigNum beforeNext = NextNumber();
  const BigNum beforeScore = m_score;
  if (column < 0 || column >= CONSTANT_MAP_COL) return {};
  const int row = AddBlock(column);
  if (row < 0) return {};

  Command command(*this);
  command.Report().column = column;
  command.Report().row = row;
  const int index = GetIndex(row, column);
  const BigNum number = GetNumber(index);
  {
    MoveStep& launch = command.Record(MoveStep::Kind::Launch);
    launch.column = column;
    launch.cell = index;
    launch.value = number;
  }
  AdvanceQueue();
  command.Report().steps.back().current = CurrentNumber();
  command.Report().steps.back().next = NextNumber();

  m_undoCells = before;
  m_canUndo = true;
  m_undoCurrent = beforeCurrent;
  m_undoNext = beforeNext;
  m_undoScore = beforeScore;
  const bool onCoin = index == m_coinIndex;
  if (onCoin) {
    PlayerProfile::GetInstance().AddGems(1, true, AnimGemPosition::Custom);
    m_coinIndex = -1;
  }
  DailyTasks::GetInstance().Add(DailyTasks::kDropNumbers, BigNum(1), true);
  {
    MoveStep& land = command.Record(MoveStep::Kind::Land);
    land.cell = index;
    land.value = number;
    land.coinCollected = onCoin;
  }
  if (MergeAt(index, command)) {
    SettleChain(command);
  } else {
    command.Record(MoveStep::Kind::NoMatch).cell = index;
  }
  StoredFlags::HighestNumberInMap(GetMapMaxNumber().ToString());
  ReplayCommand played;
  played.kind = ReplayCommand::Kind::Drop;
  played.column = column;
  played.row = row;
  Record(std::move(played));
  SecondChance::CountDrop();
  return command.Finish();
}

MoveReport BoardModel::Swap(int cellA, int cellB, int32_t price) {
  if (!CanPay(price)) return MoveReport::Refused(Refusal::CannotAfford);
  if (cellA < 0 || cellA >= kCellCount || cellB < 0 || cellB >= kCellCount || cellA == cellB)
    return {};
  if (GetNumber(cellA).IsZero() || GetNumber(cellB).IsZero() ||
      GetNumber(cellA) == GetNumber(cellB))
    return {};
  Command command(*this);
  m_canUndo = false;
  std::swap(BoardRules::At(m_cells, cellA), BoardRules::At(m_cells, cellB));
  m_selectedPowerUp = static_cast<int>(PowerUps::Swap);
  PlayerProfile::GetInstance().SpendGems(price);
  MoveStep& swap = command.Record(MoveStep::Kind::Swap);
  swap.cell = cellA;
  swap.other = cellB;
  SettleChain(command);
  ReplayCommand played;
  played.kind = ReplayCommand::Kind::Swap;
  played.cell = cellA;
  played.other = cellB;
  played.price = price;
  Record(std::move(played));
  return command.Finish();
}

MoveReport BoardModel::Hammer(int cell, int32_t price) {
  if (!CanPay(price)) return MoveReport::Refused(Refusal::CannotAfford);
  if (cell < 0 || cell >= kCellCount || GetNumber(cell).IsZero()) return {};
  Command command(*this);
  m_canUndo = false;
  SetNumber(cell, BigNum());
  PlayerProfile::GetInstance().SpendGems(price);
  command.Record(MoveStep::Kind::Smash).cell = cell;
  SettleChain(command);
  ReplayCommand played;
  played.kind = ReplayCommand::Kind::Hammer;
  played.cell = cell;
  played.price = price;
  Record(std::move(played));
  return command.Finish();
}

MoveReport BoardModel::Undo(int32_t price) {
  if (!m_canUndo) return {};
  if (!CanPay(price)) return MoveReport::Refused(Refusal::CannotAfford);
  Command command(*this);
  m_canUndo = false;
  m_powerUpKind = PowerUps::Undo;
  m_selectedPowerUp = static_cast<int>(PowerUps::Undo);
  m_cells = m_undoCells;
  m_score = m_undoScore;
  m_queue[kCurrentSlot] = m_undoCurrent;
  m_queue[kNextSlot] = m_undoNext;
  PlayerProfile::GetInstance().SpendGems(price);
  command.Record(MoveStep::Kind::Restore);
  ReplayCommand played;
  played.kind = ReplayCommand::Kind::Undo;
  played.price = price;
  Record(std::move(played));
  return command.Finish();
}

MoveReport BoardModel::ClearRowsFrom(int cell) {
  if (cell < 0 || cell >= kCellCount) return {};
  Command command(*this);
  m_canUndo = false;
  std::vector<int> cleared;
  const int row = GetRow(cell);
  const int end = std::min(row, 5) + 3;
  for (int r = row; r < end && r < CONSTANT_MAP_ROW; ++r) {
    for (int c = 0; c < CONSTANT_MAP_COL; ++c) {
      m_cells[r][c] = BigNum();
      cleared.push_back(GetIndex(r, c));
    }
  }
  command.Record(MoveStep::Kind::ClearRows).cells = std::move(cleared);
  ReplayCommand played;
  played.kind = ReplayCommand::Kind::Continue;
  played.cell = cell;
  played.paidWith = m_continuePayment.empty() ? "gems" : m_continuePayment;
  Record(std::move(played));
  return command.Finish();
}

MoveReport BoardModel::DoubleIt(int cell, int32_t price) {
  // The offer asks for the price before it looks for the block.
  if (!CanPay(price)) return MoveReport::Refused(Refusal::CannotAfford);
  if (cell < 0 || cell >= kCellCount || GetNumber(cell).IsZero()) return {};
  Command command(*this);
  m_canUndo = false;
  const BigNum doubled = GetNumber(cell) * 2;
  SetNumber(cell, doubled);
  EliminationAndIncrement(doubled);
  PlayerProfile::GetInstance().SpendGems(price);
  MoveStep& step = command.Record(MoveStep::Kind::Double);
  step.cell = cell;
  step.value = doubled;
  SettleChain(command);
  ReplayCommand played;
  played.kind = ReplayCommand::Kind::DoubleIt;
  played.cell = cell;
  played.price = price;
  Record(std::move(played));
  return command.Finish();
}

bool BoardModel::CanPay(int32_t price) const {
  return PlayerProfile::GetInstance().CanAfford(price);
}

// --- power-ups and the state of the game

PowerUpPress BoardModel::PressPowerUp(PowerUps kind, int32_t price) {
  m_powerUpKind = kind;
  if (m_selectedPowerUp != 0) {
    // Nothing was paid for the choice, so putting it away is free.
    LeavePowerUp();
    return PowerUpPress::PutAway;
  }
  if (!CanPay(price)) return PowerUpPress::CannotAfford;
  m_selectedPowerUp = static_cast<int>(kind);
  m_paused = true;
  return PowerUpPress::Chosen;
}

void BoardModel::LeavePowerUp() {
  m_selectedPowerUp = 0;
  m_paused = false;
}

void BoardModel::AimPowerUp() {
  if (m_state == GameState::OutOfMoves) m_state = GameState::Playing;
}

void BoardModel::StartPlaying() {
  if (m_state == GameState::Ready) m_state = GameState::Playing;
}

void BoardModel::Pause() {
  m_paused = true;
}

void BoardModel::Resume() {
  m_paused = false;
}

void BoardModel::RunOutOfMoves() {
  if (m_state == GameState::Ready || m_state == GameState::Playing) m_state = GameState::OutOfMoves;
}

bool BoardModel::EnterGameOver() {
  if (!IsOutOfMoves()) return false;
  m_state = GameState::GameOver;
  if (m_continuesOffered >= kContinueLimit) return false;
  ++m_continuesOffered;
  return true;
}

Refusal BoardModel::PayForContinue(int32_t price) {
  if (!CanPay(price)) return Refusal::CannotAfford;
  PlayerProfile::GetInstance().SpendGems(price);
  return Refusal::None;
}

Refusal BoardModel::ContinueWithPowerUp(int32_t price) {
  if (!CanPay(price)) return Refusal::CannotAfford;
  if (m_state == GameState::GameOver) m_state = GameState::OutOfMoves;
  m_continuePayment = "powerup";
  return Refusal::None;
}

void BoardModel::GrantContinue(std::string paidWith) {
  m_continuePayment = std::move(paidWith);
  ContinueGranted.Raise();
}

void BoardModel::ResumeAfterContinue() {
  m_state = GameState::Playing;
}

// --- the rules of a move

int BoardModel::AddBlock(int col) {
  const int row = BoardRules::LandingRow(m_cells, col, CurrentNumber());
  if (row >= 0) m_cells[row][col] = CurrentNumber();
  return row;
}

bool BoardModel::MergeAt(int index, Command& command) {
  const std::vector<int> list = BoardRules::GroupAt(m_cells, index);
  const int n = static_cast<int>(list.size());
  if (n <= 1) return false;
  SetNumber(index, BoardRules::MergedValue(GetNumber(index), n));

  PlayerProfile& gm = PlayerProfile::GetInstance();
  DailyTasks& tasks = DailyTasks::GetInstance();
  AchievementProgress& achievements = AchievementProgress::GetInstance();
  for (int cell : list) {
    if (cell == index) {
      const BigNum w = GetNumber(cell);
      if (tasks.Get(DailyTasks::kReachNumber).value < w)
        tasks.Add(DailyTasks::kReachNumber, w, false);
      if (m_highestReached < w) {
        EliminationAndIncrement(w);
      } else if (w >= Threshold() && w == m_highestReached) {
        DoubleHighestPopUp(w, index);
      }
      continue;
    }
    const BigNum u = GetNumber(cell);
    const double log2u = std::log2(u.ToDouble());
    AddScore(BigNum(log2u));
    gm.AddExp(std::isfinite(log2u) ? 2 * static_cast<int32_t>(std::floor(log2u)) : 0);
    achievements.Add(AchievementProgress::kMergeBlocks, BigNum(1), true);
    tasks.Add(DailyTasks::kMergeBlocks, BigNum(1), true);
    SetNumber(cell, BigNum());
  }
  StoredFlags::HighestNumberInMap(GetMapMaxNumber().ToString());
  MoveStep& step = command.Record(MoveStep::Kind::Merge);
  step.cell = index;
  step.value = GetNumber(index);
  step.cells = list;
  return true;
}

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
  BoardHooks& hooks = BoardHooks::Get();
  const int coinBefore = m_coinIndex;
  RandomCoinPosition();
  MoveStep::Milestone milestone = MoveStep::Milestone::None;
  BigNum value;
  int cell = -1;
  if (m_numbersEliminated || m_onlyCelebrates) {
    milestone = MoveStep::Milestone::NewHighest;
    value = m_milestoneNumber;
    StoredFlags::DoublingCount(0);
    if (hooks.newBlockUnlockedEvent) hooks.newBlockUnlockedEvent(m_milestoneNumber.ToString());
  } else if (prefs.GetInt(StoredKeys::ShowCreatedAgain, 0) == 1 &&
             StoredFlags::DoublingCount() == 0) {
    milestone = MoveStep::Milestone::DoubleItOffer;
    value = m_numberToDouble;
    cell = m_doubleCell;
    StoredFlags::DoublingCount(1);
    if (hooks.doubleItEvent) hooks.doubleItEvent(m_numberToDouble.ToString());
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
  const double amount = std::trunc((number * 10).ToDouble());
  m_score = m_score + amount;
  if (m_score > m_maxScore) {
    m_maxScore = m_score;
    KeepAsRecord();
    AchievementProgress::GetInstance().Add(AchievementProgress::kBestScore, m_maxScore, false);
    PlayerProfile::GetInstance().SaveScoreRecord(kGameId, m_maxScore);
  }
}

void BoardModel::EliminationAndIncrement(const BigNum& number) {
  engine::PrefStore& prefs = Prefs();
  m_highestReached = number;
  if (m_replay->Active()) {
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
  if (number < Threshold()) return;
  m_milestoneNumber = number;
  if (StoredFlags::EliminationCount() > 1) {
    StoredFlags::EliminationCount(0);
    m_onlyCelebrates = true;
    return;
  }

  auto& table = DesignData::LiveQueueOdds();
  const int size = static_cast<int>(table.Size());
  for (int i = 1; i <= size; ++i) {
    if (QueueOddsRow* entry = table.Find(i)) entry->Number = entry->Number * 2;
  }
  BigNum lowest;
  if (const QueueOddsRow* first = table.Find(1)) {
    lowest = first->Number;
  } else {
    std::optional<BigNum> stored = ParseStoredValue(StoredFlags::LowestGeneratedNumber());
    lowest = (stored && stored->coefficient > 0 ? *stored : BigNum(2)) * 2;
  }
  StoredFlags::LowestGeneratedNumber(lowest.ToStorageString());

  for (auto& row : m_cells) {
    for (BigNum& cell : row) {
      if (cell < lowest) cell = BigNum();
    }
  }
  if (m_queue[kCurrentSlot] < lowest) m_queue[kCurrentSlot] = DrawNumber();
  if (m_queue[kNextSlot] < lowest) m_queue[kNextSlot] = DrawNumber();
  m_numbersEliminated = true;
  m_offersDoubleIt = false;
  prefs.SetInt(StoredKeys::IsNumberEliminated, 1);
  prefs.SetInt(StoredKeys::ShowCreatedAgain, 0);
  StoredFlags::EliminationCount(StoredFlags::EliminationCount() + 1);
  if (m_command) m_command->Record(MoveStep::Kind::Eliminate).value = lowest;
}

void BoardModel::DoubleHighestPopUp(const BigNum& number, int current) {
  const int row = GetRow(current);
  const int col = GetCol(current);
  const BigNum value = GetNumber(current);
  for (int next :
       {GetLeftIdx(row, col), GetRightIdx(row, col), GetDownIdx(row, col), GetUpIdx(row, col)}) {
    if (next >= 0 && GetNumber(next) == value) return;
  }
  m_doubleCell = current;
  m_numberToDouble = number;
  m_offersDoubleIt = true;
  Prefs().SetInt(StoredKeys::ShowCreatedAgain, 1);
}

void BoardModel::RandomCoinPosition() {
  if (m_coinIndex >= 0) return;
  if (m_numberSource.Range(1, 100) < 70) return;
  std::vector<int> candidates;
  for (int col = 0; col < CONSTANT_MAP_COL; ++col) {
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
    if (m_cells[1][col].IsZero() || m_cells[1][col] == current) return false;
  }
  return true;
}

BigNum BoardModel::Threshold() const {
  return BigNum(BoardHooks::Get().StartEliminationFrom());
}

// --- next-number m_queue

void BoardModel::ClearQueue() {
  m_queue.assign(kQueueSize, BigNum());
}

void BoardModel::DealQueue() {
  ClearQueue();
  m_queue[2] = m_isFinishGuide ? DrawNumber() : BigNum(2);
}

void BoardModel::LoadQueue() {
  if (!PlayerProfile::GetInstance().isSavedGame() || !m_isFinishGuide || m_savedGameUnreadable) {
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
  if (!slots || !((*slots)[2] > BigNum())) {
    // Without a current number no drop could ever be made; the m_queue starts afresh.
    engine::Log::Warning("The saved m_queue is unreadable; it is dealt again");
    DealQueue();
    return;
  }
  m_queue = *slots;
}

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

BigNum BoardModel::DrawWeightedNumber() {
  int64_t sum = 0;
  std::vector<std::pair<int64_t, const QueueOddsRow*>> steps;
  for (const auto& [key, entry] : DesignData::LiveQueueOdds()) {
    sum += entry.Percent;
    steps.emplace_back(sum, &entry);
  }
  const int top = static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max() - 1));
  const int64_t r = sum > 0 ? m_numberSource.Range(1, top + 1) : 1;
  for (const auto& [running, entry] : steps) {
    if (running >= r) return entry->Number;
  }
  return BigNum(static_cast<double>(r));
}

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
  state.score = m_score.ToString();
  state.random = m_numberSource.SaveState();
  state.coin = m_coinIndex;
  return state;
}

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
  BeginReplay();
}

void BoardModel::KeepAsRecord() {
  if (!m_replay->Active() || m_recordGame == m_replay->Current().name) return;
  m_recordGame = m_replay->Current().name;
  ReplayRecords records = ReplayRecords::Read(Prefs());
  if (records.Add(m_recordGame)) records.Write(Prefs());
}

void BoardModel::KeepReplaysWithin() {
  std::vector<std::string> keep = ReplayRecords::Read(Prefs()).Games();
  // The game the pause's restart set aside may still be put back, with its replay.
  bool tooDeep = false;
  const nlohmann::json kept = nlohmann::json::parse(
      Prefs().GetString(StoredKeys::SecondChanceGame, ""),
      [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        tooDeep = tooDeep || depth > 1;  // a flat object of stored keys
        return !tooDeep;
      },
      false);
  if (!tooDeep && kept.is_object() && kept.contains(StoredKeys::ReplayName) &&
      kept[StoredKeys::ReplayName].is_string())
    keep.push_back(kept[StoredKeys::ReplayName].get<std::string>());
  m_replay->KeepWithin(ReplayRecorder::kKeptRecent, keep);
}

void BoardModel::BeginReplay() {
  m_replay->Begin(NewReplayName(), m_numberSource.GetSeed(), nlohmann::ordered_json::object());
  KeepReplaysWithin();
  m_continuePayment.clear();
  SaveGame();
  m_replay->SetStart(SavedGameKeys::Capture(Prefs(), SavedGameKeys::ReplayStartKeys()),
                     CurrentState());
  m_replay->Save(CurrentState());
}

bool BoardModel::PutState(const ReplayState& state) {
  std::optional<MapData> cells = MapFromText(state.board);
  std::optional<std::vector<BigNum>> slots = QueueFromText(state.queue);
  std::optional<BigNum> score = BigNum::Parse(state.score);
  core::Random random;
  if (!cells || !slots || !score || !random.RestoreState(state.random)) return false;
  if (state.coin < -1 || state.coin >= kCellCount) return false;
  m_cells = *cells;
  m_queue = *slots;
  m_score = *score;
  m_numberSource = random;
  m_coinIndex = state.coin;
  m_canUndo = false;
  SaveGame();
  GameLoaded.Raise(true);
  return true;
}

std::string BoardModel::NewReplayName() const {
  const core::LocalDateTime now = progress::Now();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d-%016llx", now.year, now.month,
                now.day, now.hour, now.minute, now.second,
                static_cast<unsigned long long>(m_numberSource.GetSeed()));
  // Two games of one second and seed (a fixed --seed) keep their own files.
  std::string name = stamp;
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

std::string BoardModel::MapToText(const MapData& cells) {
  std::vector<BigNum> flat;
  flat.reserve(kCellCount);
  for (const auto& row : cells)
    flat.insert(flat.end(), row.begin(), row.end());
  return core::JoinCommas(flat, &BigNum::ToStorageString);
}

std::optional<BoardModel::MapData> BoardModel::MapFromText(std::string_view text) {
  std::vector<std::string_view> pieces = core::SplitCommas(text);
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
