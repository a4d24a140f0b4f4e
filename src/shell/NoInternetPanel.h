#pragma once

#include "engine/Component.h"
#include "engine/KeyHandler.h"
#include "shell/Popup.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

// The no-internet panel of the home scene: checked four times a second, it comes up over everything
// (popups included) while the device is offline and the game must not be played offline, and
// keeps the game silent while it is up. Whether offline play is blocked is the remote "NoInternet"
// switch, which the remote pass stores as "NointernetStop"; until remote values have ever been
// applied the registered default (off) holds, so an offline player is never blocked before.
// Retry closes it once the device is online or the switch is off. One per home scene, added by
// AttachTo; the panel starts down in every new scene.
class NoInternetPanel : public Popup, public engine::KeyHandler {
 public:
  static constexpr const char* kPrefab = "Prefabs/NoInternet";
  static constexpr int kLayerOrder = 180;  // over the popups, under the toasts

  // Adds the checker and its (hidden) panel to a scene root.
  static NoInternetPanel* AttachTo(engine::Node* sceneRoot);
  static NoInternetPanel* GetInstance();

  // Offline play is blocked now.
  static bool Blocks();

  void Awake() override;
  void OnDestroy() override;
  void Update(float dt) override;
  // Takes every key while the panel is up: the game under it is not played.
  bool OnKeyDown(engine::Key key) override;
  // Enter and a player who only wants to play retry.
  bool Confirm() override;
  bool Decline() override;
  const char* Name() const override { return "no internet"; }
  // Up, it is in front of every popup.
  int FrontRank() const override { return isActive ? 2 : 0; }

  void Retry();
  bool IsActive() const { return isActive; }

  engine::Node* noInternetPanel = nullptr;
  engine::Node* m_card = nullptr;  // shaken when Retry finds the device still offline

 private:
  void Show();
  void Hide();
  bool Offline() const;

  bool isActive = false;
  static constexpr double kProbeSeconds = 0.25;
  double m_sinceProbe = kProbeSeconds;  // the first frame asks at once
};
