/*
 * Drives the three power-ups of the game screen, hammer, swap and undo, and checks what they do to
 * the board, the block views and the gem balance. A test opens a saved board, sets the gems, then
 * presses a power-up through PowerUpMode; hammer and swap next wait for taps on blocks, while undo
 * acts at once. The model in board and the views in screen->blocks are read separately, because
 * the views catch up over the frames that Run plays. While a power-up is being chosen the board is
 * paused and its blocks hang under the home screen's panel_handle, so the tests also check that
 * both are undone afterwards.
 */
#include <ostream>
#include <string>

#include "PopupWorld.h"
#include "engine/Button.h"
#include "engine/Math.h"
#include "progress/DesignData.h"
#include "progress/Language.h"
#include "screen/LaunchInput.h"
#include "screen/PowerUpMode.h"
#include "screen/StepPlayer.h"

namespace {

// Column 0 holds 2, 4, 8 from the top; column 1 holds 16 and 16 apart from each other; column 4
// holds 32 on 64.
std::vector<double> Columns() {
  // Row 7 is the top row and a zero cell is empty, so these eight blocks hang from the top. No two
  // equal numbers touch: the 16s in column 2 have the 128 between them, and column 1 is empty. A
  // merge seen in a test therefore comes from its own move.
  std::vector<double> cells(BoardModel::kCellCount, 0);
  auto at = [&](int row, int col) -> double& {
    return cells[static_cast<size_t>(BoardModel::GetIndex(row, col))];
  };
  at(7, 0) = 2;
  at(6, 0) = 4;
  at(5, 0) = 8;
  at(7, 2) = 16;
  at(6, 2) = 128;
  at(5, 2) = 16;
  at(7, 4) = 64;
  at(6, 4) = 32;
  return cells;
}

// The button is expected on a block only while a power-up waits for its target, so a tap needs an
// accepted TogglePowerUp before it. The ASSERTs leave this helper alone; the calling test runs on
// after a failure here.
void Tap(BlockView* view) {
  ASSERT_NE(view, nullptr);
  auto* button = view->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr) << "the block was not made tappable";
  button->Click();
}

}  // namespace

class PowerUpTest : public PopupWorld {
 protected:
  GameScreen& Open() {
    GameScreen& game = OpenGame(Columns(), 2, 4);
    board->StartPlaying();  // as after the first drop
    return game;
  }
  // Looks the cell up afresh at each call and gives null for an empty one. After a settle the same
  // cell may hold another view, so keep the pointer when a test has to follow one block.
  BlockView* View(int row, int col) { return screen->blocks[static_cast<size_t>(Cell(row, col))]; }
};

TEST_F(PowerUpTest, HammerInMidColumnLetsTheBlocksBelowRiseAndTakesExactlyThePrice) {
  GameScreen& game = Open();
  SetGems(200);
  game.GetComponent<PowerUpMode>()->TogglePowerUp(static_cast<int>(PowerUps::Delete));
  ASSERT_EQ(board->SelectedPowerUp(), static_cast<int>(PowerUps::Delete));
  // Kept from before the smash, so the later comparisons prove that this very view moved up from
  // row 5 to row 6, not that a new one showing 8 was made.
  BlockView* eight = View(5, 0);
  Tap(View(6, 0));
  EXPECT_TRUE(screen->IsPlayingCommand());
  EXPECT_TRUE(screen->GetComponent<StepPlayer>()->hammerImage->IsActiveSelf());
  // These two waits bracket the hit: after 1.0 s the 4 is still in its cell, and by 1.1 s the 8
  // has its place in the view table. The on-screen position is checked only after 2 more seconds,
  // when the movement has ended.
  Run(1.0);
  ASSERT_NE(View(6, 0), nullptr);
  EXPECT_EQ(View(6, 0)->number.ToDouble(), 4) << "the hammer is still on its way";
  Run(0.1);
  // Smashed and settling: the 8 moves up into the emptied cell.
  EXPECT_EQ(View(6, 0), eight);
  EXPECT_EQ(View(5, 0), nullptr);
  EXPECT_EQ(board->GetNumber(6, 0).ToDouble(), 8);
  Run(2.0);
  EXPECT_EQ(View(6, 0), eight);
  EXPECT_EQ(View(5, 0), nullptr);
  const engine::Vec3 at = eight->GetNode()->GetLocalPosition();
  const engine::Vec3 cell = BlockView::GetToPosition(6, 0);
  EXPECT_NEAR(at.x, cell.x, 0.01);
  EXPECT_NEAR(at.y, cell.y, 0.01);
  EXPECT_EQ(eight->GetNode()->GetParent(), screen->m_map);
  // The balance started at 200, the exact price, so zero shows that it was taken once and in full.
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 0);
  EXPECT_EQ(board->SelectedPowerUp(), 0);
  EXPECT_FALSE(board->IsPaused());
  EXPECT_FALSE(screen->IsPlayingCommand());
  EXPECT_FALSE(home->panel_handle->IsActiveSelf());
  EXPECT_FALSE(screen->GetComponent<StepPlayer>()->explodeParticle->IsActiveSelf());
}

