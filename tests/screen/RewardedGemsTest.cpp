#include <gtest/gtest.h>

#include <string>

#include "ScreenFixture.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "progress/PlayerProfile.h"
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

// The paying side is in RewardedAdTest; without an ad to show the player is told and gets nothing.
TEST_F(InGameRewardedAd, NoAdToShowPaysNothing) {
  const int32_t before = PlayerProfile::GetInstance().gemBalance;
  ASSERT_NE(Screen().gemParticle, nullptr);
  Screen().WatchRewardedAd();
  Run(0.5);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, before);
  EXPECT_EQ(LastToast(), "No video available. Please try again later.");
  EXPECT_FALSE(Screen().gemParticle->IsActiveSelf());
}

}  // namespace
