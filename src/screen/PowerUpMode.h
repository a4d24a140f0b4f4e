#pragma once

#include <array>
#include <vector>

#include "board/MoveStep.h"
#include "core/Event.h"
#include "engine/Component.h"

namespace engine {
class Node;
class Text;
}  // namespace engine
class BlockView;
class GameScreen;

// The power-ups of the playing screen: a press on Swap or Hammer chooses it when the player can
// pay (a second press puts it away), hands the board's blocks to the home screen's overlay and
// takes the taps on them (the hammer's target, a swap's two picks); Undo takes the last drop back.
// Each command goes to the board model and its report to GameScreen::Play. It lives on the game
// screen's root node beside GameScreen; the layout builder sets its fields.
class PowerUpMode : public engine::Component {
 public:
  static constexpr const char* kNothingToUndoText = "TXT_NO_50402";

  // A press on the power-up button of type (PowerUps): chooses it or puts it away.
  void TogglePowerUp(int type);
  // The end of a power-up's use: the panel returns and the selection is cleared.
  void ClosePowerUp();
  // The smashed block is gone: a chosen hammer is put away and its panel returns. Returns whether
  // one was chosen.
  bool LeaveAfterSmash();
  // Hands the blocks and the chosen button to the overlay (false) or takes them back (true).
  void ShowPowerUpPanel(bool isDel);
  void UndoPowerUp(int type);
  // A power-up's command: refused for its price, the power-up is put away and the shop offered.
  void PlayPaid(MoveReport report);
  // The undo button pressed with nothing to take back: says so (unless a move is playing).
  void OnUndoUnavailable();
  // The chosen power-up applied to a block: the hammer's target or a swap's pick.
  void UsePowerUpOn(BlockView& block);
  // The swap choice: a block tapped while Swap is selected joins it (or, tapped again, empties
  // it); two blocks of different numbers are then swapped, equal ones refused with a toast.
  void GetBlocksToSwap(BlockView* block);
  void ClearSwap();
  void SmashBlock(BlockView* block);

  // --- fields
  std::vector<BlockView*> blocksToSwap;
  std::vector<engine::Node*> m_transformObjects;  // what the overlay holds while choosing
  std::array<engine::Text*, 3> powerUpPrices{};

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  GameScreen& Screen() const { return *m_screen; }
  // A tap on a block view: taken while a power-up is chosen and no command plays.
  void OnBlockClicked(BlockView& block);
  void ShowPrices();

  GameScreen* m_screen = nullptr;
  core::Subscription m_blockClicked;
  core::Subscription m_viewsLoaded;
};
