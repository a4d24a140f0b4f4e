/*
 * Checks how remotely supplied settings texts become typed game values, first through the apply
 * pass alone and then through a whole run of the game. The apply tests hand RemoteValues::Apply a
 * lookup function and compare the fields, the report and the logged warnings. The run tests put a
 * set or an address into the store, call Begin, then step frames until the fetch has been handled,
 * because the result is taken in from the frame loop. A usable document changes the values and is
 * kept for the next start, while a failed fetch leaves the stored set in force. LogLines hears
 * only what is logged during its life, so it is created before the call under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdManager.h"
#include "ads/RemoteConfig.h"
#include "ads/RemoteValues.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/RemoteSettings.h"
#include "progress/StoredKeys.h"
#include "support/LoopbackHttpServer.h"
#include "support/ParamNames.h"
#include "support/QuietLog.h"
#include "support/StoredWorld.h"
#include "support/TempDir.h"

namespace {

// Every line the log heard while it lives.
class LogLines {
 public:
  LogLines() {
    // The listener holds this object's address, so the object must stay where it was built until
    // the destructor removes the listener. Levels other than Info land in warnings, so an empty
    // warnings list also means that no error was logged.
    m_id = engine::Log::AddListener([this](engine::Log::Level level, std::string_view line) {
      (level == engine::Log::Level::Info ? infos : warnings).emplace_back(line);
    });
  }
  ~LogLines() { engine::Log::RemoveListener(m_id); }
  // Searches both lists for a part of a line, so a test need not know at which level a message was
  // logged.
  bool Heard(const std::string& text) const {
    for (const auto* lines : {&infos, &warnings})
      for (const std::string& line : *lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> infos;
  std::vector<std::string> warnings;

 private:
  engine::Log::ListenerId m_id = 0;
};

// Every field of the remote values, for comparing two sets whole.
auto Fields(const RemoteValues& v) {
  // The tuple holds references into v, so it is compared at once and must not outlive v. Comparing
  // two such tuples compares the values they refer to.
  return std::tie(v.state_AllAds, v.state_AppOpenAd, v.counter_AppOpenAd, v.state_BannerAds,
                  v.state_RewardedAds, v.state_ShowRateUs, v.counter_RateUs, v.state_NoInternet,
                  v.state_IAd_AdBreak, v.rewardAmount, v.powerUpPrices, v.startEliminationFrom,
                  v.adBreakTimer, v.state_IAd, v.counter_IAd);
}

// A text in each key's form that differs from the values before any pass, and one that does not
// fit the form.
std::string GoodText(const RemoteValues::Key& key) {
  switch (key.form) {
    case RemoteValues::Form::Boolean:
      return "off";  // every switch is on before a pass
    // The fraction shows that a number is cut, not rounded: 777.9 is stored as 777, just as 512.9
    // gives 512 in the form cases below.
    case RemoteValues::Form::Number:
      return "777.9";
    case RemoteValues::Form::SwitchFrequency:
      return "1_4";
    case RemoteValues::Form::Triple:
      return "11_22_33";
    case RemoteValues::Form::SwitchOnly:
      return "0";
    case RemoteValues::Form::SwitchSeconds:
      return "0_90";
  }
  // Reached only if the form is none of the cases above. A new form needs its own good and bad
  // text here and in BadText, or the apply test has nothing meaningful to feed it.
  return {};
}
std::string BadText(const RemoteValues::Key& key) {
  switch (key.form) {
    case RemoteValues::Form::Boolean:
      return "maybe";
    case RemoteValues::Form::Number:
      return "12ab";
    case RemoteValues::Form::SwitchFrequency:
      // The separator promises a second part that is missing. A plain "1" would be accepted, as
      // the Ad_AppOpen case shows.
      return "1_";
    case RemoteValues::Form::Triple:
      // Two prices where the form needs three.
      return "300_200";
    case RemoteValues::Form::SwitchOnly:
      return "yes";
    case RemoteValues::Form::SwitchSeconds:
      return "1_soon";
  }
  return {};
}

// Copies what one key sets from `from` into `to`.
void CopyKey(const RemoteValues::Key& key, const RemoteValues& from, RemoteValues& to) {
  // A negative placement marks a key that belongs to no interstitial. Otherwise the same index
  // picks the switch and the counter, so both are copied together.
  if (key.placement >= 0) {
    to.state_IAd[static_cast<size_t>(key.placement)] =
        from.state_IAd[static_cast<size_t>(key.placement)];
    to.counter_IAd[static_cast<size_t>(key.placement)] =
        from.counter_IAd[static_cast<size_t>(key.placement)];
  }
  // flag and number are pointers to members and are null where a key has no such field, hence the
  // checks before they are followed.
  if (key.flag) to.*key.flag = from.*key.flag;
  if (key.number) to.*key.number = from.*key.number;
  // The three prices are one array that neither member pointer covers, so this form is copied by
  // name.
  if (key.form == RemoteValues::Form::Triple) to.powerUpPrices = from.powerUpPrices;
}

}  // namespace

// --- the apply pass on its own

TEST(RemoteApplyPass, ABadValueAtAnyPositionKeepsOnlyThatKey) {
  const QuietLog quietLog;
  RemoteValues allGood;
  // The lookup result is dereferenced unchecked, so FindKey has to know each name that Apply asks
  // for.
  allGood.Apply([](std::string_view name) { return GoodText(*RemoteValues::FindKey(name)); });
  for (const RemoteValues::Key& bad : RemoteValues::Keys()) {
    SCOPED_TRACE(std::string(bad.name));
    RemoteValues values;
    // Taken before the pass, this copy holds what the bad key's fields must still contain
    // afterwards.
    const RemoteValues before = values;
    LogLines log;
    const RemoteValues::ApplyReport report = values.Apply([&](std::string_view name) {
      const RemoteValues::Key& key = *RemoteValues::FindKey(name);
      return name == bad.name ? BadText(key) : GoodText(key);
    });
    // The expected set is the all-good result with one key put back. If the bad key is a Number,
    // its field keeps the starting value while the other Number keys become 777. A pass that
    // stopped at the first bad key would fail here for any key but the last.
    RemoteValues expected = allGood;
    CopyKey(bad, before, expected);
    EXPECT_TRUE(Fields(values) == Fields(expected));
    EXPECT_EQ(report.bad, std::vector<std::string>{std::string(bad.name)});
    // Together with the check above, this shows that a key is reported either as bad or as
    // applied, so the counts add up to the full key list.
    EXPECT_EQ(report.applied.size(), RemoteValues::Keys().size() - 1);
    // This has to be an ASSERT, since the next line reads the first warning and must not run on an
    // empty list.
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find(std::string(bad.name)), std::string::npos);
  }
}

struct FormCase {
  const char* key;
  const char* text;
  // Judges the values after the pass. A predicate lets one table cover switches, counters, prices
  // and combinations of them.
  std::function<bool(const RemoteValues&)> holds;
  // GoogleTest finds this friend by argument-dependent lookup and prints the key and text of a
  // failing case instead of raw bytes.
  friend void PrintTo(const FormCase& c, std::ostream* os) { *os << c.key << " = " << c.text; }
};

class RemoteForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(RemoteForms, ATextSetsItsFields) {
  RemoteValues values;
  const FormCase& c = GetParam();
  // The return type is spelled out because the two returns differ in type. An empty optional means
  // that the source has no text for the key, which is not the same as a bad text.
  const auto report = values.Apply([&](std::string_view name) -> std::optional<std::string> {
    if (name == c.key) return c.text;
    return std::nullopt;
  });
  // Only one key gets a text in each case, so this also proves that absent keys are not reported
  // as bad.
  EXPECT_TRUE(report.bad.empty());
  EXPECT_TRUE(c.holds(values));
}

// A text that fits its form but lies under the key's lowest value is named as such.
TEST(RemoteWarnings, NameTheRealProblem) {
  const QuietLog quietLog;
  const struct {
    const char* key;
    const char* text;
    const char* says;
  } cases[] = {
      {"StartEliminationFrom", "1", "is below the lowest value it takes, 2"},
      {"StartEliminationFrom", "one", "is not a number"},
      {"IAd_AdBreak", "1_0", "is below the lowest value it takes, 1"},
  };
  for (const auto& c : cases) {
    RemoteValues values;
    LogLines log;
    values.Apply([&c](std::string_view name) -> std::optional<std::string> {
      if (name == c.key) return std::string(c.text);
      return std::nullopt;
    });
    ASSERT_EQ(log.warnings.size(), 1u) << c.key << " = " << c.text;
    // Streaming the real line shows the wording that was logged when the expected phrase is not in
    // it.
    EXPECT_NE(log.warnings[0].find(c.says), std::string::npos) << log.warnings[0];
  }
}

// These index state_IAd and counter_IAd, the same arrays that a key's placement points into.
constexpr size_t kPauseToHome = static_cast<size_t>(InterstitialAds::PauseToHome);
constexpr size_t kSplash = static_cast<size_t>(InterstitialAds::SplashToHome);
// The key "IAd_NewBlockCreated" sets the NewHighestPopup placement; the two names do not match.
constexpr size_t kNewBlock = static_cast<size_t>(InterstitialAds::NewHighestPopup);

// The cases pin the rules that are easy to break. "0_2" turns a switch off yet still stores the
// counter 2, while "2_3" is off because its first part is not 1. "1_-2" raises the counter to 1
// without a complaint. "1_5" for IAd_NewBlockCreated leaves its counter at 1, not 5. "0" for
// IAd_AdBreak carries no seconds, so the timer reads 200.
INSTANTIATE_TEST_SUITE_P(
    EveryForm, RemoteForms,
    ::testing::Values(
        FormCase{"Ad_AppOpen", "1",
                 [](auto& v) { return v.state_AppOpenAd && v.counter_AppOpenAd == 1; }},
        FormCase{"Ad_AppOpen", "0_2",
                 [](auto& v) { return !v.state_AppOpenAd && v.counter_AppOpenAd == 2; }},
        FormCase{"Ad_BannerAds", "1_1_1", [](auto& v) { return v.state_BannerAds; }},
        FormCase{"Ad_BannerAds", "0_1_1", [](auto& v) { return !v.state_BannerAds; }},
        FormCase{"Ad_AllAds", "FALSE", [](auto& v) { return !v.state_AllAds; }},
        FormCase{"Ad_RewardedAds", "", [](auto& v) { return !v.state_RewardedAds; }},
        FormCase{"StartEliminationFrom", "512.9",
                 [](auto& v) { return v.startEliminationFrom == 512; }},
        FormCase{"ShowRateUs", "1_3",
                 [](auto& v) { return v.state_ShowRateUs && v.counter_RateUs == 3; }},
        FormCase{"PowerUpPrices", "300_200_200",
                 [](auto& v) {
                   return v.powerUpPrices == std::array<int32_t, 3>{300, 200, 200};
                 }},
        FormCase{"IAd_SplashToHome", "no", [](auto& v) { return !v.state_IAd[kSplash]; }},
        FormCase{
            "IAd_PauseToHome", "1_3",
            [](auto& v) { return v.state_IAd[kPauseToHome] && v.counter_IAd[kPauseToHome] == 3; }},
        FormCase{"IAd_PauseToHome", "2_3", [](auto& v) { return !v.state_IAd[kPauseToHome]; }},
        FormCase{
            "IAd_PauseToHome", "1_-2",
            [](auto& v) { return v.state_IAd[kPauseToHome] && v.counter_IAd[kPauseToHome] == 1; }},
        FormCase{"IAd_GapAfterRewarded", "45",
                 [](auto& v) { return v.interstitialGapAfterRewarded == 45; }},
        FormCase{"IAd_NewBlockCreated", "1_5",
                 [](auto& v) { return v.state_IAd[kNewBlock] && v.counter_IAd[kNewBlock] == 1; }},
        FormCase{"IAd_AdBreak", "1_90",
                 [](auto& v) { return v.state_IAd_AdBreak && v.adBreakTimer == 90; }},
        FormCase{"IAd_AdBreak", "0",
                 [](auto& v) { return !v.state_IAd_AdBreak && v.adBreakTimer == 200; }}),
    [](const auto& p) {
      // Several cases share a key, so the text is added to keep the generated test names unique,
      // which GoogleTest requires.
      return testsupport::ParamName(p.param.key) + "_" + testsupport::ParamName(p.param.text);
    });

// --- the run: defaults, sources, activation, the next start

class RemoteConfigTest : public StoredWorldTest {
 protected:
  // The world is open before a test body starts, so a test can fill the store first and call Begin
  // afterwards, as a real start would find it.
  RemoteConfigTest() { OpenWorld(); }
  // A new run of the game on the same store.
  void Restart() { OpenWorld(); }
  // An empty source stands for no address given for this run; Begin then works from what the store
  // holds. After Restart, call this again and use the new reference rather than the earlier one.
  RemoteConfig& Begin(const std::string& source, RemoteFetchSettings settings = {}) {
    RemoteConfig* remote = RemoteConfig::GetInstance();
    remote->Begin(source, settings);
    return *remote;
  }
  // Steps frames (each a little real time) until the fetch has been handled; the frames stepped.
  int FramesUntilFetched(int maxFrames = 2000) {
    // Returns 0 when nothing is in flight. The limit of 2000 frames with a 2 ms sleep allows at
    // least 4 seconds of real time before the wait is given up.
    int frames = 0;
    while (RemoteConfig::GetInstance()->FetchInFlight() && frames < maxFrames) {
      world->Frame(1.0 / 60);
      ++frames;
      // The fetch runs in real time, not game time. Without the sleep the frames could be used up
      // before even a quick answer arrived.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // An EXPECT, because GoogleTest's ASSERT macros return without a value and cannot be used in a
    // function that returns int.
    EXPECT_FALSE(RemoteConfig::GetInstance()->FetchInFlight()) << "the fetch never ended";
    return frames;
  }
  std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = (dir / name).string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anyone gets the path.
    std::ofstream(path) << text;
    return path;
  }
  RemoteValues& Values() { return RemoteValues::Get(); }
  engine::PrefStore& Prefs() { return world->Prefs(); }
};

TEST_F(RemoteConfigTest, TheRegisteredDefaultsAllApplyWithoutAWarning) {
  LogLines log;
  RemoteConfig& remote = Begin("");
  // Begin marks the remote values as checked even though nothing was fetched, whereas
  // isAnalyticsInitialized waits for a successful fetch.
  EXPECT_TRUE(remote.isRemoteChecked);
  EXPECT_FALSE(remote.isAnalyticsInitialized);
  EXPECT_TRUE(log.warnings.empty());
  // The keys after "Ad_BannerAds" apply too.
  EXPECT_TRUE(Values().state_BannerAds);
  EXPECT_EQ(Values().counter_RateUs, 3);
  EXPECT_FALSE(Values().state_NoInternet);
  // The extra parentheses keep the preprocessor from splitting the macro's arguments at the commas
  // inside the braces.
  EXPECT_EQ(Values().powerUpPrices, (std::array<int32_t, 3>{300, 200, 200}));
  // The stored number is the inverse of the switch: off is stored as 1, and the "1" sent in the
  // next test is stored as 0. The fallback -1 tells a missing entry from either.
  EXPECT_EQ(Prefs().GetInt(StoredKeys::NointernetStop, -1), 1);
  // Defaults are not remote values.
  EXPECT_FALSE(RemoteSettings::Get().EverApplied());
  EXPECT_FALSE(remote.FetchInFlight());
}

TEST_F(RemoteConfigTest, AFileIsFetchedActivatedAndInForceAtTheNextStart) {
  // One document mixes usable values, a text that does not fit its key and a key the game does not
  // know, so it shows that neither of the last two spoils the rest.
  const std::string file =
      WriteFile("remote.json", R"({"StartEliminationFrom": "512", "PowerUpPrices": "30_20_10",
                        "NoInternet": "1", "Ad_BannerAds": "nonsense", "FutureKey": "x"})");
  LogLines log;
  RemoteConfig& remote = Begin(file);
  FramesUntilFetched();
  EXPECT_TRUE(log.Heard("Fetching Remote Data "));
  EXPECT_TRUE(log.Heard("Fetch completed successfully!"));
  EXPECT_TRUE(log.Heard("Remote data loaded and ready (last fetch time "));
  EXPECT_EQ(remote.LastFetchStatus(), RemoteConfig::FetchStatus::Success);
  EXPECT_TRUE(remote.isAnalyticsInitialized);
  EXPECT_EQ(Values().startEliminationFrom, 512);
  EXPECT_EQ(RemoteSettings::Get().StartEliminationFrom(), 512);
  // Undo is the third price, so "30_20_10" gives 10.
  EXPECT_EQ(RemoteSettings::Get().PowerUpPrice(PowerUps::Undo), 10);
  EXPECT_EQ(Prefs().GetInt(StoredKeys::NointernetStop, -1), 0);
  // The bad key kept its value and said so; the others applied.
  EXPECT_TRUE(Values().state_BannerAds);
  EXPECT_TRUE(log.Heard("Ad_BannerAds"));
  EXPECT_TRUE(RemoteSettings::Get().EverApplied());

  Restart();
  // With no source given, the values checked below can only come from the set stored by the run
  // before.
  RemoteConfig& again = Begin("");
  EXPECT_FALSE(again.FetchInFlight());
  EXPECT_FALSE(again.isAnalyticsInitialized);  // nothing was fetched in this run
  EXPECT_EQ(Values().startEliminationFrom, 512);
  EXPECT_EQ(Values().powerUpPrices, (std::array<int32_t, 3>{30, 20, 10}));
  // A key without a field is still kept in the active set, so its text can be read after a
  // restart.
  EXPECT_EQ(again.ActiveText("FutureKey"), "x");
  // A stored remote set counts as applied even though this run fetched nothing; the registered
  // defaults alone do not count.
  EXPECT_TRUE(RemoteSettings::Get().EverApplied());
}

struct BadDocument {
  const char* what;
  // A std::string rather than a literal pointer, because the oversized case is built at run time.
  std::string text;
  friend void PrintTo(const BadDocument& d, std::ostream* os) { *os << d.what; }
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one RemoteConfigTest already has.
class RemoteBadDocument : public RemoteConfigTest,
                          public ::testing::WithParamInterface<BadDocument> {};

TEST_P(RemoteBadDocument, ChangesNothingAndSaysWhy) {
  // An earlier run activated a set: it stays in force.
  Prefs().SetString(StoredKeys::RemoteConfigActive, R"({"RewardAmount": "250"})");
  const std::string file = WriteFile("bad.json", GetParam().text);
  LogLines log;
  RemoteConfig& remote = Begin(file);
  FramesUntilFetched();
  EXPECT_EQ(remote.LastFetchStatus(), RemoteConfig::FetchStatus::Failed);
  EXPECT_FALSE(remote.isAnalyticsInitialized);
  EXPECT_EQ(Values().rewardAmount, 250);
  // The stored text itself must be untouched, or the next start would lose the good set although
  // this run still showed 250.
  EXPECT_EQ(Prefs().GetString(StoredKeys::RemoteConfigActive), R"({"RewardAmount": "250"})");
  EXPECT_TRUE(log.Heard("Fetch failed for unknown reason"));
  EXPECT_FALSE(log.warnings.empty());
}

// The document has to be one flat object whose values are strings, so even a plain 9 without
// quotes is refused. The oversized case is well-formed JSON with 71,680 digits, which leaves its
// size as the only reason to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Malformed, RemoteBadDocument,
    ::testing::Values(BadDocument{"not JSON", "{\"RewardAmount\": \"9\""},
                      BadDocument{"an array", "[\"RewardAmount\", \"9\"]"},
                      BadDocument{"a number value", "{\"RewardAmount\": 9}"},
                      BadDocument{"a nested object", "{\"RewardAmount\": {\"a\": \"9\"}}"},
                      BadDocument{"empty", ""},
                      BadDocument{"too large",
                                  "{\"RewardAmount\": \"" + std::string(70 * 1024, '9') + "\"}"}),
    [](const auto& p) {
      std::string name = p.param.what;
      // Test names may not contain spaces, so "not JSON" becomes "not_JSON".
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

TEST_F(RemoteConfigTest, DamagedStoredSetFallsBackToTheDefaults) {
  Prefs().SetString(StoredKeys::RemoteConfigActive, "{not json");
  LogLines log;
  Begin("");
  // 1024 is the registered default. The damaged text is dropped as a whole and reported, and the
  // start goes on.
  EXPECT_EQ(Values().startEliminationFrom, 1024);
  EXPECT_EQ(Values().powerUpPrices, (std::array<int32_t, 3>{300, 200, 200}));
  EXPECT_TRUE(log.Heard("damaged"));
}

TEST_F(RemoteConfigTest, AServedDocumentAppliesOnTheMainThreadWhileFramesGoOn) {
  LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
    // The answer is held back for 400 ms so that many frames pass while the fetch is pending.
    return LoopbackHttpServer::Response::With(200, R"({"StartEliminationFrom": "256"})", {},
                                              std::chrono::milliseconds(400));
  });
  const std::thread::id main = std::this_thread::get_id();
  // Starts as the id of no thread, so the comparison with main also fails if the callback never
  // ran.
  std::thread::id appliedOn;
  RemoteConfig& remote = Begin(server.Url("/config.json"));
  // Subscribing after Begin is early enough, because the fetched set is applied in a later frame.
  // The handle is kept in a variable so that the subscription lasts through the wait.
  core::Subscription onApplied =
      remote.applied.Subscribe([&] { appliedOn = std::this_thread::get_id(); });
  const int frames = FramesUntilFetched();
  // The slow answer took many frames, none of which waited for it.
  EXPECT_GT(frames, 20);
  EXPECT_EQ(appliedOn, main);
  EXPECT_EQ(Values().startEliminationFrom, 256);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].path, "/config.json");
  EXPECT_EQ(server.Requests()[0].method, "GET");
}

TEST_F(RemoteConfigTest, AStoredAddressIsFetchedWithoutTheOption) {
  LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
    return LoopbackHttpServer::Response::With(200, R"({"RewardAmount": "150"})");
  });
  Prefs().SetString(StoredKeys::RemoteConfigAddress, server.Url("/r"));
  Begin("");
  FramesUntilFetched();
  EXPECT_EQ(Values().rewardAmount, 150);
}

TEST_F(RemoteConfigTest, AStoredAddressThatIsNotHttpIsNeverOpened) {
  // The document is valid and would give 150, so the 100 below proves that the file was not read.
  // A file path is taken only as the source passed to Begin, not from the stored address.
  const std::string file = WriteFile("local.json", R"({"RewardAmount": "150"})");
  Prefs().SetString(StoredKeys::RemoteConfigAddress, file);
  LogLines log;
  RemoteConfig& remote = Begin("");
  // Checked without stepping a frame: the stored address is turned down inside Begin and no fetch
  // is started.
  EXPECT_FALSE(remote.FetchInFlight());
  EXPECT_EQ(Values().rewardAmount, 100);
  EXPECT_TRUE(log.Heard("is not http(s)"));
}

struct FailedFetch {
  const char* what;
  LoopbackHttpServer::Response response;
  // Both the status and the log line are compared, since several failures share the status Failed
  // and differ only in their message.
  RemoteConfig::FetchStatus status;
  const char* logged;
  friend void PrintTo(const FailedFetch& f, std::ostream* os) { *os << f.what; }
};

using R = LoopbackHttpServer::Response;

class RemoteFailedFetch : public RemoteConfigTest,
                          public ::testing::WithParamInterface<FailedFetch> {};

TEST_P(RemoteFailedFetch, KeepsTheActiveSet) {
  Prefs().SetString(StoredKeys::RemoteConfigActive, R"({"RewardAmount": "250"})");
  const FailedFetch& c = GetParam();
  LoopbackHttpServer server([&](const LoopbackHttpServer::Request&) { return c.response; });
  LogLines log;
  RemoteFetchSettings settings;
  // Short enough that the answer delayed by 2000 ms runs into it, while the cases that answer
  // without a delay finish well within it.
  settings.timeoutMs = 300;
  RemoteConfig& remote = Begin(server.Url("/"), settings);
  FramesUntilFetched();
  EXPECT_EQ(remote.LastFetchStatus(), c.status);
  EXPECT_TRUE(log.Heard(c.logged));
  EXPECT_EQ(Values().rewardAmount, 250);
  EXPECT_EQ(Prefs().GetString(StoredKeys::RemoteConfigActive), R"({"RewardAmount": "250"})");
}

// An answer that arrives but cannot be used is logged as an unknown reason, while no answer in
// time is logged as an error. Only 429 counts as throttled. The 500 carries a well-formed body, so
// its status code alone makes it fail. A redirect may not lead to a file, and the last body is 10
// bytes over the limit.
INSTANTIATE_TEST_SUITE_P(
    Server, RemoteFailedFetch,
    ::testing::Values(
        FailedFetch{"server error", R::With(500, "{}"), RemoteConfig::FetchStatus::Failed,
                    "Fetch failed for unknown reason"},
        FailedFetch{"throttled", R::With(429, "", {"Retry-After: 60"}),
                    RemoteConfig::FetchStatus::Throttled, "Fetch throttled until "},
        FailedFetch{"slower than the timeout",
                    R::With(200, R"({"RewardAmount": "1"})", {}, std::chrono::milliseconds(2000)),
                    RemoteConfig::FetchStatus::Failed, "Fetch encountered an error."},
        FailedFetch{"redirect to a file", R::With(302, "", {"Location: file:///etc/passwd"}),
                    RemoteConfig::FetchStatus::Failed, "Fetch failed for unknown reason"},
        FailedFetch{"body over the limit",
                    R::With(200, std::string(RemoteDocument::kMaxBytes + 10, ' ')),
                    RemoteConfig::FetchStatus::Failed, "larger than"}),
    [](const auto& p) {
      std::string name = p.param.what;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

TEST_F(RemoteConfigTest, ANetworkThatIsDownLeavesTheStoredValues) {
  // 2048 is neither the default 1024 nor a value from this run, so it can only come from the
  // store.
  Prefs().SetString(StoredKeys::RemoteConfigActive, R"({"StartEliminationFrom": "2048"})");
  LogLines log;
  RemoteConfig& remote =
      Begin("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::RefusedPort()) + "/");
  FramesUntilFetched();
  EXPECT_EQ(remote.LastFetchStatus(), RemoteConfig::FetchStatus::Failed);
  EXPECT_TRUE(log.Heard("Fetch encountered an error."));
  EXPECT_EQ(Values().startEliminationFrom, 2048);
  EXPECT_FALSE(remote.isAnalyticsInitialized);
}

TEST_F(RemoteConfigTest, OtherSchemesAreRefused) {
  LogLines log;
  // Unlike an unsuitable stored address, a source given to Begin with another scheme ends with the
  // status Failed.
  RemoteConfig& remote = Begin("ftp://127.0.0.1/remote.json");
  FramesUntilFetched();
  EXPECT_EQ(remote.LastFetchStatus(), RemoteConfig::FetchStatus::Failed);
  EXPECT_TRUE(log.Heard("only http and https"));
}

TEST_F(RemoteConfigTest, ASecondFetchWhileOneIsPendingIsNotStarted) {
  LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
    // The 200 ms delay keeps the first fetch pending while the second is asked for on the next
    // lines.
    return LoopbackHttpServer::Response::With(200, "{}", {}, std::chrono::milliseconds(200));
  });
  LogLines log;
  RemoteConfig& remote = Begin(server.Url("/"));
  remote.Fetch();
  EXPECT_TRUE(log.Heard("Latest Fetch call still pending."));
  FramesUntilFetched();
  // Counted only after the fetch has ended, so a second request that had been sent would have had
  // time to show up.
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(RemoteConfigTest, ClosingDuringASlowFetchDoesNotWaitForIt) {
  LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
    // Far longer than the 5 seconds allowed below, so a shutdown that waited for the answer would
    // clearly fail.
    return LoopbackHttpServer::Response::With(200, "{}", {}, std::chrono::seconds(30));
  });
  Begin(server.Url("/"));
  world->Run(5);
  const auto before = std::chrono::steady_clock::now();
  // Destroys the world with the fetch still open. The reference returned by Begin is not kept, so
  // nothing here uses it after this point.
  world.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
}

TEST_F(RemoteConfigTest, ARedirectToAnotherHttpAddressIsFollowed) {
  LoopbackHttpServer server([](const LoopbackHttpServer::Request& request) {
    // Only the first address redirects; the relative Location leads back to this server, which
    // then serves the document.
    if (request.path == "/old")
      return LoopbackHttpServer::Response::With(302, "", {"Location: /new"});
    return LoopbackHttpServer::Response::With(200, R"({"RewardAmount": "175"})");
  });
  Begin(server.Url("/old"));
  FramesUntilFetched();
  EXPECT_EQ(Values().rewardAmount, 175);
  // One request for /old and one for /new: the redirect was followed once and the document was not
  // asked for again.
  EXPECT_EQ(server.Requests().size(), 2u);
}