struct SettleCase {
  const char* name;
  PowerUps powerUp;
  std::pair<int, int> first, second;  // the blocks tapped ((-1, -1): none)
};

// GoogleTest finds this overload by argument type and prints the case's name in place of its raw
// bytes.
void PrintTo(const SettleCase& c, std::ostream* os) {
  *os << c.name;
}

class PowerUpSettle : public PowerUpTest, public ::testing::WithParamInterface<SettleCase> {};

// A power-up's chain owns the board until it has settled: a drop made meanwhile is refused, so
// every view ends showing what the model holds.
TEST_P(PowerUpSettle, DropDuringTheSettleIsRefused) {
  const SettleCase& c = GetParam();
  GameScreen& game = Open();
  SetGems(1000);
  game.GetComponent<PowerUpMode>()->TogglePowerUp(static_cast<int>(c.powerUp));
  Tap(View(c.first.first, c.first.second));
  // A row of -1 marks a power-up that needs one target, such as the hammer; the swap starts its
  // chain on the second tap.
  if (c.second.first >= 0) Tap(View(c.second.first, c.second.second));
  ASSERT_TRUE(screen->IsPlayingCommand());
  // Taken right after the last tap, before any frame has run. Comparing it with the map at the end
  // also requires the model to hold the final result from the start, with only the views still
  // catching up.
  const BoardModel::MapData during = board->Map();
  // Tries a drop before each frame of the chain. Column 4 has free cells below its 64 and 32, so a
  // drop that got in would change the map. The cap of 240 frames, 4 seconds, turns a chain that
  // never ends into a failure instead of a hang.
  for (int frame = 0; frame < 240 && screen->IsPlayingCommand(); ++frame) {
    game.GetComponent<LaunchInput>()->DropIntoColumn(4);
    Frame();
  }
  EXPECT_FALSE(screen->IsPlayingCommand());
  EXPECT_EQ(board->Map(), during) << "a drop got in while the power-up settled";
  for (int i = 0; i < BoardModel::kCellCount; ++i) {
    BlockView* view = screen->blocks[static_cast<size_t>(i)];
    ASSERT_EQ(view != nullptr, !board->GetNumber(i).IsZero()) << i;
    if (view) {
      EXPECT_EQ(view->number, board->GetNumber(i)) << i;
    }
  }
}

// The swap trades the 4 at (6, 0) for the 128 at (6, 2), leaving 2, 128, 8 and 16, 4, 16 in the
// two columns. Neither case makes equal neighbours, so no merge follows.
INSTANTIATE_TEST_SUITE_P(PowerUps, PowerUpSettle,
                         ::testing::Values(SettleCase{"Hammer", PowerUps::Delete, {6, 0}, {-1, -1}},
                                           SettleCase{"Swap", PowerUps::Swap, {6, 0}, {6, 2}}),
                         [](const auto& settle) { return std::string(settle.param.name); });

struct ShortCase {
  const char* name;
  int type;
  int32_t gems;  // one short of the price
};

void PrintTo(const ShortCase& c, std::ostream* os) {
  *os << c.name;
}

