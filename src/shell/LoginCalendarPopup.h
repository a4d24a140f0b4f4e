#pragma once

#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/Tween.h"
#include "progress/LoginData.h"
#include "shell/Popup.h"

namespace engine {
class Image;
class Node;
class ParticleBurst;
class Text;
}  // namespace engine

// The login calendar popup ("Prefabs/activity"): the seven day cards of LoginData with the
// claimable one lit, a claim and a doubled claim (a rewarded ad of its own kind; ×2 only when
// the ad pays), then the reward sequence: the gift box shakes, confetti, the glows, the gem burst
// flying to the home screen's gem counter and "+n", and the popup closes. The claim is stored with
// its gems at the tap, so the sequence only shows it. Owned by the dialog stack while open.
class LoginCalendarPopup : public Popup {
 public:
  static constexpr const char* kPrefab = "Prefabs/activity";
  static constexpr const char* kPrizeSound = "Explosion_Prize";
  // The reward sequence's steps.
  static constexpr float kBoxSeconds = 1.8f;
  static constexpr float kConfettiSeconds = 0.2f;
  static constexpr float kShowSeconds = 2.0f;

  // One day's card.
  struct DayCard {
    engine::Image* background = nullptr;
    engine::Node* claimedMark = nullptr;
    engine::Text* gems = nullptr;
    engine::Node* claimedText = nullptr;  // "Already claimed", in the gems' place once claimed
  };

  void Start() override;
  bool Back() override;

  // Shows every day in its state.
  void Fill();
  // Claims the claimable day for its gems.
  void OnClickClaim();
  // Claims the claimable day after a rewarded ad: twice the gems when the ad pays, once when it is
  // closed early or none can be shown.
  void OnClickDouble();
  void OnClickClose();

  // The gems of the last claim, 0 before one.
  int32_t ClaimedGems() const { return m_claimedGems; }
  bool IsRewarding() const { return m_rewarding; }

  std::array<DayCard, LoginData::kDays> days{};
  engine::Node* claimButton = nullptr;
  engine::Node* doubleButton = nullptr;
  engine::Node* comeBackNote = nullptr;  // in the buttons' place while no day waits
  engine::Node* closeButton = nullptr;
  engine::Node* firstGlow = nullptr;
  engine::Node* secondGlow = nullptr;
  engine::Node* box = nullptr;
  engine::Text* rewardText = nullptr;
  engine::ParticleBurst* confetti = nullptr;
  engine::ParticleBurst* gemParticle = nullptr;

 private:
  void Claim(int32_t multiplier);
  void PlayReward(int32_t gems);
  void BurstGems();
  void Close();

  engine::Tween m_boxShake;
  int32_t m_claimedGems = 0;
  bool m_rewarding = false;
  bool m_closing = false;
};
