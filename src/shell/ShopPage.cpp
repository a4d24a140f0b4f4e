/*
 * Runs the shop page: it fills in prices and rewards, tracks the free video's cooldown, and slides
 * the panel in and out. Each showing goes through Show, reached from Start the first time and from
 * OnEnable afterwards. While the page is live, Update polls FreeVideoGate, and m_attention records
 * whether the video button's nudge has been started. Closing plays the slide out first and changes
 * page only when a delayed call fires.
 */
#include "shell/ShopPage.h"

#include <string>

#include "board/BoardModel.h"
#include "engine/Button.h"
#include "engine/Ease.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/AdService.h"
#include "progress/EventHub.h"
#include "progress/GameTypes.h"
#include "progress/PlayerProfile.h"
#include "progress/RemoteSettings.h"
#include "shell/DialogStack.h"
#include "shell/FreeVideoGate.h"
#include "shell/Popup.h"
#include "shell/RewardedAd.h"
#include "shell/ShellEvents.h"

namespace {

constexpr float kSlide = 260;
constexpr float kInSeconds = 0.35f;

}  // namespace

ShopPage* ShopPage::GetInstance() {
  engine::World* world = engine::World::TryCurrent();
  return world ? world->Live<ShopPage>() : nullptr;
}

void ShopPage::Awake() {
  GetWorld().SetLive(this);
}

void ShopPage::OnDestroy() {
  GetWorld().ClearLive(this);
}

void ShopPage::Start() {
  m_started = true;
  Show();
}

void ShopPage::OnEnable() {
  // The first showing waits for Start: the layout builder sets the fields after adding this.
  if (m_started) Show();
}

// Labels are refilled on each showing because the page is kept between visits. Clearing m_closing
// lets the return button work again, and clearing m_attention makes RefreshVideo start the nudge
// afresh if the video is free.
void ShopPage::Show() {
  m_closing = false;
  for (int i = 0; i < 3; ++i) {
    // Power-up values start at 1, so label 0 shows the price of PowerUps value 1 and label 2 that
    // of value 3.
    if (txt_prices[i])
      txt_prices[i]->SetText(
          std::to_string(RemoteSettings::Get().PowerUpPrice(static_cast<PowerUps>(i + 1))));
  }
  if (txt_adGems) txt_adGems->SetText("+" + std::to_string(RemoteSettings::Get().FreeGemsReward()));
  m_attention = false;
  RefreshVideo();
  PlayIn();
}

void ShopPage::Update(float dt) {
  m_sinceRefresh += dt;
  // The leftover time is dropped, not carried over: with frames of 0.1 s the refresh comes on the
  // third, at 0.3 s, and counting restarts from 0.
  if (m_sinceRefresh < kTimerRefreshSeconds) return;
  m_sinceRefresh = 0;
  RefreshVideo();
}

void ShopPage::PlayIn() {
  if (!panel) return;
  engine::KillTweens(panel);
  const engine::Vec3 home = panel->GetLocalPosition();
  // Only x and z are kept from the current position. The slide starts at -260 and ends at 0, so a
  // panel caught halfway through an earlier slide still comes to rest in the right place.
  panel->SetLocalPosition({home.x, -kSlide, home.z});
  panel->SetLocalScale(0.9f);
  engine::Sequence in = engine::Sequence::Create();
  in.Append(engine::DoLocalMoveY(panel, 0, kInSeconds).SetEase(engine::Ease::OutBack));
  in.Join(engine::DoScale(panel, 1.0f, kInSeconds).SetEase(engine::Ease::OutBack));
  in.SetTarget(panel).BindTo(this);
}