class PowerUpShortage : public PowerUpTest, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(PowerUpShortage, ShowsTheToastAndSelectsNothing) {
  GameScreen& game = Open();
  SetGems(GetParam().gems);
  // Undo has its own entry point and needs a move to take back, so a drop comes first. The queued
  // 2 lands under the 32 and does not merge.
  if (GetParam().type == static_cast<int>(PowerUps::Undo)) {
    game.GetComponent<LaunchInput>()->DropIntoColumn(4);  // a drop to take back
    Run(2.0);
    game.GetComponent<PowerUpMode>()->UndoPowerUp(GetParam().type);
  } else {
    game.GetComponent<PowerUpMode>()->TogglePowerUp(GetParam().type);
  }
  Frame();
  ASSERT_FALSE(ToastTexts().empty());
  EXPECT_EQ(ToastTexts().back(), Language::GetText("TXT_NO_50001"));
  EXPECT_EQ(board->SelectedPowerUp(), 0);
  EXPECT_FALSE(board->IsPaused());
  EXPECT_FALSE(home->panel_handle->IsActiveSelf());
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, GetParam().gems);
  // Being short of gems also takes the player to the shop page.
  EXPECT_EQ(home->currentPage, HomePage::Shop);
  // Nothing stays half-selected: the next affordable press selects.
  SetGems(1000);
  game.GetComponent<PowerUpMode>()->TogglePowerUp(static_cast<int>(PowerUps::Swap));
  EXPECT_EQ(board->SelectedPowerUp(), static_cast<int>(PowerUps::Swap));
}

// The balances are one below the prices of 300, 200 and 100, the closest amounts that must still
// be refused.
INSTANTIATE_TEST_SUITE_P(Types, PowerUpShortage,
                         ::testing::Values(ShortCase{"Swap", 1, 299}, ShortCase{"Delete", 2, 199},
                                           ShortCase{"Undo", 3, 99}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PowerUpTest, PressingTheSelectedPowerUpAgainCancelsWithoutPaying) {
  // Both passes share one world; Open builds the scene again and points board, screen and home at
  // the new one.
  for (int type : {1, 2}) {
    GameScreen& game = Open();
    SetGems(type == 1 ? 300 : 5000);
    const int32_t before = PlayerProfile::GetInstance().gemBalance;
    game.GetComponent<PowerUpMode>()->TogglePowerUp(type);
    ASSERT_EQ(board->SelectedPowerUp(), type);
    EXPECT_TRUE(board->IsPaused());
    // Emptying the balance between the presses shows two things: the cancel does not ask for the
    // price, and a final balance of 0 means nothing was paid back either.
    SetGems(0);  // whatever the balance, a cancel is free
    game.GetComponent<PowerUpMode>()->TogglePowerUp(type);
    EXPECT_EQ(board->SelectedPowerUp(), 0);
    EXPECT_FALSE(board->IsPaused());
    EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 0);
    SetGems(before);
    EXPECT_FALSE(home->panel_handle->IsActiveSelf());
    EXPECT_EQ(View(6, 0)->GetComponent<engine::Button>(), nullptr);
  }
}

TEST_F(PowerUpTest, CancelReturnsEveryLentBlockAtTheSameScreenPosition) {
  GameScreen& game = Open();
  SetGems(300);
  // World positions are stored, not local ones, because moving a node to another parent changes
  // its local coordinates even when it stays put on screen.
  std::vector<std::pair<BlockView*, engine::Vec3>> before;
  for (BlockView* view : screen->blocks) {
    if (view) before.emplace_back(view, view->GetNode()->GetPosition());
  }
  ASSERT_EQ(before.size(), 8u);
  engine::Node* item = screen->GetNode()->Find("img_pros/item1");
  ASSERT_NE(item, nullptr);
  const engine::Vec3 itemAt = item->GetPosition();

  game.GetComponent<PowerUpMode>()->TogglePowerUp(static_cast<int>(PowerUps::Swap));
  for (auto& [view, at] : before)
    EXPECT_EQ(view->GetNode()->GetParent(), home->panel_handle);
  EXPECT_EQ(item->GetParent(), home->panel_handle);
  Run(0.5);
  // The overlay's own button cancels.
  home->propObj[0]->Click();
  for (auto& [view, at] : before) {
    EXPECT_EQ(view->GetNode()->GetParent(), screen->m_map);
    const engine::Vec3 now = view->GetNode()->GetPosition();
    EXPECT_NEAR(now.x, at.x, 0.01);
    EXPECT_NEAR(now.y, at.y, 0.01);
  }
  EXPECT_EQ(item->GetParent(), screen->m_powerUpPanel);
  EXPECT_NEAR(item->GetPosition().x, itemAt.x, 0.01);
  EXPECT_NEAR(item->GetPosition().y, itemAt.y, 0.01);
  EXPECT_TRUE(screen->GetComponent<PowerUpMode>()->m_transformObjects.empty());
  EXPECT_EQ(board->SelectedPowerUp(), 0);
}

