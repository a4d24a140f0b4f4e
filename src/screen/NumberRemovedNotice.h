#pragma once

#include "core/BigNum.h"
#include "engine/Component.h"
#include "engine/KeyHandler.h"
#include "engine/Object.h"

class BlockView;

// The removed-number notice ("Prefabs/G00205"): the number taken out of play between its half
// and its double. It manages its own dimming mask (it is not on the dialog stack) and closes
// itself with a scale-out, then starts the ad-break countdown again. Enter and Back press its
// button.
class NumberRemovedNotice : public engine::Component, public engine::KeyHandler {
 public:
  static constexpr const char* kPrefab = "Prefabs/G00205";

  // Opens the notice for the new lowest number (the number below it leaves play).
  static NumberRemovedNotice* RemoveOldNumber(const BigNum& number);

  void Awake() override;
  void OnDestroy() override;
  void UpdateTexts();
  void Continue();
  bool OnKeyDown(engine::Key key) override;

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
