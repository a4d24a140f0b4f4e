/*
 * Turns game and ad happenings into JSON events for two services and appends them to one log,
 * waking the upload if there is one. Platform events pass a readiness check at the moment of the
 * call and are dropped, not queued, when it fails; game service events skip that check. Both kinds
 * end in Write, which adds the common fields. User properties are kept in memory between calls and
 * copied into platform events only, so the order of setting a property and writing an event
 * matters.
 */
#include "ads/Analytics.h"

#include <iterator>

#include "ads/HttpTransfer.h"
#include "ads/RemoteConfig.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/StoredFlags.h"
#include "progress/StoredKeys.h"

namespace {

// What each milestone reports: the level-end event's parameter, the "Game_Progress" property it
// sets and the text of the game service's progression event.
struct MilestoneReport {
  const char* parameter;
  const char* progress;
  // The block is appended straight after the colon: " Added Block:" and "8" give " Added Block:8".
  const char* progression;
};

// The enum value is the row index, so the rows must stay in the order of GameMilestone's values.
const MilestoneReport& ReportOf(GameMilestone milestone) {
  static const MilestoneReport kReports[] = {
      {"Current_UnlockedBlock", "New Block Unlocked", " Unlocked Block:"},
      {"DoubleIt_Block", "Double It", " Double it Block:"},
      {"Current_RemovedBlock", "New Block Unlocked", " Removed Block:"},
      {"Current_BlockAdded", "Block Added", " Added Block:"},
  };
  return kReports[static_cast<int>(milestone)];
}

// Indexed by AdAction, so both lists must change together: Loaded is 6 and finds "Loaded".
const char* AdActionName(Analytics::AdAction action) {
  static const char* kNames[] = {"Undefined", "Clicked", "Show", "FailedShow", "RewardReceived",
                                 "Request",   "Loaded",  "Open", "Close"};
  return kNames[static_cast<int>(action)];
}

// Indexed by AdType in the same way: RewardedVideo is 2, AppOpen is 7.
const char* AdTypeName(Analytics::AdType type) {
  static const char* kNames[] = {"Undefined",    "Video",     "RewardedVideo", "Playable",
                                 "Interstitial", "OfferWall", "Banner",        "AppOpen"};
  return kNames[static_cast<int>(type)];
}

// Indexed by AdFormat.
constexpr Analytics::AdType kTypeOfFormat[] = {
    Analytics::AdType::AppOpen,
    Analytics::AdType::Interstitial,
    Analytics::AdType::RewardedVideo,
    Analytics::AdType::Banner,
};

std::string NetworkName() {
  return MediationName(StoredFlags::Mediation());
}

}  // namespace

Analytics::Analytics() = default;

// Ends the upload in the destructor body, while the log and the other members still exist.
Analytics::~Analytics() {
  m_upload.reset();
}

Analytics& Analytics::GetInstance() {
  return engine::World::Current().Instance<Analytics>();
}

void Analytics::Start() {
  engine::World& world = engine::World::Current();
  engine::PrefStore& prefs = world.Prefs();
  // An in-memory store returns without setting m_started, so the overload that takes a folder can
  // still start the log later.
  if (m_started || prefs.IsInMemory()) return;
  AnalyticsUploadSettings upload;
  upload.address = prefs.GetString(StoredKeys::AnalyticsUploadAddress, "");
  if (!upload.address.empty() && !IsHttpAddress(upload.address)) {
    engine::Log::Warning("Analytics: the upload address " + engine::Log::Quote(upload.address) +
                         " is not http(s); nothing is uploaded");
    // Clearing the address turns off the upload alone; the log is still opened below.
    upload.address.clear();
  }
  // The folder sits beside the store's file: a store at data/save gives data/analytics.
  Start(std::filesystem::path(prefs.Path()).parent_path() / "analytics", AnalyticsLog::Limits(),
        std::move(upload));
}

void Analytics::Start(const std::filesystem::path& dir, AnalyticsLog::Limits limits,
                      AnalyticsUploadSettings upload) {
  if (m_started) return;
  // Set before the log is opened, so a failed Open is not tried again and no upload is made for
  // it.
  m_started = true;
  if (!m_log.Open(dir, limits)) return;
  if (!upload.address.empty()) {
    m_upload = std::make_unique<AnalyticsUpload>(dir, std::move(upload));
  }
}

// Asked afresh on each call, since the flag belongs to the live RemoteConfig; without a world or
// that component the answer is no.
bool Analytics::PlatformReady() const {
  engine::World* world = engine::World::TryCurrent();
  RemoteConfig* remote = world ? world->Live<RemoteConfig>() : nullptr;
  return remote && remote->isAnalyticsInitialized;
}

