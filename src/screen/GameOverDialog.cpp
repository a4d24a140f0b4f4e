/*
 * Shows the final score and the record and turns the player's choice into a new game, a trip home,
 * a continue or a share. Start clears the saved game, and the choices that play on set the saved
 * id again. m_closing lets just one of again, home and a rewarded continue take effect, while
 * sharing leaves the dialog open.
 */
#include "screen/GameOverDialog.h"

#include "board/BoardModel.h"
#include "board/ReplayLog.h"
#include "core/Placeholders.h"
#include "engine/Button.h"
#include "engine/Ease.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/PrefabRegistry.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/AdService.h"
#include "progress/AudioManager.h"
#include "progress/EventHub.h"
#include "progress/Language.h"
#include "progress/PlayerProfile.h"
#include "shell/AdBreakService.h"
#include "shell/DialogStack.h"
#include "shell/RewardedAd.h"
#include "shell/RollingCounter.h"
#include "shell/ShellEvents.h"
#include "shell/ToastManager.h"

GameOverDialog* GameOverDialog::Open(const BigNum& score, const BigNum& maxScore) {
  auto* dialog = Create<GameOverDialog>();
  if (!dialog) return nullptr;
  dialog->Load(score, maxScore);
  dialog->OpenOnStack("sound_eff_popup", true);
  return dialog;
}

void GameOverDialog::Start() {
  PlayerProfile& gm = PlayerProfile::GetInstance();
  gm.SetSavedGameID(0);
  gm.SaveScore(BoardModel::kGameId, BigNum());
  if (BoardModel* board = BoardModel::GetInstance()) board->ResetContinuesOffered();
  AudioManager::GetInstance()->PlayEffect("sound_eff_victory");
  PlayTips();
}

void GameOverDialog::OnDestroy() {
  // The fade loops without end, so it has to be killed with the dialog; the second call covers
  // tweens that target the image's node instead of the image.
  if (m_img_circle) engine::KillTweens(m_img_circle);
  if (m_img_circle) engine::KillTweens(m_img_circle->GetNode());
}

void GameOverDialog::Load(const BigNum& score, const BigNum& maxScore) {
  // temp keeps the formatted score without any label, because OnClickShare builds its message from
  // it later.
  temp = RollingCounter::ScoreText(score);
  temp1 = core::FillPlaceholders(Language::GetText(kRecordTextId),
                                 {RollingCounter::ScoreText(maxScore)});
  if (m_txt_score_value) m_txt_score_value->SetText(temp);
  if (m_txt_record_value) m_txt_record_value->SetText(temp1);
}

void GameOverDialog::OnClickAgain() {
  if (m_closing) return;
  m_closing = true;
  PlayerProfile::GetInstance().SetSavedGameID(BoardModel::kGameId);
  if (BoardModel* board = BoardModel::GetInstance()) board->StartNewGame();
  AdService::Get().ShowInterstitial("GameOverToGame");
  Close();
  AdBreakService::Get().StartAdBreak();
}

void GameOverDialog::OnClickHome() {
  if (m_closing) return;
  m_closing = true;
  PlayerProfile& gm = PlayerProfile::GetInstance();
  // Board and profile each hold a score, so both are cleared; without a board just its own two
  // calls are skipped. Unlike OnClickAgain, this leaves the saved game id at 0.
  BoardModel* board = BoardModel::GetInstance();
  if (board) board->ForgetScore();
  gm.SaveScore(BoardModel::kGameId, BigNum());
  gm.SetSavedGameID(0);
  gm.ResetToNewGame();
  if (board) board->StartNewGame();
  Close();
  AdService::Get().ShowInterstitial("GameOverToHome");
  ShellEvents::RequestPage(HomePage::Main);
}

void GameOverDialog::OnClickAds() {
  if (m_closing) return;
  // The ad may outlast the dialog, hence the Ref. m_closing is set only in the callback, so the
  // other buttons keep working until the reward comes, and it is tested again there because the
  // player may have used one of them meanwhile.
  engine::Ref<GameOverDialog> self(this);
  ShowRewardedAd(RewardedAdKind::GameOverContinue, [self] {
    GameOverDialog* dialog = self.Get();
    if (dialog == nullptr || dialog->m_closing) return;
    dialog->m_closing = true;
    PlayerProfile::GetInstance().SetSavedGameID(BoardModel::kGameId);
    dialog->Close();
    if (BoardModel* board = BoardModel::GetInstance()) board->GrantContinue("gameover-ad");
  });
}

void GameOverDialog::OnClickShare() {
  const std::string text = "My score in Upmerge: " + temp;
  engine::ISystem& system = GetWorld().GetPlatform().System();
  system.Share(text, [](bool done) {
    if (!done) return;
    // On the desktop the share is the clipboard: the player learns where the score went.
    if (ToastManager* toasts = ToastManager::GetInstance()) toasts->Show(kSharedText, true);
    PlayerProfile& gm = PlayerProfile::GetInstance();
    // This test and the reset after it keep the 5 gems of kShareGems to the first completed share;
    // later shares still show the toast but pay nothing.
    if (!gm.IsFirstShare()) return;
    gm.ResetFirstShare(1);
    gm.AddGems(kShareGems, true, AnimGemPosition::Center);
  });
  // The finished game's replay goes on the clipboard with the score (after the share, which on
  // the desktop is the clipboard too), so it can be played back with upmerge sim --replay.
  if (BoardModel* board = BoardModel::GetInstance(); board && board->Replays().Active())
    system.OfferReplay(board->CurrentReplay().name, board->CurrentReplay().ToText(), text);
}

void GameOverDialog::PlayTips() {
  if (m_img_circle == nullptr) return;
  StartRoutine([this]() -> engine::Routine { return Tips(); });
}

engine::Routine GameOverDialog::Tips() {
  engine::Node* circle = m_img_circle->GetNode();
  circle->SetActive(true);
  // Any earlier fade is killed and the alpha put back to 1, so the pulse starts from full. It then
  // swings between 1 and 0.2, taking 0.8 seconds each way, or 1.6 for a whole pulse.
  engine::KillTweens(m_img_circle);
  m_img_circle->SetAlpha(1);
  engine::DoFade(m_img_circle, 0.2f, 0.8f).SetLoops(-1, engine::LoopType::Yoyo);
  while (true) {
    circle->SetAnchoredPosition(m_tips_component[static_cast<size_t>(m_tip)]);
    if (m_txt_tips) m_txt_tips->SetText(m_tips_content[static_cast<size_t>(m_tip)]);
    // Reading time: real seconds whatever the game's animation speed.
    co_await engine::WaitRealtime(kTipSeconds);
    // Runs 0, 1, 2 and back to 0, in step with the three entries of both tip arrays; at 4 seconds
    // a tip, a round takes 12 seconds.
    m_tip = (m_tip + 1) % 3;
  }
}

bool GameOverDialog::Confirm() {
  OnClickAgain();
  return true;
}

// Declining does not lead home: like Confirm it starts a new game.
bool GameOverDialog::Decline() {
  OnClickAgain();
  return true;
}
