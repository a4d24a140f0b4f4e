#pragma once

#include <cstddef>
#include <string>

#include "core/BigNum.h"
#include "core/Event.h"
#include "engine/Component.h"
#include "engine/KeyHandler.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/PointerHandler.h"

namespace engine {
class Node;
class Text;
}  // namespace engine
class BlockView;

// The value peek: a press held on a board block (kHoldSeconds without leaving it) or a right
// click on one shows a small panel by the block with its value as the notation writes it, its
// exact digits and a button to the notation key (NotationKeyPopup). A press that opened the peek
// neither drops nor selects anything; a press outside the panel or Back closes it, and a right
// click elsewhere moves it to that block. It sits on the board's touch area, whose press, drag and
// release the layout builder routes through it (OnBoardDown, TakesPress, EndPress) before the
// game screen's own handlers; the panel is its own node tree over the game screen, which it owns.
class ValuePeek : public engine::Component, public engine::PointerHandler {
 public:
  static constexpr double kHoldSeconds = 0.5;
  // Over the game screen and the home screen's bars, under the popups.
  static constexpr int kLayerOrder = 80;
  static constexpr int kGroupsPerLine = 7;
  static constexpr int kVisibleLines = 8;
  // Longer values show their first digits and how many there are in all.
  static constexpr std::size_t kShownDigitLimit = 1500;
  static constexpr float kPanelWidth = 700;
  static constexpr float kScreenMargin = 24;

  // The peek of the live game screen's board, or null.
  static ValuePeek* GetInstance();

  // Grouped digits broken into lines of groupsPerLine groups at the group separators.
  static std::string DigitLines(const std::string& grouped, int groupsPerLine);
  // Where the panel's centre goes for a block centred at `block` (canvas space): above it when
  // it fits, else below, always inside the canvas.
  static engine::Vec2 PanelCentre(engine::Vec2 block, engine::Vec2 panelSize);

  // The board's press: a hold starts when it lands on a block while no move is playing.
  void OnBoardDown(const engine::PointerEvent& e);
  // The press opened the peek: the board must not drag or drop for it.
  bool TakesPress() const { return m_pressTaken; }
  // The press ended; true when it opened the peek (the board ignores the release).
  bool EndPress();
  bool OnSecondaryClick(const engine::PointerEvent& e) override;

  // Shows the panel for a block on the board; false when there is nothing to show.
  bool Open(BlockView* block);
  // A right click on a view: opened when it is a block of the board and no move is playing.
  bool PeekAt(BlockView* view);
  void Close();
  bool IsOpen() const { return m_panel.Get() != nullptr; }
  const BigNum& Value() const { return m_value; }
  // The panel's card, null while closed, and the digits it shows, a line per row.
  engine::Node* Card() const;
  const std::string& ShownDigits() const { return m_lines; }
  void OpenNotationKey();

  // The block view under a canvas point, null when none.
  static BlockView* BlockAt(engine::Vec2 position);

 protected:
  void Awake() override;
  void Update(float dt) override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Hold {
    bool active = false;
    engine::Ref<engine::Node> block;
    double since = 0;
  };
  engine::Node* BuildPanel(BlockView* block);

  Hold m_hold;
  bool m_pressTaken = false;
  BigNum m_value;
  engine::Ref<engine::Node> m_panel;
  engine::Ref<engine::Node> m_card;
  std::string m_lines;
  core::Subscription m_secondaryClicks;  // right clicks on block views
};

// Closes the peek on Back or Confirm; any other key closes it too and goes on to the screen. Put
// on the peek's panel root, the top of the game screen's drawing, by ValuePeek.
class ValuePeekKeys : public engine::Component, public engine::KeyHandler {
 public:
  bool OnKeyDown(engine::Key key) override;
  engine::Ref<ValuePeek> peek;
};
