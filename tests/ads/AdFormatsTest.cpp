/*
 * Runs the ad formats through the same calls as the game and answers the simulated ads as a player
 * would. A test usually makes a world, starts the network, which loads the first ads, asks for an
 * ad, answers its popup, and then looks at callbacks, stored values and logs. After an ad has
 * closed, some seconds have to pass before the next of its kind is loaded, which is why most loops
 * wait at their end. Tables cover the frequency of a placement, the outcomes of a rewarded ad and
 * the gap after one; single tests cover the app-open ad, consent, settings, keys and the video
 * task.
 */
#include <gtest/gtest.h>

#include <functional>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "AdNetworkFixture.h"
#include "ads/AppOpenAdController.h"
#include "ads/ConsentFlow.h"
#include "core/Date.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/KeyHandler.h"
#include "engine/Node.h"
#include "progress/AdService.h"
#include "progress/DailyTasks.h"
#include "progress/Language.h"
#include "progress/StoredFlags.h"
#include "shell/ConsentService.h"
#include "shell/DialogStack.h"
#include "shell/RewardedAd.h"
#include "support/TempDir.h"

namespace {

// Leaves the network to the tests, since the settings, the consent answer and the clock must be in
// place before it starts.
class AdFormats : public AdNetworkFixture {
 protected:
  void SetUp() override { MakeWorld(); }
};

// --- the placement rule over the first requests of a placement

struct PlacementCase {
  const char* what;
  const char* remoteValue;  // the S_N value of "IAd_PauseToHome", applied as a pass would
  bool online;
  // The switch above all placements, applied in addition to the placement's own.
  bool allAds;
  const char* shownPattern;  // one letter per request: S shown, . not
  // Requests counted since the last shown ad, read after the final request.
  int counterAfter;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
  *os << c.what;
}

// Adds the table parameter to the common fixture; each row starts from its own world, so counters
// do not carry over.
class Placement : public AdFormats, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, ShowsOnTheRequestsItsFrequencyNames) {
  const PlacementCase& c = GetParam();
  StartNetwork();
  const size_t i = static_cast<size_t>(InterstitialAds::PauseToHome);
  const std::string value = c.remoteValue;
  // The text before the underscore is the switch and the number after it the frequency: "1_3"
  // means on, at every third request.
  values->state_IAd[i] = value.substr(0, value.find('_')) == "1";
  values->counter_IAd[i] = std::stoi(value.substr(value.find('_') + 1));
  values->state_AllAds = c.allAds;
  Offline(!c.online);
  std::string pattern;
  for (size_t request = 0; request < std::string(c.shownPattern).size(); ++request) {
    // Only the lines logged by this one request are searched, so an ad shown earlier in the loop
    // cannot be taken for a new one.
    const size_t before = logs.size();
    AdService::Get().ShowInterstitial("PauseToHome");
    bool shown = false;
    for (size_t line = before; line < logs.size(); ++line)
      shown = shown || logs[line] == "Interstitial myAd full screen content opened.";
    pattern += shown ? 'S' : '.';
    // An ad left open or a next one not yet loaded would turn the following request into a miss
    // that has nothing to do with the frequency.
    if (AdSimulatorPopup* ad = AdSimulatorPopup::GetInstance()) {
      EXPECT_EQ(ad->Placement(), "IAd_PauseToHome");
      ad->OnClickClose();
      Seconds(1);  // the next ad loads
    }
  }
  EXPECT_EQ(pattern, c.shownPattern);
  EXPECT_EQ(ads->lc_IAd[i], c.counterAfter);
}