void Analytics::Write(const char* service, const std::string& name, nlohmann::ordered_json params) {
  nlohmann::ordered_json event;
  event["service"] = service;
  event["name"] = name;
  // Callers with no parameters pass {}, which arrives as a null JSON value; it is written as an
  // empty object so that readers find an object there.
  event["params"] = params.is_null() ? nlohmann::ordered_json::object() : std::move(params);
  nlohmann::ordered_json properties = nlohmann::ordered_json::object();
  // Compared as std::string, because comparing two char pointers would compare addresses. Game
  // service events keep an empty "userProperties" object.
  if (std::string(service) == kPlatformService) {
    for (const auto& [key, value] : m_userProperties)
      properties[key] = value;
  }
  event["userProperties"] = std::move(properties);
  event["time"] = engine::World::Current().GetClock().Now().FormatRoundTrip();
  m_log.Append(std::move(event));
  // Woken after the append, so the new event has already been given to the log.
  if (m_upload) m_upload->Wake();
}

void Analytics::ButtonTracks(const std::string& menu, const std::string& button) {
  if (PlatformReady()) {
    Write(kPlatformService, "Btn_" + menu + "_" + button, {});
    engine::Log::Info("Analytics: Button_" + menu + "_" + button);
  }
  // Remembered even when the platform event was dropped. Menu "Home" and button "Play" send
  // "Btn_Home_Play" and leave buttonName as "Home/Play".
  lastButtonName = button;
  buttonName = menu + "/" + button;
}

void Analytics::RewardedAvailable(const std::string& placement) {
  // Before any button was reported there is no placement to name.
  AdFunnel("RewardedAd_Available", placement.empty() ? "none" : placement);
  // Goes to the game service even when the funnel event above was dropped.
  AdEvent(AdAction::Loaded, AdFormat::Rewarded, "");
}

void Analytics::AdFunnel(const std::string& eventName, const std::string& placement) {
  if (!PlatformReady()) return;
  Write(kPlatformService, eventName, {{"placement", placement}});
  engine::Log::Info(eventName + " : " + placement);
}

void Analytics::AdFrequencyAtPlacement(const std::string& placement, int value) {
  if (!PlatformReady()) return;
  Write(kPlatformService, "ad_frequency_at_placement",
        {{"placement", placement}, {"Ad_Frequency", std::to_string(value)}});
}

void Analytics::AdFrequency(int value) {
  if (!PlatformReady()) return;
  // Writes no event of its own; the value travels with later platform events until it is replaced.
  m_userProperties["Ad_Frequency"] = std::to_string(value);
}

void Analytics::ReportMilestone(GameMilestone milestone, const std::string& block) {
  if (milestone == GameMilestone::NewBlockUnlocked) {
    engine::Log::Info("New block unlocked: " + block);
  } else if (milestone == GameMilestone::DoubleItOffered) {
    engine::Log::Info("Double it offered: " + block);
  }
  const MilestoneReport& report = ReportOf(milestone);
  if (PlatformReady()) {
    Write(kPlatformService, kLevelEndEvent, {{report.parameter, block}});
    // Set after the write, so this level_end event still carries the previous Game_Progress and
    // the next platform event carries the new one.
    m_userProperties["Game_Progress"] = report.progress;
  }
  Write(kGameService, "progression",
        {{"status", 0}, {"progression", std::string(report.progression) + block}});
}

Analytics::AdType Analytics::TypeOf(AdFormat format) {
  // The cast to an unsigned type makes a negative value huge, so one bounds check catches values
  // off either end and yields Undefined. Rewarded is 2 and finds RewardedVideo.
  const auto index = static_cast<size_t>(format);
  return index < std::size(kTypeOfFormat) ? kTypeOfFormat[index] : AdType::Undefined;
}

void Analytics::AdEvent(AdAction action, AdFormat format, const std::string& placement) {
  Write(kGameService, "ad",
        {{"action", AdActionName(action)},
         {"type", AdTypeName(TypeOf(format))},
         {"network", NetworkName()},
         {"placement", placement}});
}

void Analytics::AdImpression(AdFormat format) {
  AdRevenue(format, "impression", {});
}

void Analytics::AdPaid(AdFormat format, int64_t valueMicros, const std::string& currency) {
  AdRevenue(format, "paid", {{"valueMicros", valueMicros}, {"currency", currency}});
}

void Analytics::AdRevenue(AdFormat format, const char* event, nlohmann::ordered_json paid) {
  nlohmann::ordered_json params = {{"adUnit", AdUnitId(format)}, {"event", event}};
  // For an impression paid is null and the loop adds nothing; for a payment, valueMicros and
  // currency follow adUnit and event.
  for (auto& [key, value] : paid.items())
    params[key] = value;
  Write(kGameService, "ad_revenue", std::move(params));
}
