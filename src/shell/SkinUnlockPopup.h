#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "shell/Popup.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

// The unlock popup of a locked skin ("Prefabs/skinBuy"), opened by the skin page: buys the skin
// with gems (the spend and the unlock in one store write) or starts its free trial after a
// rewarded ad; either way it tells the page, which puts the skin in use. Back closes it. Owned by
// the dialog stack while open.
class SkinUnlockPopup : public Popup {
 public:
  static constexpr const char* kPrefab = "Prefabs/skinBuy";
  // The gem price of each skin (index = skin - 1), as the template sets it.
  static constexpr std::array<int32_t, 2> kPrices{0, 100};

  // Shows skin skinID: its picture and its price.
  void Load(int32_t skinID);
  void OnClickBuy();
  void OnClickVideo();
  void OnClickClose();
  void SetOnUnlockSuccess(std::function<void(int32_t)> callfunc);
  bool Confirm() override;
  bool Decline() override;
  const char* Name() const override { return "skin unlock"; }

  // The gem price of the skin offered.
  int32_t Price() const;

  std::vector<engine::Node*> m_skins;  // picture per skin (index = skin - 1)
  engine::Node* m_skinIcon = nullptr;  // where the picture shows
  engine::Text* m_skinPrice = nullptr;
  int32_t m_skinID = 1;
  std::vector<int32_t> prices{kPrices.begin(), kPrices.end()};  // gem price per skin
  std::function<void(int32_t)> OnUnlockSuccess;

 private:
  void StartTrial();
  void Close();

  bool m_closing = false;
};
