#pragma once

#include <cstdint>
#include <map>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Node;
}
class HomeScreen;

// The host of the game screens on the home screen: loads a game screen into the content area (or
// re-shows the loaded one and continues its saved game), leaves it for the game list, and routes
// the return button and the back key. One per home screen (instance), made on its page area by
// Attach; the home screen's game loader leads here while it lives.
class GameHost : public engine::Component {
 public:
  static constexpr const char* kBackConfirmText = "TXT_NO_50052";

  static GameHost* GetInstance();
  // The host on the home screen's page area (made when missing).
  static GameHost* Attach(HomeScreen& home);
  // The resource of a game's screen; empty for a game that does not exist.
  static const char* ScreenPrefab(int32_t id);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnClickStartGame(int32_t id);
  void LoadGame(int32_t id, int32_t value, bool isPageIn);
  // The return button and the back key: home from the game list, else the pause over the game
  // (raised as PauseAsked, which the game screen's GameOverFlow answers).
  void OnClickReturn();
  void BackToHome();
  void OnBack();
  void ShowTopBtn();
  void HideTopBtn();

  engine::Node* gamelist = nullptr;
  engine::Node* content = nullptr;
  std::map<int32_t, engine::Ref<engine::Node>> m_gameDict;
  engine::Node* m_videoTimer = nullptr;
  engine::Node* settingsButton = nullptr;
  core::Event<> PauseAsked;

 private:
  core::Event<>::Handle m_goHomeHandle = 0;
  core::Event<>::Handle m_backHandle = 0;
};
