/*
 * Forwards calls to the ad layer through slots that may be empty, testing the slot at each use. An
 * empty slot gives a silent no-op, false or a built-in default value, but two calls do more. A
 * rewarded ad without a slot shows a toast and returns false, and the task interstitial runs its
 * continuation itself so that the caller's flow goes on. ShowRewarded also counts the daily video
 * task, so calling the slot directly would miss that count.
 */
#include "shell/AdCalls.h"

#include "core/BigNum.h"
#include "engine/World.h"
#include "progress/DailyTasks.h"
#include "shell/ToastManager.h"

// The switch has no default, so a compiler can warn when a new kind gets no name; a value outside
// the enum ends at "Unknown".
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
  return "Unknown";
}

AdCalls& AdCalls::Get() {
  return engine::World::Current().Instance<AdCalls>();
}

void AdCalls::ShowInterstitial(const std::string& placement) const {
  if (showInterstitial) showInterstitial(placement);
}

bool AdCalls::ShowRewarded(RewardedAdKind kind, std::function<void()> onReward,
                           std::function<void()> onCancel) const {
  if (showRewarded) {
    // Every rewarded video that pays counts for the video task, whatever it was watched for.
    auto paid = [onReward = std::move(onReward)] {
      // Counted before the caller's callback and outside its null test, so a paid video without a
      // callback still counts.
      DailyTasks::GetInstance().Add(DailyTasks::kWatchVideos, BigNum(1), true);
      if (onReward) onReward();
    };
    // Only the reward is wrapped; a cancelled ad passes straight to onCancel and adds nothing to
    // the task.
    return showRewarded(kind, std::move(paid), std::move(onCancel));
  }
  // No ad layer: the same answer as an ad network without a loaded ad.
  ToastManager::GetInstance()->Show("TXT_NO_50014", true);
  return false;
}

bool AdCalls::RewardedReady() const {
  return rewardedReady && rewardedReady();
}

void AdCalls::StartAdBreak() const {
  if (startAdBreak) startAdBreak();
}

void AdCalls::StartAdFromPause() const {
  if (startAdFromPause) startAdFromPause();
}

void AdCalls::StopAdBreak() const {
  if (stopAdBreak) stopAdBreak();
}

void AdCalls::ShowRateUs() const {
  if (showRateUs) showRateUs();
}

void AdCalls::ShowConsent() const {
  if (showConsent) showConsent();
}

void AdCalls::PlayTaskInterstitial(std::function<void()> finish) const {
  if (playTaskInterstitial) {
    // The slot takes over finish and has to run it, since nothing here calls it on this path.
    playTaskInterstitial(std::move(finish));
  } else if (finish) {
    finish();
  }
}

void AdCalls::RestartConsent() const {
  if (restartConsent) restartConsent();
}

int32_t AdCalls::FreeGemsReward() const {
  return freeGemsReward ? freeGemsReward() : kFreeGemsReward;
}

int32_t AdCalls::PowerUpPrice(PowerUps powerUp) const {
  if (powerUpPrice) return powerUpPrice(powerUp);
  // The enum counts from 1 and the table from 0: value 1 costs 300, value 3 costs 100. Value 0
  // gives index -1 and value 4 index 3, and both cost 0.
  const int index = static_cast<int>(powerUp) - 1;
  return index >= 0 && index < 3 ? kPowerUpPrices[static_cast<size_t>(index)] : 0;
}

int32_t AdCalls::StartEliminationFrom() const {
  return startEliminationFrom ? startEliminationFrom() : kStartEliminationFrom;
}

void AdCalls::InitializeRewardVideoGate() const {
  if (initializeRewardVideoGate) initializeRewardVideoGate();
}

void AdCalls::ShowAdaptiveBanner() const {
  if (showAdaptiveBanner) showAdaptiveBanner();
}

void AdCalls::ReportMilestone(GameMilestone milestone, const std::string& block) const {
  if (reportMilestone) reportMilestone(milestone, block);
}

void AdCalls::TrackButton(const std::string& panel, const std::string& button) const {
  if (trackButton) trackButton(panel, button);
}
