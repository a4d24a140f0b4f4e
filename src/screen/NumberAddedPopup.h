#pragma once

#include "core/BigNum.h"
#include "engine/Component.h"
#include "shell/Popup.h"

class BlockView;

// The number-added popup ("prefabs/G00204"): the highest number the queue now deals between its
// half and its double. Its button closes it and opens the removed-number notice. Opened after the
// new-highest reward when the range of numbers changed. Enter and Back press its button.
class NumberAddedPopup : public Popup {
 public:
  static constexpr const char* kPrefab = "prefabs/G00204";
  static constexpr double kNoticeDelay = 0.15;

  // Instantiates it under parent and opens it on the dialog stack.
  static NumberAddedPopup* Open(engine::Node* parent);
  // The number the popup presents: the last row of the next-number table.
  static BigNum DealtNumber();
  // The first row of the next-number table (the lowest number dealt).
  static BigNum LowestNumber();

  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void UpdateTexts(const BigNum& number);
  void Continue();
  bool Confirm() override;
  bool Decline() override;
  const char* Name() const override { return "number added"; }
  bool ShownBesideStack() const override { return GetNode()->IsActiveInHierarchy(); }

  BlockView* currentAdded = nullptr;
  BlockView* prevAdded = nullptr;
  BlockView* nextAdded = nullptr;

 private:
  bool m_closing = false;
};
