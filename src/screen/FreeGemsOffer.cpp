/*
 * Runs the free-gems popup from its opening on the dialog stack to one of two endings. Get shows a
 * rewarded ad whose callback leads through OnRewarded to the Reward routine, which pays and then
 * closes; NoThanks closes without paying. Both endings set m_closing, which turns away later taps
 * and callbacks.
 */
#include "screen/FreeGemsOffer.h"

#include <string>

#include "board/BoardModel.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/PlayerProfile.h"
#include "progress/RemoteSettings.h"
#include "screen/GameScreen.h"
#include "screen/GemBurst.h"
#include "shell/AdBreakService.h"
#include "shell/DialogStack.h"
#include "shell/RewardedAd.h"

namespace {

bool GameShown() {
  GameScreen* screen = GameScreen::GetInstance();
  return screen && screen->GetNode()->IsActiveInHierarchy();
}

void RaiseAnswered() {
  engine::World::Current().Instance<FreeGemsAnswered>().answered.Raise();
}

}  // namespace

FreeGemsOffer* FreeGemsOffer::GetInstance() {
  engine::World* world = engine::World::TryCurrent();
  return world ? world->Live<FreeGemsOffer>() : nullptr;
}

FreeGemsOffer* FreeGemsOffer::Open(engine::Node* parent) {
  auto* offer = Create<FreeGemsOffer>(parent);
  if (offer) offer->OpenOnStack("sound_eff_popup");
  return offer;
}

void FreeGemsOffer::Awake() {
  GetWorld().SetLive(this);
}

void FreeGemsOffer::Start() {
  if (gemsText) gemsText->SetText("+" + std::to_string(RemoteSettings::Get().FreeGemsReward()));
}

void FreeGemsOffer::OnDestroy() {
  GetWorld().ClearLive(this);
}

void FreeGemsOffer::Get() {
  // m_closing is tested but not set here, so until the ad's callback runs the offer can still be
  // declined.
  if (m_closing) return;
  RaiseAnswered();
  engine::Ref<FreeGemsOffer> self(this);
  ShowRewardedAd(RewardedAdKind::FreeGems, [self] {
    if (FreeGemsOffer* offer = self.Get()) offer->OnRewarded();
  });
}

void FreeGemsOffer::OnRewarded() {
  if (m_closing) return;
  m_closing = true;
  StartRoutine([this]() -> engine::Routine { return Reward(); });
}

engine::Routine FreeGemsOffer::Reward() {
  // The gems are added before the wait, so they do not depend on the popup lasting that second;
  // the wait gives the burst time to play.
  PlayerProfile::GetInstance().AddGems(RemoteSettings::Get().FreeGemsReward(), false,
                                       AnimGemPosition::Center);
  screen::PlayGemBurst(gemParticle);
  co_await engine::Wait(1.0);
  Close();
}

void FreeGemsOffer::NoThanks() {
  if (m_closing) return;
  m_closing = true;
  BoardModel* board = BoardModel::GetInstance();
  // Read before the ad break and Close, so the break and the fade both go by what was showing when
  // the player declined.
  const bool inGame = GameShown();
  if (inGame && !(board && board->IsGameOver())) AdBreakService::Get().StartAdFromPause();
  Close();
  if (GameScreen* screen = GameScreen::GetInstance(); inGame && screen)
    screen->FadeThrough(RaiseAnswered);
}

bool FreeGemsOffer::Confirm() {
  Get();
  return true;
}

bool FreeGemsOffer::Decline() {
  NoThanks();
  return true;
}
