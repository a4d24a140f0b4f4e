#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/BigNum.h"
#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/PointerHandler.h"
#include "engine/Tween.h"
#include "progress/BandMarks.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

// The view of one numbered block: a coloured tile with its number text, a crown, a selection
// mark and, while the player's block-marks option is on, the mark of its band (BandMarks) below
// the number. It serves the board, the current and next numbers, the popups and the home list.
// Board views come from the game screen's pool (BlockPool); the template "Prefabs/G00201"
// (ScreenPrefabs) builds it. Its colours are the skin's in use (SkinPalette), and it redraws at
// once when the skin or the player's options change. A click is raised as Clicked and a right click
// as the world's BlockSecondaryClick: the view knows nobody who listens.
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
  // The band mark's shapes, in tile units: below the number, clear of the tile's bottom lip.
  // While the mark is shown the number moves up by kMarkLift and its box loses kMarkRoom of its
  // height, so that a number drawn larger shrinks instead of reaching the mark.
  static constexpr float kMarkSize = 24;
  static constexpr float kMarkStep = 28;
  static constexpr float kMarkY = -31;
  static constexpr float kMarkLift = 10;
  static constexpr float kMarkRoom = 8;

  // Colour indexes whose tiles are light enough to take black text (in every skin's table of
  // SkinPalette, where the tile colours come from: index 1 is the value 2, index 10 is 1024).
  static bool IsLightIndex(int colorIndex);
  // The text a value shows on a tile (decimals of large values dropped; 1024..8192 in full).
  static std::string NumberText(const BigNum& number);
  // The colour index of a value (the exponent for the powers of two up to 2^20).
  static int ColorIndex(const BigNum& number);

  void Awake() override;

  void Init(const BigNum& num, int idx);
  void SetNumber(const BigNum& num);
  // A block whose number is not known yet: a "?" on a plain tile, without a band mark.
  void ShowUnknown();
  void SetPosition(int row, int col);
  // The centre of a board cell in the board container's space: the one place of the board's
  // geometry (row -1 is the launcher's row).
  static engine::Vec3 GetToPosition(int idx);
  static engine::Vec3 GetToPosition(int row, int col);
  engine::Color GetCurrentColor() const;
  engine::Tween Move(int idx);
  // A move to cell idx after delay; arrived takes the node once it is there (without one the
  // node is hidden).
  engine::Tween DelayMove(int idx, float delay, std::function<void(engine::Node*)> arrived = {});
  void ShowScore();
  engine::Sequence FadeOut();
  engine::Sequence FadeIn();
  void HideNumber();
  void AddClickListener();
  void RemoveClick();
  // Raises Clicked (the button AddClickListener gives the view calls it).
  void OnClick();
  // A right click raises the world's BlockSecondaryClick, whoever takes the view's presses.
  bool OnSecondaryClick(const engine::PointerEvent& e) override;

  // The crown's and the selection mark's nodes (null when the template has none).
  engine::Node* SelectMark() const;
  // The band mark's node: made the first time marks are shown, active while they are.
  engine::Node* BandMarkNode() const { return m_mark; }
  // The text colour the current value takes.
  engine::Color TextColor() const;
  int CurrentColorIndex() const { return m_colorIndex; }

  BigNum number = BigNum(2);
  int index = -1;
  engine::Image* img_block = nullptr;
  engine::Text* txt_number = nullptr;
  std::string prefabScore = kScorePrefab;
  engine::Node* crown = nullptr;
  core::Event<BlockView&> Clicked;

 private:
  // Shows, updates or hides the band mark for the option, the value and the number's visibility.
  void ShowBandMark();
  void MakeBandMark();

  int m_colorIndex = 1;
  bool m_unknown = false;
  engine::Node* m_mark = nullptr;
  // The number's place and box in the template, learnt when the mark is first made.
  engine::Vec2 m_numberAt;
  engine::Vec2 m_numberSize;
  std::array<engine::Image*, BandMarks::kMostCopies> m_markShapes{};
  core::Subscription m_click;
  core::Subscription m_skinChanged;
  core::Subscription m_optionsChanged;
};

// A right click on any block view, for whoever shows more of a block (the value peek): the
// listener that takes the click sets `taken`. One per world (engine::World::Instance).
struct BlockSecondaryClick {
  core::Event<BlockView&, bool&> clicked;
};
