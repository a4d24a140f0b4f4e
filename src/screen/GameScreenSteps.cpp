// The game screen's step player: the steps of a command the board model has applied, shown one
// after the other with the timings of the game. Each step shows itself and then calls
// PlayNextStep, at once or when its animation ends; the screen is busy until the last one.
#include <algorithm>
#include <string>
#include <utility>

#include "board/BoardModel.h"
#include "engine/Button.h"
#include "engine/Ease.h"
#include "engine/FadingGroup.h"
#include "engine/Node.h"
#include "engine/ParticleBurst.h"
#include "engine/PrefabRegistry.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/TweenManager.h"
#include "engine/World.h"
#include "progress/AudioManager.h"
#include "progress/PaceSettings.h"
#include "screen/BlockView.h"
#include "screen/DoubleItOffer.h"
#include "screen/GameScreen.h"
#include "shell/AdBreakService.h"
#include "shell/HomeScreen.h"

namespace {

constexpr float kSwapMoveSeconds = 0.3f;
constexpr double kSwapWait = 0.31;
constexpr float kEffectSeconds = 2;
// Where the changed cells of an instant chain fade in from.
constexpr float kInstantSettleAlpha = 0.25f;

bool IsChainStep(MoveStep::Kind kind) {
  return kind == MoveStep::Kind::Merge || kind == MoveStep::Kind::Settle;
}

// The merged block's pop, to a tenth larger and back to full size; none with reduced
// motion.
void Pop(engine::Node* node) {
  if (node->GetWorld().ReducedMotion()) return;
  engine::Sequence pop = engine::Sequence::Create();
  pop.Append(engine::DoScale(node, 1.1f, 0.1f));
  pop.Append(engine::DoScale(node, 1, 0.1f));
  pop.SetTarget(node);
}

}  // namespace

void GameScreen::Play(MoveReport report) {
  if (!report.accepted || report.steps.empty()) return;
  const bool idle = !m_playing;
  for (MoveStep& step : report.steps)
    m_steps.push_back(std::move(step));
  if (!idle) return;  // queued behind the steps already playing
  m_playing = true;
  PlayNextStep();
}

void GameScreen::TakeShownState(const MoveStep& step) {
  m_previousCoin = m_shown.coin;
  m_shown.board = step.board;
  m_shown.score = step.score;
  m_shown.current = step.current;
  m_shown.next = step.next;
  m_shown.coin = step.coin;
}

void GameScreen::PlayNextStep() {
  if (m_nextStep >= m_steps.size()) {
    FinishCommand();
    return;
  }
  if (m_steps[m_nextStep].kind == MoveStep::Kind::Merge && PaceSettings::InstantChains())
    return ShowInstantChain();
  const MoveStep& step = m_steps[m_nextStep++];
  TakeShownState(step);
  switch (step.kind) {
    case MoveStep::Kind::Launch:
      return ShowLaunch(step);
    case MoveStep::Kind::Land:
      return ShowLand(step);
    case MoveStep::Kind::NoMatch:
      return ShowNoMatch(step);
    case MoveStep::Kind::Merge:
      return ShowMerge(step);
    case MoveStep::Kind::Settle:
      return ShowSettle(step);
    case MoveStep::Kind::Eliminate:
      return ShowEliminate(step);
    case MoveStep::Kind::Swap:
      return ShowSwap(step);
    case MoveStep::Kind::Smash:
      return ShowSmash(step);
    case MoveStep::Kind::Double:
      return ShowDouble(step);
    case MoveStep::Kind::Restore:
      return ShowRestore(step);
    case MoveStep::Kind::ClearRows:
      return ShowClearRows(step);
    case MoveStep::Kind::ChainEnd:
      return ShowChainEnd(step);
  }
}

void GameScreen::FinishCommand() {
  m_steps.clear();
  m_nextStep = 0;
  m_playing = false;
  SyncShownWithModel();
}

