#include "shell/NoInternetPanel.h"

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/PrefStore.h"
#include "engine/PrefabRegistry.h"
#include "engine/SortingOverride.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/AudioManager.h"
#include "progress/ProgressEnv.h"
#include "progress/RemoteSettings.h"
#include "progress/StoredKeys.h"
#include "shell/ConsentService.h"
#include "shell/Popups.h"

NoInternetPanel* NoInternetPanel::AttachTo(engine::Node* sceneRoot) {
  engine::World& world = engine::World::Current();
  engine::Node* layer = world.CreateNode("CheckInternet", sceneRoot);
  layer->SetAnchors({0, 0}, {1, 1});
  layer->SetSizeDelta({0, 0});
  layer->AddComponent<engine::SortingOverride>(kLayerOrder);
  auto* checker = layer->AddComponent<NoInternetPanel>();
  if (engine::Node* panel = world.Prefabs().Instantiate(kPrefab, layer)) {
    // The panel waits hidden, while the checker sits on the layer above it and goes on updating.
    panel->SetActive(false);
    checker->noInternetPanel = panel;
    checker->m_card = panel->Find("card");
  }
  return checker;
}

NoInternetPanel* NoInternetPanel::GetInstance() {
  return engine::World::Current().Live<NoInternetPanel>();
}

// Registering here is what lets GetInstance find the checker, and OnDestroy takes the registration
// back.
void NoInternetPanel::Awake() {
  GetWorld().SetLive(this);
}

void NoInternetPanel::OnDestroy() {
  // The game is not left silent by a panel that went with its scene.
  if (isActive) GetWorld().GetPlatform().Audio().SetListenerVolume(1);
  GetWorld().ClearLive(this);
}

bool NoInternetPanel::Blocks() {
  if (!RemoteSettings::Get().EverApplied()) return false;
  // Absent: the remote pass never got as far as the switch, whose registered default is off.
  return progress::Prefs().GetInt(StoredKeys::NointernetStop, 1) == 0;
}

bool NoInternetPanel::Offline() const {
  return GetWorld().GetPlatform().System().GetReachability() == engine::Reachability::NotReachable;
}

void NoInternetPanel::Update(float) {
  // The connection is asked a few times a second, not every frame: the desktop answers by
  // reading the routing table.
  m_sinceProbe += GetWorld().GetClock().UnscaledDeltaTime();
  if (m_sinceProbe < kProbeSeconds) return;
  m_sinceProbe = 0;
  if (!Offline() || !Blocks()) return;
  GetWorld().GetPlatform().Audio().SetListenerVolume(0);
  if (!isActive) {
    Show();
    isActive = true;
  }
}

void NoInternetPanel::Show() {
  if (noInternetPanel) noInternetPanel->SetActive(true);
  engine::Log::Error("NO INTERNET");
  if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayEffect(Popups::kPopupSound);
}

void NoInternetPanel::Retry() {
  if (!isActive) return;
  if (!Offline() || !Blocks()) {
    Hide();
    return;
  }
  // Still offline: the card shakes, so the press is seen to have been tried.
  if (m_card && !engine::IsTweening(m_card))
    engine::DoPunchPosition(m_card, {24, 0, 0}, 0.4f, 12).BindTo(this);
}

void NoInternetPanel::Hide() {
  GetWorld().GetPlatform().Audio().SetListenerVolume(1);
  if (noInternetPanel) noInternetPanel->SetActive(false);
  isActive = false;
  // Back online: the consent flow, which could not reach the network, runs again.
  if (ConsentService* consent = ConsentService::Find()) consent->RestartConsent();
}

// Confirm acts as Retry. Other keys, Back included, are swallowed without effect while the panel
// is up.
bool NoInternetPanel::OnKeyDown(engine::Key key) {
  if (!isActive) return false;
  if (key == engine::Key::Confirm) Retry();
  return true;
}

bool NoInternetPanel::Confirm() {
  Retry();
  return true;
}

bool NoInternetPanel::Decline() {
  Retry();
  return true;
}
