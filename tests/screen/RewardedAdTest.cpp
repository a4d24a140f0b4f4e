// The screens' rewarded ads through the shell's ad call, with a stand-in for the ad layer that
// answers when the test says so.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "PopupWorld.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "progress/ProgressEnv.h"
#include "progress/RemoteSettings.h"
#include "progress/StoredFlags.h"
#include "progress/StoredKeys.h"
#include "screen/ContinueDialog.h"
#include "screen/FreeGemsOffer.h"
#include "screen/GameOverDialog.h"
#include "screen/GameScreen.h"
#include "screen/NewHighestPopup.h"
#include "shell/DialogStack.h"
#include "shell/Popup.h"
#include "shell/ShopPage.h"
#include "support/EventRecorder.h"
#include "support/FakeServices.h"

namespace {

// Takes every rewarded request and keeps its callbacks for the test to answer.
struct StandInAds {
  struct Request {
    RewardedAdKind kind;
    std::function<void()> onReward;
    std::function<void()> onCancel;
  };

  StandInAds() {
    service.showRewarded = [this](RewardedAdKind kind, std::function<void()> onReward,
                                  std::function<void()> onCancel) {
      requests.push_back({kind, std::move(onReward), std::move(onCancel)});
      return true;
    };
  }
  StandInAds(const StandInAds&) = delete;
  StandInAds& operator=(const StandInAds&) = delete;

  std::vector<Request> requests;
  FakeAdService service;
};

// Gives null both when no dialog is shown and when the top one has no T, so a non-null result
// proves that this very dialog is on top.
template <class T>
T* TopDialog() {
  DialogStack* dialogs = DialogStack::GetInstance();
  engine::Node* top = dialogs->IsShow() ? dialogs->Top() : nullptr;
  return top ? top->GetComponent<T>() : nullptr;
}

}  // namespace

class RewardedAdTest : public PopupWorld {
 protected:
  // The continue dialog of a full board.
  ContinueDialog* GameOver() {
    OpenGame(Checkered(1), 8, 8);
    Run(0.5);
    return ContinueDialog::GetInstance();
  }
  NewHighestPopup* OpenNewHighest() {
    OpenGame({}, 2, 4);
    engine::Node* node = world->Prefabs().Instantiate(NewHighestPopup::kPrefab, screen->GetNode());
    DialogStack::GetInstance()->Show(node->GetComponent<Popup>(), false, "sound_eff_newNum");
    Frame();
    return node->GetComponent<NewHighestPopup>();
  }

  // Built after the PopupWorld base and destroyed before it, so the ad call is installed in a
  // world that exists and taken out before the base is torn down.
  StandInAds ads;
};

// The two dialogs that continue a finished game after an ad.
struct ContinueCase {
  const char* name;
  RewardedAdKind kind;
  // False presses the ad button of the continue dialog itself; true first turns that dialog down
  // with OnClickAgain and asks from the game over dialog that follows.
  bool fromGameOverDialog;
};

// GoogleTest finds this by argument type and prints the case's name in failure messages instead of
// its raw bytes.
void PrintTo(const ContinueCase& c, std::ostream* os) {
  *os << c.name;
}

class RewardedContinue : public RewardedAdTest, public ::testing::WithParamInterface<ContinueCase> {
 protected:
  // Asks for the ad from the case's dialog.
  void AskForTheAd() {
    // A failed ASSERT leaves only this helper, not the test that called it, so the test must check
    // HasFatalFailure before it touches the requests.
    ContinueDialog* dialog = GameOver();
    ASSERT_NE(dialog, nullptr);
    if (!GetParam().fromGameOverDialog) {
      dialog->OnClickAds();
      return;
    }
    dialog->OnClickAgain();
    // Time for the continue dialog to go and the game over dialog to reach the top of the stack,
    // where TopDialog looks for it.
    Run(1.0);
    GameOverDialog* over = TopDialog<GameOverDialog>();
    ASSERT_NE(over, nullptr);
    over->OnClickAds();
  }
};

