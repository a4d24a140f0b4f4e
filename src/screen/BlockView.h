#pragma once

#include <string>
#include <vector>

#include "core/BigNum.h"
#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/PointerHandler.h"
#include "engine/Tween.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

// The view of one numbered block: a coloured tile with its number text, a crown and a selection
// mark. It serves the board, the current and next numbers, the popups and the home list. Board
// views come from the game screen's pool (BlockPool); the template
// "Prefabs/G00201" (ScreenPrefabs) builds it. Its colours are the skin's in use (SkinPalette),
// redrawn when the skin changes.
class BlockView : public engine::Component, public engine::PointerHandler {
 public:
  static constexpr const char* kPrefab = "Prefabs/G00201";
  static constexpr const char* kScorePrefab = "Prefabs/effect/score";
  static constexpr float kMoveSeconds = 0.2f;
  static constexpr float kScoreRise = 30;
  static constexpr float kScoreSeconds = 1;
  static constexpr float kFadeSeconds = 0.8f;
  // Child order of the template: the number text, the crown, the selection mark (swap).
  static constexpr int kSelectChild = 2;

  // Colour indexes whose tiles are light enough to take black text (in every skin's table of
  // SkinPalette, where the tile colours come from: index 1 is the value 2, index 10 is 1024).
  static bool IsLightIndex(int colorIndex);
  // The text a value shows on a tile (decimals of large values dropped; 1024..8192 in full).
  static std::string NumberText(const BigNum& number);
  // The colour index of a value (the exponent for the powers of two up to 2^20).
  static int ColorIndex(const BigNum& number);

  void Awake() override;

  void Init(const BigNum& num, int idx);
  void setNum(const BigNum& num);
  void SetPosition(int row, int col);
  // The centre of a board cell in the board container's space: the one place of the board's
  // geometry (row -1 is the launcher's row).
  static engine::Vec3 GetToPosition(int idx);
  static engine::Vec3 GetToPosition(int row, int col);
  engine::Color GetCurrentColor() const;
  engine::Tween Move(int idx);
  engine::Tween DelayMove(int idx, float delay);
  void ShowScore();
  engine::Sequence FadeOut();
  engine::Sequence FadeIn();
  void HideNumber();
  void AddClickListener();
  void RemoveClick();
  void OnClick();
  // A right click on a board block opens the value peek (ValuePeek), whoever takes its presses.
  bool OnSecondaryClick(const engine::PointerEvent& e) override;

  // The crown's and the selection mark's nodes (null when the template has none).
  engine::Node* SelectMark() const;
  // The text colour the current value takes.
  engine::Color TextColor() const;
  int CurrentColorIndex() const { return m_colorIndex; }

  BigNum number = BigNum(2);
  int index = -1;
  engine::Image* img_block = nullptr;
  engine::Text* txt_number = nullptr;
  std::string prefabScore = kScorePrefab;
  engine::Node* crown = nullptr;

 private:
  int m_colorIndex = 1;
  core::Subscription m_click;
  core::Subscription m_skinChanged;
};
