#include "ads/AdManager.h"

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/World.h"
#include "progress/StoredFlags.h"
#include "shell/AdCalls.h"
#include "shell/BoardAdBridge.h"
#include "shell/ToastManager.h"

namespace {

constexpr const char* kNames[AdManager::kPlacementCount] = {
    "None",        "SplashToHome", "HomeToSettings", "SettingsToHome", "HomeToStore",
    "StoreToHome", "HomeToGame",   "GameToStore",    "StoreToGame",    "GameToPause",
    "PauseToGame", "PauseToHome",  "GameOverToGame", "GameOverToHome", "NewBlockCreated",
};

bool Counted(InterstitialAds ad) {
  const int value = static_cast<int>(ad);
  return value >= static_cast<int>(InterstitialAds::HomeToSettings) &&
         value <= static_cast<int>(InterstitialAds::NewHighestPopup);
}

}  // namespace

AdManager::AdManager() {
  AdCalls& calls = AdCalls::Get();
  calls.showInterstitial = [this](const std::string& name) {
    ShowInterstitialAd(PlacementOf(name));
  };
  calls.showRewarded = [this](RewardedAdKind kind, std::function<void()> onReward,
                              std::function<void()> onCancel) {
    return ShowRewarded(kind, std::move(onReward), std::move(onCancel));
  };
  calls.rewardedReady = [this] { return isRewardedAvailable(); };
  calls.freeGemsReward = [this] { return rewardAmount; };
  calls.powerUpPrice = [this](PowerUps p) { return PowerUpPrice(static_cast<int32_t>(p)); };
  calls.startEliminationFrom = [this] { return startEliminationFrom; };
  BoardAdBridge::Connect();
}

AdManager::~AdManager() {
  engine::World* world = engine::World::TryCurrent();
  if (!world) return;
  if (AdCalls* calls = world->FindInstance<AdCalls>()) {
    calls->showInterstitial = nullptr;
    calls->showRewarded = nullptr;
    calls->rewardedReady = nullptr;
    calls->freeGemsReward = nullptr;
    calls->powerUpPrice = nullptr;
    calls->startEliminationFrom = nullptr;
  }
}

AdManager& AdManager::GetInstance() {
  return engine::World::Current().Instance<AdManager>();
}

const char* AdManager::PlacementName(InterstitialAds ad) {
  const int value = static_cast<int>(ad);
  return value >= 0 && value < kPlacementCount ? kNames[value] : "None";
}

InterstitialAds AdManager::PlacementOf(const std::string& name) {
  const std::string bare = name.rfind("IAd_", 0) == 0 ? name.substr(4) : name;
  for (int i = 0; i < kPlacementCount; ++i) {
    if (bare == kNames[i]) return static_cast<InterstitialAds>(i);
  }
  return InterstitialAds::None;
}

bool AdManager::Online() const {
  return engine::World::Current().GetPlatform().System().GetReachability() !=
         engine::Reachability::NotReachable;
}

void AdManager::ShowInterstitialAd(InterstitialAds ad) {
  if (!Online()) return;
  if (ad == InterstitialAds::SplashToHome) {
    if (state_IAd[static_cast<size_t>(ad)]) ShowInterstitialAd(std::string("IAd_SplashToHome"));
    return;
  }
  if (!Counted(ad)) return;
  const size_t i = static_cast<size_t>(ad);
  const std::string key = std::string("IAd_") + kNames[i];
  ++lc_IAd[i];
  if (CheckAdPlacementState(key)) {
    lc_IAd[i] = 0;
    ShowInterstitialAd(key);
  }
}

void AdManager::HomeToGameADS() {
  const size_t i = static_cast<size_t>(InterstitialAds::HomeToGame);
  ++lc_IAd[i];
  if (CheckAdPlacementState("IAd_HomeToGame")) {
    lc_IAd[i] = 0;
    ShowInterstitialAd(std::string("IAd_HomeToGame"));
  }
}

bool AdManager::CheckAdPlacementState(const std::string& name) const {
  if (!Online() || !state_AllAds) return false;
  if (name == "Ad_AppOpen") return state_AppOpenAd;
  if (name.rfind("IAd_", 0) != 0) return false;
  const InterstitialAds ad = PlacementOf(name);
  if (!Counted(ad)) return false;
  const size_t i = static_cast<size_t>(ad);
  const int32_t frequency = counter_IAd[i] < 1 ? 1 : counter_IAd[i];
  return state_IAd[i] && lc_IAd[i] >= frequency;
}

void AdManager::ShowInterstitialAd(const std::string& placementName) {
  if (!state_AllAds) return;
  engine::Log::Info("Interstitial " + placementName + ": no ad network, nothing shown");
  interstitialShown.Raise(placementName);
}

void AdManager::ShowAdBreak() {
  ShowInterstitialAd(std::string("AdBreak"));
}

bool AdManager::isInterstitialAvailable() const {
  return interstitialReady && interstitialReady();
}

bool AdManager::isRewardedAvailable() const {
  return rewardedReady && rewardedReady();
}

bool AdManager::ShowRewarded(RewardedAdKind kind, std::function<void()> onReward,
                             std::function<void()> onCancel) {
  if (Online() && state_RewardedAds && showRewarded) {
    const int64_t request = ++m_requests;
    m_pending = PendingReward{request, kind, std::move(onReward), std::move(onCancel)};
    if (showRewarded()) return true;
    // Not shown: nobody is paid later for this request.
    if (m_pending && m_pending->request == request) m_pending.reset();
  }
  engine::Log::Info(std::string("Rewarded ") + RewardedAdName(kind) + ": no ad to show");
  ToastManager::GetInstance()->Show("TXT_NO_50014", true);
  return false;
}

std::optional<AdManager::PendingReward> AdManager::TakePending() {
  std::optional<PendingReward> pending = std::move(m_pending);
  m_pending.reset();
  return pending;
}

std::optional<RewardedAdKind> AdManager::PendingKind() const {
  if (!m_pending) return std::nullopt;
  return m_pending->kind;
}

void AdManager::RewardAmount() {
  std::optional<PendingReward> pending = TakePending();
  if (pending && pending->onReward) pending->onReward();
}

void AdManager::CancelReward() {
  std::optional<PendingReward> pending = TakePending();
  if (pending && pending->onCancel) pending->onCancel();
}

int32_t AdManager::PowerUpPrice(int32_t powerUp) const {
  const int index = powerUp - 1;
  return index >= 0 && index < 3 ? powerUpPrices[static_cast<size_t>(index)] : 0;
}
