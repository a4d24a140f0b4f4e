/*
 * Plays drops and swaps to their end without waiting for animations. The model's events do not
 * call the model back; the two handlers only record in m_next what has to follow, and Settle
 * carries it out in a loop until nothing is recorded. Drop and Swap clear the counters first and
 * read them after Settle. The preview shares none of this state and works on a copied map.
 */
#include "board/MoveRunner.h"

#include <algorithm>
#include <vector>

#include "progress/DailyTasks.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredFlags.h"

namespace {

constexpr int kRows = BoardModel::CONSTANT_MAP_ROW;
constexpr int kCols = BoardModel::CONSTANT_MAP_COL;
constexpr int kGuideColumns[] = {2, 2, 3};

BigNum& Cell(BoardModel::MapData& map, int index) {
  return map[index / kCols][index % kCols];
}

// Depth-first search that appends to list, which also serves as the record of visited cells. An
// empty cell adds nothing, so callers take a size above 1 as a group.
void Group(const BoardModel::MapData& map, int idx, std::vector<int>& list) {
  const BigNum& value = map[idx / kCols][idx % kCols];
  if (value.IsZero() || std::find(list.begin(), list.end(), idx) != list.end()) return;
  list.push_back(idx);
  const int row = idx / kCols;
  const int col = idx % kCols;
  // The column tests stop a step left or right from wrapping into the neighbouring row; -1 marks a
  // missing neighbour.
  const int next[] = {col != 0 ? idx - 1 : -1, col != kCols - 1 ? idx + 1 : -1,
                      idx >= kCols ? idx - kCols : -1, row < kRows - 1 ? idx + kCols : -1};
  for (int n : next) {
    if (n >= 0 && map[n / kCols][n % kCols] == value) Group(map, n, list);
  }
}

int Merge(BoardModel::MapData& map, const std::vector<int>& group, int target) {
  const int n = static_cast<int>(group.size());
  // The value is read before the group is cleared, because target is itself one of the group's
  // cells.
  BigNum value = Cell(map, target);
  for (int i = 0; i < n - n / 2; ++i)
    value = value * 2;
  for (int cell : group)
    Cell(map, cell) = BigNum();
  Cell(map, target) = value;
  return n - 1;
}

void Pack(BoardModel::MapData& map) {
  for (int col = 0; col < kCols; ++col) {
    int k = 0;
    for (int row = kRows - 1; row >= 0; --row) {
      if (map[row][col].IsZero()) continue;
      // k counts the blocks already packed in this column. With blocks in rows 5 and 2, the first
      // goes to row 7 and the second to row 6. A destination is never below its source, so no
      // unread block is overwritten.
      const int dst = kRows - 1 - k++;
      if (dst != row) {
        map[dst][col] = map[row][col];
        map[row][col] = BigNum();
      }
    }
  }
}

}  // namespace

MoveRunner::MoveRunner(BoardModel& board) : m_board(board) {
  m_deleteHandle = board.DoDeleteHandle.Add([this](const std::vector<int>& list, int) {
    ++m_merges;
    // The target stays on the board and is not counted.
    m_mergedCells += static_cast<int>(list.size()) - 1;
    m_next = Next::Down;
  });
  m_dropHandle = board.DoDropHandle.Add([this](const std::vector<CellDrop>&) {
    // The coin marker rises with the blocks into the first empty cell above it.
    const int coin = m_board.m_coinIndex;
    if (coin >= 1 && BoardModel::GetRow(coin) <= kRows - 2) {
      const int col = BoardModel::GetCol(coin);
      // The scan starts at the top row, so the topmost empty cell wins; when none is empty the
      // coin stays where it is.
      for (int row = kRows - 1; row > BoardModel::GetRow(coin); --row) {
        if (m_board.GetNumber(row, col).IsZero()) {
          m_board.m_coinIndex = BoardModel::GetIndex(row, col);
          break;
        }
      }
    }
    m_board.isPlaying = true;
    m_next = Next::AutoDelete;
  });
}

// Both handlers capture this, so they must be removed before the runner goes, and the board has to
// outlive it.
MoveRunner::~MoveRunner() {
  m_board.DoDeleteHandle.Remove(m_deleteHandle);
  m_board.DoDropHandle.Remove(m_dropHandle);
}

