// What the ad formats write to the analytics, through the real controllers on the simulated
// network: the game service's ad events and revenue always, the platform's events only once a
// fetched remote set was activated in this run.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "AdNetworkFixture.h"
#include "ads/RemoteConfig.h"
#include "ads/VideoAdGate.h"
#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "progress/AdService.h"
#include "shell/ButtonAnalytics.h"
#include "shell/RewardedAd.h"

namespace {

// The lines as AnalyticsLines writes them.
std::string Ad(const std::string& action, const std::string& type,
               const std::string& placement = "") {
  // With no placement given the line ends in a bare "placement=", so Ad("Open", "RewardedVideo")
  // expects "game/ad action=Open type=RewardedVideo network=SimulatedNetwork placement=".
  return "game/ad action=" + action + " type=" + type +
         " network=SimulatedNetwork placement=" + placement;
}
// The ad unit is the common prefix plus the format's own word: "rewarded" gives
// adUnit=upmerge-sim-rewarded.
std::string Impression(const std::string& unit) {
  return "game/ad_revenue adUnit=upmerge-sim-" + unit + " event=impression";
}
// The simulated network earns nothing, so a paid line is expected with a value of 0; what counts
// is that the event is written at all.
std::string Paid(const std::string& unit) {
  return "game/ad_revenue adUnit=upmerge-sim-" + unit + " event=paid valueMicros=0 currency=USD";
}
// "none" is the placement expected while no tracked button has been clicked in this world.
std::string RewardedAvailable(const std::string& placement = "none") {
  return "platform/RewardedAd_Available placement=" + placement;
}

// The helpers are public because the case table further down calls them from lambdas, which stand
// outside the class.
class AdAnalytics : public AdNetworkFixture {
 public:
  // Neither analytics nor network is started here, since each test picks the order itself:
  // analytics first, then perhaps the remote set, then the network, whose first loads already
  // write lines.
  void SetUp() override { MakeWorld(); }

  // A fetched set activated in this run, as after a successful fetch.
  void ActivateRemote() {
    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before Begin is given its path.
    const std::string file = (m_remote / "remote.json").string();
    std::ofstream(file) << R"({"RewardAmount": "100"})";
    RemoteConfig* remote = RemoteConfig::GetInstance();
    remote->Begin(file);
    // The fetch has five seconds to finish. A failed ASSERT leaves only this helper, not the test
    // that called it.
    ASSERT_TRUE(remote->FinishFetch(std::chrono::seconds(5)));
    ASSERT_TRUE(remote->isAnalyticsInitialized);
  }
  // The lines written since from.
  std::vector<std::string> LinesSince(size_t from) const {
    // The whole log is read again and its first lines dropped, so from has to be a count taken
    // earlier in the same world; a count larger than the log would put the iterator past its end.
    std::vector<std::string> lines = AnalyticsLines();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(from));
    return lines;
  }
  // Both callbacks do nothing, as only the written lines matter here. The ad stays open for the
  // given seconds and is then answered by the skip or the close button.
  void WatchRewarded(double seconds, bool skip) {
    ShowRewardedAd(
        RewardedAdKind::FreeGems, [] {}, [] {});
    // The popup is there as soon as ShowRewardedAd returns, with no frame in between, so a missing
    // one means that no ad was shown.
    AdSimulatorPopup* ad = AdSimulatorPopup::GetInstance();
    ASSERT_NE(ad, nullptr);
    Seconds(seconds);
    skip ? ad->OnClickSkip() : ad->OnClickClose();
  }
  // Closes the simulated ad on screen, if any, and lets the next one load.
  void CloseAd() {
    // Doing nothing without a popup lets the cases that show no ad share this helper. The second
    // that follows is longer than the 0.5 seconds of latency in the case table, so the lines of
    // the next load still fall within the measured stretch.
    if (AdSimulatorPopup* ad = AdSimulatorPopup::GetInstance()) ad->OnClickClose();
    Seconds(1);
  }