void GameScreen::ShowLaunch(const MoveStep& step) {
  step.PlayNotices();
  const int index = step.cell;
  const int column = step.column;
  engine::Node* node = m_pool.Create(step.value, index, m_map);
  if (node == nullptr) {
    // Without a view the landing still has to be shown, or the move would never end.
    PlayNextStep();
    return;
  }
  node->SetName(ViewName(step.value));
  const engine::Vec3 end = CellPosition(index);
  if (launcherSlots.size() > static_cast<std::size_t>(column))
    node->SetPosition(launcherSlots[static_cast<std::size_t>(column)]->GetPosition());
  const engine::Vec3 start = node->GetLocalPosition();
  const float duration = std::max(0.0f, (end.y - start.y) / m_upSpeed);

  const BigNum current = step.current;
  const BigNum next = step.next;
  // The tween dies with the view it moves or with the screen, so both are alive in its calls.
  engine::DoLocalMove(node, end, duration)
      .AsFlight()
      .OnStart([this, current, next] {
        // The first game's guide deals 2 after 2 and shows no queue moving on.
        if (Model().IsFinishGuide()) {
          ShowNextNumber(next);
          PlayQueueAdvance();
        }
        if (BlockView* view = ViewOf(queueViews[kCurrentSlot])) view->SetNumber(current);
        ScheduleGameOverCheck();
      })
      .OnComplete([this, node, index] {
        blocks[static_cast<std::size_t>(index)] = ViewOf(node);
        PlayNextStep();
      })
      .BindTo(this);
}

void GameScreen::ShowLand(const MoveStep& step) {
  step.PlayNotices();
  PushBoard(BoardPush::Landing);
  if (undoButton) undoButton->SetInteractable(true);
  if (step.coinCollected && m_img_coin) m_img_coin->SetActive(false);
  PlayNextStep();
}

void GameScreen::ShowNoMatch(const MoveStep& step) {
  step.PlayNotices();
  SetCrowns();
  ShowGuide();
  PlayFingerAni();
  PlayNextStep();
}

void GameScreen::ShowMerge(const MoveStep& step) {
  step.PlayNotices();
  SetCrowns();
  PlaySound("sound_eff_clear_2");
  const int index = step.cell;
  const BigNum value = step.value;
  const std::vector<MergeRoute> paths = FindPath(step.cells, index);
  ++m_comboCount;
  const std::size_t longest = paths.empty() ? 0 : paths.front().paths.size();

  engine::Sequence sequence = engine::Sequence::Create();
  sequence.SetTarget(GetNode());
  for (const MergeRoute& path : paths) {
    BlockView* view = blocks[static_cast<std::size_t>(path.index)];
    if (!view) continue;
    view->ShowScore();
    blocks[static_cast<std::size_t>(path.index)] = nullptr;
    if (path.paths.size() < 2) {
      // No route through the group: the block has been consumed all the same, so it leaves.
      m_pool.Free(view->GetNode());
      continue;
    }
    const int row = BoardModel::GetRow(path.index) + (path.paths[1].y - path.paths[0].y);
    const int col = BoardModel::GetCol(path.index) + (path.paths[1].x - path.paths[0].x);
    const float delay = static_cast<float>(longest - path.paths.size()) * kMergeStepDelay;
    sequence.Insert(0, view->DelayMove(BoardModel::GetIndex(row, col), delay,
                                       [this](engine::Node* node) { m_pool.Free(node); }));
  }
  RefreshScore(true);

  sequence.BindTo(this).OnComplete([this, index, value] {
    PlayDoubleAni();
    PushBoard(BoardPush::Merge);
    if (BlockView* target = blocks[static_cast<std::size_t>(index)]) target->SetNumber(value);
    PlayNextStep();
    // Whatever block rests in the merge cell once the board has settled pops.
    if (BlockView* landed = blocks[static_cast<std::size_t>(index)]) Pop(landed->GetNode());
  });
}

