#include "board/BoardModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/BoardHooks.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PrefStore.h"
#include "engine/PrefabRegistry.h"
#include "engine/TweenManager.h"
#include "engine/World.h"
#include "progress/AchievementProgress.h"
#include "progress/DailyTasks.h"
#include "progress/DesignData.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressHooks.h"
#include "progress/StoredFlags.h"
#include "progress/StoredKeys.h"

namespace {

BoardModel* g_board = nullptr;

engine::PrefStore& Prefs() {
  return engine::World::Current().Prefs();
}

std::vector<std::string_view> SplitCommas(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

// A stored cell or slot: a number text that is not negative.
std::optional<BigNum> ParseStoredValue(std::string_view piece) {
  std::optional<BigNum> value = BigNum::Parse(piece);
  if (!value || value->coefficient < 0) return std::nullopt;
  return value;
}

}  // namespace

BoardModel::BoardModel() {
  ClearQueue();
}

BoardModel::~BoardModel() {
  if (g_board == this) g_board = nullptr;
}

BoardModel* BoardModel::GetInstance() {
  return g_board;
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
  g_board = this;
  rd.Seed(GetWorld().GetRandom().NextBits());
  ProgressHooks::Get().resetBoardHighest = [this] { highestNumberNew = BigNum(); };
}

void BoardModel::OnEnable() {
  if (auto& hide = BoardHooks::Get().hideHomeBackground) hide();
}

void BoardModel::Start() {
  PlayerProfile& gm = PlayerProfile::GetInstance();
  CheckSavedGame(false);
  m_score = gm.isSavedGame() && !m_savedGameUnreadable ? gm.GetScore(kGameId) : BigNum();
  m_maxScore = gm.GetScoreRecord(kGameId);
  m_isFinishGuide = Prefs().GetInt(StoredKeys::GuideGame02, 0) == 1;
  LoadMapData();
  LoadQueue();
  SaveGame();
  gm.SetSavedGameID(kGameId);
  ShowPreview();
  std::optional<BigNum> highest = BigNum::Parse(Prefs().GetString(StoredKeys::HighestNumber, "0"));
  if (!highest) engine::Log::Warning("The stored highest number is unreadable; it starts again");
  highestNumberNew = highest.value_or(BigNum());
  m_savedGameUnreadable = false;
}

void BoardModel::OnDestroy() {
  ProgressHooks::Get().resetBoardHighest = nullptr;
  if (g_board == this) g_board = nullptr;
}

void BoardModel::StartGameContinue() {
  BoardHooks& hooks = BoardHooks::Get();
  if (hooks.setUndoInteractable) hooks.setUndoInteractable(false);
  CheckSavedGame(true);
  PlayerProfile::GetInstance().SetSavedGameID(kGameId);
  m_isPaused = false;
  m_isGameOver = false;
  m_isStart = false;
  tempGameover = false;
  m_isFinishGuide = Prefs().GetInt(StoredKeys::GuideGame02, 0) == 1;
  m_maxScore = PlayerProfile::GetInstance().GetScoreRecord(kGameId);
  if (m_savedGameUnreadable) m_score = BigNum();
  LoadMapData();
  LoadQueue();
  SaveGame();
  m_savedGameUnreadable = false;
  if (hooks.showTipLine) hooks.showTipLine();
}

void BoardModel::StartNewGame() {
  Prefs().DeleteKey(StoredKeys::LowestNumber);
  DesignData::LoadLiveQueueOdds();
  PlayerProfile& gm = PlayerProfile::GetInstance();
  gm.SetSavedGameID(kGameId);
  gm.ResetToNewGame();
  m_isPaused = false;
  m_isGameOver = false;
  m_isStart = false;
  tempGameover = false;
  m_isFinishGuide = Prefs().GetInt(StoredKeys::GuideGame02, 0) == 1;
  m_coinIndex = -1;
  m_score = BigNum();
  m_maxScore = gm.GetScoreRecord(kGameId);
  m_savedGameUnreadable = false;
  InitMap();
  InitNewGame();
  DealQueue();
  SaveGame();
  DoRefreshHandle.Raise(true, true);
  StoredFlags::HighestNumberInMap("2");
  if (m_isFinishGuide) {
    // The preview shows a fresh draw; the queue itself keeps slot 3 empty until the first drop.
    BigNum next = DrawNumber();
    if (auto& show = BoardHooks::Get().showNextNumber) show(next);
  }
  LoadQueue();
}

void BoardModel::InitMap() {
  for (auto& row : map)
    row.fill(BigNum());
}

// Each game draws its seed from the world's shared source, which is seeded from the clock unless
// a fixed seed was asked for (the headless simulation, the tests).
void BoardModel::InitNewGame() {
  rd.Seed(engine::World::Current().GetRandom().NextBits());
}

void BoardModel::SetSeed(uint64_t seed) {
  rd.Seed(seed);
}

void BoardModel::LoadMapData() {
  InitMap();
  if (ResumesSavedGame() && LoadLocalData()) return;
  InitNewGame();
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

void BoardModel::ShowPreview() {
  if (auto& show = BoardHooks::Get().showNextNumber) show(bloodList[3]);
}

// --- block view pool

engine::Node* BoardModel::CreateBlock(const BigNum& number, int idx, engine::Node* parent) {
  engine::Node* view = nullptr;
  while (!m_blockPool.empty() && view == nullptr) {
    view = m_blockPool.front().Get();
    m_blockPool.pop_front();
  }
  if (view == nullptr)
    view = engine::World::Current().Prefabs().Instantiate("Prefabs/G00201", parent);
  if (view == nullptr) return nullptr;
  view->SetActive(true);
  if (auto& init = BoardHooks::Get().initBlockView) init(view, number, idx);
  view->SetParent(parent, false);
  return view;
}

void BoardModel::FreeBlock(engine::Node* obj) {
  if (obj == nullptr) return;
  obj->SetActive(false);
  engine::World::Current().Tweens().KillAllOn(obj);
  for (const auto& pooled : m_blockPool) {
    if (pooled.Get() == obj) return;
  }
  m_blockPool.emplace_back(obj);
}

engine::Node* BoardModel::FindEnabledChildObject(engine::Node* parent) {
  if (parent == nullptr) return nullptr;
  for (engine::Node* child : parent->GetChildren()) {
    if (child->IsActiveSelf()) return child;
  }
  return nullptr;
}

// --- a move

int BoardModel::AddBlock(int col) {
  const BigNum current = CurrentNumber();
  for (int r = CONSTANT_MAP_ROW - 1; r >= 0; --r) {
    if (r >= 1 && map[r][col].IsZero()) {
      map[r][col] = current;
      return r;
    }
    if (map[1][col] == current) {
      map[0][col] = current;
      return 0;
    }
  }
  return -1;
}

void BoardModel::Delete(int index) {
  if (!(GetNumber(index) > BigNum())) {
    Down();
    return;
  }
  Delete(GetMergeGroup(index), index);
}

std::vector<int> BoardModel::GetMergeGroup(int idx) const {
  std::vector<int> list;
  FillDeleteList(list, idx);
  return list;
}

void BoardModel::FillDeleteList(std::vector<int>& list, int idx) const {
  const BigNum value = GetNumber(idx);
  if (value.IsZero()) return;
  if (std::find(list.begin(), list.end(), idx) != list.end()) return;
  list.push_back(idx);
  const int row = GetRow(idx);
  const int col = GetCol(idx);
  const int neighbours[] = {
      col != 0 ? idx - 1 : -1,
      col != CONSTANT_MAP_COL - 1 ? idx + 1 : -1,
      idx >= CONSTANT_MAP_COL ? idx - CONSTANT_MAP_COL : -1,
      row < CONSTANT_MAP_ROW - 1 ? idx + CONSTANT_MAP_COL : -1,
  };
  for (int next : neighbours) {
    if (next >= 0 && GetNumber(next) == value) FillDeleteList(list, next);
  }
}

void BoardModel::Delete(const std::vector<int>& list, int index) {
  const int n = static_cast<int>(list.size());
  if (n <= 1) {
    SaveGame();
    DoNullDelete.Raise();
    return;
  }
  isPlaying = true;
  BigNum target = GetNumber(index);
  for (int i = 0; i < n - n / 2; ++i)
    target = target * 2;
  setNumber(index, target);

  PlayerProfile& gm = PlayerProfile::GetInstance();
  DailyTasks& tasks = DailyTasks::GetInstance();
  AchievementProgress& achievements = AchievementProgress::GetInstance();
  for (int cell : list) {
    if (cell == index) {
      const BigNum w = GetNumber(cell);
      if (tasks.Get(DailyTasks::kReachNumber).value < w)
        tasks.Add(DailyTasks::kReachNumber, w, false);
      if (highestNumberNew < w) {
        EliminationAndIncrement(w);
      } else if (w >= Threshold() && w == highestNumberNew) {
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
    setNumber(cell, BigNum());
  }
  SaveGame();
  DoDeleteHandle.Raise(list, index);
}

void BoardModel::AddScore(const BigNum& number) {
  const double amount = std::trunc((number * 10).ToDouble());
  m_score = m_score + amount;
  if (m_score > m_maxScore) {
    m_maxScore = m_score;
    AchievementProgress::GetInstance().Add(AchievementProgress::kBestScore, m_maxScore, false);
    PlayerProfile::GetInstance().SaveScoreRecord(kGameId, m_maxScore);
  }
}

void BoardModel::Down() {
  std::vector<CellDrop> drops;
  for (int col = 0; col < CONSTANT_MAP_COL; ++col) {
    int k = 0;
    for (int row = CONSTANT_MAP_ROW - 1; row >= 0; --row) {
      if (map[row][col].IsZero()) continue;
      const int dstRow = CONSTANT_MAP_ROW - 1 - k;
      ++k;
      if (dstRow == row) continue;
      map[dstRow][col] = map[row][col];
      map[row][col] = BigNum();
      drops.emplace_back(GetIndex(row, col), GetIndex(dstRow, col));
    }
  }
  SaveGame();
  DoDropHandle.Raise(drops);
}

void BoardModel::AutoDelete() {
  for (int idx = kCellCount - 1; idx >= 0; --idx) {
    std::vector<int> group = GetMergeGroup(idx);
    if (group.size() > 1) {
      Delete(group, idx);
      return;
    }
  }
  // The chain has ended.
  engine::PrefStore& prefs = Prefs();
  BoardHooks& hooks = BoardHooks::Get();
  RandomCoinPosition();
  if (isNumberEliminated || isOnlyCreated) {
    DoCompMaxNumber.Raise(currentHighestNumber);
    prefs.SetInt(StoredKeys::DoubleCount, 0);
    if (hooks.newBlockUnlockedEvent) hooks.newBlockUnlockedEvent(currentHighestNumber.ToString());
  } else if (prefs.GetInt(StoredKeys::ShowCreatedAgain, 0) == 1 &&
             prefs.GetInt(StoredKeys::DoubleCount, 0) == 0) {
    ShowCreatedAgain(numberToDouble, doubleNumIndex);
    prefs.SetInt(StoredKeys::DoubleCount, 1);
    if (hooks.highlightGems) hooks.highlightGems();
    if (hooks.doubleItEvent) hooks.doubleItEvent(numberToDouble.ToString());
  }
  isNumberEliminated = false;
  showCreatedAgain = false;
  prefs.SetInt(StoredKeys::IsNumberEliminated, 0);
  prefs.SetInt(StoredKeys::ShowCreatedAgain, 0);
  SaveGame();
}

void BoardModel::EliminationAndIncrement(const BigNum& number) {
  engine::PrefStore& prefs = Prefs();
  highestNumberNew = number;
  AchievementProgress::GetInstance().Add(AchievementProgress::kHighestBlock, number, false);
  prefs.SetString(StoredKeys::HighestNumber, number.ToStorageString());
  if (number < Threshold()) return;
  currentHighestNumber = number;
  if (prefs.GetInt(StoredKeys::EliminateCount, 0) > 1) {
    prefs.SetInt(StoredKeys::EliminateCount, 0);
    isOnlyCreated = true;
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
    std::optional<BigNum> stored = BigNum::Parse(StoredFlags::LowestGeneratedNumber());
    lowest = (stored && stored->coefficient > 0 ? *stored : BigNum(2)) * 2;
  }
  StoredFlags::LowestGeneratedNumber(lowest.ToStorageString());

  for (auto& row : map) {
    for (BigNum& cell : row) {
      if (cell < lowest) cell = BigNum();
    }
  }
  DoRefreshHandle.Raise(false, true);

  BoardHooks& hooks = BoardHooks::Get();
  if (bloodList[2] < lowest) {
    bloodList[2] = DrawNumber();
    if (hooks.showCurrentNumber) hooks.showCurrentNumber(bloodList[2]);
  }
  if (bloodList[3] < lowest) {
    bloodList[3] = DrawNumber();
    if (hooks.showNextNumber) hooks.showNextNumber(bloodList[3]);
  }
  isNumberEliminated = true;
  showCreatedAgain = false;
  prefs.SetInt(StoredKeys::IsNumberEliminated, 1);
  prefs.SetInt(StoredKeys::ShowCreatedAgain, 0);
  prefs.SetInt(StoredKeys::EliminateCount, prefs.GetInt(StoredKeys::EliminateCount, 0) + 1);
  if (hooks.stopAdBreak) hooks.stopAdBreak();
}

void BoardModel::DoubleHighestPopUp(const BigNum& number, int current) {
  const int row = GetRow(current);
  const int col = GetCol(current);
  const BigNum value = GetNumber(current);
  for (int next :
       {GetLeftIdx(row, col), GetRightIdx(row, col), GetDownIdx(row, col), GetUpIdx(row, col)}) {
    if (next >= 0 && GetNumber(next) == value) return;
  }
  doubleNumIndex = current;
  numberToDouble = number;
  showCreatedAgain = true;
  Prefs().SetInt(StoredKeys::ShowCreatedAgain, 1);
}

void BoardModel::ShowCreatedAgain(const BigNum& number, int current) {
  if (auto& show = BoardHooks::Get().showCreatedAgain) show(number, current);
}

void BoardModel::RandomCoinPosition() {
  if (m_coinIndex >= 0) return;
  if (rd.Range(1, 100) < 70) return;
  std::vector<int> candidates;
  for (int col = 0; col < CONSTANT_MAP_COL; ++col) {
    for (int row = CONSTANT_MAP_ROW - 1; row >= 1; --row) {
      if (map[row][col].IsZero()) {
        candidates.push_back(GetIndex(row, col));
        break;
      }
    }
  }
  if (candidates.empty()) return;
  m_coinIndex = candidates[static_cast<size_t>(rd.Range(0, static_cast<int>(candidates.size())))];
  if (OnRandomCoinHandle) OnRandomCoinHandle();
}

BigNum BoardModel::GetMapMaxNumber() const {
  BigNum best(1);
  for (const auto& row : map) {
    for (const BigNum& cell : row) {
      if (cell > best) best = cell;
    }
  }
  return best;
}

std::vector<int> BoardModel::Use(int idx, int id) {
  std::vector<int> cleared;
  if (id != 2) return cleared;
  const int row = GetRow(idx);
  const int end = std::min(row, 5) + 3;
  for (int r = row; r < end && r < CONSTANT_MAP_ROW; ++r) {
    for (int c = 0; c < CONSTANT_MAP_COL; ++c) {
      map[r][c] = BigNum();
      cleared.push_back(GetIndex(r, c));
    }
  }
  SaveGame();
  return cleared;
}

bool BoardModel::IsBoardFull() const {
  const BigNum current = CurrentNumber();
  for (int col = 0; col < CONSTANT_MAP_COL; ++col) {
    if (map[1][col].IsZero() || map[1][col] == current) return false;
  }
  return true;
}

BigNum BoardModel::Threshold() const {
  return BigNum(BoardHooks::Get().StartEliminationFrom());
}

// --- next-number queue

void BoardModel::ClearQueue() {
  bloodList.assign(kQueueSize, BigNum());
}

void BoardModel::DealQueue() {
  ClearQueue();
  bloodList[2] = m_isFinishGuide ? DrawNumber() : BigNum(2);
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
    // Without a current number no drop could ever be made; the queue starts afresh.
    engine::Log::Warning("The saved queue is unreadable; it is dealt again");
    DealQueue();
    return;
  }
  bloodList = *slots;
}

void BoardModel::AdvanceQueue() {
  if (!m_isFinishGuide) {
    bloodList[2] = BigNum(2);
    return;
  }
  if (!bloodList[3].IsZero()) {
    bloodList[2] = bloodList[3];
    bloodList[3] = DrawNumber();
  } else {
    bloodList[2] = DrawNumber();
    bloodList[3] = DrawNumber();
  }
  ShowPreview();
  if (auto& play = BoardHooks::Get().playQueueAdvance) play();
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
  const int64_t r = sum > 0 ? rd.Range(1, top + 1) : 1;
  for (const auto& [running, entry] : steps) {
    if (running >= r) return entry->Number;
  }
  return BigNum(static_cast<double>(r));
}

// --- power-ups in the model

void BoardModel::Undo() {
  if (isPlaying) return;
  BoardHooks& hooks = BoardHooks::Get();
  if (hooks.setUndoInteractable) hooks.setUndoInteractable(false);
  map = previousMap;
  m_score = previousScore;
  bloodList[2] = previousCurrent;
  bloodList[3] = previousNext;
  ShowPreview();
  if (hooks.showCurrentNumber) hooks.showCurrentNumber(bloodList[2]);
  DoRefreshHandle.Raise(false, false);
  ContinueGranted.Raise();
  SaveGame();
  if (hooks.showPowerUpPanel) hooks.showPowerUpPanel(true);
  if (hooks.closePowerUp) hooks.closePowerUp(currentPowerUp);
  PlayerProfile::GetInstance().SpendGems(hooks.PowerUpPrice(PowerUps::Undo));
  if (hooks.playUndo) hooks.playUndo();
}

void BoardModel::GameOverPowerup(int id) {
  if (auto& click = BoardHooks::Get().closePowerUp) click(static_cast<PowerUps>(id));
}

void BoardModel::ApplySwap(int idxA, int idxB) {
  const BigNum a = GetNumber(idxA);
  setNumber(idxA, GetNumber(idxB));
  setNumber(idxB, a);
  DoRefreshHandle.Raise(false, false);
  Down();
  SaveGame();
}

// --- persistence

void BoardModel::SaveGame() {
  PlayerProfile& gm = PlayerProfile::GetInstance();
  gm.SaveGame(MapToText(map), QueueToText(bloodList));
  gm.SaveScore(kGameId, m_score);
  if (auto& crowns = BoardHooks::Get().setCrowns) crowns();
}

bool BoardModel::LoadLocalData() {
  std::optional<MapData> cells = MapFromText(PlayerProfile::GetInstance().GetSavedGameMap());
  if (!cells) return false;
  map = *cells;
  return true;
}

std::string BoardModel::MapToText(const MapData& cells) {
  std::string text;
  text.reserve(kCellCount * 4);
  for (int i = 0; i < kCellCount; ++i) {
    if (i > 0) text += ',';
    text += cells[GetRow(i)][GetCol(i)].ToStorageString();
  }
  return text;
}

std::optional<BoardModel::MapData> BoardModel::MapFromText(std::string_view text) {
  std::vector<std::string_view> pieces = SplitCommas(text);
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
  std::string text;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (i > 0) text += ',';
    text += slots[i].ToStorageString();
  }
  return text;
}

std::optional<std::vector<BigNum>> BoardModel::QueueFromText(std::string_view text) {
  std::vector<BigNum> slots(kQueueSize);
  std::vector<std::string_view> pieces = SplitCommas(text);
  for (size_t i = 0; i < pieces.size() && i < kQueueSize; ++i) {
    std::optional<BigNum> value = ParseStoredValue(pieces[i]);
    if (!value) return std::nullopt;
    slots[i] = *value;
  }
  return slots;
}