 private:
  // The fixture owns the directory and gtest builds a new fixture for each test, so a set written
  // by one test is not found by the next.
  TempDir m_remote{"upmerge-ad-remote"};
};

// --- one ad use per case, with and without an activated remote set

struct AdCase {
  // Serves both as the printed value and as the first half of the generated test name, so it must
  // be unique and hold only letters, digits and underscores.
  const char* what;
  const char* settings;
  // Runs after the network's first loads and gets the running fixture, through which it reaches
  // the world, the values and the controllers.
  std::function<void(AdAnalytics&)> act;
  std::vector<std::string> lines;  // "platform/..." lines only when activated
};

// gtest finds this function by its argument's type, also for the element inside the tuple; without
// it a failure would print the struct as raw bytes.
void PrintTo(const AdCase& c, std::ostream* os) {
  *os << c.what;
}

// Each parameter pairs a case with a flag telling whether a remote set is activated before the
// network starts.
class AdUse : public AdAnalytics, public ::testing::WithParamInterface<std::tuple<AdCase, bool>> {};

TEST_P(AdUse, WritesExactlyItsLines) {
  const auto& [c, activated] = GetParam();
  StartAnalytics();
  // The activation has to precede StartNetwork, and the line count is taken after both, so the
  // lines of the first loads stay out of the comparison.
  if (activated) ActivateRemote();
  StartNetwork(c.settings);
  const size_t before = AnalyticsLines().size();
  c.act(*this);
  std::vector<std::string> expected;
  // rfind with position 0 can match only at the very start, so this is a prefix test: without an
  // activation the "platform/" lines are dropped from the expectation and the rest keep their
  // order.
  for (const std::string& line : c.lines)
    if (activated || line.rfind("platform/", 0) != 0) expected.push_back(line);
  // Comparing whole vectors checks text, order and number at once, so an additional line fails the
  // case as much as a missing one.
  EXPECT_EQ(LinesSince(before), expected);

  // Nothing about the player: every event holds only these fields, and no user property is set
  // by an ad.
  const std::set<std::string> fields = {"service",        "name", "params",
                                        "userProperties", "time", "id"};
  // Looks at the events of the whole run, those of the network's first loads included, and not
  // just at the ones since the count was taken.
  for (const nlohmann::ordered_json& event : AnalyticsEvents()) {
    std::set<std::string> keys;
    for (const auto& [key, value] : event.items())
      keys.insert(key);
    // Equality of the sets fails on a missing field as well as on an added one, so a new event
    // field has to be entered in the list above.
    EXPECT_EQ(keys, fields) << event.dump();
    EXPECT_TRUE(event["userProperties"].empty()) << event.dump();
  }
}

// A tenth of a second beyond the reward time, so that the reward has been earned when the ad is
// closed.
const double kWatched = AdSimulatorPopup::kRewardSeconds + 0.1;

