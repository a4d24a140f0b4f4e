/*
 * Runs a popup that offers gems for a rewarded ad. Awake records the popup in a per-world slot,
 * which instance() reads and OnDestroy empties. Get starts the ad and leaves the popup open;
 * OnRewarded pays the gems and closes it a second later, while NoThanks closes it unpaid. Those
 * last two set m_closing, so whichever comes first shuts out the other and any repeat.
 */
#include "screen/GetGems.h"

#include <string>

#include "ads/AdAndAnalyticsManager.h"
#include "board/M002.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/GM.h"
#include "progress/StaticsAndConstants.h"
#include "screen/Finish.h"
#include "screen/G002.h"
#include "screen/GemBurst.h"
#include "shell/AdCalls.h"
#include "shell/DialogManager.h"

namespace {

struct GetGemsSlot {
  engine::Ref<GetGems> live;
};

bool GameShown() {
  G002* screen = G002::GetInstance();
  return screen && screen->GetNode()->IsActiveInHierarchy();
}

void ShowContinueDialog() {
  if (Finish* dialog = Finish::instance()) {
    if (engine::Node* parent = dialog->GetNode()->GetParent()) parent->SetActive(true);
  }
}

}  // namespace

GetGems* GetGems::instance() {
  engine::World* world = engine::World::TryCurrent();
  return world ? world->Instance<GetGemsSlot>().live.Get() : nullptr;
}

GetGems* GetGems::Open(engine::Node* parent) {
  engine::Node* node = engine::World::Current().Prefabs().Instantiate(kPrefab, parent);
  if (node == nullptr) return nullptr;
  DialogManager::GetInstance()->show(node, false, "sound_eff_popup");
  return node->GetComponent<GetGems>();
}

void GetGems::Awake() {
  GetWorld().Instance<GetGemsSlot>().live = this;
}

void GetGems::Start() {
  if (gemsText)
    gemsText->SetText("+" + std::to_string(AdAndAnalyticsManager::GetInstance().rewardAmount));
}

void GetGems::OnDestroy() {
  GetGemsSlot* slot = GetWorld().FindInstance<GetGemsSlot>();
  // Emptied only if it still points here, so a popup that registered later stays reachable.
  if (slot && slot->live.Get() == this) slot->live.Reset();
}

void GetGems::Get() {
  if (m_closing) return;
  ShowContinueDialog();
  StaticsAndConstants::rewardAdType() = RewardAdType::StoreClose;
  AdAndAnalyticsManager::GetInstance().ShowRewardedAd();
}

void GetGems::OnRewarded() {
  if (m_closing) return;
  m_closing = true;
  StartRoutine([this]() -> engine::Routine { return Reward(); });
}

engine::Routine GetGems::Reward() {
  GM::GetInstance().AddDiamond(AdAndAnalyticsManager::GetInstance().rewardAmount, false,
                               AnimGemPosition::Center);
  screen::PlayGemBurst(gemParticle);
  // Leaves the burst a second on screen before the dialog closes.
  co_await engine::Wait(1.0);
  DialogManager::GetInstance()->Close();
}

void GetGems::NoThanks() {
  if (m_closing) return;
  m_closing = true;
  M002* board = M002::GetInstance();
  const bool inGame = GameShown();
  // Ads resume only when the player returns to a running round; after game over, the continue
  // dialog is brought back by DelayNoThanks instead.
  if (inGame && !(board && board->m_isGameOver)) AdCalls::Get().StartAdFromPause();
  DialogManager::GetInstance()->Close();
  if (inGame && board) board->DelayNoThanks();
}
