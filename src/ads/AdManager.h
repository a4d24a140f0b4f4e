#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ads/BannerViewController.h"
#include "ads/InterstitialPlacements.h"
#include "core/Event.h"
#include "engine/ServiceToken.h"
#include "progress/AdService.h"

class InterstitialAdController;
class RewardedAdController;
struct RemoteValues;

// The format controllers the ad manager hands what passes its rules to; AdNetworkManager, which
// owns them, gives them while it lives.
struct AdFormats {
  InterstitialAdController* interstitial = nullptr;
  RewardedAdController* rewarded = nullptr;
  BannerViewController* banner = nullptr;
};

// The ad manager: the interstitial placement rule with its per-run counters, banners behind their
// switches, and rewarded ads with the callbacks of whoever asked, all read against the world's
// RemoteValues. It hands what passes its rules to the format controllers it was given (UseFormats);
// without them an interstitial shows nothing and a rewarded request is answered with the "no
// video" toast and pays nothing. One per world (GetInstance); it is the game's AdService while it
// lives.
class AdManager : public AdService {
 public:
  AdManager();
  AdManager(const AdManager&) = delete;
  AdManager& operator=(const AdManager&) = delete;

  static AdManager& GetInstance();

  // The formats to show through, or none (the network went).
  void UseFormats(const AdFormats& formats) { m_formats = formats; }

  // --- AdService
  // The start of a game counts its requests offline too.
  void ShowInterstitial(const std::string& placement) override;
  // Keeps the callbacks until the rewarded format answers through PayReward or CancelReward. A
  // newer request replaces one still unanswered.
  bool ShowRewarded(RewardedAdKind kind, std::function<void()> onReward,
                    std::function<void()> onCancel = {}) override;
  bool RewardedReady() const override;
  void ShowBanner() override;
  // The rate prompt's rule with the remote switch and frequency.
  void ShowRateUs() override;

  // --- interstitials
  // The placement rule: counts the request and shows when the placement's frequency is reached.
  void ShowInterstitialAd(InterstitialAds ad);
  // Shows an interstitial by name now, under the master switch only.
  void ShowInterstitialAd(const std::string& placementName);
  void HomeToGameAds();
  // The rule's test, without counting.
  bool CheckAdPlacementState(const std::string& name) const;
  void ShowAdBreak();
  bool IsInterstitialAvailable() const;
  // An interstitial by name now, with onEnd when it has closed; false when none was shown.
  bool ShowInterstitialNow(const std::string& placementName, std::function<void()> onEnd);

  // --- rewarded
  // The rewarded format's answers to the ad it showed: it paid (the ad closed), or it was closed
  // without a reward. Only the first answer to a request counts.
  void PayReward();
  void CancelReward();
  // What the unanswered request is for; the network reports it as the ad's placement.
  std::optional<RewardedAdKind> PendingKind() const;

  // --- banners, preloading
  // Not before the first game's guide is done or while the consent form waits.
  void ShowBannerAd(BannerAdKind ad);
  void HideBannerAd(BannerAdKind placement);
  void HideAllBanners();
  void DestroyBannerAd(BannerAdKind placement);
  // Loads a rewarded ad, an interstitial and the banner behind their switches (network started).
  void LoadAllAds();

  // lc_IAd_<placement>: requests since the placement's last shown ad, in this run.
  std::array<int32_t, kPlacementCount> lc_IAd{};
  // Raised with the remote key of every interstitial the rules let through.
  core::Event<const std::string&> interstitialShown;

 private:
  struct PendingReward {
    int64_t request = 0;
    RewardedAdKind kind = RewardedAdKind::Continue;
    std::function<void()> onReward;
    std::function<void()> onCancel;
  };

  // The unanswered request, taken out so that its callbacks may ask for the next ad.
  std::optional<PendingReward> TakePending();

  // No interstitial follows a rewarded video within interstitialGapAfterRewarded seconds.
  bool SoonAfterRewarded() const;
  void RewardedEnded();

  RemoteValues& m_values;
  AdFormats m_formats;
  std::optional<PendingReward> m_pending;
  int64_t m_requests = 0;
  std::optional<double> m_lastRewardedEnd;  // real time the last rewarded video ended
  engine::ServiceToken<AdService> m_registration{*this};
};
