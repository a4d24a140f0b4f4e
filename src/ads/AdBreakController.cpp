#include "ads/AdBreakController.h"

#include <algorithm>
#include <string>

#include "ads/AdBreakPanel.h"
#include "ads/AdConditions.h"
#include "ads/AdManager.h"
#include "ads/AdTemplates.h"
#include "ads/RemoteValues.h"
#include "core/Placeholders.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/Language.h"
#include "progress/PlayerProfile.h"
#include "shell/DialogStack.h"

AdBreakController* AdBreakController::GetInstance() {
  if (AdBreakController* live = engine::World::Current().Live<AdBreakController>()) return live;
  engine::World& world = engine::World::Current();
  engine::Node* node = world.CreateNode("AdBreakController", world.PersistentRoot());
  return node->AddComponent<AdBreakController>();
}

void AdBreakController::Awake() {
  AdBreakController* live = GetWorld().Live<AdBreakController>();
  if (live && live != this) {
    // The first controller keeps the countdown; later copies go.
    GetNode()->Destroy();
    return;
  }
  GetWorld().SetLive(this);
  ReadInterval();
  m_registration = engine::ServiceToken<AdBreakService>(*this);
  // Built at once: a game entered before the first frame starts the countdown it shows.
  engine::PrefabRegistry& prefabs = GetWorld().Prefabs();
  if (!prefabs.Contains(AdBreakPanel::kPrefab)) RegisterAdPrefabs(prefabs);
  if (engine::Node* node = prefabs.Instantiate(AdBreakPanel::kPrefab, GetNode())) {
    m_view = node->GetComponent<AdBreakPanel>();
    if (AdBreakPanel* view = m_view.Get()) {
      if (!adBreakPanel.Get()) adBreakPanel = view->panel;
      if (!timerText.Get()) timerText = view->timerText;
    }
  }
}

void AdBreakController::Start() {}

void AdBreakController::ShowTimer(bool on) {
  if (AdBreakPanel* view = m_view.Get(); view && view->timer) view->timer->SetActive(on);
}

bool AdBreakController::IsHolding() const {
  if (!AdConditions::Online() || isPaused) return true;
  DialogStack* dialogs = GetWorld().Live<DialogStack>();
  return dialogs && dialogs->IsShow();
}

void AdBreakController::ReadInterval() {
  // An interval of zero would start a break from inside the break, for ever.
  rewardTime = std::max<int32_t>(1, RemoteValues::Get().adBreakTimer);
  lastRewardTime = rewardTime;
}

void AdBreakController::OnDestroy() {
  engine::World& world = GetWorld();
  if (world.Live<AdBreakController>() != this) return;
  world.ClearLive(this);
  m_registration.Reset();
}

bool AdBreakController::Allowed() const {
  // No break interrupts the first game's guide.
  return AdConditions::Online() && RemoteValues::Get().state_IAd_AdBreak &&
         AdConditions::GuideFinished();
}

void AdBreakController::StartAdBreak() {
  if (!Allowed() || isTimerRunning) return;
  // A fresh start takes the interval in force now: a remote value applied since counts.
  ReadInterval();
  StartCountdown();
  isTimerRunning = true;
}

void AdBreakController::StartAdFromPause() {
  if (!Allowed() || isTimerRunning) return;
  StartCountdown();
  isTimerRunning = true;
}

// A stop is never refused: going offline or the switch turning off mid-countdown must not leave
// a countdown running that nothing can end.
void AdBreakController::StopAdInPause() {
  Stop();
}

void AdBreakController::StopAdBreak() {
  Stop();
}

void AdBreakController::Stop() {
  if (m_countdown != 0) StopRoutine(m_countdown);
  m_countdown = 0;
  isTimerRunning = false;
  ShowTimer(false);
}

void AdBreakController::ShowAd() {
  StartRoutine([this]() -> engine::Routine { return BreakSequence(); });
}

void AdBreakController::ResetAd() {
  if (engine::Node* panel = adBreakPanel.Get()) panel->SetActive(false);
  lastRewardTime = rewardTime;
  StartCountdown();
}

void AdBreakController::StartCountdown() {
  if (m_countdown != 0) StopRoutine(m_countdown);
  m_countdown = 0;
  ShowTimer(true);
  const engine::RoutineId id = StartRoutine([this]() -> engine::Routine { return Countdown(); });
  // A countdown that ended at once has already started the next one from its break.
  if (m_countdown == 0) m_countdown = id;
}

engine::Routine AdBreakController::Countdown() {
  while (true) {
    if (!RemoteValues::Get().state_IAd_AdBreak) {
      // Switched off by a remote pass mid-countdown: no break comes.
      isTimerRunning = false;
      m_countdown = 0;
      ShowTimer(false);
      co_return;
    }
    if (IsHolding()) {
      // Offline, a popup or the pause: the countdown and its text hold.
      co_await engine::NextFrame();
      continue;
    }
    if (lastRewardTime <= 0) {
      isTimerRunning = false;
      m_countdown = 0;
      ShowAd();
      co_return;
    }
    --lastRewardTime;
    if (engine::Text* text = timerText.Get())
      text->SetText(core::FillPlaceholders(Language::GetText(kTimerTextId),
                                           {std::to_string(lastRewardTime)}));
    // Ad time is the player's time: the game's animation speed does not shorten it.
    co_await engine::WaitRealtime(1.0);
  }
}

engine::Routine AdBreakController::BreakSequence() {
  AdManager& ads = AdManager::GetInstance();
  if (ads.IsInterstitialAvailable()) {
    if (engine::Node* panel = adBreakPanel.Get()) panel->SetActive(true);
    for (int left = 2; left > 0; --left) {
      if (AdBreakPanel* view = m_view.Get()) view->ShowSecondsLeft(left);
      co_await engine::WaitRealtime(1.0);
    }
    // The ad covers the screen: the panel must not sit over it.
    if (engine::Node* panel = adBreakPanel.Get()) panel->SetActive(false);
    ads.ShowAdBreak();
    co_await engine::WaitRealtime(0.3);
    PlayerProfile::GetInstance().AddGems(kBreakGems, true, AnimGemPosition::Center);
  } else if (engine::Node* panel = adBreakPanel.Get()) {
    panel->SetActive(false);
  }
  lastRewardTime = rewardTime;
  StartCountdown();
  isTimerRunning = true;
  co_await engine::WaitRealtime(2.0);
  if (engine::Node* panel = adBreakPanel.Get()) panel->SetActive(false);
}
