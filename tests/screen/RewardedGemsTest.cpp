#include <gtest/gtest.h>

#include <string>

#include "ScreenFixture.h"
#include "ads/AdManager.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredFlags.h"
#include "screen/GameScreen.h"
#include "shell/Toast.h"
#include "shell/ToastManager.h"

namespace {

std::string LastToast() {
  const auto& toasts = ToastManager::GetInstance()->Toasts();
  if (toasts.empty() || !toasts.back().Get() || !toasts.back()->text) return "";
  return toasts.back()->text->GetText();
}

using InGameRewardedAd = ScreenTest;

TEST_F(InGameRewardedAd, GemsArePaidOnlyWhenTheAdPays) {
  AdManager& ads = AdManager::GetInstance();
  const int32_t before = PlayerProfile::GetInstance().diamond;
  StoredFlags::rewardAdType() = RewardAdType::InGame;
  EXPECT_FALSE(ads.ShowRewardedAd()) << "no ad network";
  EXPECT_EQ(PlayerProfile::GetInstance().diamond, before);
  EXPECT_EQ(LastToast(), "No video available. Please try again later.");
  EXPECT_EQ(StoredFlags::rewardAdType(), RewardAdType::None);

  // An ad network that shows the ad and pays when it closes.
  ads.showRewarded = [&ads] {
    ads.RewardAmount();
    return true;
  };
  ASSERT_NE(Screen().gemParticle, nullptr);
  ASSERT_FALSE(Screen().gemParticle->IsActiveSelf());
  StoredFlags::rewardAdType() = RewardAdType::InGame;
  EXPECT_TRUE(ads.ShowRewardedAd());
  EXPECT_EQ(PlayerProfile::GetInstance().diamond, before + ads.rewardAmount);
  EXPECT_TRUE(Screen().gemParticle->IsActiveSelf()) << "the gems burst over the board";
  EXPECT_EQ(StoredFlags::rewardAdType(), RewardAdType::None);
  ads.RewardAmount();  // a late second call pays nobody
  EXPECT_EQ(PlayerProfile::GetInstance().diamond, before + ads.rewardAmount);
}

}  // namespace