TEST_F(PowerUpTest, SwapOfEqualNumbersShowsTheToastAndSelectsNothing) {
  GameScreen& game = Open();
  SetGems(300);
  const std::vector<double> start = Values();
  game.GetComponent<PowerUpMode>()->TogglePowerUp(static_cast<int>(PowerUps::Swap));
  // The first tap marks the block and waits for a partner. The second 16 is refused: both marks go
  // and the pair is emptied, but the power-up stays selected and unpaid, so the player can pick
  // again.
  Tap(View(7, 2));
  EXPECT_TRUE(View(7, 2)->SelectMark()->IsActiveSelf());
  Tap(View(5, 2));
  Run(0.5);
  ASSERT_FALSE(ToastTexts().empty());
  EXPECT_EQ(ToastTexts().back(), "No need to swap same numbers");
  EXPECT_TRUE(screen->GetComponent<PowerUpMode>()->blocksToSwap.empty());
  EXPECT_FALSE(View(7, 2)->SelectMark()->IsActiveSelf());
  EXPECT_FALSE(View(5, 2)->SelectMark()->IsActiveSelf());
  EXPECT_EQ(Values(), start);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 300);
  EXPECT_EQ(board->SelectedPowerUp(), static_cast<int>(PowerUps::Swap));  // still choosing
}

TEST_F(PowerUpTest, SwapPuttingAnEightBesideAnEightMergesThemInTheChainAndPays) {
  // Column 0: 2, 4, 8 from the top; column 1: 16, 8. The 8s only touch at a corner.
  std::vector<double> cells(BoardModel::kCellCount, 0);
  cells[static_cast<size_t>(Cell(7, 0))] = 2;
  cells[static_cast<size_t>(Cell(6, 0))] = 4;
  cells[static_cast<size_t>(Cell(5, 0))] = 8;
  cells[static_cast<size_t>(Cell(7, 1))] = 16;
  cells[static_cast<size_t>(Cell(6, 1))] = 8;
  GameScreen& game = OpenGame(cells, 2, 4);
  board->StartPlaying();
  SetGems(300);
  game.GetComponent<PowerUpMode>()->TogglePowerUp(static_cast<int>(PowerUps::Swap));
  // Trading the 4 for the 8 makes column 0 read 2, 8, 8 and column 1 read 16, 4. The 8s merge into
  // 16 at (6, 0) and leave (5, 0) empty. That 16 meets the one at (7, 1) only at a corner, so the
  // chain stops there.
  Tap(View(6, 0));
  Tap(View(6, 1));
  EXPECT_TRUE(screen->IsPlayingCommand());
  Run(3.0);
  EXPECT_EQ(board->GetNumber(7, 0).ToDouble(), 2);
  EXPECT_EQ(board->GetNumber(6, 0).ToDouble(), 16);
  EXPECT_EQ(board->GetNumber(5, 0).ToDouble(), 0);
  EXPECT_EQ(board->GetNumber(6, 1).ToDouble(), 4);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 0);
  EXPECT_EQ(board->SelectedPowerUp(), 0);
  EXPECT_FALSE(board->IsPaused());
  EXPECT_FALSE(home->panel_handle->IsActiveSelf());
  EXPECT_FALSE(screen->IsPlayingCommand());
  for (int i = 0; i < BoardModel::kCellCount; ++i) {
    BlockView* view = screen->blocks[static_cast<size_t>(i)];
    EXPECT_EQ(view != nullptr, !board->GetNumber(i).IsZero()) << i;
    if (view) {
      EXPECT_EQ(view->GetNode()->GetParent(), screen->m_map) << i;
    }
  }
}