// Combine crosses the ten cases with both flag values, which makes twenty tests.
INSTANTIATE_TEST_SUITE_P(Ads, AdUse,
                         ::testing::Combine(
                             ::testing::Values(AdCase{"rewarded_watched",
                                                      "latency=0.5",
                                                      [](AdAnalytics& test) {
                                                        // WatchRewarded has already closed the ad, so
                                                        // CloseAd only lets the time pass in which the next
                                                        // one loads. That load accounts for the last two
                                                        // lines, the platform's before the game's.
                                                        test.WatchRewarded(kWatched, false);
                                                        test.CloseAd();
                                                      },
                                                      {Ad("Open", "RewardedVideo"),
                                                       Impression("rewarded"), Paid("rewarded"),
                                                       Ad("RewardReceived", "RewardedVideo"),
                                                       Ad("Close", "RewardedVideo"),
                                                       RewardedAvailable(),
                                                       Ad("Loaded", "RewardedVideo")}},
                                               AdCase{"rewarded_closed_early",
                                                      "latency=0.5",
                                                      [](AdAnalytics& test) {
                                                        // One second is too short for the reward: Close is
                                                        // still written, but RewardReceived is not.
                                                        test.WatchRewarded(1, false);
                                                        test.CloseAd();
                                                      },
                                                      {Ad("Open", "RewardedVideo"),
                                                       Impression("rewarded"), Paid("rewarded"),
                                                       Ad("Close", "RewardedVideo"),
                                                       RewardedAvailable(),
                                                       Ad("Loaded", "RewardedVideo")}},
                                               AdCase{"rewarded_skipped",
                                                      "latency=0.5",
                                                      [](AdAnalytics& test) {
                                                        // A skip is reported as FailedShow in place of
                                                        // Close, although the ad was opened and its
                                                        // impression counted.
                                                        test.WatchRewarded(1, true);
                                                        test.CloseAd();
                                                      },
                                                      {Ad("Open", "RewardedVideo"),
                                                       Impression("rewarded"), Paid("rewarded"),
                                                       Ad("FailedShow", "RewardedVideo"),
                                                       RewardedAvailable(),
                                                       Ad("Loaded", "RewardedVideo")}},
                                               AdCase{"rewarded_failed_to_load",
                                                      "latency=0.5,fail=load",
                                                      [](AdAnalytics& test) {
                                                        // WatchRewarded would fail here on its missing
                                                        // popup, so the ad is requested directly. Nothing
                                                        // was loaded, hence a single FailedShow with no
                                                        // impression, and no later load succeeds to add a
                                                        // Loaded line.
                                                        ShowRewardedAd(RewardedAdKind::FreeGems,
                                                                       [] {});
                                                        test.CloseAd();
                                                      },
                                                      {Ad("FailedShow", "RewardedVideo")}},
                                               AdCase{
                                                   "interstitial_at_a_placement",
                                                   "latency=0.5",
                                                   [](AdAnalytics& test) {
                                                     // The caller passes the bare name, while the line
                                                     // carries it with the prefix "IAd_". Closing an
                                                     // interstitial adds no line of its own; the last one
                                                     // comes from the next load.
                                                     AdService::Get().ShowInterstitial(
                                                         "PauseToHome");
                                                     test.CloseAd();
                                                   },
                                                   {Ad("Show", "Interstitial", "IAd_PauseToHome"),
                                                    Impression("interstitial"),
                                                    Paid("interstitial"),
                                                    Ad("Loaded", "Interstitial")}},
                                               AdCase{"interstitial_none_loaded",
                                                      "latency=0.5,fail=load",
                                                      [](AdAnalytics& test) {
                                                        // The refused request still names its placement,
                                                        // unlike the rewarded one, whose placement stays
                                                        // empty.
                                                        AdService::Get().ShowInterstitial(
                                                            "PauseToHome");
                                                        test.CloseAd();
                                                      },
                                                      {Ad("FailedShow", "Interstitial",
                                                          "IAd_PauseToHome")}},
                                               AdCase{"ad_break",
                                                      "latency=0.5",
                                                      [](AdAnalytics& test) {
                                                        // The break reports its placement as "AdBreak",
                                                        // without the prefix that the named placements get.
                                                        test.ads->ShowAdBreak();
                                                        test.CloseAd();
                                                      },
                                                      {Ad("Show", "Interstitial", "AdBreak"),
                                                       Impression("interstitial"),
                                                       Paid("interstitial"),
                                                       Ad("Loaded", "Interstitial")}},
                                               AdCase{"video_gate_interstitial",
                                                      "latency=0.5",
                                                      [](AdAnalytics& test) {
                                                        // All callbacks are left empty and the gems are 0,
                                                        // so the gate adds nothing but its own placement
                                                        // name to the usual interstitial lines.
                                                        VideoAdGate::GetInstance().Play(
                                                            VideoAdKind::GoToMainPage, {}, {}, 0,
                                                            {});
                                                        test.CloseAd();
                                                      },
                                                      {Ad("Show", "Interstitial", "VideoAdGate"),
                                                       Impression("interstitial"),
                                                       Paid("interstitial"),
                                                       Ad("Loaded", "Interstitial")}},
                                               AdCase{"app_open",
                                                      "latency=0.5",
                                                      [](AdAnalytics& test) {
                                                        // A counter of 0 keeps the frequency rule from
                                                        // holding the ad back, so the return to the
                                                        // foreground raised below shows it at once.
                                                        test.values->counter_AppOpenAd = 0;
                                                        test.world->GetPlatform()
                                                            .applicationPaused.Raise(false);
                                                        // A failure here ends only the lambda; the
                                                        // comparison of the lines still runs afterwards.
                                                        ASSERT_NE(AdSimulatorPopup::GetInstance(),
                                                                  nullptr);
                                                        test.CloseAd();
                                                      },
                                                      {Impression("app-open"), Paid("app-open")}},
                                               AdCase{"banner",
                                                      "latency=0.5",
                                                      [](AdAnalytics& test) {
                                                        // A banner opens no popup, so CloseAd merely gives
                                                        // it a second to load. The empty list states that
                                                        // loading, showing and hiding it writes nothing.
                                                        test.ads->ShowBannerAd(
                                                            BannerAdKind::Adaptive);
                                                        test.CloseAd();
                                                        test.ads->HideAllBanners();
                                                      },
                                                      {}}),
                             ::testing::Bool()),
                         [](const auto& param) {
                           // Joins the case and the flag, as in "rewarded_watched_activated", so
                           // that the two runs of a case get different test names.
                           return std::string(std::get<0>(param.param).what) +
                                  (std::get<1>(param.param) ? "_activated" : "_not_activated");
                         });

