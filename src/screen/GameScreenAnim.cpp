// The game screen's view animations: the routes of a merge, the board's push and the combo badge.
#include <algorithm>
#include <string>

#include "board/AStar.h"
#include "board/Grid.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/TweenManager.h"
#include "engine/World.h"
#include "progress/AdService.h"
#include "progress/AudioManager.h"
#include "screen/GameScreen.h"

namespace {

constexpr int kBadgeVariants = 6;
constexpr float kBadgeShowSeconds = 1.0f;
// Much longer than the other pushes; PushBoard's limit at y 0 cuts it short when the board is
// nearer than that.
constexpr float kContinuePush = 770;

}  // namespace

// Lays the listed cells' bounding box out as a small grid, where listed cells alone are walkable,
// and searches a route from each to index without diagonals. For cells (row 2, col 1), (2, 2) and
// (3, 2) with the target (2, 1), the grid is 2 by 2: (3, 2) goes through (2, 2) and gets three
// points, (2, 2) gets two.
std::vector<GameScreen::MergeRoute> GameScreen::FindPath(const std::vector<int>& list,
                                                         int index) const {
  std::vector<MergeRoute> result;
  if (list.empty()) return result;
  int minRow = kRows, maxRow = -1, minCol = kCols, maxCol = -1;
  for (int cell : list) {
    minRow = std::min(minRow, BoardModel::GetRow(cell));
    maxRow = std::max(maxRow, BoardModel::GetRow(cell));
    minCol = std::min(minCol, BoardModel::GetCol(cell));
    maxCol = std::max(maxCol, BoardModel::GetCol(cell));
  }
  // A list lying wholly in row 0 still gets a grid of two rows; the added row holds no listed cell
  // and stays blocked.
  maxRow = std::max(maxRow, 1);
  const int gridCols = maxCol - minCol + 1;
  const int gridRows = maxRow - minRow + 1;
  auto listed = [&list](int cell) {
    return std::find(list.begin(), list.end(), cell) != list.end();
  };

  astar::Grid grid(gridCols, gridRows);
  astar::GridPoint end;
  std::vector<astar::RouteRequest> records;
  for (int gridRow = 0; gridRow < gridRows; ++gridRow) {
    for (int gridCol = 0; gridCol < gridCols; ++gridCol) {
      const int gameRow = minRow + gridRow;
      const int gameCol = minCol + gridCol;
      const int cell = BoardModel::GetIndex(gameRow, gameCol);
      const bool walk = gameRow < kRows && listed(cell);
      grid.SetWalkable(gridCol, gridRow, walk);
      if (!walk) continue;
      // The target sets the end point and gets no route of its own. It has to be in the list, or
      // end keeps its default value.
      if (cell == index)
        end = astar::GridPoint(gridCol, gridRow);
      else
        records.emplace_back(gameRow, gameCol, gridRow, gridCol);
    }
  }

  astar::AStar finder(grid, astar::DiagonalMovement::NEVER, astar::HeuristicType::MANHATTAN);
  for (const astar::RouteRequest& record : records) {
    MergeRoute path;
    path.index = BoardModel::GetIndex(record.gameRow, record.gameCol);
    // Points count from the box's corner (minCol, minRow), not from the board's, whereas
    // path.index is a board cell.
    for (const astar::Cell* node : finder.Find({record.gridCol, record.gridRow}, end))
      path.paths.emplace_back(node->x, node->y);
    result.push_back(std::move(path));
  }
  // Longest routes come first; equal lengths keep their row-by-row order.
  std::stable_sort(result.begin(), result.end(), [](const MergeRoute& a, const MergeRoute& b) {
    return a.paths.size() > b.paths.size();
  });
  return result;
}

void GameScreen::PushBoard(BoardPush push) {
  if (!m_map) return;
  const float distance = push == BoardPush::Landing    ? static_cast<float>(m_backLength)
                         : push == BoardPush::Continue ? kContinuePush
                                                       : static_cast<float>(m_deleteBackLength);
  m_backTotal += distance;
  const float y = m_map->GetLocalPosition().y;
  // The board stops at y 0: from -30 a landing's 50 would reach 20, so the move becomes 30.
  if (y + m_backTotal > 0) m_backTotal = -y;
  // Keeps IsBusy true until the tween completes.
  m_isBack = true;
  engine::KillTweens(m_map);
  engine::DoLocalMoveY(m_map, m_backTotal, 0.1f)
      .SetRelative()
      .OnComplete([this] {
        m_isBack = false;
        m_backTotal = 0;
      })
      .BindTo(this);
  // The mask takes the same limited distance, so it keeps its offset from the board.
  if (m_mask) {
    engine::KillTweens(m_mask);
    engine::DoLocalMoveY(m_mask, m_backTotal, 0.1f).SetRelative();
  }
}

void GameScreen::PlayDoubleAni() {
  // A single merge is no combo, so the badge starts at 2.
  if (m_comboCount < 2 || !m_img_double) return;
  engine::Node* badge = m_img_double->GetNode();
  if (engine::Node* label = badge->Find("txt")) {
    if (auto* text = label->GetComponent<engine::Text>())
      text->SetText(std::to_string(m_comboCount));
  }
  engine::KillTweens(badge);
  badge->SetActive(true);
  const int variants = std::min(kBadgeVariants, badge->GetChildCount());
  bool anyActive = false;
  for (int i = 0; i < variants; ++i)
    anyActive = anyActive || badge->GetChild(i)->IsActiveSelf();
  // A variant still lit from a badge on show is kept, so a quick further merge changes the number
  // and not the picture.
  if (!anyActive && variants > 0)
    badge->GetChild(GetWorld().GetRandom().Range(0, variants))->SetActive(true);
  if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayEffect("Collect_Point_3");

  // The badge pops in and leaves on its own, taking its variant with it.
  badge->SetLocalScale(0.6f);
  engine::Sequence show = engine::Sequence::Create();
  show.Append(engine::DoScale(badge, 1, 0.2f).SetEase(engine::Ease::OutBack));
  show.AppendInterval(kBadgeShowSeconds);
  show.AppendCallback([this] { HideDoubleBadge(); });
  // With the badge as its target, the sequence can be ended by the KillTweens above; otherwise an
  // earlier badge's hide could cut a new one short.
  show.SetTarget(badge).BindTo(this);
}

void GameScreen::HideDoubleBadge() {
  if (!m_img_double) return;
  engine::Node* badge = m_img_double->GetNode();
  const int variants = std::min(kBadgeVariants, badge->GetChildCount());
  // With the variants off, the next PlayDoubleAni finds none active and draws a new one.
  for (int i = 0; i < variants; ++i)
    badge->GetChild(i)->SetActive(false);
  badge->SetActive(false);
}
