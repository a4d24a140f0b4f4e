#include "progress/AdService.h"

#include "engine/ServiceToken.h"

namespace {

// ShowRewarded returns false and runs neither callback, so a caller must go by the result and not
// wait for one.
struct NoAds final : AdService {
  void ShowInterstitial(const std::string&) override {}
  bool ShowRewarded(RewardedAdKind, std::function<void()>, std::function<void()>) override {
    return false;
  }
  bool RewardedReady() const override { return false; }
  void ShowBanner() override {}
  void ShowRateUs() override {}
};

}  // namespace

const char* RewardedAdName(RewardedAdKind kind) {
  switch (kind) {
    case RewardedAdKind::Continue:
      return "Continue";
    case RewardedAdKind::GameOverContinue:
      return "GameOverContinue";
    case RewardedAdKind::NewHighestGems:
      return "NewHighestGems";
    case RewardedAdKind::FreeGems:
      return "FreeGems";
    case RewardedAdKind::InGameGems:
      return "InGameGems";
    case RewardedAdKind::HomeGems:
      return "HomeGems";
    case RewardedAdKind::DailyRewardDouble:
      return "DailyRewardDouble";
    case RewardedAdKind::VideoOffer:
      return "VideoOffer";
    case RewardedAdKind::LoginRewardDouble:
      return "LoginRewardDouble";
    case RewardedAdKind::FreeVideo:
      return "FreeVideo";
    case RewardedAdKind::PowerUp:
      return "PowerUp";
    case RewardedAdKind::Skin:
      return "Skin";
    case RewardedAdKind::MultiAwards:
      return "MultiAwards";
  }
  // Reached only by a value that matches none of the cases.
  return "Unknown";
}

AdService* AdService::Find() {
  return engine::FindService<AdService>();
}

AdService& AdService::Get() {
  static NoAds none;
  // Looked up on each call, so a service registered later takes over from the fallback.
  AdService* registered = Find();
  return registered ? *registered : none;
}