void GameScreen::ShowInstantChain() {
  const BoardRules::Cells before = m_shown.board;
  std::size_t end = m_nextStep;
  while (end < m_steps.size() && IsChainStep(m_steps[end].kind))
    ++end;
  PlaySound("sound_eff_clear_2");
  // Every step still announces what it did, in its order: score, gems, levels, tasks, badges.
  for (std::size_t i = m_nextStep; i < end; ++i) {
    const MoveStep& step = m_steps[i];
    step.PlayNotices();
    if (step.kind != MoveStep::Kind::Merge) continue;
    ++m_comboCount;
    // Merge by merge as the plain chain does, so the badge draws its look as often.
    PlayDoubleAni();
    PushBoard(BoardPush::Merge);
  }
  m_nextStep = end;
  TakeShownState(m_steps[end - 1]);

  for (BlockView* view : blocks) {
    if (view) m_pool.Free(view->GetNode());
  }
  LoadBlock();
  SetCrowns();
  RefreshScore(true);
  if (m_shown.coin != m_previousCoin && m_shown.coin >= 0 && m_img_coin)
    m_img_coin->SetLocalPosition(CellPosition(m_shown.coin));

  // The cells the chain changed come in together; the rest of the board stays as it was.
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const BigNum& now = m_shown.board[row][col];
      BlockView* view = blocks[static_cast<std::size_t>(BoardModel::GetIndex(row, col))];
      if (!view || now == before[row][col]) continue;
      engine::Node* node = view->GetNode();
      auto* group = node->GetComponent<engine::FadingGroup>();
      if (!group) group = node->AddComponent<engine::FadingGroup>();
      group->SetAlpha(kInstantSettleAlpha);
      engine::Ref<engine::FadingGroup> fading(group);
      engine::DoFade(group, 1, kInstantSettleSeconds).OnKill([fading] {
        if (engine::FadingGroup* g = fading.Get()) g->SetAlpha(1);
      });
      Pop(node);
    }
  }
  engine::DelayedCall(
      kInstantSettleSeconds,
      [this] {
        PlayNextStep();
        ShowGuide();
        PlayFingerAni();
      },
      GetNode())
      .BindTo(this);
}

void GameScreen::ShowSettle(const MoveStep& step) {
  step.PlayNotices();
  SetCrowns();
  engine::Sequence sequence;
  if (!step.drops.empty()) {
    sequence = engine::Sequence::Create();
    sequence.SetTarget(GetNode());
  }
  for (const CellDrop& drop : step.drops) {
    BlockView* view = blocks[static_cast<std::size_t>(drop.srcIdx)];
    blocks[static_cast<std::size_t>(drop.srcIdx)] = nullptr;
    blocks[static_cast<std::size_t>(drop.dstIdx)] = view;
    if (!view) continue;
    view->index = drop.dstIdx;
    sequence.Insert(0, view->Move(drop.dstIdx));
  }
  // The coin rises with the blocks.
  if (step.coin != m_previousCoin && step.coin >= 0 && m_img_coin)
    engine::DoLocalMove(m_img_coin, CellPosition(step.coin), 0.3f);

  auto settled = [this] {
    PlayNextStep();
    ShowGuide();
    PlayFingerAni();
  };
  if (step.drops.empty()) {
    // Nothing moves: the chain goes on in the same frame.
    settled();
    return;
  }
  sequence.BindTo(this).OnComplete(settled);
}

void GameScreen::ShowEliminate(const MoveStep& step) {
  step.PlayNotices();
  RefreshMap(false, true);
  ShowCurrentNumber(step.current);
  ShowNextNumber(step.next);
  AdBreakService::Get().StopAdBreak();
  PlayNextStep();
}

void GameScreen::ShowSwap(const MoveStep& step) {
  StartRoutine([this, cellA = step.cell, cellB = step.other]() -> engine::Routine {
    return SwapFlight(cellA, cellB);
  });
}

