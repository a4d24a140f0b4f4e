#pragma once

#include <cstdint>

#include "core/BigNum.h"
#include "engine/Component.h"
#include "engine/Tween.h"
#include "shell/Popup.h"

namespace engine {
class Node;
class Text;
}  // namespace engine
class BlockView;

// The new-highest popup ("prefabs/New Block Created"): a gem reward whose multiplier is chosen by
// an arrow swinging over five bands (x5 in the middle, x2 at the ends); claimed plainly (x1) or
// through a rewarded ad (the arrow's band). After the claim it closes and, when the range of
// numbers changed, opens the number-added popup. Opened by StepPlayer::PlayNewNumber; one at a
// time.
class NewHighestPopup : public Popup {
 public:
  static constexpr const char* kPrefab = "prefabs/New Block Created";
  static constexpr int32_t kBaseStep = 5;
  // Half the arrow's travel across the bands.
  static constexpr float kArrowSwing = 145;
  static constexpr float kArrowSeconds = 1.1f;

  static NewHighestPopup* GetInstance();
  // The multiplier of an arrow position: the bounds belong to the outer band.
  static int32_t MultiplierAt(float x);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
  // Enter takes the plain claim: the doubled one needs a video, which a desktop rarely has.
  bool Confirm() override;
  bool Decline() override;
  const char* Name() const override { return "new highest"; }
  // It stands for the reward from its making, before its turn on the stack, until it goes.
  bool ShownBesideStack() const override { return true; }

  void SetNumber(const BigNum& number);
  void OnAdClicked();
  void OnNoClicked();
  // Starts the payment (the rewarded ad's reward, or the plain claim).
  void StartReward();
  engine::Routine OnRewarded();

  int32_t RewardShown() const;

  engine::Text* buttonText = nullptr;
  engine::Text* rewardText = nullptr;
  engine::Node* arrow = nullptr;
  engine::Node* arrowRect = nullptr;
  bool clicked = false;
  int32_t rewardMultiplier = 1;
  engine::Node* gemParticle = nullptr;
  BlockView* block = nullptr;

 private:
  void ShowButtonText();
  void SwingAgain();
  bool m_paying = false;
  int32_t m_base = 0;
  // The band the button shows: what a tap fixes.
  int32_t m_shownMultiplier = 1;
  engine::Tween m_arrowTween;
};