// With "1_3" the count goes 1, 2, 3, shows and returns to 0, so six requests give "..S..S". With a
// switch off, requests still count but none shows or resets, so four of them leave 4. Offline
// requests are not counted and leave 0.
INSTANTIATE_TEST_SUITE_P(
    Ads, Placement,
    ::testing::Values(PlacementCase{"every_request", "1_1", true, true, "SSS", 0},
                      PlacementCase{"every_second", "1_2", true, true, ".S.S", 0},
                      PlacementCase{"every_third", "1_3", true, true, "..S..S", 0},
                      PlacementCase{"frequency_0_is_1", "1_0", true, true, "SSS", 0},
                      PlacementCase{"switched_off_counts_on", "0_3", true, true, "....", 4},
                      PlacementCase{"offline_does_not_count", "1_1", false, true, "...", 0},
                      PlacementCase{"all_ads_off", "1_3", true, false, "....", 4}),
    [](const ::testing::TestParamInfo<PlacementCase>& param) { return param.param.what; });

// --- rewarded ads through the simulated network

struct RewardedCase {
  const char* what;
  const char* settings;
  double watchSeconds;  // before the player answers; negative: no ad popup expected
  bool skip;
  // How often each of the two callbacks must have run by the end, including the late answers the
  // test adds.
  int paid;
  int cancelled;
  // Set where no ad could be shown and the player is told so.
  bool toast;
};

void PrintTo(const RewardedCase& c, std::ostream* os) {
  *os << c.what;
}

// Each row brings its own network settings, so a failed or slow load can stand beside a normal
// one.
class RewardedNetwork : public AdFormats, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedNetwork, PaysWhenTheAdClosesAndOnlyThen) {
  const RewardedCase& c = GetParam();
  StartNetwork(c.settings);
  int paid = 0;
  int cancelled = 0;
  const bool shown = ShowRewardedAd(
      RewardedAdKind::FreeGems, [&paid] { ++paid; }, [&cancelled] { ++cancelled; });
  AdSimulatorPopup* ad = AdSimulatorPopup::GetInstance();
  // The return value tells whether an ad was opened, and it has to agree with the popup; the
  // reward is settled only later, through the callbacks.
  EXPECT_EQ(shown, c.watchSeconds >= 0);
  ASSERT_EQ(ad != nullptr, c.watchSeconds >= 0);
  if (ad) {
    EXPECT_EQ(ad->Format(), AdFormat::Rewarded);
    EXPECT_EQ(ad->Placement(), "FreeGems");
    // The flag is up exactly while the ad is on screen, and other formats rely on it; were it left
    // up after the close, it would keep app-open ads away.
    EXPECT_TRUE(StoredFlags::ShowingFullScreenContent());
    Seconds(c.watchSeconds);
    c.skip ? ad->OnClickSkip() : ad->OnClickClose();
  }
  EXPECT_EQ(paid, c.paid);
  EXPECT_EQ(cancelled, c.cancelled);
  EXPECT_FALSE(StoredFlags::ShowingFullScreenContent());
  // The toast is not there when the request returns; it needs a few frames to appear.
  Seconds(0.1);
  EXPECT_EQ(ToastTexts().size(), c.toast ? 1u : 0u);
  if (c.toast) {
    EXPECT_EQ(ToastTexts()[0], Language::GetText("TXT_NO_50014"));
    EXPECT_TRUE(Logged("Rewarded interstitial ad is not ready yet"));
  }
  // Nothing pays twice, whatever answers come late.
  ads->PayReward();
  ads->CancelReward();
  EXPECT_EQ(paid, c.paid);
  EXPECT_EQ(cancelled, c.cancelled);
}

// Closing pays even after one second, and skipping cancels unless the reward was already earned,
// as after six seconds. The last three rows have no ad for different reasons: the load failed,
// nothing was filled, or a latency of 30 seconds has not yet run out.
INSTANTIATE_TEST_SUITE_P(
    Ads, RewardedNetwork,
    ::testing::Values(RewardedCase{"watched_and_closed", "latency=0.5", 6, false, 1, 0, false},
                      RewardedCase{"closed_early", "latency=0.5", 1, false, 1, 0, false},
                      RewardedCase{"skipped", "latency=0.5", 1, true, 0, 1, false},
                      RewardedCase{"skipped_after_the_reward", "latency=0.5", 6, true, 1, 0, false},
                      RewardedCase{"failed_to_load", "latency=0.5,fail=load", -1, false, 0, 0,
                                   true},
                      RewardedCase{"no_fill", "latency=0.5,fill=0", -1, false, 0, 0, true},
                      RewardedCase{"not_ready_yet", "latency=30", -1, false, 0, 0, true}),
    [](const ::testing::TestParamInfo<RewardedCase>& param) { return param.param.what; });