// --- the network's first loads, and the placement a tracked button gives

TEST_F(AdAnalytics, TheFirstLoadsReachThePlatformOnlyAfterAnActivatedFetch) {
  StartAnalytics();
  StartNetwork();
  // The whole log is compared, not a part of it, which also shows that starting the analytics
  // writes no line by itself.
  EXPECT_EQ(AnalyticsLines(), (std::vector<std::string>{Ad("Loaded", "RewardedVideo"),
                                                        Ad("Loaded", "Interstitial")}));

  // A new world begins with an empty activation state, so the same start can be repeated with a
  // fetched set.
  MakeWorld();
  StartAnalytics();
  // Counted before the activation, so the comparison below would also catch a line written by the
  // activation itself.
  const size_t before = AnalyticsLines().size();
  ActivateRemote();
  StartNetwork();
  // Of the first loads only the rewarded one has a platform line, and it comes ahead of the game's
  // line for the same load.
  EXPECT_EQ(LinesSince(before),
            (std::vector<std::string>{RewardedAvailable(), Ad("Loaded", "RewardedVideo"),
                                      Ad("Loaded", "Interstitial")}));
}

TEST_F(AdAnalytics, TheLastTrackedButtonIsTheRewardedPlacement) {
  StartAnalytics();
  ActivateRemote();
  StartNetwork();
  engine::Node* node = world->CreateNode("btn_video");
  auto* button = node->AddComponent<engine::Button>();
  ButtonAnalytics::Track(node, "Shop", "FreeVideo");
  Seconds(kFrame);  // its Start
  const size_t before = AnalyticsLines().size();
  // The click writes the button's own platform line and leaves "FreeVideo" as the placement for
  // the rewarded ad that becomes available later.
  button->Click();
  WatchRewarded(1, false);
  CloseAd();
  const std::vector<std::string> lines = LinesSince(before);
  // front() on an empty vector is undefined, so the test has to stop here if nothing was written.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "platform/Btn_Shop_FreeVideo");
  // The click, Open, impression, paid, Close, available and Loaded make seven lines, so size() - 2
  // is index 5, the platform's line just ahead of the final Loaded.
  EXPECT_EQ(lines[lines.size() - 2], RewardedAvailable("FreeVideo"));
}

}  // namespace