engine::Routine GameScreen::SwapFlight(int cellA, int cellB) {
  const std::size_t stepIndex = m_nextStep - 1;
  BlockView* a = blocks[static_cast<std::size_t>(cellA)];
  BlockView* b = blocks[static_cast<std::size_t>(cellB)];
  engine::Ref<BlockView> refA(a);
  engine::Ref<BlockView> refB(b);
  // Each view flies to the other's cell; the refresh that follows rebuilds the views in place.
  float flight = kSwapMoveSeconds;
  if (a) {
    flight = engine::DoLocalMove(a->GetNode(), BlockView::GetToPosition(cellB), kSwapMoveSeconds)
                 .SetEase(engine::Ease::OutQuint)
                 .AsFlight()
                 .Duration();
  }
  if (b) {
    flight = engine::DoLocalMove(b->GetNode(), BlockView::GetToPosition(cellA), kSwapMoveSeconds)
                 .SetEase(engine::Ease::OutQuint)
                 .AsFlight()
                 .Duration();
  }
  PlaySound("sound_eff_task");
  // A hair longer than the flights (shorter as fades), so both have landed.
  co_await engine::Wait(kSwapWait - kSwapMoveSeconds + flight);

  if (BlockView* viewA = refA.Get(); viewA && refB.Get()) {
    const BigNum numberA = viewA->number;
    viewA->SetNumber(refB->number);
    refB->SetNumber(numberA);
  }
  ClearSwap();
  RefreshMap(false, false);
  // The step stays in the list until the command ends, so its notices can still be read after
  // the settle has started.
  std::vector<std::function<void()>> notices = m_steps[stepIndex].notices;
  PlayNextStep();
  if (undoButton) undoButton->SetInteractable(false);
  ClosePowerUp();
  for (const auto& notice : notices)
    notice();
  if (HomeScreen* home = HomeScreen::GetInstance()) home->RemoveListener();
}

void GameScreen::ShowDouble(const MoveStep& step) {
  step.PlayNotices();
  if (undoButton) undoButton->SetInteractable(false);
  RefreshMap(false, true);
  PlayNextStep();
}

void GameScreen::ShowRestore(const MoveStep& step) {
  if (undoButton) undoButton->SetInteractable(false);
  ShowNextNumber(step.next);
  ShowCurrentNumber(step.current);
  RefreshMap(false, false);
  ShowPowerUpPanel(true);
  ClosePowerUp();
  step.PlayNotices();
  PlayUndoQueue();
  PlayNextStep();
}

void GameScreen::ShowClearRows(const MoveStep& step) {
  step.PlayNotices();
  if (undoButton) undoButton->SetInteractable(false);
  for (int cell : step.cells) {
    if (cell < 0 || cell >= static_cast<int>(blocks.size())) continue;
    BlockView* view = blocks[static_cast<size_t>(cell)];
    blocks[static_cast<size_t>(cell)] = nullptr;
    if (view == nullptr) continue;
    engine::Node* burst = GetWorld().Prefabs().Instantiate(kComboPrefab, m_map);
    if (burst != nullptr) {
      burst->SetPosition(view->GetNode()->GetPosition());
      if (auto* particles = burst->GetComponentInChildren<engine::ParticleBurst>()) {
        particles->SetColor(view->GetCurrentColor());
        particles->Play();
      }
      engine::Ref<engine::Node> ref(burst);
      engine::DelayedCall(
          kEffectSeconds,
          [ref] {
            if (engine::Node* b = ref.Get()) b->Destroy();
          },
          burst);
    }
    m_pool.Free(view->GetNode());
  }
  PlayNextStep();
}

void GameScreen::ShowChainEnd(const MoveStep& step) {
  step.PlayNotices();
  if (step.coinPlaced) OnRandomCoin();
  if (step.milestone == MoveStep::Milestone::NewHighest) {
    PlayNewNumber(step.value);
  } else if (step.milestone == MoveStep::Milestone::DoubleItOffer) {
    DoubleItOffer::Open(step.value, step.cell);
    if (HomeScreen* home = HomeScreen::GetInstance()) home->Highlight();
  }
  SetCrowns();
  PlayNextStep();
}
