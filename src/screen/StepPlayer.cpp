/*
 * Plays an accepted move on the game screen as a line of steps. The screen's CommandMade event
 * brings a report to Play, which queues its steps; PlayNextStep then hands one step's state to the
 * screen and calls the Show method for its kind. Every Show method has to lead back to
 * PlayNextStep, at once or when its tween or routine ends, or the line stalls with the playing
 * flag set. Once the line runs out, FinishCommand empties it and drops the flag. The Show methods
 * share the screen's blocks array, which maps a cell to its view, so they must keep it in step
 * with the board.
 */
#include "screen/StepPlayer.h"

#include <algorithm>
#include <functional>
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
#include "engine/SortingOverride.h"
#include "engine/Tween.h"
#include "engine/TweenManager.h"
#include "engine/World.h"
#include "progress/AdService.h"
#include "progress/AudioManager.h"
#include "progress/PaceSettings.h"
#include "screen/BlockView.h"
#include "screen/DoubleItOffer.h"
#include "screen/FirstGameGuide.h"
#include "screen/GameScreen.h"
#include "screen/PowerUpMode.h"
#include "shell/AdBreakService.h"
#include "shell/DialogStack.h"
#include "shell/GameScreenHost.h"
#include "shell/Popup.h"

namespace {

constexpr float kSwapMoveSeconds = 0.3f;
// Above the home screen's power-up overlay, below the popups.
constexpr int kHammerLayer = 40;
constexpr float kHammerFlightSeconds = 0.5f;
// Must stay above kSwapMoveSeconds, as the difference is the margin after landing: a 0.3 s flight
// is waited for 0.31 s, one shortened to 0.1 s for 0.11 s.
constexpr double kSwapWait = 0.31;
constexpr float kEffectSeconds = 2;
// Where the changed cells of an instant chain fade in from.
constexpr float kInstantSettleAlpha = 0.25f;

// The kinds that ShowInstantChain folds into a single change of the board.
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

void PlaySound(const std::string& id) {
  if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayEffect(id);
}

// A node that already has an override is left alone, so lifting the same hammer on every smash
// adds the component once.
void LiftAboveOverlay(engine::Node* node) {
  if (node && node->GetComponent<engine::SortingOverride>() == nullptr)
    node->AddComponent<engine::SortingOverride>(kHammerLayer);
}

// A point of `from`'s space in `to`'s space.
engine::Vec3 Into(engine::Node* to, engine::Vec3 worldPoint) {
  // Without a parent to convert for, the world point is returned unchanged, z included; otherwise
  // z becomes 0.
  if (to == nullptr) return worldPoint;
  const engine::Vec2 local = to->InverseTransformPoint({worldPoint.x, worldPoint.y});
  return {local.x, local.y, 0};
}

}  // namespace

void StepPlayer::Awake() {
  m_screen = GetNode()->GetComponent<GameScreen>();
  // The handler moves the report into Play, so code that reads the report after this must not
  // count on its steps.
  m_commandMade =
      Screen().CommandMade.Subscribe([this](MoveReport& report) { Play(std::move(report)); });
}

// Looked up at each call and null when the node has no guide, so callers test the result.
FirstGameGuide* StepPlayer::Guide() const {
  return GetNode()->GetComponent<FirstGameGuide>();
}

PowerUpMode* StepPlayer::PowerUps() const {
  return GetNode()->GetComponent<PowerUpMode>();
}

// A refused or empty report changes nothing. One that arrives during playback is only appended:
// with five steps queued and m_nextStep at 3, two more make the size 7, and PlayNextStep reaches
// indices 5 and 6 in turn.
void StepPlayer::Play(MoveReport report) {
  if (!report.accepted || report.steps.empty()) return;
  const bool idle = !Screen().IsPlayingCommand();
  for (MoveStep& step : report.steps)
    m_steps.push_back(std::move(step));
  if (!idle) return;  // queued behind the steps already playing
  // Set before the first step, because steps without animation can run through to FinishCommand
  // inside this call; set afterwards, the flag would stay on.
  Screen().SetPlayingCommand(true);
  PlayNextStep();
}

