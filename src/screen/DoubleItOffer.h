#pragma once

#include <cstdint>

#include "core/BigNum.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "shell/Popup.h"

namespace engine {
class Text;
}
class BlockView;
class BoardModel;

// The double-it offer ("Prefabs/G00206"): pay gems to double the highest block at once. Opened on
// the dialog stack by the game screen at the end of a chain that matched the highest number.
class DoubleItOffer : public Popup {
 public:
  static constexpr const char* kPrefab = "Prefabs/G00206";
  static constexpr int32_t kPriceStep = 5;

  static DoubleItOffer* Open(const BigNum& number, int indexInMap);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool Confirm() override;
  bool Decline() override;
  const char* Name() const override { return "double it"; }
  bool ShownBesideStack() const override { return GetNode()->IsActiveInHierarchy(); }
  void DoubleIt();
  void NoThanks();

  engine::Text* price = nullptr;
  BlockView* block = nullptr;
  int indexInMap = -1;
  BigNum valueToDouble;

 private:
  // The cell that holds the number to double now, -1 when it is gone.
  int CellOfValue(const BoardModel& board) const;
  bool m_closing = false;
};