TEST_P(RewardedContinue, ContinuesOnlyWhenTheAdPays) {
  AskForTheAd();
  if (HasFatalFailure()) return;
  ASSERT_EQ(ads.requests.size(), 1u);
  EXPECT_EQ(ads.requests[0].kind, GetParam().kind);
  // Attached before the reward so that it sees every grant. The count must still be 0 after half a
  // second of waiting and exactly 1 after two rewards.
  EventRecorder<> continues(board->ContinueGranted);
  Run(0.5);
  EXPECT_EQ(continues.Count(), 0u) << "nothing before the ad pays";
  EXPECT_TRUE(DialogStack::GetInstance()->IsShow());

  ads.requests[0].onReward();
  ads.requests[0].onReward();  // a network that answers twice continues once
  Run(1.0);
  EXPECT_EQ(continues.Count(), 1u);
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
  EXPECT_EQ(PlayerProfile::GetInstance().GetSavedGameID(), BoardModel::kGameId);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, RewardedContinue,
    ::testing::Values(ContinueCase{"ContinueDialog", RewardedAdKind::Continue, false},
                      ContinueCase{"GameOverDialog", RewardedAdKind::GameOverContinue, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RewardedAdTest, ClosingTheContinueAdEarlyEndsTheGame) {
  ContinueDialog* dialog = GameOver();
  ASSERT_NE(dialog, nullptr);
  dialog->OnClickAds();
  ASSERT_EQ(ads.requests.size(), 1u);
  // The cancel path must not leave the player on the continue dialog: a second later it is gone
  // and the game over dialog is on top.
  ads.requests[0].onCancel();
  Run(1.0);
  EXPECT_EQ(ContinueDialog::GetInstance(), nullptr);
  EXPECT_NE(TopDialog<GameOverDialog>(), nullptr);
}

TEST_F(RewardedAdTest, NewHighestAdPaysTheNeedlesMultiplier) {
  SetGems(0);
  NewHighestPopup* popup = OpenNewHighest();
  ASSERT_NE(popup, nullptr);
  engine::KillTweens(popup->arrow);
  popup->arrow->SetLocalPosition({-100, popup->arrow->GetLocalPosition().y, 0});  // x3
  Frame();  // the button shows the needle's band before the player taps
  popup->OnAdClicked();
  ASSERT_EQ(ads.requests.size(), 1u);
  EXPECT_EQ(ads.requests[0].kind, RewardedAdKind::NewHighestGems);
  Run(1.5);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 0);
  EXPECT_EQ(NewHighestPopup::GetInstance(), popup);

  ads.requests[0].onReward();
  // In the store before the burst plays: a game closed now keeps the gems.
  EXPECT_EQ(progress::ReadStoredInt(StoredKeys::Gems).value, 90);
  Run(1.2);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 90);
  EXPECT_EQ(StoredFlags::NewBlockCreatedReward(), 35);
  Run(1.0);
  EXPECT_EQ(NewHighestPopup::GetInstance(), nullptr);
}

TEST_F(RewardedAdTest, NewHighestAdClosedEarlyLetsTheNeedleSwingAgain) {
  SetGems(0);
  NewHighestPopup* popup = OpenNewHighest();
  ASSERT_NE(popup, nullptr);
  popup->OnAdClicked();
  ASSERT_EQ(ads.requests.size(), 1u);
  // The flag marks a click that waits for its ad. Cancelling has to clear it and restart the
  // needle, or the second click below would make no request.
  EXPECT_TRUE(popup->clicked);
  ads.requests[0].onCancel();
  Run(0.5);
  EXPECT_FALSE(popup->clicked);
  EXPECT_TRUE(engine::IsTweening(popup->arrow));
  EXPECT_EQ(NewHighestPopup::GetInstance(), popup);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 0);
  // Another try is a new request.
  popup->OnAdClicked();
  EXPECT_EQ(ads.requests.size(), 2u);
}

TEST_F(RewardedAdTest, FreeGemsArePaidByTheAdAndNotAfterTheOfferIsGone) {
  ContinueDialog* dialog = GameOver();
  ASSERT_NE(dialog, nullptr);
  // With only 10 gems the power-up click is expected to open the shop, and leaving the shop
  // unbought brings up the free gems offer. The ad then adds 100, giving 110.
  SetGems(10);
  dialog->OnClickPowerUp(static_cast<int>(PowerUps::Delete));
  Run(0.5);
  ASSERT_NE(ShopPage::GetInstance(), nullptr);
  ShopPage::GetInstance()->OnClickReturn();
  Run(0.5);
  FreeGemsOffer* offer = FreeGemsOffer::GetInstance();
  ASSERT_NE(offer, nullptr);
  offer->Get();
  ASSERT_EQ(ads.requests.size(), 1u);
  EXPECT_EQ(ads.requests[0].kind, RewardedAdKind::FreeGems);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 10);
  ads.requests[0].onReward();
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 110);
  Run(1.6);
  EXPECT_EQ(FreeGemsOffer::GetInstance(), nullptr);
  ads.requests[0].onReward();  // a late answer finds no offer to pay
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 110);
}