TEST_F(PowerUpTest, UndoAfterAnEliminationRestoresTheSmallNumbersButNotTheTable) {
  std::vector<double> cells(BoardModel::kCellCount, 0);
  cells[static_cast<size_t>(Cell(7, 0))] = 512;
  cells[static_cast<size_t>(Cell(7, 4))] = 2;
  cells[static_cast<size_t>(Cell(7, 3))] = 8;
  GameScreen& game = OpenGame(cells, 512, 8);
  SetGems(100);
  // Copied by value before the drop, since the elimination changes this row of the live table.
  const BigNum firstBefore = DesignData::LiveQueueOdds().Find(1)->Number;
  // The queued 512 joins the 512 at (7, 0) to make 1024, which removes the 2 at (7, 4) and doubles
  // the Number in row 1 of the odds table. The undo brings back the board and the queued 512,
  // while the table keeps its doubled value.
  game.GetComponent<LaunchInput>()->DropIntoColumn(0);
  Run(3.0);
  ASSERT_EQ(board->GetNumber(7, 0).ToDouble(), 1024);
  ASSERT_EQ(board->GetNumber(7, 4).ToDouble(), 0) << "the 2 is eliminated";
  EXPECT_EQ(DesignData::LiveQueueOdds().Find(1)->Number.ToDouble(), firstBefore.ToDouble() * 2);

  game.GetComponent<PowerUpMode>()->UndoPowerUp(static_cast<int>(PowerUps::Undo));
  Run(0.5);
  EXPECT_EQ(board->GetNumber(7, 0).ToDouble(), 512);
  EXPECT_EQ(board->GetNumber(7, 4).ToDouble(), 2);
  EXPECT_EQ(board->CurrentNumber().ToDouble(), 512);
  ASSERT_NE(View(7, 4), nullptr);
  EXPECT_EQ(View(7, 4)->number.ToDouble(), 2);
  EXPECT_EQ(DesignData::LiveQueueOdds().Find(1)->Number.ToDouble(), firstBefore.ToDouble() * 2);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 0);
  EXPECT_EQ(board->SelectedPowerUp(), 0);
}

namespace {

// An undo of a drop onto a board that reaches the danger line gives back that board whole: the
// continue's row clearing belongs to the continue only.
TEST_F(PowerUpTest, UndoOnATallBoardClearsNoRows) {
  // Column 0 is filled from row 7 down to row 1, with 8 in odd rows and 4 in even ones, so nothing
  // merges and only row 0 is free. The drop goes to column 3, where the 2 stays apart under the
  // 16.
  std::vector<double> cells(BoardModel::kCellCount, 0);
  for (int row = 1; row < BoardModel::CONSTANT_MAP_ROW; ++row)
    cells[static_cast<size_t>(Cell(row, 0))] = row % 2 == 0 ? 4 : 8;
  cells[static_cast<size_t>(Cell(7, 3))] = 16;
  GameScreen& game = OpenGame(cells, 2, 32);
  SetGems(100);
  const BoardModel::MapData before = board->Map();
  game.GetComponent<LaunchInput>()->DropIntoColumn(3);
  Run(2.0);
  // Makes sure the drop really changed the board; otherwise the comparison after the undo would
  // pass without proving anything.
  ASSERT_NE(board->Map(), before);
  game.GetComponent<PowerUpMode>()->UndoPowerUp(static_cast<int>(PowerUps::Undo));
  Run(2.0);
  EXPECT_EQ(board->Map(), before);
  for (int row = 1; row < BoardModel::CONSTANT_MAP_ROW; ++row) {
    ASSERT_NE(View(row, 0), nullptr) << "row " << row << " was cleared";
    EXPECT_EQ(View(row, 0)->number.ToDouble(), row % 2 == 0 ? 4 : 8);
  }
  EXPECT_EQ(board->CurrentNumber().ToDouble(), 2);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 0);
}

}  // namespace
