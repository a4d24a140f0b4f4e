/*
 * Offers ways out of a lost game and carries out the one chosen. Start shows the rewarded-ad
 * button or the gems button, and Load gives the game and the number to show. The answers share
 * m_closing, set once the dialog is bound to go, so that a later press has no effect. Continuing
 * closes the dialog and lets the game go on, while declining closes it and then opens the
 * game-over dialog.
 */
#include "screen/ContinueDialog.h"

#include "board/BoardModel.h"
#include "engine/Button.h"
#include "engine/Ease.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/AdService.h"
#include "progress/AudioManager.h"
#include "progress/PlayerProfile.h"
#include "progress/RemoteSettings.h"
#include "screen/BlockView.h"
#include "screen/FreeGemsOffer.h"
#include "screen/GameOverDialog.h"
#include "screen/GameScreen.h"
#include "screen/PowerUpMode.h"
#include "shell/DialogStack.h"
#include "shell/GameScreenHost.h"
#include "shell/HomePage.h"
#include "shell/RewardedAd.h"
#include "shell/ToastManager.h"

namespace {

void Shortage() {
  ToastManager::GetInstance()->Show("TXT_NO_50001", true);
  if (GameScreenHost* host = GameScreenHost::Current())
    host->GoToPage(HomePage::Shop, PageEntry::ForGems);
}

bool ShopShown() {
  GameScreenHost* host = GameScreenHost::Current();
  return host && host->IsPageShown(HomePage::Shop);
}

}  // namespace

ContinueDialog* ContinueDialog::GetInstance() {
  engine::World* world = engine::World::TryCurrent();
  return world ? world->Live<ContinueDialog>() : nullptr;
}

// Start's labels and OnClickCoin both take the price from here, so that the sum shown and the sum
// asked come from one source.
int32_t ContinueDialog::ContinuePrice() {
  return RemoteSettings::Get().PowerUpPrice(PowerUps::Delete);
}

void ContinueDialog::Awake() {
  GetWorld().SetLive(this);
  m_freeGemsAnswered = GetWorld().Instance<FreeGemsAnswered>().answered.Subscribe([this] {
    if (engine::Node* parent = GetNode()->GetParent()) parent->SetActive(true);
  });
}

void ContinueDialog::Start() {
  // The choice is made once: an ad that becomes ready later does not change the buttons. Both are
  // hidden first, so at most one of the two shows.
  m_type = AdService::Get().RewardedReady() ? 1 : 2;
  if (m_btn_coins) m_btn_coins->GetNode()->SetActive(false);
  if (m_btn_continue) m_btn_continue->GetNode()->SetActive(false);
  if (m_type == 2 && m_btn_coins) {
    m_btn_coins->GetNode()->SetActive(true);
    Pulse(m_btn_coins);
  } else if (m_type == 1 && m_btn_continue) {
    // A ready ad is offered: the rewarded continue is the button worth pressing.
    m_btn_continue->GetNode()->SetActive(true);
    Pulse(m_btn_continue);
  }
  PlayerProfile::GetInstance().SetFirstFinishGame();
  const std::string price = "x" + std::to_string(ContinuePrice());
  if (priceText) priceText->SetText(price);
  if (coinPriceText) coinPriceText->SetText(price);
}

void ContinueDialog::OnDestroy() {
  for (engine::Button* button : {m_btn_continue, m_btn_coins, m_btn_no}) {
    if (button) engine::KillTweens(button->GetNode());
  }
  m_freeGemsAnswered.Reset();
  GetWorld().ClearLive(this);
}

// Old tweens go first, so that two pulses do not run on one button. One beat takes two seconds, to
// 1.1 and back to 1, and repeats until OnDestroy kills it through its target node.
void ContinueDialog::Pulse(engine::Button* button) {
  engine::Node* node = button->GetNode();
  engine::KillTweens(node);
  engine::Sequence pulse = engine::Sequence::Create();
  pulse.Append(engine::DoScale(node, 1.1f, 1.0f).SetEase(engine::Ease::Linear));
  pulse.Append(engine::DoScale(node, 1.0f, 1.0f).SetEase(engine::Ease::Linear));
  pulse.SetLoops(-1).SetTarget(node);
}

void ContinueDialog::Load(int32_t gameId, const BigNum& number) {
  m_gameID = gameId;
  m_number = number;
  if (m_block) m_block->SetNumber(number);
}