// The in-game gem ad pays only when the ad rewards, with the burst over the board, and never
// after the game screen is gone.
TEST_F(RewardedAdTest, InGameGemAdPaysOnlyWhenTheAdRewards) {
  GameScreen& game = OpenGame({}, 2, 4);
  SetGems(0);
  game.WatchRewardedAd();
  ASSERT_EQ(ads.requests.size(), 1u);
  EXPECT_EQ(ads.requests[0].kind, RewardedAdKind::InGameGems);
  if (ads.requests[0].onCancel) ads.requests[0].onCancel();
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 0) << "an ad closed early pays nothing";

  game.WatchRewardedAd();
  ASSERT_EQ(ads.requests.size(), 2u);
  ads.requests[1].onReward();
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, RemoteSettings::Get().FreeGemsReward());
  EXPECT_TRUE(game.gemParticle->IsActiveSelf());

  game.GetNode()->Destroy();
  Frame();
  ads.requests[1].onReward();
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, RemoteSettings::Get().FreeGemsReward());
}

// --- the rewarded-ad buttons are tracked, named by the reward they ask for, which then becomes
// the placement of the next rewarded ad

struct TrackedButtonCase {
  const char* prefab;  // null: the home screen
  const char* button;
  const char* panel;
  RewardedAdKind kind;
  bool asksForTheAd;  // the button asks for its ad on its own (not through a caller's callback)
};

void PrintTo(const TrackedButtonCase& c, std::ostream* os) {
  *os << c.panel << "/" << RewardedAdName(c.kind);
}

class TrackedAdButton : public RewardedAdTest,
                        public ::testing::WithParamInterface<TrackedButtonCase> {};

TEST_P(TrackedAdButton, ReportsItsPanelAndTheRewardItAsksFor) {
  const TrackedButtonCase& c = GetParam();
  RecordingAnalytics analytics;
  // The continue dialog offers its ad only while one is ready.
  ads.service.rewardedReady = [] { return true; };
  engine::Node* root = nullptr;
  if (c.prefab) {
    OpenGame({}, 2, 4);
    root = world->Prefabs().Instantiate(c.prefab, screen->GetNode());
  } else {
    HomeScreen* home = ScreenDriver::LoadHome(*world);
    root = home ? home->GetNode() : nullptr;
  }
  ASSERT_NE(root, nullptr);
  engine::Node* node = root->FindDeep(c.button);
  ASSERT_NE(node, nullptr);
  Frame();  // the tracking starts with the button
  auto* button = node->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr);
  button->Click();
  ASSERT_EQ(analytics.buttons.size(), 1u);
  EXPECT_EQ(analytics.buttons[0].first + "/" + analytics.buttons[0].second,
            std::string(c.panel) + "/" + RewardedAdName(c.kind));
  if (c.asksForTheAd) {
    ASSERT_EQ(ads.requests.size(), 1u);
    EXPECT_EQ(ads.requests[0].kind, c.kind);
  }
}

// HomeGems is asked for by both Home and Shop, so the test name joins panel and reward to stay
// unique, as GoogleTest requires. The button strings must match the node names in the prefabs
// letter for letter.
INSTANTIATE_TEST_SUITE_P(
    Buttons, TrackedAdButton,
    ::testing::Values(
        TrackedButtonCase{nullptr, "icon_ads", "Home", RewardedAdKind::HomeGems, true},
        TrackedButtonCase{"Prefabs/shop", "btn_video", "Shop", RewardedAdKind::FreeVideo, true},
        TrackedButtonCase{"Prefabs/shop", "btn_ad", "Shop", RewardedAdKind::HomeGems, true},
        TrackedButtonCase{"Prefabs/skinBuy", "btn_vedio", "SkinBuy", RewardedAdKind::Skin, false},
        TrackedButtonCase{"Prefabs/confirm02", "btn_vedio", "VideoConfirm",
                          RewardedAdKind::VideoOffer, false},
        TrackedButtonCase{ContinueDialog::kPrefab, "btn_continue", "Continue",
                          RewardedAdKind::Continue, false},
        TrackedButtonCase{GameOverDialog::kPrefab, "btn_ads", "GameOver",
                          RewardedAdKind::GameOverContinue, false},
        TrackedButtonCase{NewHighestPopup::kPrefab, "btn_ads", "NewHighest",
                          RewardedAdKind::NewHighestGems, true},
        TrackedButtonCase{FreeGemsOffer::kPrefab, "btn_get", "GetGems", RewardedAdKind::FreeGems,
                          true}),
    [](const auto& p) { return std::string(p.param.panel) + "_" + RewardedAdName(p.param.kind); });