MoveRunner::Result MoveRunner::Drop(int col) {
  Result result;
  BoardModel& board = m_board;
  board.m_isStart = true;
  if (board.m_isPaused || board.isPlaying) {
    result.gameOver = board.IsBoardFull();
    return result;
  }
  // Taken before AddBlock and AdvanceQueue change the board and queue. It reaches the model's undo
  // fields only after the block has landed, so a refused drop keeps the earlier snapshot.
  const BoardModel::MapData snapshotMap = board.map;
  const BigNum snapshotCurrent = board.bloodList[2];
  const BigNum snapshotNext = board.bloodList[3];
  const BigNum snapshotScore = board.m_score;

  if (!board.m_isFinishGuide) {
    // Steps 0, 1 and 2 replace the caller's column with 2, 2 and 3. The fourth drop raises the
    // step from 3 to 4, keeps the caller's column and finishes the guide.
    if (m_step <= 2) {
      col = kGuideColumns[m_step++];
    } else if (++m_step == 4) {
      board.FinishGuide();
    }
  }
  result.col = col;
  result.row = board.AddBlock(col);
  if (result.row < 0) {
    result.gameOver = board.IsBoardFull();
    return result;
  }
  const int index = BoardModel::GetIndex(result.row, col);
  board.isPlaying = true;
  board.AdvanceQueue();

  // The block has landed.
  m_merges = 0;
  m_mergedCells = 0;
  m_next = Next::None;
  board.isPlaying = false;
  board.Delete(index);
  board.previousMap = snapshotMap;
  board.previousCurrent = snapshotCurrent;
  board.previousNext = snapshotNext;
  board.previousScore = snapshotScore;
  // Checked before Settle, whose drop handler may move the coin to another cell.
  if (index == board.m_coinIndex) {
    PlayerProfile::GetInstance().AddGems(1, true, AnimGemPosition::Custom);
    board.m_coinIndex = -1;
  }
  StoredFlags::HighestNumberInMap(board.GetMapMaxNumber().ToString());
  DailyTasks::GetInstance().Add(DailyTasks::kDropNumbers, BigNum(1), true);
  Settle();

  result.merges = m_merges;
  result.mergedCells = m_mergedCells;
  result.gameOver = board.IsBoardFull();
  return result;
}

MoveRunner::Result MoveRunner::Swap(int idxA, int idxB) {
  Result result;
  m_merges = 0;
  m_mergedCells = 0;
  m_next = Next::None;
  m_board.isPlaying = true;
  m_board.ApplySwap(idxA, idxB);
  m_board.isPlaying = false;
  Settle();
  result.merges = m_merges;
  result.mergedCells = m_mergedCells;
  result.gameOver = m_board.IsBoardFull();
  return result;
}

void MoveRunner::Settle() {
  while (m_next != Next::None) {
    const Next step = m_next;
    // Cleared before the call, because the handlers set it again while the model runs.
    m_next = Next::None;
    if (step == Next::Down) {
      m_board.Down();
    } else {
      m_board.isPlaying = false;
      m_board.AutoDelete();
    }
  }
}

int MoveRunner::PreviewMergedCells(const BoardModel::MapData& start, const BigNum& current, int col,
                                   int& landingRow) {
  BoardModel::MapData map = start;
  landingRow = -1;
  for (int r = kRows - 1; r >= 0; --r) {
    // Relies on packed columns: a block in row 1 means that rows 1 to 7 are full, so the test for
    // row 0 cannot hide an empty row.
    if (r >= 1 && map[r][col].IsZero()) {
      landingRow = r;
      break;
    }
    if (map[1][col] == current) {
      landingRow = 0;
      break;
    }
  }
  if (landingRow < 0) return 0;
  map[landingRow][col] = current;

  int merged = 0;
  std::vector<int> group;
  const int landed = BoardModel::GetIndex(landingRow, col);
  Group(map, landed, group);
  // The landed block is the only change to the board, so without a group here no chain starts.
  if (group.size() <= 1) return 0;
  merged += Merge(map, group, landed);
  while (true) {
    Pack(map);
    bool found = false;
    // After each merge the board is packed again and the search restarts from the highest index.
    // Every merge removes at least one block, so the loop ends.
    for (int idx = BoardModel::kCellCount - 1; idx >= 0 && !found; --idx) {
      group.clear();
      Group(map, idx, group);
      if (group.size() > 1) {
        merged += Merge(map, group, idx);
        found = true;
      }
    }
    if (!found) return merged;
  }
}