void ShopPage::RefreshVideo() {
  const FreeVideoGate& gate = FreeVideoGate::Get();
  const bool free = gate.IsWatch();
  if (videoFree) videoFree->SetActive(free);
  if (txt_videoTimer) {
    txt_videoTimer->GetNode()->SetActive(!free);
    if (!free) txt_videoTimer->SetText(FreeVideoGate::FormatTimer(gate.SecondsLeft()));
  }
  // The nudge is touched only when the state flips; restarting it on every refresh would cut it
  // off after a quarter of a second.
  if (free && !m_attention) StartAttention();
  if (!free && m_attention) StopAttention();
}

void ShopPage::StartAttention() {
  m_attention = true;
  if (!videoButton) return;
  engine::Node* node = videoButton->GetNode();
  engine::KillTweens(node);
  engine::Sequence nudge = engine::Sequence::Create();
  // The button sits close to its card's edge: the pulse and the rock stay inside the card.
  nudge.Append(engine::DoScale(node, 1.06f, 0.25f));
  nudge.Append(engine::DoScale(node, 1.0f, 0.25f));
  nudge.Append(engine::DoLocalRotate(node, 4, 0.08f));
  // This turn covers 8 degrees in 0.16 s and its neighbours 4 degrees in 0.08 s, so the rock keeps
  // one speed. With the pulse and the pause, one round lasts 2.02 s.
  nudge.Append(engine::DoLocalRotate(node, -4, 0.16f));
  nudge.Append(engine::DoLocalRotate(node, 0, 0.08f));
  nudge.AppendInterval(1.2f);
  nudge.SetLoops(-1).SetTarget(node).BindTo(this);
}

void ShopPage::StopAttention() {
  m_attention = false;
  if (!videoButton) return;
  engine::Node* node = videoButton->GetNode();
  engine::KillTweens(node);
  // Killing the tweens can leave the button mid-pulse or tilted, so its resting scale and rotation
  // are set by hand.
  node->SetLocalScale(1);
  node->SetLocalRotation(0);
}

void ShopPage::OnClickAds() {
  FreeVideoGate::Get().Play();
}

void ShopPage::OnClickAdGems() {
  // The callback captures nothing from the page and reads the reward when the ad pays, so it does
  // not depend on the page still being there.
  ShowRewardedAd(RewardedAdKind::HomeGems, [] {
    PlayerProfile::GetInstance().AddGems(RemoteSettings::Get().FreeGemsReward(), true,
                                         AnimGemPosition::Center);
  });
}

void ShopPage::OnClickSkins() {
  ShellEvents::RequestPage(HomePage::Skins);
}

void ShopPage::OnClickReturn() {
  if (m_closing) return;
  m_closing = true;
  if (panel) {
    engine::KillTweens(panel);
    engine::Sequence out = engine::Sequence::Create();
    out.Append(engine::DoLocalMoveY(panel, -kSlide, kCloseSeconds).SetEase(engine::Ease::InBack));
    out.Join(engine::DoScale(panel, 0.9f, kCloseSeconds).SetEase(engine::Ease::InBack));
    out.SetTarget(panel).BindTo(this);
  }
  // The delay equals the length of the slide out, so the ad and the page change wait until the
  // panel has gone. The callback uses the raw this pointer, which is why the call is bound to the
  // component.
  engine::DelayedCall(
      kCloseSeconds,
      [this] {
        AdService::Get().ShowInterstitial(BoardModel::GetInstance() ? "StoreToGame"
                                                                    : "StoreToHome");
        ShellEvents::RequestPage(HomePage::Main);
        if (panel) {
          // The page is reused, so the panel goes back to its resting place and size. This comes
          // before the showGetGems check because it is needed with or without the offer.
          panel->SetLocalPosition({panel->GetLocalPosition().x, 0, 0});
          panel->SetLocalScale(1);
        }
        if (!showGetGems) return;
        // The offer opens over whatever the shop returned to.
        if (engine::Node* offer = GetWorld().Prefabs().Instantiate(kGetGemsPrefab, nullptr))
          if (auto* popup = offer->GetComponent<Popup>()) popup->OpenOnStack("sound_eff_popup");
      },
      GetNode())
      .BindTo(this);
}
