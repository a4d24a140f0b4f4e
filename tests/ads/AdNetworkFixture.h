#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "ads/AdNetworkManager.h"
#include "ads/AdSimulatorPopup.h"
#include "ads/Analytics.h"
#include "ads/AnalyticsLog.h"
#include "ads/ConsentPopup.h"
#include "ads/RemoteValues.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PrefStore.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/DesignData.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressEnv.h"
#include "progress/StoredKeys.h"
#include "shell/ShellPrefabs.h"
#include "shell/ShellTemplates.h"
#include "shell/Toast.h"
#include "shell/ToastManager.h"
#include "support/QuietLog.h"
#include "support/TempDir.h"

// A fresh world with the ad manager, on an in-memory store or a given file, and the simulated
// network started on demand with the settings of the case. Keeps every log line it hears.
class AdNetworkFixture : public ::testing::Test {
 public:
  QuietLog quietLog;
  static constexpr double kFrame = 1.0 / 60;

  AdNetworkFixture() {}
  ~AdNetworkFixture() override {
    engine::Log::RemoveListener(m_listener);
    world.reset();
  }

  // The world on prefsPath; the guide done unless told otherwise.
  void MakeWorld(const std::string& prefsPath = ":memory:", bool guideDone = true,
                 const std::string& assetsDir = "") {
    world.reset();
    engine::WorldOptions options;
    options.prefsPath = prefsPath;
    options.assetsDir = assetsDir;
    world = std::make_unique<engine::World>(std::move(options));
    DesignData::LoadConfig();
    PlayerProfile::GetInstance().Init();
    RegisterShellPrefabs(world->Prefabs());
    if (guideDone) world->Prefs().SetInt(StoredKeys::GuideGame02, 1);
    ads = &AdManager::GetInstance();
    values = &RemoteValues::Get();
    if (m_listener == 0)
      m_listener = engine::Log::AddListener(
          [this](engine::Log::Level, std::string_view line) { logs.emplace_back(line); });
  }

  // The network with the player's consent already given, run until its first ads are in.
  AdNetworkManager& StartNetwork(const std::string& settings = "latency=0.5",
                                 bool consentGiven = true) {
    if (consentGiven) world->Prefs().SetInt(StoredKeys::AdConsent, 1);
    SimulatedAdSettings parsed;
    std::string error;
    EXPECT_TRUE(parsed.Parse(settings, error)) << error;
    AdNetworkManager* manager = AdNetworkManager::Create(parsed);
    Seconds(2);
    return *manager;
  }

  void Seconds(double s) { world->RunFor(s, kFrame); }
  void Offline(bool off) {
    world->GetPlatform().HeadlessSystemOrNull()->SetReachability(
        off ? engine::Reachability::NotReachable : engine::Reachability::ViaLocalArea);
  }
  int StoredGems() { return progress::ReadStoredInt(StoredKeys::Gems).value; }
  bool Logged(const std::string& line) const {
    for (const std::string& seen : logs)
      if (seen.find(line) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> ToastTexts() {
    std::vector<std::string> texts;
    for (const auto& toast : ToastManager::GetInstance()->Toasts())
      if (toast.Get() && toast->text) texts.push_back(toast->text->GetText());
    return texts;
  }

  // The analytics of the world, writing to a folder of the fixture's.
  void StartAnalytics() { Analytics::GetInstance().Start(m_analytics.Path(), {}, {}); }
  // Every event written so far, each as "service/name key=value ...", parameters in order.
  std::vector<std::string> AnalyticsLines() const {
    std::vector<std::string> lines;
    for (const nlohmann::ordered_json& event : AnalyticsEvents()) {
      std::string line =
          event["service"].get<std::string>() + "/" + event["name"].get<std::string>();
      for (const auto& [key, value] : event["params"].items())
        line += " " + key + "=" + (value.is_string() ? value.get<std::string>() : value.dump());
      lines.push_back(line);
    }
    return lines;
  }
  std::vector<nlohmann::ordered_json> AnalyticsEvents() const {
    std::vector<nlohmann::ordered_json> events;
    for (const auto& [number, path] : AnalyticsLog::Files(m_analytics.Path())) {
      std::ifstream in(path);
      for (std::string line; std::getline(in, line);)
        events.push_back(nlohmann::ordered_json::parse(line));
    }
    return events;
  }

  std::unique_ptr<engine::World> world;
  AdManager* ads = nullptr;
  RemoteValues* values = nullptr;
  std::vector<std::string> logs;

 private:
  engine::Log::ListenerId m_listener = 0;
  TempDir m_analytics{"upmerge-ad-analytics"};
};
