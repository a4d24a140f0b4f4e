/*
 * Follows analytics events from the game's calls to numbered files of JSON lines and on to a local
 * HTTP receiver. Events go to two services: the game service writes from the start, while the
 * platform service joins only after a remote fetch has been activated. Tests therefore call
 * ActivateRemote before reporting when they expect platform lines. Uploading runs on a worker in
 * real time, so those tests wait with a bound, whereas the file contents can be read straight
 * after the calls.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdManager.h"
#include "ads/Analytics.h"
#include "ads/AnalyticsLog.h"
#include "ads/RemoteConfig.h"
#include "core/Date.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/AnalyticsSink.h"
#include "progress/StoredKeys.h"
#include "shell/ButtonAnalytics.h"
#include "support/LoopbackHttpServer.h"
#include "support/StoredWorld.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Reads the files in the order the log lists them, so the result runs from the oldest line to the
// newest.
std::vector<nlohmann::json> LinesIn(const fs::path& dir) {
  std::vector<nlohmann::json> lines;
  for (const auto& [number, path] : AnalyticsLog::Files(dir)) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      // Parsing without exceptions turns a damaged line into a discarded value, so it keeps its
      // place in the result and a test can check for it.
      lines.push_back(nlohmann::json::parse(line, nullptr, false));
    }
  }
  return lines;
}

// Waits (real time, bounded) for the upload worker.
bool WaitFor(const std::function<bool()>& done) {
  // A thousand pauses of 10 ms bound the wait at about ten seconds.
  for (int i = 0; i < 1000 && !done(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Asks once more, so a condition met during the last pause still counts.
  return done();
}

// A receiver that keeps the ids of the events of every batch it accepted (a batch sent twice
// shows as twice), refusing the first requests when asked to.
struct Receiver {
  // Guards the fields below, since requests are handled while the test's own thread is waiting.
  std::mutex mutex;
  std::vector<std::string> accepted;
  int refuseFirst = 0;
  int requests = 0;

  LoopbackHttpServer::Response Take(const LoopbackHttpServer::Request& request) {
    std::lock_guard lock(mutex);
    // Refused requests are counted too: with a limit of 2, the first and second get 503 and the
    // third is accepted. Leaving here keeps their events out of the accepted list.
    if (requests++ < refuseFirst) return LoopbackHttpServer::Response::With(503, "");
    EXPECT_EQ(request.headers.count("idempotency-key"), 1u);
    const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    for (const auto& event : body["events"])
      accepted.push_back(event["id"]);
    return LoopbackHttpServer::Response::With(200, "{}");
  }
  // Takes the mutex itself, so a test that already holds it must read the list directly or it
  // would block on its own lock.
  size_t Accepted() {
    std::lock_guard lock(mutex);
    return accepted.size();
  }
};

}  // namespace

// Adds an analytics folder and a fixed time to a world kept on a stored file. The world can be
// closed and opened again in one test, which stands for two runs of the game.
class AnalyticsTest : public StoredWorldTest {
 protected:
  AnalyticsTest() { Open(); }
  void Open() {
    // A fixed wall clock, 60 minutes ahead of UTC, makes time stamps exact: 10:30 is written with
    // the offset +01:00. It has to be set for each new world.
    OpenWorld().GetClock().SetWallClock(
        [] { return *core::LocalDateTime::Make(2026, 12, 24, 10, 30, 0, 0, 60); });
  }
  // A fetched set activated in this run, as the game has after a successful fetch.
  void ActivateRemote() {
    const std::string file = (dir / "remote.json").string();
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // fetch reads it.
    std::ofstream(file) << R"({"RewardAmount": "100"})";
    RemoteConfig* remote = RemoteConfig::GetInstance();
    remote->Begin(file);
    // A failed assertion returns only from this helper; the calling test goes on.
    ASSERT_TRUE(remote->FinishFetch(std::chrono::seconds(5)));
    ASSERT_TRUE(remote->isAnalyticsInitialized);
  }
  Analytics& Start(AnalyticsLog::Limits limits = {}, AnalyticsUploadSettings upload = {}) {
    Analytics& analytics = Analytics::GetInstance();
    analytics.Start(events, limits, std::move(upload));
    return analytics;
  }
  // The 20 ms pauses let several retries fit into the wait of the upload tests.
  static AnalyticsUploadSettings Upload(const std::string& address, int batch = 100) {
    AnalyticsUploadSettings settings;
    settings.address = address;
    settings.batchEvents = batch;
    settings.firstRetryMs = 20;
    settings.idleMs = 20;
    settings.timeoutMs = 3000;
    return settings;
  }

  // The same folder the parameterless start chooses beside the store, which lets those tests read
  // it through this path too.
  fs::path events = dir / "analytics";
};

TEST_F(AnalyticsTest, WithoutAnActivatedFetchOnlyTheGameServiceSends) {
  Analytics& analytics = Start();
  AnalyticsSink::Get().TrackButton("Home", "Play");
  AnalyticsSink::Get().ReportMilestone(GameMilestone::NewBlockUnlocked, "2.048K");
  analytics.AdEvent(Analytics::AdAction::Loaded, AdFormat::Interstitial, "");
  analytics.RewardedAvailable("Home/Gems");
  const auto lines = LinesIn(events);
  // Four calls give three lines: the button event belongs to the platform service alone and is not
  // written.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2]["params"]["type"], "RewardedVideo");
  EXPECT_EQ(lines[2]["params"]["network"], "SimulatedNetwork");
  EXPECT_EQ(lines[0]["service"], "game");
  EXPECT_EQ(lines[0]["params"]["progression"], " Unlocked Block:2.048K");
  EXPECT_EQ(lines[1]["name"], "ad");
  EXPECT_EQ(lines[1]["params"]["action"], "Loaded");
  EXPECT_EQ(lines[1]["params"]["type"], "Interstitial");
  // The button is remembered all the same.
  EXPECT_EQ(analytics.lastButtonName, "Play");
  EXPECT_EQ(analytics.buttonName, "Home/Play");
  EXPECT_TRUE(analytics.UserProperties().empty());
}

TEST_F(AnalyticsTest, EveryMilestoneSendsBothServicesWithItsParameterAndProperty) {
  ActivateRemote();
  Start();
  struct Case {
    GameMilestone milestone;
    const char* parameter;
    const char* progress;
    const char* progression;
  };
  // Two milestones share the text "New Block Unlocked". They are kept apart here so that each step
  // changes the property, and one that failed to set it would show up.
  const Case cases[] = {
      {GameMilestone::NewBlockUnlocked, "Current_UnlockedBlock", "New Block Unlocked",
       " Unlocked Block:"},
      {GameMilestone::DoubleItOffered, "DoubleIt_Block", "Double It", " Double it Block:"},
      {GameMilestone::BlockRemoved, "Current_RemovedBlock", "New Block Unlocked",
       " Removed Block:"},
      {GameMilestone::BlockAdded, "Current_BlockAdded", "Block Added", " Added Block:"},
  };
  for (const Case& c : cases)
    AnalyticsSink::Get().ReportMilestone(c.milestone, "1.024K");
  AnalyticsSink::Get().ReportMilestone(GameMilestone::BlockRemoved, "4");
  const auto lines = LinesIn(events);
  ASSERT_EQ(lines.size(), 10u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i].parameter);
    const nlohmann::json& platform = lines[2 * i];
    const nlohmann::json& game = lines[2 * i + 1];
    EXPECT_EQ(platform["service"], "platform");
    EXPECT_EQ(platform["name"], Analytics::kLevelEndEvent);
    EXPECT_EQ(platform["params"], nlohmann::json({{cases[i].parameter, "1.024K"}}));
    EXPECT_EQ(platform["time"], "2026-12-24T10:30:00.0000000+01:00");
    EXPECT_EQ(game["service"], "game");
    EXPECT_EQ(game["params"]["progression"], std::string(cases[i].progression) + "1.024K");
    EXPECT_EQ(game["params"]["status"], 0);
    // The property is set after the event, so the next event carries it.
    EXPECT_EQ(lines[2 * i + 2]["userProperties"]["Game_Progress"], cases[i].progress);
  }
  // A set drops duplicates, so equal sizes mean that no two lines share an id, not even the pair
  // written for one milestone.
  std::set<std::string> ids;
  for (const auto& line : lines)
    ids.insert(line["id"].get<std::string>());
  EXPECT_EQ(ids.size(), lines.size());
}

TEST_F(AnalyticsTest, ButtonAndAdFunnelEventsAfterActivation) {
  ActivateRemote();
  Analytics& analytics = Start();
  AnalyticsSink::Get().TrackButton("Home", "Shop");
  analytics.RewardedAvailable(analytics.lastButtonName);
  analytics.AdFunnel("InterstitialAd_closed", "IAd_PauseToHome");
  analytics.AdFrequencyAtPlacement("IAd_PauseToHome", 3);
  const auto lines = LinesIn(events);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0]["name"], "Btn_Home_Shop");
  EXPECT_TRUE(lines[0]["params"].empty());
  EXPECT_EQ(lines[1]["name"], "RewardedAd_Available");
  EXPECT_EQ(lines[1]["params"]["placement"], "Shop");
  EXPECT_EQ(lines[2]["service"], "game");
  EXPECT_EQ(lines[3]["params"]["placement"], "IAd_PauseToHome");
  // The number 3 passed in is written as text.
  EXPECT_EQ(lines[4]["params"]["Ad_Frequency"], "3");
}

TEST_F(AnalyticsTest, FilesRotateBySizeAndTheOldestGo) {
  AnalyticsLog::Limits limits;
  // Small enough that 60 events fill more than three files and force the oldest out.
  limits.maxFileBytes = 1000;
  limits.maxFiles = 3;
  Start(limits);
  for (int i = 0; i < 60; ++i) {
    AnalyticsSink::Get().ReportMilestone(GameMilestone::BlockAdded, std::to_string(i));
  }
  const auto files = AnalyticsLog::Files(events);
  ASSERT_EQ(files.size(), 3u);
  // No file may go over the limit, so a new one has to begin before the line that would not fit.
  for (const auto& [number, path] : files)
    EXPECT_LE(fs::file_size(path), 1000u) << path;
  // The newest events are the ones kept, in order.
  const auto lines = LinesIn(events);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["params"]["progression"], " Added Block:59");
  for (size_t i = 1; i < lines.size(); ++i) {
    // The prefix " Added Block:" is 13 characters long, so the rest is the number. Each must be
    // one more than the line before, which shows that no event is lost between two kept files.
    EXPECT_EQ(std::stoi(lines[i]["params"]["progression"].get<std::string>().substr(13)),
              std::stoi(lines[i - 1]["params"]["progression"].get<std::string>().substr(13)) + 1);
  }
}

TEST_F(AnalyticsTest, ANewRunContinuesTheNewestFileAfterATornLine) {
  Start();
  AnalyticsSink::Get().ReportMilestone(GameMilestone::BlockAdded, "8");
  // Closes the first run before its file is altered from outside.
  world.reset();
  const fs::path file = AnalyticsLog::FileOf(events, 1);
  // Has no line break at its end, so the next run must finish this line first or its own event
  // would be joined to the fragment.
  std::ofstream(file, std::ios::app) << "{\"service\":\"game\",\"na";  // killed mid-line
  Open();
  Start();
  AnalyticsSink::Get().ReportMilestone(GameMilestone::BlockAdded, "16");
  const auto lines = LinesIn(events);
  // The whole event of the first run, the fragment, and the event of the second run.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[1].is_discarded());
  EXPECT_EQ(lines[2]["params"]["progression"], " Added Block:16");
  // Ids must differ across runs as well, since a receiver can tell repeated events only by them.
  EXPECT_NE(lines[2]["id"], lines[0]["id"]);
}

TEST_F(AnalyticsTest, TheUploadRetriesAndSendsEveryEventOnce) {
  // Declared before the server, so it outlives the handler that refers to it.
  Receiver receiver;
  receiver.refuseFirst = 2;
  LoopbackHttpServer server([&](const auto& request) { return receiver.Take(request); });
  // At most 40 events a batch, so 150 need at least four accepted requests.
  Analytics& analytics = Start({}, Upload(server.Url("/events"), 40));
  for (int i = 0; i < 150; ++i) {
    AnalyticsSink::Get().ReportMilestone(GameMilestone::BlockAdded, std::to_string(i));
  }
  ASSERT_TRUE(WaitFor([&] { return receiver.Accepted() >= 150; }));
  // At least two, for the two refusals; a slow machine may add others.
  EXPECT_GE(analytics.Upload()->Failures(), 2);
  std::lock_guard lock(receiver.mutex);
  const std::set<std::string> distinct(receiver.accepted.begin(), receiver.accepted.end());
  // The size shows that nothing was sent twice, and the distinct count that nothing is missing.
  EXPECT_EQ(receiver.accepted.size(), 150u);
  EXPECT_EQ(distinct.size(), 150u);
  for (const auto& request : server.Requests())
    EXPECT_EQ(request.method, "POST");
}

TEST_F(AnalyticsTest, EventsLeftWhenTheGameClosesGoOutAtTheNextStart) {
  Receiver receiver;
  LoopbackHttpServer server([&](const LoopbackHttpServer::Request&) {
    // Too slow to answer before the game closes.
    return LoopbackHttpServer::Response::With(200, "{}", {}, std::chrono::seconds(20));
  });
  Start({}, Upload(server.Url("/events")));
  for (int i = 0; i < 30; ++i) {
    AnalyticsSink::Get().ReportMilestone(GameMilestone::BlockAdded, std::to_string(i));
  }
  // Gives the worker time to have a request under way when the world closes.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  world.reset();
  // Swapped only after the first run has closed, so the receiver records what the second run
  // sends.
  server.SetHandler([&](const auto& request) { return receiver.Take(request); });
  Open();
  Start({}, Upload(server.Url("/events")));
  AnalyticsSink::Get().ReportMilestone(GameMilestone::BlockAdded, "last");
  // The 30 events left over plus the one reported in this run.
  ASSERT_TRUE(WaitFor([&] { return receiver.Accepted() >= 31; }));
  // A further pause, so that a repeated batch would have time to arrive and be noticed by the
  // counts.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::lock_guard lock(receiver.mutex);
  const std::set<std::string> distinct(receiver.accepted.begin(), receiver.accepted.end());
  EXPECT_EQ(receiver.accepted.size(), 31u);
  EXPECT_EQ(distinct.size(), 31u);
}

TEST_F(AnalyticsTest, ATrackedButtonReportsItsClick) {
  ActivateRemote();
  Analytics& analytics = Start();
  engine::Node* node = world->CreateNode("ShopButton");
  auto* button = node->AddComponent<engine::Button>();
  auto* tracked = node->AddComponent<ButtonAnalytics>();
  tracked->panelName = "Home";
  tracked->buttonName = "Shop";
  // Without this frame the component would not yet be listening, and the click would go
  // unreported.
  world->Frame(1.0 / 60);  // its Start
  button->Click();
  const auto lines = LinesIn(events);
  // A button goes to the platform service only, so one click makes one line.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "Btn_Home_Shop");
  EXPECT_EQ(analytics.buttonName, "Home/Shop");
}

TEST_F(AnalyticsTest, TheGameWritesBesideItsStoreAndUploadsToTheStoredAddress) {
  Receiver receiver;
  LoopbackHttpServer server([&](const auto& request) { return receiver.Take(request); });
  // Stored before the start, which takes the address from here when no settings are passed.
  world->Prefs().SetString(StoredKeys::AnalyticsUploadAddress, server.Url("/collect"));
  Analytics::GetInstance().Start();
  AnalyticsSink::Get().ReportMilestone(GameMilestone::BlockAdded, "8");
  // The receiver takes the events before the server has answered and counted the request.
  ASSERT_TRUE(WaitFor([&] { return receiver.Accepted() >= 1 && !server.Requests().empty(); }));
  // The event stays in its file after it has been uploaded.
  EXPECT_EQ(LinesIn(events).size(), 1u);
  EXPECT_EQ(server.Requests().front().path, "/collect");
}

TEST_F(AnalyticsTest, AStoredUploadAddressThatIsNotHttpIsRefused) {
  world->Prefs().SetString(StoredKeys::AnalyticsUploadAddress, "file:///tmp/x");
  Analytics& analytics = Analytics::GetInstance();
  analytics.Start();
  // No uploader is created for an address of another scheme, while events are still written
  // locally, as the next lines check.
  EXPECT_EQ(analytics.Upload(), nullptr);
  AnalyticsSink::Get().ReportMilestone(GameMilestone::BlockAdded, "8");
  EXPECT_EQ(LinesIn(events).size(), 1u);
}

// Stands outside the fixture because that one keeps its store in a file, and here the default
// world is needed.
TEST(AnalyticsInMemory, AGameWithoutAStoreFileKeepsNoFiles) {
  engine::World world;
  Analytics& analytics = Analytics::GetInstance();
  analytics.Start();
  // Reporting must also work without an open log; the event simply leaves no file behind.
  AnalyticsSink::Get().ReportMilestone(GameMilestone::BlockAdded, "8");
  EXPECT_FALSE(analytics.Log().IsOpen());
}
