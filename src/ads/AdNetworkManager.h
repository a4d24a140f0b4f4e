#pragma once

#include <memory>
#include <optional>

#include "ads/AppOpenAdController.h"
#include "ads/BannerViewController.h"
#include "ads/ConsentFlow.h"
#include "ads/InterstitialAdController.h"
#include "ads/RewardedAdController.h"
#include "ads/SimulatedAdNetwork.h"
#include "core/Event.h"
#include "engine/Component.h"
#include "engine/ServiceToken.h"
#include "shell/ConsentService.h"

// The ad network and its four format controllers: it runs the consent flow first, starts the
// network once consent allows it (once; a failed start may be asked again), preloads the ads and
// steps the simulated network by the engine clock. While it lives the ad manager shows through its
// controllers and it is the game's ConsentService. One per world on a persistent node (Create;
// later copies destroy themselves).
class AdNetworkManager : public engine::Component, public ConsentService {
 public:
  // The live manager, made with settings when there is none.
  static AdNetworkManager* Create(const SimulatedAdSettings& settings);
  static AdNetworkManager* GetInstance();

  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

  // ConsentService
  void ShowConsent() override;
  void RestartConsent() override;

  // Starts the network once; nothing when a start was already asked for.
  void InitializeAdNetwork(bool personalised);
  // Absent: never asked; false: asked or failed; true: started.
  std::optional<bool> IsInitialized() const { return m_isInitialized; }

  SimulatedAdNetwork& Network() { return *m_network; }
  ConsentFlow& Consent() { return *m_consent; }
  AppOpenAdController& AppOpen() { return m_appOpen; }
  InterstitialAdController& Interstitial() { return m_interstitial; }
  RewardedAdController& Rewarded() { return m_rewarded; }
  BannerViewController& Banner() { return m_banner; }

 private:
  void Started(bool ok);
  void ConsentResolved(bool personalised);

  std::unique_ptr<SimulatedAdNetwork> m_network;
  std::unique_ptr<ConsentFlow> m_consent;
  AppOpenAdController m_appOpen;
  InterstitialAdController m_interstitial;
  RewardedAdController m_rewarded;
  BannerViewController m_banner;
  std::optional<bool> m_isInitialized;
  core::Subscription m_pauseWatch;
  engine::ServiceToken<ConsentService> m_consentService;
  bool m_duplicate = false;
};