// The simulated ad and the banner speak the player's language: what an ad is for is a word of
// the text table, never the placement's own name.
TEST_F(AdFormats, TheSimulatedAdsNameWhatTheyAreForInThePlayersWords) {
  StartNetwork();
  // Rewarded ads precede the interstitial from the second language on, and the usual gap after
  // them would hold it back.
  values->interstitialGapAfterRewarded = 0;
  ads->ShowBannerAd(BannerAdKind::Adaptive);
  Seconds(2);
  // The node is taken once and kept, so its text has to follow each change of language while the
  // banner stays on screen.
  engine::Node* banner = AdNetworkManager::GetInstance()->Network().BannerNode();
  ASSERT_NE(banner, nullptr);
  // std::function gives the different lambdas one type, so that they can stand in one array.
  const struct {
    std::function<void()> show;
    const char* textId;
  } ways[] = {
      {[] { AdService::Get().ShowInterstitial("PauseToHome"); }, "TXT_NO_50306"},
      {[] { ShowRewardedAd(RewardedAdKind::InGameGems, [] {}); }, "TXT_NO_10032"},
      {[] { ShowRewardedAd(RewardedAdKind::Continue, [] {}); }, "TXT_NO_50302"},
      {[] { ShowRewardedAd(RewardedAdKind::DailyRewardDouble, [] {}); }, "TXT_NO_50305"},
  };
  for (const int32_t language : {Language::kEnglish, Language::kJapanese, Language::kRussian}) {
    Language::GetInstance().Set(language);
    SCOPED_TRACE(language);
    // Gives the banner some frames to take over the new language before it is read.
    Seconds(0.1);
    EXPECT_EQ(banner->Find("lb_kind")->GetComponent<engine::Text>()->GetText(),
              Language::GetText("TXT_NO_50301"));
    for (const auto& way : ways) {
      way.show();
      AdSimulatorPopup* ad = AdSimulatorPopup::GetInstance();
      ASSERT_NE(ad, nullptr) << way.textId;
      // GetText is evaluated inside the loop, so both sides are in the language just set.
      EXPECT_EQ(ad->placementText->GetText(), Language::GetText(way.textId));
      ad->OnClickClose();
      Seconds(1.5);  // the next ad loads
    }
  }
}

TEST_F(AdFormats, TheRewardIsStoredWhenTheAdClosesBeforeAnyFrame) {
  StartNetwork();
  const int before = StoredGems();
  // The callback changes the profile, while the check below reads the stored gems, so it passes
  // only if closing the ad also saves.
  ShowRewardedAd(RewardedAdKind::HomeGems,
                 [] { PlayerProfile::GetInstance().AddGems(100, true, AnimGemPosition::Center); });
  ASSERT_NE(AdSimulatorPopup::GetInstance(), nullptr);
  Seconds(1);
  AdSimulatorPopup::GetInstance()->OnClickClose();
  // No frame has run: a game closed now still has the gems.
  EXPECT_EQ(StoredGems(), before + 100);
}

