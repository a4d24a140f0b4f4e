// The daily gift panel on the real templates: the egg's opening pays once as the coins land, the
// doubling window asks for one ad and pays it once, and the countdown follows the wall clock.

#include <gtest/gtest.h>

#include <string>

#include "ShellFixture.h"
#include "engine/Clock.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/Text.h"
#include "progress/DesignData.h"
#include "progress/Language.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredKeys.h"
#include "shell/DailyGiftButton.h"
#include "shell/DailyGiftPanel.h"
#include "shell/DailyGiftPrefabs.h"
#include "shell/DialogStack.h"

namespace {

class DailyGiftPanelTest : public ShellWorld {
 protected:
  // The base class sets the clock and the ad recorder member is built before this body runs, so
  // both are in place when the panel is shown.
  DailyGiftPanelTest() : ShellWorld(*core::LocalDateTime::Make(2026, 3, 10, 20, 0)) {
    panel = DailyGiftPanel::Show();
    Run(0.5);
  }

  int32_t Gems() const { return PlayerProfile::GetInstance().gemBalance; }
  // Read from the gift table, so the tests hold when the amounts there change.
  int32_t FirstGift() const { return DesignData::DailyGifts().begin()->second.Count; }
  // Looks at the node's own switch and ignores its parents, so it can be true for a button inside
  // a hidden panel.
  static bool Shown(engine::Node* node) { return node && node->IsActiveSelf(); }
  std::string Countdown() const { return panel->timerText->GetText(); }

  AdRecorder ads;
  DailyGiftPanel* panel = nullptr;
};

TEST_F(DailyGiftPanelTest, OpeningPaysOnceAsTheCoinsLandThenCountsDown) {
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Shown(panel->claimButton));
  const int32_t before = Gems();
  panel->OnClickClaim();
  // The second press, made while the egg is opening, must not start another claim. The balance
  // below would show a second payment.
  panel->OnClickClaim();
  Run(1.5);
  EXPECT_EQ(Gems(), before) << "nothing is paid before the coins land";
  // This brings the time since the claim to 2.1 seconds, so the coins have to land between 1.5 and
  // 2.1 seconds.
  Run(0.6);
  EXPECT_EQ(Gems(), before + FirstGift());
  EXPECT_EQ(panel->countText->GetText(),
            Language::GetText("TXT_NO_10040") + " x" + std::to_string(FirstGift()));
  EXPECT_EQ(world->Prefs().GetInt(StoredKeys::LastRewardIndex), 1) << "stored with the payment";
  EXPECT_TRUE(Shown(panel->doubleRewardsButton));
  EXPECT_FALSE(Shown(panel->closeButton));

  const engine::Ref<engine::Node> node(panel->GetNode());
  // Cleared here so that the sounds counted below belong to the doubling window and the closing
  // that ends it.
  Audio().ClearShots();
  Run(DailyGiftPanel::kDoublingSeconds + 1.5);
  EXPECT_TRUE(Gone(node)) << "the panel closes itself after the doubling window";
  EXPECT_EQ(ShotsOf("sound_eff_popup"), 1);
  EXPECT_EQ(Gems(), before + FirstGift());
  panel = DailyGiftPanel::Show();
  Run(0.5);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(Shown(panel->doubleRewardsButton));
  EXPECT_TRUE(Shown(panel->closeButton));
  // Still a full day although seconds have been run since the claim, because Run does not move the
  // wall clock the countdown reads.
  EXPECT_EQ(Countdown(), Language::GetText("TXT_NO_10220") + " 24:00:00");

  // One hour and 61 seconds are 3661 seconds, and 86400 - 3661 = 82739, which reads 22:58:59. The
  // run then gives the panel time to refresh its text.
  wall.AdvanceSeconds(3600 + 61);
  Run(1.1);
  EXPECT_EQ(Countdown(), Language::GetText("TXT_NO_10220") + " 22:58:59");
  EXPECT_FALSE(Shown(panel->claimButton));
  // Together with the earlier step, 90061 seconds have passed since the claim, more than the 86400
  // of the interval.
  wall.AdvanceSeconds(86400);
  Run(1.1);
  EXPECT_TRUE(Shown(panel->claimButton)) << "the egg is back once the interval has passed";
}

