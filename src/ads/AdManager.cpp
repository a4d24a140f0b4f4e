#include "ads/AdManager.h"

#include "ads/VideoAdGate.h"

#include "ads/AdNetworkManager.h"
#include "ads/InterstitialAdController.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/StoredFlags.h"
#include "progress/StoredKeys.h"
#include "shell/AdCalls.h"
#include "shell/BoardAdBridge.h"
#include "shell/HomeScreen.h"
#include "shell/RatePrompt.h"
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
    // The start of a game counts its requests offline too.
    const InterstitialAds ad = PlacementOf(name);
    if (ad == InterstitialAds::HomeToGame) {
      HomeToGameADS();
    } else {
      ShowInterstitialAd(ad);
    }
  };
  calls.showRewarded = [this](RewardedAdKind kind, std::function<void()> onReward,
                              std::function<void()> onCancel) {
    return ShowRewarded(kind, std::move(onReward), std::move(onCancel));
  };
  calls.rewardedReady = [this] { return isRewardedAvailable(); };
  calls.freeGemsReward = [this] { return rewardAmount; };
  calls.powerUpPrice = [this](PowerUps p) { return PowerUpPrice(static_cast<int32_t>(p)); };
  calls.startEliminationFrom = [this] { return startEliminationFrom; };
  // The rate prompt's rule with the remote switch and frequency.
  calls.showRateUs = [this] { RatePrompt::ShowRateUs(state_ShowRateUs, counter_RateUs); };
  calls.showBanner = [this] { ShowBannerAd(BannerAdKind::Adaptive); };
  calls.showAdaptiveBanner = [this] { ShowBannerAd(BannerAdKind::Adaptive); };
  calls.initializeRewardVideoGate = [] { VideoAdGate::Initialize(); };
  calls.playTaskInterstitial = [](std::function<void()> finish) {
    VideoAdGate::GetInstance().Play(VideoAdKind::GetTask, std::move(finish), {}, 0, {});
  };
  calls.newBlockUnlockedEvent = [](const std::string& block) {
    engine::Log::Info("New block unlocked: " + block);
  };
  calls.doubleItEvent = [](const std::string& block) {
    engine::Log::Info("Double it offered: " + block);
  };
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
    calls->showRateUs = nullptr;
    calls->showBanner = nullptr;
    calls->showAdaptiveBanner = nullptr;
    calls->initializeRewardVideoGate = nullptr;
    calls->playTaskInterstitial = nullptr;
    calls->newBlockUnlockedEvent = nullptr;
    calls->doubleItEvent = nullptr;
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
  ShowInterstitialNow(placementName, {});
}

bool AdManager::ShowInterstitialNow(const std::string& placementName, std::function<void()> onEnd) {
  if (!state_AllAds) return false;
  if (SoonAfterRewarded()) {
    engine::Log::Info("Interstitial " + placementName + ": a rewarded video has just ended");
    return false;
  }
  interstitialShown.Raise(placementName);
  AdNetworkManager* network = AdNetworkManager::GetInstance();
  if (!network) {
    engine::Log::Info("Interstitial " + placementName + ": the ad network has not started");
    return false;
  }
  return network->Interstitial().ShowAd(placementName, std::move(onEnd));
}

bool AdManager::GuideFinished() {
  return engine::World::Current().Prefs().GetInt(StoredKeys::GuideGame02, 0) != 0;
}

bool AdManager::ConsentPending() {
  return engine::World::Current().Prefs().GetInt(StoredKeys::GdprAcept, 0) == 1;
}

bool AdManager::SoonAfterRewarded() const {
  if (!m_lastRewardedEnd) return false;
  const double since = engine::World::Current().GetClock().RealTime() - *m_lastRewardedEnd;
  return since < interstitialGapAfterRewarded;
}

void AdManager::RewardedEnded() {
  m_lastRewardedEnd = engine::World::Current().GetClock().RealTime();
}

bool AdManager::CheckAppOpenAd() {
  if (!Online() || !state_AllAds) return false;
  if (state_AppOpenAd && lc_AppOpenAd >= counter_AppOpenAd) {
    lc_AppOpenAd = 0;
    return true;
  }
  ++lc_AppOpenAd;
  return false;
}

void AdManager::ShowBannerAd(BannerAdKind ad) {
  if (!GuideFinished() || ConsentPending()) return;
  if (!state_AllAds || !state_BannerAds) return;
  if (AdNetworkManager* network = AdNetworkManager::GetInstance()) network->Banner().ShowAd(ad);
  // The home screen makes the banner's room at its foot.
  if (HomeScreen* home = HomeScreen::GetInstance()) home->ShowBanner(true);
}

void AdManager::HideBannerAd(BannerAdKind placement) {
  if (AdNetworkManager* network = AdNetworkManager::GetInstance())
    network->Banner().HideAd(placement);
  if (HomeScreen* home = HomeScreen::GetInstance()) home->ShowBanner(false);
}

void AdManager::HideAllBanners() {
  if (AdNetworkManager* network = AdNetworkManager::GetInstance())
    network->Banner().HideAllBanners();
}

void AdManager::DestroyBannerAd(BannerAdKind placement) {
  if (AdNetworkManager* network = AdNetworkManager::GetInstance())
    network->Banner().DestroyAd(placement);
}

void AdManager::LoadAllAds() {
  AdNetworkManager* network = AdNetworkManager::GetInstance();
  if (!network) return;
  if (state_RewardedAds) network->Rewarded().LoadAd();
  if (!state_AllAds) return;
  network->Interstitial().LoadAd();
  if (state_BannerAds) network->Banner().LoadAd(BannerAdKind::Adaptive);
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
  engine::Log::Info(std::string("Rewarded ") + RewardedAdName(kind) +
                    ": no ad to show, nothing is paid");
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
  if (!pending) return;
  RewardedEnded();
  if (pending->onReward) pending->onReward();
}

void AdManager::CancelReward() {
  std::optional<PendingReward> pending = TakePending();
  if (!pending) return;
  RewardedEnded();
  if (pending->onCancel) pending->onCancel();
}

int32_t AdManager::PowerUpPrice(int32_t powerUp) const {
  const int index = powerUp - 1;
  return index >= 0 && index < 3 ? powerUpPrices[static_cast<size_t>(index)] : 0;
}
