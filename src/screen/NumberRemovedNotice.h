#pragma once

#include "core/BigNum.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "shell/Popup.h"

class BlockView;

// The removed-number notice ("Prefabs/G00205"): the number taken out of play between its half
// and its double. It manages its own dimming mask (it is not on the dialog stack) and closes
// itself with a scale-out, then starts the ad-break countdown again. Enter and Back press its
// button.
class NumberRemovedNotice : public Popup {
 public:
  static constexpr const char* kPrefab = "Prefabs/G00205";

  // Opens the notice for the new lowest number (the number below it leaves play).
  static NumberRemovedNotice* RemoveOldNumber(const BigNum& number);

  void Awake() override;
  void OnDestroy() override;
  void UpdateTexts();
  void Continue();
  bool Confirm() override;
  bool Decline() override;
  const char* Name() const override { return "number removed"; }
  bool ShownBesideStack() const override { return GetNode()->IsActiveInHierarchy(); }

  BlockView* currentRemoved = nullptr;
  BlockView* prevRemoved = nullptr;
  BlockView* nextRemoved = nullptr;
  BigNum testNumber;  // the new lowest number
  BigNum divide = BigNum(2);
  BigNum removingNumber;  // the number that left play

 private:
  // Closes with its own mask (null when it was not opened in one).
  void DestroyWithMask();
  engine::Ref<engine::Node> m_mask;
  bool m_closing = false;
};
