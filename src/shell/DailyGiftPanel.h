#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "progress/DailyGift.h"
#include "shell/Popup.h"

namespace engine {
class Button;
class FadingGroup;
class Image;
class Node;
class ParticleBurst;
class Text;
}  // namespace engine

// The daily gift panel ("Prefabs/dailyRewardsPanel"): the egg ready to open, its opening (the egg
// shifts, the lid flies off, a flash, the gift's amount fades in with a burst of coins), the
// five-second window in which a rewarded ad doubles the gift once, and "NEXT REWARD IN hh:mm:ss"
// counted down once a second while no gift is ready. The claim is paid and stored when the coins
// land; the rule is DailyGift's. Opened from the home screen's gift button; the dialog stack owns
// it while open.
class DailyGiftPanel : public Popup {
 public:
  static constexpr const char* kPrefab = "Prefabs/dailyRewardsPanel";
  static constexpr float kDoublingSeconds = 5;
  static constexpr float kCoinSeconds = 1;

  // Opens the panel on the dialog stack; nullptr when its template is missing.
  static DailyGiftPanel* Show();

  void Start() override;
  bool Back() override;

  // The buttons.
  void OnClickClaim();
  void OnClickDouble();
  void OnClickClose();

  // Shows the egg and its buttons when a gift is ready, else the open egg and the countdown.
  void Refresh();

  // The amount over the open egg: the item's name and " x" with its count ("Gems x10"); empty for
  // a snake, which has no amount to show.
  static std::string AmountText(const DailyGiftRow& row);

  // Whether the opening or the doubling window is under way.
  bool IsBusy() const { return m_busy; }
  float DoublingLeft() const { return m_fillTime; }
  DailyGift& Gift() { return m_gift; }

  // Fields (set by the template builder).
  engine::Text* timerText = nullptr;
  engine::Text* countText = nullptr;
  engine::Node* readyText = nullptr;
  engine::Node* claimedTxt = nullptr;
  engine::Node* claimButton = nullptr;
  engine::Node* doubleRewardsButton = nullptr;
  engine::Node* closeButton = nullptr;
  engine::Node* aboutToBreakEgg = nullptr;
  engine::Node* giftLid = nullptr;
  engine::Node* openImage = nullptr;
  engine::Node* breakEffect = nullptr;
  engine::Node* doubleEffects = nullptr;
  engine::FadingGroup* claimPanel = nullptr;
  engine::Image* doubleFillImage = nullptr;
  engine::ParticleBurst* coinParticle = nullptr;

 private:
  engine::Routine Countdown();
  engine::Routine Open();
  engine::Routine PlayCoins(bool doubled);
  void ShowCountdownText();

  DailyGift m_gift;
  bool m_busy = false;
  bool m_adPending = false;
  float m_fillTime = 0;
};
