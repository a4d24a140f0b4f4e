/*
 * Takes the ad side from consent to loaded ads. Start begins the consent flow, its answer starts
 * the network, and the network's answer attaches the controllers and requests the first ads.
 * Update drives the network and the consent flow, so network answers arrive only while frames run.
 * The controllers are members of this component and AdManager works through pointers to them, so
 * Awake hands them over and OnDestroy takes them back.
 */
#include "ads/AdNetworkManager.h"

#include <string>
#include <utility>

#include "ads/AdManager.h"
#include "ads/AdSimulatorPopup.h"
#include "ads/AdTemplates.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/PrefabRegistry.h"
#include "engine/World.h"
#include "progress/StoredFlags.h"

AdNetworkManager* AdNetworkManager::Create(const SimulatedAdSettings& settings) {
  if (AdNetworkManager* live = GetInstance()) return live;
  engine::World& world = engine::World::Current();
  engine::Node* node = world.CreateNode("AdNetworkManager", world.PersistentRoot());
  // The settings call below relies on AddComponent having run Awake, which makes m_network.
  AdNetworkManager* manager = node->AddComponent<AdNetworkManager>();
  // Before its first frame: nothing has been asked of the network yet.
  manager->m_network->SetSettings(settings);
  return manager;
}

AdNetworkManager* AdNetworkManager::GetInstance() {
  engine::World* world = engine::World::TryCurrent();
  return world ? world->Live<AdNetworkManager>() : nullptr;
}

void AdNetworkManager::Awake() {
  AdNetworkManager* live = GetWorld().Live<AdNetworkManager>();
  if (live && live != this) {
    // Set before Destroy so that Start and OnDestroy do nothing for this copy; otherwise its
    // teardown would unhook the controllers of the live manager.
    m_duplicate = true;
    GetNode()->Destroy();
    return;
  }
  GetWorld().SetLive(this);
  // Analytics names the network in its ad events from this index.
  StoredFlags::Mediation() = 0;
  m_network = std::make_unique<SimulatedAdNetwork>(SimulatedAdSettings{});
  m_consent = std::make_unique<ConsentFlow>(
      *m_network, [this](bool personalised) { ConsentResolved(personalised); });
  if (!GetWorld().Prefabs().Contains(AdSimulatorPopup::kPrefab))
    RegisterAdPrefabs(GetWorld().Prefabs());

  // The app-open controller is not handed over: the pause watch below and Started drive it
  // directly.
  AdManager::GetInstance().UseFormats({&m_interstitial, &m_rewarded, &m_banner});
  m_consentService = engine::ServiceToken<ConsentService>(*this);
  m_pauseWatch = GetWorld().GetPlatform().applicationPaused.Subscribe(
      [this](bool paused) { m_appOpen.OnApplicationPause(paused); });
}

void AdNetworkManager::Start() {
  if (m_duplicate) return;
  m_consent->Begin();
}

// A duplicate left Awake before making either object, hence the null checks.
void AdNetworkManager::Update(float) {
  // The network answers in real time, whatever the game's animation speed.
  if (m_network) m_network->Step(GetWorld().GetClock().UnscaledDeltaTime());
  if (m_consent) m_consent->Step();
}

void AdNetworkManager::OnDestroy() {
  if (m_duplicate) return;
  engine::World& world = GetWorld();
  world.ClearLive(this);
  // The ad manager may already be gone here; if not, it must drop its pointers before the
  // controllers die with this component.
  if (AdManager* ads = world.FindInstance<AdManager>()) ads->UseFormats({});
  m_consentService.Reset();
  for (FullScreenAdController* controller : {static_cast<FullScreenAdController*>(&m_appOpen),
                                             static_cast<FullScreenAdController*>(&m_interstitial),
                                             static_cast<FullScreenAdController*>(&m_rewarded)})
    controller->Attach(nullptr);
  m_banner.Attach(nullptr);
}

void AdNetworkManager::ShowConsent() {
  m_consent->Begin(true);
}

void AdNetworkManager::RestartConsent() {
  m_consent->Begin();
}

void AdNetworkManager::ConsentResolved(bool personalised) {
  InitializeAdNetwork(personalised);
  AdManager::GetInstance().ShowBannerAd(BannerAdKind::Adaptive);
}

void AdNetworkManager::InitializeAdNetwork(bool personalised) {
  // Tests for presence, not for true: a second consent answer while the start is pending finds
  // false and asks nothing. A start that fails goes absent, false, absent; one that succeeds goes
  // absent, false, true.
  if (m_isInitialized.has_value()) return;
  m_isInitialized = false;
  engine::Log::Info("Ad network start begins.");
  m_network->Start(personalised, [this](std::optional<std::vector<AdapterStatus>> adapters) {
    if (!adapters) {
      engine::Log::Error("Ad network start failed.");
      // Absent again: the next consent pass may retry.
      m_isInitialized.reset();
      return;
    }
    for (const AdapterStatus& adapter : *adapters)
      engine::Log::Info("Adapter " + adapter.name + " is " + adapter.state);
    engine::Log::Info("Ad network start complete.");
    Started(true);
  });
}

void AdNetworkManager::Started(bool ok) {
  m_isInitialized = ok;
  // Controllers get the network before any load is requested through them.
  m_appOpen.Attach(m_network.get());
  m_interstitial.Attach(m_network.get());
  m_rewarded.Attach(m_network.get());
  m_banner.Attach(m_network.get());
  AdManager::GetInstance().LoadAllAds();
  m_appOpen.LoadAd();
  if (m_banner.HasBanner(BannerAdKind::Adaptive))
    AdManager::GetInstance().HideBannerAd(BannerAdKind::Adaptive);
}
