/*
 * Shows the level reached with its gem reward, and pays the gems when the popup is accepted. Awake
 * fixes the level and stops a running board, Start fills the texts and loops the glow, and
 * OnClickOK pays, resumes the board and closes. Confirm and Decline both go through OnClickOK, so
 * backing out pays too. m_pausedGame carries from Awake to OnDestroy whether this popup stopped
 * the board.
 */
#include "screen/LevelUp.h"

#include <string>

#include "board/BoardModel.h"
#include "core/Placeholders.h"
#include "engine/Ease.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/DesignData.h"
#include "progress/Language.h"
#include "progress/PlayerProfile.h"
#include "screen/GameScreen.h"
#include "shell/DialogStack.h"

namespace {

// Rows are keyed by level; the Lv field is display data and may disagree with the key.
const LevelRow* RowOfLevel(int32_t level) {
  return DesignData::Levels().Find(level);
}

}  // namespace

void LevelUp::Awake() {
  GetWorld().SetLive(this);
  PlayerProfile& gm = PlayerProfile::GetInstance();
  m_level = gm.lv;
  GameScreen* screen = GameScreen::GetInstance();
  BoardModel* board = BoardModel::GetInstance();
  const bool gameShown = screen && screen->GetNode()->IsActiveInHierarchy();
  // A board that is already paused leaves m_pausedGame false, so ResumeGame does not end a pause
  // made elsewhere.
  if (gameShown && board && gm.m_gameId == BoardModel::kGameId && !board->IsPaused()) {
    board->Pause();
    m_pausedGame = true;
  }
}

void LevelUp::ResumeGame() {
  if (!m_pausedGame) return;
  m_pausedGame = false;
  if (BoardModel* board = BoardModel::GetInstance()) board->Resume();
}

void LevelUp::Start() {
  const int32_t level = m_level;
  if (m_txt_lv_value)
    m_txt_lv_value->SetText(
        core::FillPlaceholders(Language::GetText("TXT_NO_50310"), {std::to_string(level)}));
  // A level without a row hides this text, and OnClickOK then adds no gems.
  const LevelRow* row = RowOfLevel(level);
  if (m_txt_awards) {
    m_txt_awards->GetNode()->SetActive(row != nullptr);
    if (row) m_txt_awards->SetText("+" + std::to_string(row->Item));
  }
  if (m_img_circle) {
    engine::Node* glow = m_img_circle->GetNode();
    engine::Sequence loop = engine::Sequence::Create();
    // Each round must reset scale and alpha first, because the tweens leave them at 1.2 and 0.
    loop.AppendCallback([glow, image = m_img_circle] {
      glow->SetLocalScale(0.8f);
      image->SetAlpha(1);
    });
    loop.Append(engine::DoFade(m_img_circle, 0.0f, 1.0f).SetEase(engine::Ease::Linear));
    loop.Join(engine::DoScale(glow, 1.2f, 1.0f).SetEase(engine::Ease::Linear));
    loop.AppendInterval(1.0f);
    loop.SetLoops(-1).SetTarget(glow);
  }
}

void LevelUp::OnDestroy() {
  GetWorld().ClearLive(this);
  // The loop repeats without end and its callback holds raw pointers, so it has to stop before the
  // glow goes.
  if (m_img_circle) engine::KillTweens(m_img_circle->GetNode());
  // Closed some other way than its button (the stack cleared): the game must not stay stopped.
  ResumeGame();
}

void LevelUp::OnClickOK() {
  // A second press must not pay the gems again.
  if (m_closing) return;
  m_closing = true;
  PlayerProfile& gm = PlayerProfile::GetInstance();
  if (const LevelRow* row = RowOfLevel(m_level))
    gm.AddGems(row->Item, true, AnimGemPosition::Center);
  if (gm.m_gameId == BoardModel::kGameId) {
    m_pausedGame = false;
    if (BoardModel* board = BoardModel::GetInstance()) board->Resume();
  }
  Close();
}

bool LevelUp::Confirm() {
  OnClickOK();
  return true;
}

bool LevelUp::Decline() {
  OnClickOK();
  return true;
}