TEST_F(AdFormats, TheRewardWatchedToTheEndIsGrantedAndReported) {
  // The analytics must run before the network starts, or the first Loaded event would be missing
  // from the list below.
  StartAnalytics();
  StartNetwork();
  ShowRewardedAd(RewardedAdKind::FreeGems, [] {});
  Seconds(AdSimulatorPopup::kRewardSeconds + 0.1);
  EXPECT_TRUE(AdSimulatorPopup::GetInstance()->RewardEarned());
  AdSimulatorPopup::GetInstance()->OnClickClose();
  EXPECT_TRUE(Logged("Rewarded ad granted a reward: 1 Reward"));
  std::vector<std::string> actions;
  // Interstitial loads write events named "ad" as well, so the type is checked too; revenue events
  // have another name and drop out.
  for (const nlohmann::ordered_json& event : AnalyticsEvents()) {
    if (event["name"] == "ad" && event["params"]["type"] == "RewardedVideo")
      actions.push_back(event["params"]["action"]);
  }
  EXPECT_EQ(actions, (std::vector<std::string>{"Loaded", "Open", "RewardReceived", "Close"}));
  // The next ad loads after the close.
  Seconds(1);
  EXPECT_TRUE(AdService::Get().RewardedReady());
}

// --- the app-open ad

TEST_F(AdFormats, AnAppOpenAdOlderThanFourHoursIsNotShownAndAFreshOneLoads) {
  engine::FakeWallClock wall(*core::LocalDateTime::Make(2026, 12, 22, 9, 0));
  // Installed before the network starts, so that the age of the first app-open ad is measured by
  // this clock.
  wall.Install(world->GetClock());
  StartNetwork();
  values->counter_AppOpenAd = 0;  // every chance may show
  // One second past the limit. No frame runs in between, so the old ad is still held when the game
  // comes back.
  wall.AdvanceSeconds(AppOpenAdController::kExpirySeconds + 1);
  // Emptied so that the two messages looked for below can only stem from this return to the
  // foreground.
  logs.clear();
  world->GetPlatform().applicationPaused.Raise(false);  // back from the background
  EXPECT_EQ(AdSimulatorPopup::GetInstance(), nullptr);
  EXPECT_TRUE(Logged("App open ad is not ready yet."));
  EXPECT_TRUE(Logged("Destroying app open ad."));
  // Discarding the old ad also starts a new load, which is finished within this second.
  Seconds(1);
  world->GetPlatform().applicationPaused.Raise(false);  // back from the background
  ASSERT_NE(AdSimulatorPopup::GetInstance(), nullptr);
  EXPECT_EQ(AdSimulatorPopup::GetInstance()->Format(), AdFormat::AppOpen);
}

TEST_F(AdFormats, NoAppOpenAdOverAFullScreenAdOrBeforeTheGuide) {
  AdNetworkManager& network = StartNetwork();
  values->counter_AppOpenAd = 0;
  // Set by hand with no ad open, which shows that the flag alone is enough to hold the app-open
  // ad.
  StoredFlags::ShowingFullScreenContent() = true;  // back from the store page of the rate prompt
  world->GetPlatform().applicationPaused.Raise(false);  // back from the background
  EXPECT_EQ(AdSimulatorPopup::GetInstance(), nullptr);
  StoredFlags::ShowingFullScreenContent() = false;
  // The full-screen flag is down again, so this refusal comes from the guide value alone.
  world->Prefs().SetInt(StoredKeys::GuideGame02, 0);
  // Asking the controller directly gives its answer as a return value, which a raised event would
  // not.
  EXPECT_FALSE(network.AppOpen().ShowAd());
  world->Prefs().SetInt(StoredKeys::GuideGame02, 1);
  EXPECT_TRUE(network.AppOpen().ShowAd());
}

// --- consent

