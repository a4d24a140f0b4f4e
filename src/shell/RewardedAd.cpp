#include "shell/RewardedAd.h"

#include <utility>

#include "core/BigNum.h"
#include "progress/DailyTasks.h"
#include "shell/ToastManager.h"

bool ShowRewardedAd(RewardedAdKind kind, std::function<void()> onReward,
                    std::function<void()> onCancel) {
  AdService* ads = AdService::Find();
  if (!ads) {
    // No ad layer: the same answer as an ad network without a loaded ad.
    ToastManager::GetInstance()->Show("TXT_NO_50014", true);
    return false;
  }
  auto paid = [onReward = std::move(onReward)] {
    DailyTasks::GetInstance().Add(DailyTasks::kWatchVideos, BigNum(1), true);
    if (onReward) onReward();
  };
  return ads->ShowRewarded(kind, std::move(paid), std::move(onCancel));
}
