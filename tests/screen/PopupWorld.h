#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardModel.h"
#include "core/BigNum.h"
#include "engine/Button.h"
#include "engine/Input.h"
#include "engine/KeyHandler.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PrefStore.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/DesignData.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredKeys.h"
#include "screen/BlockView.h"
#include "screen/GameHost.h"
#include "screen/GameScreen.h"
#include "screen/ScreenDriver.h"
#include "shell/HomeScreen.h"
#include "shell/Toast.h"
#include "shell/ToastManager.h"
#include "support/QuietLog.h"

// A fresh world started as the program starts it; a game is then opened from a saved board (row 0
// first) into the home screen's content, as the game list does.
class PopupWorld : public ::testing::Test {
 protected:
  QuietLog quietLog;
  static constexpr double kFrame = 1.0 / 60;

  PopupWorld() {
    engine::WorldOptions options;
    options.seed = 11;
    world = std::make_unique<engine::World>(std::move(options));
    ScreenDriver::Install(*world);
    world->Prefs().SetInt(StoredKeys::GuideGame02, 1);
  }
  ~PopupWorld() override { world.reset(); }

  void Frame() { world->Frame(kFrame); }
  void Run(double seconds) { world->RunFor(seconds, kFrame); }
  // A key as the window sends it, then long enough for a launch to land.
  void Press(engine::Key key) {
    world->GetInput().KeyDown(key);
    Run(0.6);
  }
  // A press and release on a node's centre, as the pointer does.
  void Click(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::Vec2 at = node->GetPosition().XY();
    world->GetInput().PointerDown(at);
    world->GetInput().PointerUp(at);
    Run(0.6);
  }
  // Whether the top row of a column (0..4 from the left) holds a block.
  bool ColumnHasBlock(int col) const {
    return !board->GetNumber(BoardModel::CONSTANT_MAP_ROW - 1, col).IsZero();
  }

  // A saved game of 40 cells (index order: row 0 first) and queue slots 2 and 3, then the game
  // screen opened from the home screen as a player would.
  GameScreen& OpenGame(const std::vector<double>& cells, double current, double next) {
    std::string map;
    for (size_t i = 0; i < BoardModel::kCellCount; ++i) {
      if (i > 0) map += ',';
      map += BigNum(i < cells.size() ? cells[i] : 0).ToStorageString();
    }
    PlayerProfile& gm = PlayerProfile::GetInstance();
    gm.SetSavedGameID(BoardModel::kGameId);
    gm.SaveGame(map, "0,0," + BigNum(current).ToStorageString() + "," +
                         BigNum(next).ToStorageString() + ",0");
    screen = ScreenDriver::BuildGameScene(*world);
    home = HomeScreen::GetInstance();
    host = GameHost::GetInstance();
    board = BoardModel::GetInstance();
    EXPECT_NE(screen, nullptr);
    return *screen;
  }

  static int Cell(int row, int col) { return BoardModel::GetIndex(row, col); }

  // Every board value as a list, row 0 first.
  std::vector<double> Values() const {
    std::vector<double> out;
    for (int i = 0; i < BoardModel::kCellCount; ++i)
      out.push_back(board->GetNumber(i).ToDouble());
    return out;
  }

  std::vector<std::string> ToastTexts() const {
    std::vector<std::string> out;
    for (const auto& toast : ToastManager::GetInstance()->Toasts()) {
      if (Toast* t = toast.Get(); t && t->text) out.push_back(t->text->GetText());
    }
    return out;
  }

  void SetGems(int32_t gems) {
    PlayerProfile& gm = PlayerProfile::GetInstance();
    gm.SpendGems(gm.gemBalance);
    gm.AddGems(gems);
  }

  std::unique_ptr<engine::World> world;
  HomeScreen* home = nullptr;
  GameHost* host = nullptr;
  GameScreen* screen = nullptr;
  BoardModel* board = nullptr;
};

// A full board without equal neighbours: v(r, c) = 2^(1 + (r + 2c) mod 10), rows fromRow..7.
inline std::vector<double> Checkered(int fromRow) {
  std::vector<double> cells(BoardModel::kCellCount, 0);
  for (int r = fromRow; r < BoardModel::CONSTANT_MAP_ROW; ++r) {
    for (int c = 0; c < BoardModel::CONSTANT_MAP_COL; ++c)
      cells[static_cast<size_t>(BoardModel::GetIndex(r, c))] = std::pow(2.0, 1 + (r + 2 * c) % 10);
  }
  return cells;
}