void ContinueDialog::OnClickPowerUp(int32_t id) {
  if (m_closing) return;
  BoardModel* board = BoardModel::GetInstance();
  const int32_t price = RemoteSettings::Get().PowerUpPrice(static_cast<PowerUps>(id));
  // A shortage returns before m_closing is set, so the dialog can still be answered when it is
  // shown again.
  if (board && board->ContinueWithPowerUp(price) == Refusal::CannotAfford) {
    Shortage();
    // Hidden until the free-gems offer that follows the shop is taken or declined.
    if (engine::Node* parent = GetNode()->GetParent()) parent->SetActive(false);
    // Without a shop page to close, the offer comes at once: the dialog must come back.
    if (!ShopShown()) FreeGemsOffer::Open(nullptr);
    return;
  }
  m_closing = true;
  AudioManager::GetInstance()->PlayBgMusic();
  // The sequence outlives the dialog: it runs on the game screen.
  GameScreen* screen = GameScreen::GetInstance();
  engine::Component* owner = screen ? static_cast<engine::Component*>(screen) : this;
  // The dialog closes and the power-up is toggled 0.2 seconds into the fade, and the black lifts
  // 0.2 seconds after that. Dialog, screen and host are looked up anew after the waits, because
  // each may have gone meanwhile.
  owner->StartRoutine([id, self = engine::Ref<ContinueDialog>(this)]() -> engine::Routine {
    if (GameScreenHost* host = GameScreenHost::Current()) host->SetBlackFade(true);
    co_await engine::Wait(0.2);
    if (ContinueDialog* dialog = self.Get()) dialog->Close();
    if (GameScreen* game = GameScreen::GetInstance()) {
      if (auto* powerUps = game->GetNode()->GetComponent<PowerUpMode>())
        powerUps->TogglePowerUp(id);
    }
    PlayerProfile::GetInstance().SetSavedGameID(BoardModel::kGameId);
    co_await engine::Wait(0.2);
    if (GameScreenHost* host = GameScreenHost::Current()) host->SetBlackFade(false);
  });
}

void ContinueDialog::OnClickCoin() {
  if (m_closing) return;
  BoardModel* board = BoardModel::GetInstance();
  if (board == nullptr || m_gameID != BoardModel::kGameId) return;
  // The dialog shows this price on the button: the continue costs it.
  if (board->PayForContinue(ContinuePrice()) == Refusal::CannotAfford) {
    ToastManager::GetInstance()->Show("TXT_NO_50001", true);
    return;
  }
  m_closing = true;
  PlayerProfile::GetInstance().SetSavedGameID(BoardModel::kGameId);
  Close();
  board->GrantContinue("gems");
}

// m_closing stays false while the ad runs and is set only from the callbacks. They hold a Ref
// because the dialog may be destroyed before the ad ends, and then they do nothing. The game id is
// copied so that it can be read after Close.
void ContinueDialog::OnClickAds() {
  if (m_closing) return;
  engine::Ref<ContinueDialog> self(this);
  const int32_t gameId = m_gameID;
  ShowRewardedAd(
      RewardedAdKind::Continue,
      [self, gameId] {
        ContinueDialog* dialog = self.Get();
        if (dialog == nullptr || dialog->m_closing) return;
        dialog->m_closing = true;
        PlayerProfile::GetInstance().SetSavedGameID(BoardModel::kGameId);
        dialog->Close();
        if (gameId != BoardModel::kGameId) return;
        if (BoardModel* board = BoardModel::GetInstance()) board->GrantContinue("ad");
      },
      [self] {
        if (ContinueDialog* dialog = self.Get()) dialog->ShowFinish();
      });
}

void ContinueDialog::OnClickAgain() {
  if (m_closing) return;
  const bool first = PlayerProfile::GetInstance().IsFirstFinishGame();
  ShowFinish();
  if (first) PlayerProfile::GetInstance().SetSavedGameID(0);
}

// The game-over dialog opens from Close's callback, which holds its own copy of the game id and
// takes the scores from the board at that moment, so it needs nothing of this dialog.
void ContinueDialog::ShowFinish() {
  if (m_closing) return;
  m_closing = true;
  const int32_t gameId = m_gameID;
  Close([gameId] {
    if (gameId != BoardModel::kGameId) return;
    if (BoardModel* board = BoardModel::GetInstance())
      GameOverDialog::Open(board->Score(), board->MaxScore());
  });
}

bool ContinueDialog::Decline() {
  OnClickAgain();
  return true;
}

// Looks at the button's own active flag, so it follows what Start showed even while a parent is
// hidden. With the gems button showing it declines: this path spends no gems.
bool ContinueDialog::Confirm() {
  if (m_btn_continue && m_btn_continue->GetNode()->IsActiveSelf()) {
    OnClickAds();
  } else {
    OnClickAgain();
  }
  return true;
}
