// Services of a test, each registered in the current world while it lives (make it once the
// world is made): a test scripts the answers it needs and reads what was asked.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ServiceToken.h"
#include "progress/AdService.h"
#include "progress/AnalyticsSink.h"
#include "progress/RemoteSettings.h"

// An ad layer: each call goes to its script when one is set, else answers as no ad layer would.
struct FakeAdService : AdService {
  std::function<void(const std::string& placement)> showInterstitial;
  std::function<bool(RewardedAdKind, std::function<void()>, std::function<void()>)> showRewarded;
  std::function<bool()> rewardedReady;
  std::function<void()> showBanner;
  std::function<void()> showRateUs;

  void ShowInterstitial(const std::string& placement) override {
    if (showInterstitial) showInterstitial(placement);
  }
  bool ShowRewarded(RewardedAdKind kind, std::function<void()> onReward,
                    std::function<void()> onCancel) override {
    return showRewarded && showRewarded(kind, std::move(onReward), std::move(onCancel));
  }
  bool RewardedReady() const override { return rewardedReady && rewardedReady(); }
  void ShowBanner() override {
    if (showBanner) showBanner();
  }
  void ShowRateUs() override {
    if (showRateUs) showRateUs();
  }

  engine::ServiceToken<AdService> registration{*this};
};

// Remote values as a test sets them; each starts at its default.
struct FakeRemoteSettings : RemoteSettings {
  int32_t freeGemsReward = kFreeGemsReward;
  std::array<int32_t, 3> powerUpPrices = kPowerUpPrices;
  int32_t startEliminationFrom = kStartEliminationFrom;
  bool everApplied = false;

  int32_t FreeGemsReward() const override { return freeGemsReward; }
  int32_t PowerUpPrice(PowerUps powerUp) const override { return PriceIn(powerUpPrices, powerUp); }
  int32_t StartEliminationFrom() const override { return startEliminationFrom; }
  bool EverApplied() const override { return everApplied; }

  engine::ServiceToken<RemoteSettings> registration{*this};
};

// An analytics sink that keeps every report.
struct RecordingAnalytics : AnalyticsSink {
  std::vector<std::pair<GameMilestone, std::string>> milestones;
  std::vector<std::pair<std::string, std::string>> buttons;

  void ReportMilestone(GameMilestone milestone, const std::string& block) override {
    milestones.emplace_back(milestone, block);
  }
  void TrackButton(const std::string& panel, const std::string& button) override {
    buttons.emplace_back(panel, button);
  }

  engine::ServiceToken<AnalyticsSink> registration{*this};
};
