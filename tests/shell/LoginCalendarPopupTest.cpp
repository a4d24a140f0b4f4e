// The login calendar popup: offered only when a day is claimable and not on the install day,
// its plain and doubled claims (twice only when the ad pays, under its own ad kind), and the
// reward sequence that closes it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/ParticleBurst.h"
#include "engine/PrefStore.h"
#include "engine/Text.h"
#include "progress/DesignData.h"
#include "progress/Language.h"
#include "progress/LoginData.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressEnv.h"
#include "progress/SkinPalette.h"
#include "progress/StoredKeys.h"
#include "shell/DialogStack.h"
#include "shell/LoginCalendarPopup.h"
#include "shell/Popups.h"
#include "support/FakeServices.h"
#include "support/LayoutChecks.h"

namespace {

class LoginPopup : public ShellWorld {
 protected:
  // Installed a month ago, days 1 and 2 claimed on the days before: day 3 becomes claimable.
  void OnDayThree() {
    const core::LocalDateTime today = progress::Now();
    engine::PrefStore& prefs = world->Prefs();
    prefs.SetString(StoredKeys::InitTime, today.AddDays(-30).FormatDate());
    prefs.SetInt(StoredKeys::SerialLogin, 2);
    prefs.SetString(StoredKeys::LastLogin, today.AddDays(-1).FormatDate());
    prefs.SetString(StoredKeys::SignData, "2,2,0,0,0,0,0");
    LoginData::Initialize();
  }
  LoginCalendarPopup* Open() {
    engine::Node* node = Popups::ShowLoginRewards();
    Run(0.5);
    return node ? node->GetComponent<LoginCalendarPopup>() : nullptr;
  }
  int32_t Gems() { return PlayerProfile::GetInstance().gemBalance; }
  int32_t DayThreeGems() { return DesignData::LoginDays().Find(3)->Item; }

  // The ad layer's answer to a rewarded ad: how it ends, and the kinds asked for.
  enum class AdEnd { Pays, Cancelled, Unavailable };
  void AdsThat(AdEnd end) {
    ads.emplace();
    ads->showRewarded = [this, end](RewardedAdKind kind, std::function<void()> onReward,
                                    std::function<void()> onCancel) {
      kinds.push_back(kind);
      if (end == AdEnd::Unavailable) return false;
      if (end == AdEnd::Pays) onReward();
      if (end == AdEnd::Cancelled) onCancel();
      return true;
    };
  }
  std::vector<RewardedAdKind> kinds;
  std::optional<FakeAdService> ads;
};

TEST_F(LoginPopup, InstallDayOrNothingClaimableOpensNothing) {
  LoginData::Initialize();  // installed today
  EXPECT_EQ(Popups::ShowLoginRewards(), nullptr);
  OnDayThree();
  LoginData::GetInstance().Claim(3, 1);
  EXPECT_EQ(Popups::ShowLoginRewards(), nullptr);
}

TEST_F(LoginPopup, ClaimPaysTheDayAndTheSequenceClosesThePopup) {
  OnDayThree();
  LoginCalendarPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->claimButton->IsActiveSelf());
  EXPECT_TRUE(popup->doubleButton->IsActiveSelf());
  const engine::Ref<engine::Node> node(popup->GetNode());
  const int32_t before = Gems();
  popup->OnClickClaim();
  EXPECT_EQ(Gems(), before + DayThreeGems());
  EXPECT_EQ(world->Prefs().GetString(StoredKeys::SignData), "2,2,2,0,0,0,0");
  EXPECT_TRUE(popup->days[2].claimedMark->IsActiveSelf());
  popup->OnClickClaim();  // a second tap during the sequence pays nothing more
  EXPECT_EQ(Gems(), before + DayThreeGems());
  Run(LoginCalendarPopup::kBoxSeconds + LoginCalendarPopup::kConfettiSeconds + 0.3);
  EXPECT_TRUE(popup->rewardText->GetNode()->IsActiveSelf());
  EXPECT_EQ(popup->rewardText->GetText(), "+" + std::to_string(DayThreeGems()));
  EXPECT_TRUE(popup->gemParticle->IsPlaying());
  Run(LoginCalendarPopup::kShowSeconds + 0.5);
  EXPECT_TRUE(Gone(node));
}

TEST_F(LoginPopup, DoubledClaimPaysTwiceOnlyWhenTheAdPays) {
  struct Case {
    const char* name;
    AdEnd end;
    int32_t multiplier;
  };
  const std::vector<Case> cases = {
      {"ad pays", AdEnd::Pays, 2},
      {"ad cancelled", AdEnd::Cancelled, 1},
      {"no ad available", AdEnd::Unavailable, 1},
  };
  for (const Case& c : cases) {
    OnDayThree();
    kinds.clear();
    AdsThat(c.end);
    LoginCalendarPopup* popup = Open();
    ASSERT_NE(popup, nullptr) << c.name;
    const int32_t before = Gems();
    popup->OnClickDouble();
    EXPECT_EQ(Gems(), before + c.multiplier * DayThreeGems()) << c.name;
    EXPECT_EQ(popup->ClaimedGems(), c.multiplier * DayThreeGems()) << c.name;
    // Its own kind: the daily gift's doubling never runs for it.
    EXPECT_EQ(kinds, std::vector<RewardedAdKind>{RewardedAdKind::LoginRewardDouble}) << c.name;
    EXPECT_EQ(world->Prefs().GetString(StoredKeys::SignData), "2,2,2,0,0,0,0") << c.name;
    Run(5);
    EXPECT_FALSE(DialogStack::GetInstance()->IsShow()) << c.name;
  }
}

// In every language the buttons keep their labels inside and stay apart, and the day cards stay
// on the card.
TEST_F(LoginPopup, LayoutIsTidyInEveryLanguage) {
  OnDayThree();
  LoginCalendarPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  for (int32_t language = 0; language < 8; ++language) {
    Language::GetInstance().Set(language);
    Run(0.1);
    const std::string what = "activity, language " + std::to_string(language);
    layout_checks::ExpectTidyButtons(popup->GetNode(), what, {"icon"}, false);
    const layout_checks::Box card = layout_checks::WorldBox(popup->GetNode()->Find("panel"));
    for (const LoginCalendarPopup::DayCard& day : popup->days)
      EXPECT_TRUE(layout_checks::WorldBox(day.background->GetNode()).Inside(card)) << what;
  }
}

TEST_F(LoginPopup, DayCardsWearTheSkinAndClaimedOnesSayIt) {
  OnDayThree();
  for (const int32_t skin : {1, 2}) {
    SCOPED_TRACE(skin);
    PlayerProfile::GetInstance().SetLocalSkinID(skin);
    LoginCalendarPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    const LoginCalendarPopup::DayCard& claimed = popup->days[0];
    const LoginCalendarPopup::DayCard& reached = popup->days[2];
    EXPECT_EQ(reached.background->GetColor(), SkinPalette::Of(SkinRole::RowClaim, skin));
    EXPECT_EQ(claimed.background->GetColor(), SkinPalette::Of(SkinRole::RowDone, skin));
    ASSERT_TRUE(claimed.claimedText->IsActiveSelf());
    EXPECT_EQ(claimed.claimedText->GetComponent<engine::Text>()->GetText(),
              Language::GetText("TXT_NO_50006"));
    EXPECT_FALSE(reached.claimedText->IsActiveSelf());
    EXPECT_TRUE(reached.gems->GetNode()->IsActiveSelf());
    popup->OnClickClose();
    Run(1);
  }
}

}  // namespace
