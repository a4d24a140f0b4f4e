#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

// The shop page ("Prefabs/shop", the home screen's page "shop"): the ways to gems — the free
// video with its cooldown timer, gems for a rewarded ad, the skins — and the prices the gems buy.
// Made by the home screen the first time the page is shown and kept with it; the live one is
// GetInstance(). m_type says how it was opened: 1 from the home screen, 2 from a game.
class ShopPage : public engine::Component {
 public:
  static constexpr const char* kPrefab = "Prefabs/shop";
  static constexpr const char* kGetGemsPrefab = "Prefabs/Get Gems";
  static constexpr const char* kFreeText = "TXT_NO_50037";
  static constexpr float kCloseSeconds = 0.4f;
  static constexpr float kTimerRefreshSeconds = 0.25f;

  static ShopPage* GetInstance();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update(float dt) override;
  void OnDestroy() override;

  // The free video (the cooldown's gems).
  void OnClickAds();
  // Gems for a rewarded ad, as many as the free-gems reward.
  void OnClickAdGems();
  void OnClickSkins();
  // Closes the page: back to the game list (or the game it came from), then the free-gems offer.
  void OnClickReturn();
  bool IsClosing() const { return m_closing; }

  // Shows the timer or "free" under the video button and runs its attention animation while free.
  void RefreshVideo();

  int32_t m_type = 1;
  bool showGetGems = true;

  engine::Node* panel = nullptr;  // what slides in and out
  engine::Button* videoButton = nullptr;
  engine::Text* txt_videoTimer = nullptr;  // the cooldown left
  engine::Node* videoFree = nullptr;       // "TXT_NO_50037" once it is over
  engine::Text* txt_adGems = nullptr;
  engine::Button* adGemsButton = nullptr;
  engine::Button* skinButton = nullptr;
  engine::Button* closeButton = nullptr;
  // Price labels of the power-ups, by power-up - 1.
  engine::Text* txt_prices[3] = {nullptr, nullptr, nullptr};

 private:
  // Prices, amounts and the video state as they are now, and the slide in.
  void Show();
  void PlayIn();
  void StartAttention();
  void StopAttention();

  bool m_started = false;
  bool m_closing = false;
  bool m_attention = false;
  float m_sinceRefresh = 0;
};