TEST_F(DailyGiftPanelTest, TheAmountNamesTheItemInThePlayersLanguage) {
  struct Case {
    int32_t type;
    int32_t count;
    const char* english;
    const char* russian;
  };
  const Case cases[] = {
      {0, 10, "Gems x10", "Кристаллы x10"},
      {1, 5, "", ""},  // a snake has no amount
      {3, 2, "Ghost x2", "Ghost x2"},
      {9, 7, "x7", "x7"},  // a type without a name shows its count alone
  };
  for (const Case& c : cases) {
    DailyGiftRow row;
    row.Type = c.type;
    row.Count = c.count;
    // AmountText reads the language in force when it is called, so the same row is asked for
    // twice, once after each change.
    Language::GetInstance().Set(Language::kEnglish);
    EXPECT_EQ(DailyGiftPanel::AmountText(row), c.english) << c.type;
    Language::GetInstance().Set(Language::kRussian);
    EXPECT_EQ(DailyGiftPanel::AmountText(row), c.russian) << c.type;
  }
}

TEST_F(DailyGiftPanelTest, TheDoubleAsksForOneAdAndPaysOnce) {
  const int32_t before = Gems();
  panel->OnClickClaim();
  Run(2.1);
  panel->OnClickDouble();
  panel->OnClickDouble();
  ASSERT_EQ(ads.rewarded.size(), 1u) << "one ad per claim";
  EXPECT_EQ(ads.rewarded[0].kind, RewardedAdKind::DailyRewardDouble);

  // Twice the length of the window would have closed the panel if no ad had been asked for.
  Run(DailyGiftPanel::kDoublingSeconds * 2);
  EXPECT_TRUE(panel->IsBusy()) << "the window waits while the ad plays";
  ads.rewarded[0].onReward();
  // A reward reported twice must pay once. The total is one gift for the claim and one for the
  // doubling.
  ads.rewarded[0].onReward();
  EXPECT_EQ(Gems(), before + 2 * FirstGift());
  const engine::Ref<engine::Node> node(panel->GetNode());
  Run(DailyGiftPanel::kCoinSeconds + 1);
  EXPECT_TRUE(Gone(node));
  panel = DailyGiftPanel::Show();
  Run(0.5);
  ASSERT_NE(panel, nullptr);
  // The doubling was used up with the claim, so a press on the reopened panel neither asks for an
  // ad nor pays.
  panel->OnClickDouble();
  EXPECT_EQ(ads.rewarded.size(), 1u);
  EXPECT_EQ(Gems(), before + 2 * FirstGift());
}

TEST_F(DailyGiftPanelTest, CloseIsRefusedWhileOpeningAndWorksBeforeAClaim) {
  panel->OnClickClaim();
  // Pressed in the same frame as the claim, so the refusal has to take effect at once.
  panel->OnClickClose();
  EXPECT_TRUE(DialogStack::GetInstance()->IsShow());
  // Covers the opening, the whole doubling window and a little time for closing.
  Run(2.1 + DailyGiftPanel::kDoublingSeconds + 0.5);
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow()) << "closed by itself";
  panel = DailyGiftPanel::Show();
  Run(0.5);
  ASSERT_TRUE(DialogStack::GetInstance()->IsShow());
  panel->OnClickClose();
  Run(1);
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
}

// The home screen's gift button: its dot follows the gift, its label the next day, and it opens
// the panel.
TEST_F(DailyGiftPanelTest, HomeButtonShowsTheReadyGiftAndOpensThePanel) {
  // The fixture has already opened the panel, so it is closed first to let the button's own
  // opening be seen.
  DialogStack::GetInstance()->Close();
  Run(1);
  engine::Node* holder = world->CreateNode("holder");
  auto* button = BuildDailyGiftButton(holder, {0, 0})->GetComponent<DailyGiftButton>();
  Frame();
  EXPECT_TRUE(Shown(button->notification));
  EXPECT_EQ(button->menuDayText->GetText(), "1");

  DailyGift gift;
  // Gifts are claimed on the 10th and the 11th, and the loop leaves the clock on the 12th.
  // Stepping back a day returns it to the moment of the second claim, when the next gift is not
  // yet ready.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(gift.ClaimGift());
    wall.AdvanceDays(1);
  }
  wall.AdvanceDays(-1);
  // The button looks at the gift at intervals, so the run has to last longer than one of them.
  Run(DailyGiftButton::kCheckSeconds + 0.1);
  EXPECT_FALSE(Shown(button->notification));
  EXPECT_EQ(button->menuDayText->GetText(), "2");

  button->OnClick();
  Run(0.5);
  ASSERT_TRUE(DialogStack::GetInstance()->IsShow());
  EXPECT_NE(DialogStack::GetInstance()->Top()->GetComponentInChildren<DailyGiftPanel>(true),
            nullptr);
}

}  // namespace