void StepPlayer::ShowGuideNext() {
  if (FirstGameGuide* guide = Guide()) {
    guide->ShowGuide();
    guide->PlayFingerAni();
  }
}

// Steps that take no time call this again from within their Show method, so several can pass in
// one frame and the whole line may be finished and cleared when the call returns. A Show method
// must therefore not touch its step reference after calling it.
void StepPlayer::PlayNextStep() {
  if (m_nextStep >= m_steps.size()) {
    FinishCommand();
    return;
  }
  // Tested before the step is taken, since ShowInstantChain starts at m_nextStep and moves the
  // index itself. A Settle with no Merge before it is still played the plain way.
  if (m_steps[m_nextStep].kind == MoveStep::Kind::Merge && PaceSettings::InstantChains())
    return ShowInstantChain();
  // From here m_nextStep points past the step being shown, which is why SwapFlight and ShowSmash
  // find their own step at m_nextStep - 1.
  const MoveStep& step = m_steps[m_nextStep++];
  Screen().TakeShownState(step);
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

// The index goes back with the list, and the flag drops last, so the next report finds an empty
// line and starts at 0.
void StepPlayer::FinishCommand() {
  m_steps.clear();
  m_nextStep = 0;
  Screen().SetPlayingCommand(false);
}

void StepPlayer::ShowLaunch(const MoveStep& step) {
  step.PlayNotices();
  const int index = step.cell;
  const int column = step.column;
  engine::Node* node = Screen().Pool().Create(step.value, index, Screen().m_map);
  if (node == nullptr) {
    // Without a view the landing still has to be shown, or the move would never end.
    PlayNextStep();
    return;
  }
  node->SetName(GameScreen::ViewName(step.value));
  const engine::Vec3 end = GameScreen::CellPosition(index);
  // The slot gives a world position, while the tween and the end cell are local, so the start is
  // read back as a local position. With no slot for the column the view starts where it was
  // created.
  if (Screen().launcherSlots.size() > static_cast<std::size_t>(column))
    node->SetPosition(Screen().launcherSlots[static_cast<std::size_t>(column)]->GetPosition());
  const engine::Vec3 start = node->GetLocalPosition();
  // Distance over speed, so a launch into a far cell takes longer at the same pace: 600 units at a
  // speed of 2000 would take 0.3 s. An end below the start gives 0, not a negative time.
  const float duration = std::max(0.0f, (end.y - start.y) / m_upSpeed);

  // Copied for the callbacks, which run after this method has returned and must not reach back
  // into the step.
  const BigNum current = step.current;
  const BigNum next = step.next;
  // The tween dies with the view it moves or with the screen, so both are alive in its calls.
  engine::DoLocalMove(node, end, duration)
      .AsFlight()
      .OnStart([this, current, next] {
        // The first game's guide deals 2 after 2 and shows no queue moving on.
        if (Screen().Model().IsFinishGuide()) {
          Screen().ShowNextNumber(next);
          Screen().PlayQueueAdvance();
        }
        if (BlockView* view = GameScreen::ViewOf(Screen().queueViews[GameScreen::kCurrentSlot]))
          view->SetNumber(current);
        Launched.Raise();
      })
      .OnComplete([this, node, index] {
        // The view enters the array only on arrival, and before the next step, which may look the
        // cell up.
        Screen().blocks[static_cast<std::size_t>(index)] = GameScreen::ViewOf(node);
        PlayNextStep();
      })
      .BindTo(this);
}

void StepPlayer::ShowLand(const MoveStep& step) {
  step.PlayNotices();
  Screen().PushBoard(GameScreen::BoardPush::Landing);
  // Landing is the step that enables undo; Swap, Double, Restore, ClearRows and Smash disable it.
  if (Screen().undoButton) Screen().undoButton->SetInteractable(true);
  if (step.coinCollected && Screen().m_img_coin) Screen().m_img_coin->SetActive(false);
  PlayNextStep();
}

void StepPlayer::ShowNoMatch(const MoveStep& step) {
  step.PlayNotices();
  Screen().SetCrowns();
  ShowGuideNext();
  PlayNextStep();
}

void StepPlayer::ShowMerge(const MoveStep& step) {
  step.PlayNotices();
  Screen().SetCrowns();
  PlaySound("sound_eff_clear_2");
  const int index = step.cell;
  const BigNum value = step.value;
  // Each route describes one consumed block, from its own cell towards the merge cell.
  const std::vector<GameScreen::MergeRoute> paths = Screen().FindPath(step.cells, index);
  ++Screen().m_comboCount;
  // Relies on FindPath putting the longest route first. A longer one further on would make the
  // unsigned subtraction for the delay wrap round.
  const std::size_t longest = paths.empty() ? 0 : paths.front().paths.size();

  engine::Sequence sequence = engine::Sequence::Create();
  sequence.SetTarget(GetNode());
  for (const GameScreen::MergeRoute& path : paths) {
    BlockView* view = Screen().blocks[static_cast<std::size_t>(path.index)];
    if (!view) continue;
    view->ShowScore();
    // The cell is emptied before the view flies off, so later steps can't pick up a view that is
    // about to go back to the pool.
    Screen().blocks[static_cast<std::size_t>(path.index)] = nullptr;
    if (path.paths.size() < 2) {
      // No route through the group: the block has been consumed all the same, so it leaves.
      Screen().Pool().Free(view->GetNode());
      continue;
    }
    // Only the first hop is used, as an offset from the block's own cell. From row 3, column 2,
    // route points with y going from 3 to 2 and x unchanged give row 2, column 2.
    const int row = BoardModel::GetRow(path.index) + (path.paths[1].y - path.paths[0].y);
    const int col = BoardModel::GetCol(path.index) + (path.paths[1].x - path.paths[0].x);
    // The farthest blocks leave first and the group closes inwards: with a longest route of 4
    // points, a 4-point block starts at once and a 2-point block waits two kMergeStepDelay.
    const float delay = static_cast<float>(longest - path.paths.size()) * kMergeStepDelay;
    sequence.Insert(0, view->DelayMove(BoardModel::GetIndex(row, col), delay,
                                       [this](engine::Node* node) { Screen().Pool().Free(node); }));
  }
  Screen().RefreshScore(true);

  // The merged number is set before the next step starts, because a settle may move the view out
  // of this cell straight away. Index and value are captured as copies for the same reason as in
  // ShowLaunch.
  sequence.BindTo(this).OnComplete([this, index, value] {
    Screen().PlayDoubleAni();
    Screen().PushBoard(GameScreen::BoardPush::Merge);
    if (BlockView* target = Screen().blocks[static_cast<std::size_t>(index)])
      target->SetNumber(value);
    PlayNextStep();
    // Whatever block rests in the merge cell once the board has settled pops.
    if (BlockView* landed = Screen().blocks[static_cast<std::size_t>(index)])
      Pop(landed->GetNode());
  });
}

// Shows a run of merges and settles as one change. With Merge, Settle, Merge, Settle at indices 3
// to 6 and ChainEnd at 7, end becomes 7; all four steps give their notices, but the board is built
// once, from step 6.
void StepPlayer::ShowInstantChain() {
  // A copy taken before TakeShownState replaces the shown state; the fade loop below compares
  // against it.
  const BoardRules::Cells before = Screen().Showing().board;
  std::size_t end = m_nextStep;
  while (end < m_steps.size() && IsChainStep(m_steps[end].kind))
    ++end;
  PlaySound("sound_eff_clear_2");
  // Every step still announces what it did, in its order: score, gems, levels, tasks, badges.
  for (std::size_t i = m_nextStep; i < end; ++i) {
    const MoveStep& step = m_steps[i];
    step.PlayNotices();
    if (step.kind != MoveStep::Kind::Merge) continue;
    ++Screen().m_comboCount;
    // Merge by merge as the plain chain does, so the badge draws its look as often.
    Screen().PlayDoubleAni();
    Screen().PushBoard(GameScreen::BoardPush::Merge);
  }
  // The caller has checked that the first step is a Merge, so end is past it and end - 1 is a
  // valid index.
  m_nextStep = end;
  Screen().TakeShownState(m_steps[end - 1]);

  // The old views are handed back before LoadBlock fills the board from the chain's final state.
  for (BlockView* view : Screen().blocks) {
    if (view) Screen().Pool().Free(view->GetNode());
  }
  Screen().LoadBlock();
  Screen().SetCrowns();
  Screen().RefreshScore(true);
  if (Screen().Showing().coin != Screen().PreviousCoin() && Screen().Showing().coin >= 0 &&
      Screen().m_img_coin)
    Screen().m_img_coin->SetLocalPosition(GameScreen::CellPosition(Screen().Showing().coin));

  // The cells the chain changed come in together; the rest of the board stays as it was.
  for (int row = 0; row < GameScreen::kRows; ++row) {
    for (int col = 0; col < GameScreen::kCols; ++col) {
      const BigNum& now = Screen().Showing().board[row][col];
      BlockView* view = Screen().blocks[static_cast<std::size_t>(BoardModel::GetIndex(row, col))];
      // Compares only start and end, so a cell that was cleared and refilled with the same number
      // during the chain does not fade.
      if (!view || now == before[row][col]) continue;
      engine::Node* node = view->GetNode();
      auto* group = node->GetComponent<engine::FadingGroup>();
      // A view may already carry a group, so an existing one is reused.
      if (!group) group = node->AddComponent<engine::FadingGroup>();
      group->SetAlpha(kInstantSettleAlpha);
      // If the fade is cut short, the kill callback still restores full alpha, so the view is not
      // left dim. The reference covers a group destroyed before then.
      engine::Ref<engine::FadingGroup> fading(group);
      engine::DoFade(group, 1, kInstantSettleSeconds).OnKill([fading] {
        if (engine::FadingGroup* g = fading.Get()) g->SetAlpha(1);
      });
      Pop(node);
    }
  }
  // Waits as long as the fades last, then goes on; the guide comes after the next step has begun,
  // as in ShowSettle.
  engine::DelayedCall(
      kInstantSettleSeconds,
      [this] {
        PlayNextStep();
        ShowGuideNext();
      },
      GetNode())
      .BindTo(this);
}

void StepPlayer::ShowSettle(const MoveStep& step) {
  step.PlayNotices();
  Screen().SetCrowns();
  // Created only when something drops, as nothing would otherwise complete it and the chain goes
  // on directly.
  engine::Sequence sequence;
  if (!step.drops.empty()) {
    sequence = engine::Sequence::Create();
    sequence.SetTarget(GetNode());
  }
  // The order of the drops matters. With 7 to 2 and then 12 to 7, each cell is vacated before it
  // is filled; the other way round, the view from 12 would overwrite the one in 7 and then be
  // carried on to 2.
  for (const CellDrop& drop : step.drops) {
    BlockView* view = Screen().blocks[static_cast<std::size_t>(drop.srcIdx)];
    Screen().blocks[static_cast<std::size_t>(drop.srcIdx)] = nullptr;
    Screen().blocks[static_cast<std::size_t>(drop.dstIdx)] = view;
    if (!view) continue;
    // The view's own index has to follow its slot in the array.
    view->index = drop.dstIdx;
    sequence.Insert(0, view->Move(drop.dstIdx));
  }
  // The coin rises with the Screen().blocks.
  if (step.coin != Screen().PreviousCoin() && step.coin >= 0 && Screen().m_img_coin)
    engine::DoLocalMove(Screen().m_img_coin, GameScreen::CellPosition(step.coin), 0.3f);

  auto settled = [this] {
    PlayNextStep();
    ShowGuideNext();
  };
  if (step.drops.empty()) {
    // Nothing moves: the chain goes on in the same frame.
    settled();
    return;
  }
  sequence.BindTo(this).OnComplete(settled);
}

// Has no animation: the board and both queue numbers are redrawn from the step, and the line goes
// on in the same call.
void StepPlayer::ShowEliminate(const MoveStep& step) {
  step.PlayNotices();
  Screen().RefreshMap(false, true);
  Screen().ShowCurrentNumber(step.current);
  Screen().ShowNextNumber(step.next);
  AdBreakService::Get().StopAdBreak();
  PlayNextStep();
}

// The cells are copied into the routine, which goes on after this call has returned.
void StepPlayer::ShowSwap(const MoveStep& step) {
  StartRoutine([this, cellA = step.cell, cellB = step.other]() -> engine::Routine {
    return SwapFlight(cellA, cellB);
  });
}

engine::Routine StepPlayer::SwapFlight(int cellA, int cellB) {
  // Kept as an index and read before the wait, while m_nextStep still belongs to this step;
  // reports may be appended to the list during the flight.
  const std::size_t stepIndex = m_nextStep - 1;
  BlockView* a = Screen().blocks[static_cast<std::size_t>(cellA)];
  BlockView* b = Screen().blocks[static_cast<std::size_t>(cellB)];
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

  // The views are exchanged by number, not by slot, so each array entry keeps its view. If either
  // cell was empty or a view has gone, this is skipped and the refresh alone updates the board.
  if (BlockView* viewA = refA.Get(); viewA && refB.Get()) {
    const BigNum numberA = viewA->number;
    viewA->SetNumber(refB->number);
    refB->SetNumber(numberA);
  }
  if (PowerUpMode* powerUps = PowerUps()) powerUps->ClearSwap();
  Screen().RefreshMap(false, false);
  // The step stays in the list until the command ends, so its notices can still be read after
  // the settle has started.
  std::vector<std::function<void()>> notices = m_steps[stepIndex].notices;
  // This may run on to FinishCommand, which clears the list, so the notices were copied first.
  PlayNextStep();
  if (Screen().undoButton) Screen().undoButton->SetInteractable(false);
  if (PowerUpMode* powerUps = PowerUps()) powerUps->ClosePowerUp();
  for (const auto& notice : notices)
    notice();
  if (GameScreenHost* host = GameScreenHost::Current()) host->EndPowerUpOverlay();
}

void StepPlayer::ShowDouble(const MoveStep& step) {
  step.PlayNotices();
  if (Screen().undoButton) Screen().undoButton->SetInteractable(false);
  Screen().RefreshMap(false, true);
  PlayNextStep();
}

// Puts the queue and the board back before the notices go out, so listeners run against the
// restored screen.
void StepPlayer::ShowRestore(const MoveStep& step) {
  if (Screen().undoButton) Screen().undoButton->SetInteractable(false);
  Screen().ShowNextNumber(step.next);
  Screen().ShowCurrentNumber(step.current);
  Screen().RefreshMap(false, false);
  if (PowerUpMode* powerUps = PowerUps()) {
    powerUps->ShowPowerUpPanel(true);
    powerUps->ClosePowerUp();
  }
  step.PlayNotices();
  Screen().PlayUndoQueue();
  PlayNextStep();
}

void StepPlayer::ShowClearRows(const MoveStep& step) {
  step.PlayNotices();
  if (Screen().undoButton) Screen().undoButton->SetInteractable(false);
  for (int cell : step.cells) {
    // Cells outside the board are skipped, and a cell listed twice finds its slot already null.
    if (cell < 0 || cell >= static_cast<int>(Screen().blocks.size())) continue;
    BlockView* view = Screen().blocks[static_cast<size_t>(cell)];
    Screen().blocks[static_cast<size_t>(cell)] = nullptr;
    if (view == nullptr) continue;
    engine::Node* burst =
        GetWorld().Prefabs().Instantiate(GameScreen::kComboPrefab, Screen().m_map);
    if (burst != nullptr) {
      // Position and colour are read here, before the view goes back to the pool below.
      burst->SetPosition(view->GetNode()->GetPosition());
      if (auto* particles = burst->GetComponentInChildren<engine::ParticleBurst>()) {
        particles->SetColor(view->GetCurrentColor());
        particles->Play();
      }
      // The burst can be destroyed before its two seconds are up, so the delayed call checks the
      // reference.
      engine::Ref<engine::Node> ref(burst);
      engine::DelayedCall(
          kEffectSeconds,
          [ref] {
            if (engine::Node* b = ref.Get()) b->Destroy();
          },
          burst);
    }
    Screen().Pool().Free(view->GetNode());
  }
  // Does not wait for the bursts, which play on over the following steps.
  PlayNextStep();
}

// Popups opened here do not hold the line: the command can finish while a new number's popup is
// still waiting for its delay.
void StepPlayer::ShowChainEnd(const MoveStep& step) {
  step.PlayNotices();
  if (step.coinPlaced) Screen().ShowCoin();
  if (step.milestone == MoveStep::Milestone::NewHighest) {
    PlayNewNumber(step.value);
  } else if (step.milestone == MoveStep::Milestone::DoubleItOffer) {
    DoubleItOffer::Open(step.value, step.cell);
    if (GameScreenHost* host = GameScreenHost::Current()) host->HighlightGems();
  }
  Screen().SetCrowns();
  PlayNextStep();
}

// The routine's timing with a full 0.5 s flight: strike at 0.6 s, explosion and sound at 0.9 s,
// next step at 1.05 s, tidying up at 2.05 s.
void StepPlayer::ShowSmash(const MoveStep& step) {
  const std::size_t stepIndex = m_nextStep - 1;
  const int cell = step.cell;
  if (Screen().undoButton) Screen().undoButton->SetInteractable(false);
  engine::Ref<BlockView> target(Screen().blocks[static_cast<std::size_t>(cell)]);
  StartRoutine([this, target, cell, stepIndex]() -> engine::Routine {
    // The spot is worked out before the waits, as the view may be gone after them; an empty target
    // falls back to the cell's position.
    BlockView* view = target.Get();
    const engine::Vec3 spot =
        view ? view->GetNode()->GetPosition() : GameScreen::CellPosition(cell);
    float flight = kHammerFlightSeconds;
    if (hammerImage) {
      LiftAboveOverlay(hammerImage);
      hammerImage->SetActive(true);
      hammerImage->SetLocalPosition({0, -1000, 0});
      flight = engine::DoLocalMove(hammerImage, Into(hammerImage->GetParent(), spot),
                                   kHammerFlightSeconds)
                   .AsFlight()
                   .Duration();
    }
    // The hammer rests a tenth over the block before it strikes.
    co_await engine::Wait(flight + 0.1);
    if (hammerImage && hammerImage->GetChildCount() > 0)
      engine::DoPunchRotation(hammerImage->GetChild(0), {0, 0, -40}, 0.3f, 10, 1);
    co_await engine::Wait(0.3);
    if (hammerImage) hammerImage->SetActive(false);
    if (explodeParticle) {
      LiftAboveOverlay(explodeParticle);
      explodeParticle->SetLocalPosition(Into(explodeParticle->GetParent(), spot));
      // Switched off and on, so the effect is activated afresh even if it is still active from an
      // earlier smash.
      explodeParticle->SetActive(false);
      explodeParticle->SetActive(true);
      if (auto* burst = explodeParticle->GetComponentInChildren<engine::ParticleBurst>())
        burst->Play();
    }
    AudioManager::GetInstance()->PlayEffect("sound_eff_item_hammer");
    co_await engine::Wait(0.15);

    // The rising blocks take the cell over in the settle; the smashed view leaves it now.
    view = target.Get();
    // The slot is cleared only if it still holds this view, so another block that has moved in
    // keeps its place.
    if (view && Screen().blocks[static_cast<std::size_t>(cell)] == view)
      Screen().blocks[static_cast<std::size_t>(cell)] = nullptr;
    std::vector<std::function<void()>> notices = m_steps[stepIndex].notices;
    PlayNextStep();
    // Fetched again, because the step just started may have removed the view.
    if ((view = target.Get())) {
      view->RemoveClick();
      Screen().Pool().Free(view->GetNode());
    }
    PowerUpMode* powerUps = PowerUps();
    // Called before the notices, and its answer is kept to decide whether the overlay ends after
    // them.
    const bool selected = powerUps && powerUps->LeaveAfterSmash();
    for (const auto& notice : notices)
      notice();
    if (GameScreenHost* host = GameScreenHost::Current(); host && selected)
      host->EndPowerUpOverlay();
    // The line is already moving on; only the explosion's end and the restart of the ad break wait
    // for this second.
    co_await engine::Wait(1.0);
    if (explodeParticle) explodeParticle->SetActive(false);
    AdBreakService::Get().StartAdFromPause();
  });
}

// Counts the popup as pending at once and opens it after a delay, through the dialog stack, when
// no other dialog is in the way.
void StepPlayer::PlayNewNumber(const BigNum& number) {
  BoardModel& board = Screen().Model();
  if (board.OnlyCelebrates()) AdService::Get().ShowInterstitial("NewBlockCreated");
  Screen().CountPendingPopup(1);
  engine::DelayedCall(
      kNewNumberDelay,
      [this, number] {
        // Undoes the count above before the early return, so a missing dialog stack does not leave
        // a popup pending.
        Screen().CountPendingPopup(-1);
        DialogStack* dialogs = DialogStack::GetInstance();
        if (!dialogs) return;
        // Behind a level-up of the same move it opens once that has gone, with its confetti.
        engine::Ref<engine::Node> screen(GetNode());
        dialogs->ShowWhenFree([this, screen, number, dialogs] {
          // The dialog stack may hold this callback longer than the screen lives, so the node is
          // checked before any member is used.
          if (!screen.Get() || screen.Get()->IsDestroyed()) return;
          engine::Node* popup = GetWorld().Prefabs().Instantiate(kNewBlockPrefab, GetNode());
          if (popup) {
            if (auto* view = popup->GetComponentInChildren<BlockView>(true))
              view->SetNumber(number);
            if (auto* shown = popup->GetComponent<Popup>()) shown->OpenOnStack("sound_eff_newNum");
          }
          // The confetti plays even if the popup could not be created.
          for (engine::Node* confetti : confettis) {
            if (!confetti) continue;
            confetti->SetActive(true);
            for (auto* burst : confetti->GetComponentsInChildren<engine::ParticleBurst>())
              burst->Play();
          }
          DisableConfetti();
        });
      },
      GetNode())
      .BindTo(this);
  AdBreakService::Get().StopAdBreak();
}

void StepPlayer::DisableConfetti() {
  // The second confetti's burst sets the time for all of them. With fewer than two, or no burst in
  // it, the wait stays 0.
  float wait = 0;
  if (confettis.size() >= 2 && confettis[1]) {
    if (auto* burst = confettis[1]->GetComponentInChildren<engine::ParticleBurst>(true))
      wait = burst->Duration();
  }
  // The routine is the screen's own: it never outlives it.
  StartRoutine([this, wait]() -> engine::Routine {
    co_await engine::Wait(wait);
    for (engine::Node* confetti : confettis)
      if (confetti) confetti->SetActive(false);
  });
}
