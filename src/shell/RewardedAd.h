#pragma once

#include <functional>

#include "progress/AdService.h"

// The one way the shell and the screens ask for a rewarded ad. onReward runs once when the ad
// pays, onCancel when the player closes it without a reward. Every ad that pays counts for the
// video task, whatever it was watched for. False when no ad can be shown: the player is told (by
// the ad layer, or here when there is none) and neither callback runs.
bool ShowRewardedAd(RewardedAdKind kind, std::function<void()> onReward,
                    std::function<void()> onCancel = {});