TEST(AdConsent, IsAskedOnceStoredAndAskedAgainFromTheSettings) {
  // Declared outside both runs, so the preference file outlives the first world and is there for
  // the second.
  TempDir dir;
  const std::string store = (dir / "prefs.sqlite3").string();
  // Two worlds in a row are needed in one test, so the fixture is made by hand; gtest calls
  // neither its SetUp nor its empty TestBody.
  struct Run : AdNetworkFixture {
    void TestBody() override {}
  };
  {
    // The inner block ends the first run, and with it its world, before the second one opens the
    // same file.
    Run first;
    first.MakeWorld(store);
    // Passing false leaves the consent question to the test; otherwise the network would have its
    // answer by the time StartNetwork returns.
    AdNetworkManager& network = first.StartNetwork("latency=0.5", false);
    ASSERT_NE(ConsentPopup::GetInstance(), nullptr) << "asked at the first start";
    // 1 stands for a question still open and 0 for one answered. The choice has its own key: 1 for
    // personalised ads, 2 for the others.
    EXPECT_EQ(first.world->Prefs().GetInt(StoredKeys::GdprAcept, -1), 1);
    // The optional has three states: no value until a start has succeeded, then the outcome, so
    // "not yet" cannot be confused with false.
    EXPECT_FALSE(network.IsInitialized().has_value()) << "no network before the answer";
    ConsentPopup::GetInstance()->OnClickPersonalised();
    EXPECT_EQ(first.world->Prefs().GetInt(StoredKeys::GdprAcept, -1), 0);
    EXPECT_EQ(first.world->Prefs().GetInt(StoredKeys::AdConsent, -1), 1);
    first.Seconds(1);
    EXPECT_EQ(network.IsInitialized(), std::optional<bool>(true));
    EXPECT_TRUE(network.Network().Personalised());
  }
  {
    Run second;
    second.MakeWorld(store);
    AdNetworkManager& network = second.StartNetwork("latency=0.5", false);
    EXPECT_EQ(ConsentPopup::GetInstance(), nullptr) << "asked once";
    // The stored answer is enough to start the network without any popup.
    EXPECT_EQ(network.IsInitialized(), std::optional<bool>(true));
    if (ConsentService* consent = ConsentService::Find()) consent->ShowConsent();
    second.Seconds(1);
    ASSERT_NE(ConsentPopup::GetInstance(), nullptr) << "asked again from the settings";
    ConsentPopup::GetInstance()->OnClickNonPersonalised();
    // A later answer reaches the store and the running network at once, without a restart.
    EXPECT_EQ(second.world->Prefs().GetInt(StoredKeys::AdConsent, -1), 2);
    EXPECT_FALSE(network.Network().Personalised());
  }
}

TEST_F(AdFormats, AConsentErrorMeansNonPersonalisedAds) {
  // The failed form counts as answered, so the network starts and rewarded ads load, only without
  // personalisation.
  AdNetworkManager& network = StartNetwork("latency=0.5,fail=consent", false);
  EXPECT_EQ(ConsentPopup::GetInstance(), nullptr);
  EXPECT_EQ(world->Prefs().GetInt(StoredKeys::GdprAcept, -1), 0);
  EXPECT_EQ(network.IsInitialized(), std::optional<bool>(true));
  EXPECT_FALSE(network.Network().Personalised());
  EXPECT_TRUE(AdService::Get().RewardedReady());
}

TEST_F(AdFormats, WhileTheConsentFormWaitsNoInterstitialOrBannerShows) {
  AdNetworkManager& network = StartNetwork("latency=0.5", false);
  ASSERT_NE(ConsentPopup::GetInstance(), nullptr);
  // Called on the controller itself, so the missing consent must be what stops it, with no
  // frequency count in between.
  ads->ShowInterstitialAd(std::string("IAd_PauseToHome"));
  ads->ShowBannerAd(BannerAdKind::Adaptive);
  EXPECT_EQ(AdSimulatorPopup::GetInstance(), nullptr);
  EXPECT_FALSE(network.Banner().IsShowing(BannerAdKind::Adaptive));
  ConsentPopup::GetInstance()->OnClickPersonalised();
  Seconds(2);
  // The refused banner request was remembered: no second call is made, and two seconds after the
  // answer it shows.
  EXPECT_TRUE(network.Banner().IsShowing(BannerAdKind::Adaptive)) << "the banner once allowed";
  EXPECT_NE(network.Network().BannerNode(), nullptr);
}

