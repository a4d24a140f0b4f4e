/*
 * Runs the dialog of a finished game, which leads either to a continue paid with gems or an ad, or
 * to the score dialog. Load has to supply the game id before a button is pressed, because the
 * handlers compare it with M002::kGameId. All ways out share m_closing, so only the first one
 * takes effect. The coin and ad continues close the dialog and raise DoVedioRefresh on the board,
 * a power-up runs as a routine on the game screen, and declining opens G00203.
 */
#include "screen/Finish.h"

#include "ads/AdAndAnalyticsManager.h"
#include "board/BoardHooks.h"
#include "board/M002.h"
#include "engine/Button.h"
#include "engine/Ease.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/AudioManager.h"
#include "progress/GM.h"
#include "screen/G002.h"
#include "screen/G00201.h"
#include "screen/G00203.h"
#include "screen/GetGems.h"
#include "shell/AdCalls.h"
#include "shell/DialogManager.h"
#include "shell/MainScene.h"
#include "shell/ToastManager.h"

namespace {

// Kept per world, so a new world starts with no live dialog.
struct FinishSlot {
  engine::Ref<Finish> live;
};

// Ad kinds of the rewarded continue (the older rewarded path).
constexpr int kResetLife = 4;
constexpr int kResetLife2 = 12;
constexpr int kContinueAward = 5;

void Shortage() {
  ToastManager::GetInstance()->Show("TXT_NO_50001", true);
  if (MainScene* home = MainScene::instance()) home->onClickBottom("shop02");
}

// A page can be in the map and still be hidden, so its active state in the hierarchy decides.
bool ShopShown() {
  MainScene* home = MainScene::instance();
  if (home == nullptr) return false;
  auto page = home->nodes.find("shop");
  return page != home->nodes.end() && page->second.Get() && page->second->IsActiveInHierarchy();
}

}  // namespace

Finish* Finish::instance() {
  engine::World* world = engine::World::TryCurrent();
  return world ? world->Instance<FinishSlot>().live.Get() : nullptr;
}

// The button labels and the charge in OnClickCoin both read the price here, which keeps the amount
// shown and the amount taken on one source.
int32_t Finish::ContinuePrice() {
  return BoardHooks::Get().PowerUpPrice(PowerUps::Delete);
}

void Finish::Awake() {
  GetWorld().Instance<FinishSlot>().live = this;
}

// The choice between ad (1) and gems (2) is made once, here. Both buttons are hidden first, so at
// most one of the two shows; an ad that becomes ready later does not switch them.
void Finish::Start() {
  m_type = AdAndAnalyticsManager::GetInstance().isRewardedAvailable() ? 1 : 2;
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
  GM::GetInstance().SetFirstFinishGame();
  const std::string price = "x" + std::to_string(ContinuePrice());
  if (priceText) priceText->SetText(price);
  if (coinPriceText) coinPriceText->SetText(price);
}

void Finish::OnDestroy() {
  for (engine::Button* button : {m_btn_continue, m_btn_coins, m_btn_no}) {
    if (button) engine::KillTweens(button->GetNode());
  }
  // The slot is cleared only while it still points to this dialog. A newer dialog may have
  // replaced it in Awake, and that entry must survive.
  FinishSlot* slot = GetWorld().FindInstance<FinishSlot>();
  if (slot && slot->live.Get() == this) slot->live.Reset();
}

// Each loop takes two seconds: one up to 1.1 and one back to 1.0. It repeats without end, so the
// node is set as its target to let KillTweens stop it, both here before a restart and in
// OnDestroy.
void Finish::Pulse(engine::Button* button) {
  engine::Node* node = button->GetNode();
  engine::KillTweens(node);
  engine::Sequence pulse = engine::Sequence::Create();
  pulse.Append(engine::DoScale(node, 1.1f, 1.0f).SetEase(engine::Ease::Linear));
  pulse.Append(engine::DoScale(node, 1.0f, 1.0f).SetEase(engine::Ease::Linear));
  pulse.SetLoops(-1).SetTarget(node);
}

void Finish::Load(int32_t gameId, const BigNum& number) {
  m_gameID = gameId;
  m_number = number;
  if (m_block) m_block->setNum(number);
}

