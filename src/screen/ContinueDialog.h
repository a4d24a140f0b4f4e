#pragma once

#include <cstdint>

#include "core/BigNum.h"
#include "core/Event.h"
#include "engine/Component.h"
#include "shell/Popup.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class BlockView;

// The continue dialog ("Prefabs/finish") opened at game over: continue with a power-up, with gems
// (the rows near the danger line are cleared), after a rewarded ad, or decline and go to the
// game-over dialog. Opened by GameOverFlow::GameOver on the dialog stack; one open at a time
// (instance).
class ContinueDialog : public Popup {
 public:
  static constexpr const char* kPrefab = "Prefabs/finish";

  // The open dialog, or null.
  static ContinueDialog* GetInstance();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Enter continues for free: with the rewarded ad when one is offered, else no thanks.
  bool Confirm() override;
  bool Decline() override;
  const char* Name() const override { return "continue"; }
  // Open or not, it stands for the game over until it goes (the shop may hide it for a while).
  bool ShownBesideStack() const override { return true; }

  void Load(int32_t gameId, const BigNum& number);
  void OnClickPowerUp(int32_t id);
  void OnClickCoin();
  void OnClickAds();
  void OnClickAgain();
  void ShowFinish();

  // The price of a continue: the Delete power-up's.
  static int32_t ContinuePrice();

  int32_t m_gameID = 1;
  BigNum m_number;
  int32_t m_type = 2;  // 1: a rewarded ad is ready, 2: none is
  engine::Button* m_btn_continue = nullptr;
  engine::Button* m_btn_coins = nullptr;
  engine::Button* m_btn_no = nullptr;
  engine::Button* m_btn_power = nullptr;
  engine::Text* priceText = nullptr;
  engine::Text* coinPriceText = nullptr;
  BlockView* m_block = nullptr;  // shows the highest block on the board

 private:
  void Pulse(engine::Button* button);
  bool m_closing = false;
  // Shows the dialog again once the free-gems offer that followed a shortage is answered.
  core::Subscription m_freeGemsAnswered;
};