TEST_F(AdFormats, AFailedStartIsLoggedAndMayBeAskedAgain) {
  AdNetworkManager& network = StartNetwork("latency=0.5,fail=start");
  // A failed start leaves the state without a value, the same as before any attempt, which is what
  // permits another one.
  EXPECT_FALSE(network.IsInitialized().has_value());
  EXPECT_TRUE(Logged("Ad network start failed."));
  EXPECT_FALSE(AdService::Get().RewardedReady());
  // Changing a copy of the current settings keeps the latency and clears only the failure.
  SimulatedAdSettings working = network.Network().Settings();
  working.failStart = false;
  network.Network().SetSettings(working);
  // Answering the consent question again is what starts the network a second time; the two seconds
  // after it cover the start and the loads.
  if (ConsentService* consent = ConsentService::Find()) consent->ShowConsent();
  Seconds(1);
  ConsentPopup::GetInstance()->OnClickPersonalised();
  Seconds(2);
  EXPECT_EQ(network.IsInitialized(), std::optional<bool>(true));
  EXPECT_TRUE(AdService::Get().RewardedReady());
}

TEST(SimulatedAdSettingsTest, ReadsTheOptionAndRefusesWhatItCannotRead) {
  SimulatedAdSettings settings;
  std::string error;
  // Covers a space after the comma and two failures joined by a plus sign; the third failure must
  // stay off.
  EXPECT_TRUE(settings.Parse("fill=0.25, latency=3,fail=load+consent", error)) << error;
  EXPECT_DOUBLE_EQ(settings.fill, 0.25);
  EXPECT_DOUBLE_EQ(settings.latency, 3);
  EXPECT_TRUE(settings.failLoad && settings.failConsent && !settings.failStart);
  // In order: a share above 1, a missing number, a negative time, an unknown failure and an
  // unknown key.
  for (const char* bad : {"fill=2", "fill=", "latency=-1", "fail=everything", "colour=red"}) {
    // Each bad text is parsed into a fresh copy of the good settings, so a change made before the
    // refusal would show in the comparison.
    SimulatedAdSettings kept = settings;
    EXPECT_FALSE(kept.Parse(bad, error)) << bad;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(kept.ToString(), settings.ToString()) << "a refused option changes nothing";
  }
}

TEST_F(AdFormats, AFillRateFillsThatShareOfLoadsEvenly) {
  // The share is spread evenly and not drawn at random, so ten loads at 0.5 give exactly 5 and the
  // test cannot vary between runs.
  AdNetworkManager& network = StartNetwork("latency=0,fill=0.5");
  int filled = 0;
  for (int i = 0; i < 10; ++i) {
    // An adId of 0 marks a load that was not filled, so the comparison adds 1 or 0.
    network.Network().Load(AdFormat::Interstitial,
                           [&filled](const AdLoadResult& r) { filled += r.adId != 0; });
    // Even without latency the answer needs a frame to arrive.
    Seconds(kFrame);
  }
  EXPECT_EQ(filled, 5);
}

}  // namespace