void Finish::OnClickPowerUp(int32_t id) {
  if (m_closing) return;
  if (!GM::GetInstance().isFullGEM(
          BoardHooks::Get().PowerUpPrice(static_cast<PowerUps>(m_gameID)))) {
    Shortage();
    // Hidden until the free-gems offer that follows the shop is taken or declined.
    if (engine::Node* parent = GetNode()->GetParent()) parent->SetActive(false);
    // Without a shop page to close, the offer comes at once: the dialog must come back.
    if (!ShopShown()) GetGems::Open(nullptr);
    // m_closing is still false here, so the dialog accepts clicks again once its parent is shown.
    return;
  }
  m_closing = true;
  AudioManager::GetInstance()->PlayBgMusic();
  // The sequence outlives the dialog: it runs on the game screen.
  G002* screen = G002::GetInstance();
  engine::Component* owner = screen ? static_cast<engine::Component*>(screen) : this;
  // Only id is captured, since the dialog is closed halfway through. The home scene and the board
  // are fetched again after the second wait because either may be gone by then.
  owner->StartRoutine([id]() -> engine::Routine {
    MainScene* home = MainScene::instance();
    if (home) home->SetBlackFade(true);
    co_await engine::Wait(0.2);
    M002* board = M002::GetInstance();
    if (board) board->m_isStart = true;
    DialogManager::GetInstance()->Close();
    if (board) board->GameOverPowerup(id);
    GM::GetInstance().SetSavedGameID(M002::kGameId);
    co_await engine::Wait(0.2);
    if ((home = MainScene::instance())) home->SetBlackFade(false);
    // Cleared as the last step, after the power-up has been applied and the fade has been lifted.
    if ((board = M002::GetInstance())) board->m_isGameOver = false;
  });
}

void Finish::OnClickCoin() {
  if (m_closing) return;
  GM& gm = GM::GetInstance();
  const int32_t price = ContinuePrice();
  if (!gm.isFullGEM(price)) {
    ToastManager::GetInstance()->Show("TXT_NO_50001", true);
    return;
  }
  // Tested before the gems are taken, so a dialog loaded for another game charges nothing.
  if (m_gameID != M002::kGameId) return;
  m_closing = true;
  // The dialog shows this price on the button: the continue costs it.
  gm.ConsumeGEM(price);
  gm.SetSavedGameID(M002::kGameId);
  DialogManager::GetInstance()->Close();
  if (M002* board = M002::GetInstance()) board->DoVedioRefresh.Raise();
}

// The latch is not set while the ad plays, so the reward callback tests it again, and a dialog
// that was closed in the meantime gets no second continue. The weak reference covers a dialog
// destroyed during the ad. gameId is copied so that it can be read after Close without touching
// the dialog. The other callback goes on to the score dialog through ShowFinish.
void Finish::OnClickAds() {
  if (m_closing) return;
  engine::Ref<Finish> self(this);
  const int32_t gameId = m_gameID;
  AdCalls::Get().PlayRewarded(
      gameId == M002::kGameId ? kResetLife2 : kResetLife, kContinueAward,
      [self, gameId] {
        Finish* dialog = self.Get();
        if (dialog == nullptr || dialog->m_closing) return;
        dialog->m_closing = true;
        GM::GetInstance().SetSavedGameID(M002::kGameId);
        DialogManager::GetInstance()->Close();
        if (gameId != M002::kGameId) return;
        if (M002* board = M002::GetInstance()) board->DoVedioRefresh.Raise();
      },
      [self] {
        if (Finish* dialog = self.Get()) dialog->ShowFinish();
      });
}

void Finish::OnClickAgain() {
  if (m_closing) return;
  // Read before ShowFinish so that the answer reflects the state at the click.
  const bool first = GM::GetInstance().IsFirstFinishGame();
  ShowFinish();
  if (first) GM::GetInstance().SetSavedGameID(0);
}

// The score dialog opens from the Close callback, so it comes after this one has closed. The
// lambda holds a copy of the game id instead of the dialog, and takes the scores from the board at
// that moment.
void Finish::ShowFinish() {
  if (m_closing) return;
  m_closing = true;
  const int32_t gameId = m_gameID;
  DialogManager::GetInstance()->Close([gameId] {
    if (gameId != M002::kGameId) return;
    if (M002* board = M002::GetInstance()) G00203::Open(board->m_score, board->m_maxScore);
  });
}
