// The coin of a saved game is on screen when the game is opened again, wherever it lies, and the
// gem it pays is the one the player saw.

#include <ostream>
#include <string>

#include "PopupWorld.h"
#include "progress/StoredKeys.h"
#include "screen/GameOverFlow.h"
#include "shell/DialogStack.h"
#include "shell/Pause.h"

namespace {

struct SavedCoinCase {
  const char* name;
  int row;
  int col;
};

void PrintTo(const SavedCoinCase& c, std::ostream* os) {
  *os << c.name << " (" << c.row << ", " << c.col << ")";
}

class SavedCoin : public PopupWorld, public ::testing::WithParamInterface<SavedCoinCase> {};

TEST_P(SavedCoin, ShowsWhenTheGameIsOpenedAgain) {
  const SavedCoinCase& c = GetParam();
  world->Prefs().SetInt(StoredKeys::OldCoin, Cell(c.row, c.col));
  OpenGame({}, 2, 4);
  Run(0.5);
  ASSERT_EQ(board->CoinCell(), Cell(c.row, c.col));
  ASSERT_TRUE(screen->m_img_coin->IsActiveInHierarchy());
  EXPECT_EQ(screen->m_img_coin->GetLocalPosition(), GameScreen::CellPosition(c.row, c.col));

  // Leaving for the home screen and coming back shows it again.
  screen->GetComponent<GameOverFlow>()->Pause();
  Run(0.5);
  DialogStack::GetInstance()->Top()->GetComponent<Pause>()->OnClickHome();
  Run(0.5);
  ScreenDriver::PressPlay(*world);
  EXPECT_TRUE(screen->m_img_coin->IsActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Cells, SavedCoin,
                         ::testing::Values(SavedCoinCase{"TopRow", 7, 3},
                                           SavedCoinCase{"Middle", 4, 1},
                                           SavedCoinCase{"FirstCell", 0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

using SavedCoinPays = PopupWorld;

TEST_F(SavedCoinPays, TheGemOfALandingOnIt) {
  world->Prefs().SetInt(StoredKeys::OldCoin, Cell(7, 3));
  OpenGame({}, 2, 4);
  Run(0.5);
  SetGems(0);
  Press(engine::Key::Digit4);
  Run(1.5);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 1);
  EXPECT_FALSE(screen->m_img_coin->IsActiveInHierarchy());
}

}  // namespace