namespace {

// The device's back key skips the simulated ad (no reward), Enter closes it (the reward).
TEST_F(AdFormats, TheKeysAnswerTheSimulatedAdAsItsButtonsDo) {
  StartNetwork();
  int paid = 0;
  int cancelled = 0;
  // One shared request keeps both counts running across the two ads, so the second half also shows
  // that the first answer did not repeat.
  auto request = [&] {
    return ShowRewardedAd(
        RewardedAdKind::FreeGems, [&paid] { ++paid; }, [&cancelled] { ++cancelled; });
  };
  ASSERT_TRUE(request());
  Seconds(0.5);  // the popup has scaled in and draws
  EXPECT_TRUE(world->GetInput().KeyDown(engine::Key::Back));
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(paid, 0);
  // The next rewarded ad has to be loaded, or the second request would be refused.
  Seconds(1.5);
  ASSERT_TRUE(request());
  Seconds(0.5);
  // Only half a second was watched, yet this pays, because Enter acts as the close button and not
  // as the skip button.
  EXPECT_TRUE(world->GetInput().KeyDown(engine::Key::Confirm));
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(cancelled, 1);
}

// After a rewarded video the player is left alone for a while: no interstitial of any kind
// within the remote gap, counted from the moment the video ended.
struct GapCase {
  const char* what;
  std::optional<const char*> remote;  // "IAd_GapAfterRewarded"; none: the initial 30 s
  // Counted from the close of the rewarded ad.
  double waitSeconds;
  bool shown;
};

void PrintTo(const GapCase& c, std::ostream* os) {
  *os << c.what;
}

// Each row runs in its own world, so the gap left by one rewarded ad cannot reach the next row.
class GapAfterRewarded : public AdFormats, public ::testing::WithParamInterface<GapCase> {};

TEST_P(GapAfterRewarded, KeepsInterstitialsAwayForItsSeconds) {
  const GapCase& c = GetParam();
  StartNetwork();
  if (c.remote) {
    // The lookup stands in for a fetched set with a single key; nullopt tells Apply that the
    // others have no value.
    values->Apply([&c](std::string_view key) -> std::optional<std::string> {
      if (key == "IAd_GapAfterRewarded") return std::string(*c.remote);
      return std::nullopt;
    });
  }
  ASSERT_TRUE(ShowRewardedAd(RewardedAdKind::Continue, [] {}));
  // The gap starts here. The ad is closed at once, so none of the waiting time is spent watching.
  AdSimulatorPopup::GetInstance()->OnClickClose();
  Seconds(c.waitSeconds);
  const size_t i = static_cast<size_t>(InterstitialAds::PauseToHome);
  // With a frequency of 1 the first request would show, which leaves the gap as the only reason
  // for a refusal.
  values->counter_IAd[i] = 1;
  AdService::Get().ShowInterstitial("PauseToHome");
  EXPECT_EQ(AdSimulatorPopup::GetInstance() != nullptr, c.shown);
}

// 29 seconds fall inside the initial 30 and 31 outside. A remote 10 lets the ad through after 11,
// and a remote 0 removes the gap altogether.
INSTANTIATE_TEST_SUITE_P(
    Ads, GapAfterRewarded,
    ::testing::Values(GapCase{"at_once", std::nullopt, 1, false},
                      GapCase{"before_thirty_seconds", std::nullopt, 29, false},
                      GapCase{"after_thirty_seconds", std::nullopt, 31, true},
                      GapCase{"remote_ten_after_eleven", "10", 11, true},
                      GapCase{"remote_zero", "0", 1, true}),
    [](const ::testing::TestParamInfo<GapCase>& param) { return param.param.what; });

// The video task counts every rewarded video that paid, whichever button asked for it.
TEST_F(AdFormats, EveryPaidRewardedVideoCountsForTheVideoTask) {
  StartNetwork();
  DailyTasks::Initialize();
  // The result is compared with this value, so the test does not depend on where the task stood.
  const BigNum before = DailyTasks::GetInstance().Get(DailyTasks::kWatchVideos).value;
  const RewardedAdKind kinds[] = {RewardedAdKind::FreeGems, RewardedAdKind::Continue,
                                  RewardedAdKind::NewHighestGems, RewardedAdKind::Skin};
  int paid = 0;
  for (RewardedAdKind kind : kinds) {
    ASSERT_TRUE(ShowRewardedAd(kind, [&paid] { ++paid; })) << RewardedAdName(kind);
    // Long enough to earn the reward, so each of the four videos counts as watched and not merely
    // as closed.
    Seconds(AdSimulatorPopup::kRewardSeconds + 0.5);
    AdSimulatorPopup::GetInstance()->OnClickClose();
    Seconds(1.5);  // the next ad loads
  }
  // Skipped before its reward: not watched, not counted.
  ASSERT_TRUE(ShowRewardedAd(RewardedAdKind::HomeGems, [&paid] { ++paid; }));
  AdSimulatorPopup::GetInstance()->OnClickSkip();
  // Five videos were shown and four of them paid; the task rises by the same four, so the skipped
  // one appears in neither number.
  EXPECT_EQ(paid, 4);
  EXPECT_EQ(DailyTasks::GetInstance().Get(DailyTasks::kWatchVideos).value, before + 4);
}

}  // namespace
