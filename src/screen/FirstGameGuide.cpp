/*
 * Leads a new player through the first drops and runs the tip line. m_step counts the guide's
 * drops and selects the column, the tip text and whether the finger shows. TakeDrop moves it on,
 * and each reload of the screen's views brings the finger, text and speed button back in line with
 * it. The board model holds whether the guide is finished, and most methods ask it first.
 */
#include "screen/FirstGameGuide.h"

#include <algorithm>
#include <cstddef>

#include "board/BoardModel.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/TweenManager.h"
#include "progress/Language.h"
#include "progress/PlayOptions.h"
#include "screen/GameScreen.h"
#include "shell/SettingsPopup.h"

namespace {

// The first three drops of a first game go to these columns whatever was touched.
constexpr int kGuideColumns[] = {2, 2, 3};

}  // namespace

// Screen() dereferences m_screen unchecked, so this component needs a GameScreen on its own node
// and must fetch it before anything else runs.
void FirstGameGuide::Awake() {
  m_screen = GetNode()->GetComponent<GameScreen>();
  m_viewsLoaded = Screen().ViewsLoaded.Subscribe([this](bool tips) { OnViewsLoaded(tips); });
}

void FirstGameGuide::Start() {
  // A game going on shows its tip line again (the screen has reloaded its views first).
  m_gameLoaded = Screen().Model().GameLoaded.Subscribe([this](bool fresh) {
    if (!fresh) ShowTxtTips();
  });
}

void FirstGameGuide::OnViewsLoaded(bool showTxtTips) {
  if (showTxtTips) ShowTxtTips();
  // A finger caught mid-bounce would otherwise creep by its bounce on every refresh.
  if (m_img_finger && !m_fingerTween.IsActive())
    m_saveFingerPos = m_img_finger->GetNode()->GetLocalPosition();
  if (!Screen().Model().IsFinishGuide()) {
    PlayFingerAni();
    if (m_txt_tips)
      m_txt_tips->SetText(m_data_tiptxts[static_cast<std::size_t>(std::clamp(m_step, 0, 3))]);
    if (Screen().m_powerUpPanel) Screen().m_powerUpPanel->SetActive(false);
  }
  ShowGuideSpeed();
}

// Steps 0, 1 and 2 give columns 2, 2 and 3. At step 3 the result is already -1, though the guide
// ends only with that fourth drop.
int FirstGameGuide::GuidedColumn() const {
  if (Screen().Model().IsFinishGuide() || m_step >= kGuidedDrops) return -1;
  return kGuideColumns[m_step];
}

// Changes the guide's state, so it must be called once per real drop. Drops one to three return 2,
// 2 and 3 whatever was touched. The fourth keeps the touched column, ends the guide and takes
// m_powerUpPanelWait from 1 to 2 in the same call; the fifth then shows the panel and resets the
// wait to 0.
int FirstGameGuide::TakeDrop(int touched) {
  BoardModel& board = Screen().Model();
  int column = touched;
  if (!board.IsFinishGuide() && m_step <= 2) {
    column = kGuideColumns[m_step];
    ++m_step;
  } else if (!board.IsFinishGuide() && m_step >= 3) {
    ++m_step;
    if (m_step == 4) {
      board.FinishGuide();
      if (m_txt_tips) m_txt_tips->SetText(m_data_tiptxts[0]);
      m_powerUpPanelWait = 1;
      ShowGuideSpeed();
    }
  }
  if (board.IsFinishGuide()) {
    if (m_powerUpPanelWait == 1) {
      m_powerUpPanelWait = 2;
    } else {
      if (Screen().m_powerUpPanel) Screen().m_powerUpPanel->SetActive(true);
      m_powerUpPanelWait = 0;
    }
  }
  return column;
}

engine::Node* FirstGameGuide::TipBox() const {
  engine::Node* label = m_txt_tips ? m_txt_tips->GetNode() : nullptr;
  return label ? label->GetParent() : nullptr;
}

void FirstGameGuide::ShowTxtTips() {
  engine::Node* box = TipBox();
  if (!box) return;
  box->SetActive(true);
  // Reloads may call this repeatedly; a box already pulsing keeps its tween, so pulses do not pile
  // up.
  if (engine::IsTweening(box)) return;
  engine::Sequence pulse = engine::Sequence::Create();
  pulse.Append(engine::DoScale(box, 0.95f, 1));
  pulse.Append(engine::DoScale(box, 1, 1));
  pulse.SetLoops(-1).SetTarget(box);
}

void FirstGameGuide::HideTxtTips() {
  if (engine::Node* box = TipBox()) {
    engine::KillTweens(box);
    // A pulse killed midway leaves the box slightly shrunk, so its full scale is restored for the
    // next showing.
    box->SetLocalScale(1);
    box->SetActive(false);
  }
  Screen().Model().StartPlaying();
}

void FirstGameGuide::ShowGuide() {
  if (Screen().Model().IsFinishGuide()) return;
  if (engine::Node* box = TipBox()) box->SetActive(true);
  if (m_txt_tips)
    m_txt_tips->SetText(m_data_tiptxts[static_cast<std::size_t>(std::clamp(m_step, 0, 3))]);
  const std::vector<engine::Node*>& slots = Screen().launcherSlots;
  if (m_step == 3 && !slots.empty() && m_img_finger) {
    engine::Node* fingerParent = m_img_finger->GetNode()->GetParent();
    const engine::Vec2 world = slots.back()->GetPosition().XY();
    const engine::Vec2 local = fingerParent ? fingerParent->InverseTransformPoint(world) : world;
    m_saveFingerPos = {local.x + 70, local.y, 0};
  } else if (m_step == 2) {
    // The third drop goes to column 3 instead of 2, and 110 is the board's cell width. The shift
    // is added to the saved place, so it must be applied once.
    m_saveFingerPos += {110, 50, 0};
  }
}

void FirstGameGuide::PlayFingerAni() {
  if (Screen().Model().IsFinishGuide() || !m_img_finger) return;
  // From the fourth drop any column will do ("Your turn now"): nothing left to point at.
  if (m_step >= kGuidedDrops) {
    StopFingerAni();
    return;
  }
  engine::Node* finger = m_img_finger->GetNode();
  finger->SetActive(true);
  engine::KillTweens(finger);
  // The moves are relative, so each start needs the saved place. Down 10 and up 10 cancel out,
  // which keeps the endless loop from drifting.
  finger->SetLocalPosition(m_saveFingerPos);
  engine::Sequence bounce = engine::Sequence::Create();
  bounce.Append(engine::DoLocalMove(finger, {0, -10, 0}, 0.5f).SetRelative());
  bounce.Append(engine::DoLocalMove(finger, {0, 10, 0}, 0.3f).SetRelative());
  bounce.SetLoops(-1).SetTarget(finger);
  m_fingerTween = bounce;
}

void FirstGameGuide::StopFingerAni() {
  if (!m_img_finger) return;
  engine::Node* finger = m_img_finger->GetNode();
  engine::KillTweens(finger);
  m_fingerTween = engine::Tween();
  finger->SetActive(false);
}

void FirstGameGuide::ShowGuideSpeed() {
  if (!guideSpeedButton) return;
  guideSpeedButton->SetActive(!Screen().Model().IsFinishGuide());
  if (guideSpeedText)
    guideSpeedText->SetText(SettingsPopup::SpeedText(PlayOptions::AnimationSpeed()));
}

void FirstGameGuide::OnClickGuideSpeed() {
  PlayOptions::SetAnimationSpeed(PlayOptions::NextAnimationSpeed(PlayOptions::AnimationSpeed()));
  ShowGuideSpeed();
}
