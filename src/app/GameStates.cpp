#include "app/GameStates.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/PopupAnswers.h"
#include "board/BoardModel.h"
#include "core/BigNum.h"
#include "engine/PrefStore.h"
#include "progress/DesignData.h"
#include "progress/GameTypes.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredKeys.h"
#include "screen/GameScreen.h"
#include "screen/ScreenDriver.h"
#include "shell/DialogStack.h"
#include "shell/HomeScreen.h"
#include "shell/Pause.h"

namespace app {
namespace {

constexpr int kRows = BoardModel::CONSTANT_MAP_ROW;
constexpr int kCols = BoardModel::CONSTANT_MAP_COL;

using Cells = std::vector<double>;  // 40 values, row 0 (by the launcher) first

int Cell(int row, int col) {
  return BoardModel::GetIndex(row, col);
}

// A full board from fromRow up without two equal neighbours.
Cells Checkered(int fromRow) {
  Cells cells(BoardModel::kCellCount, 0);
  for (int r = fromRow; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c)
      cells[static_cast<size_t>(Cell(r, c))] = std::pow(2.0, 1 + (r + 2 * c) % 10);
  }
  return cells;
}

// Writes a saved game that the screen resumes when it starts.
void SaveGame(engine::PrefStore& prefs, const Cells& cells, double current, double next) {
  std::string map;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) map += ',';
    map += BigNum(cells[i]).ToStorageString();
  }
  prefs.SetInt(StoredKeys::GameId, BoardModel::kGameId);
  prefs.SetString(StoredKeys::OldGame, map);
  prefs.SetString(StoredKeys::OldLife, "0,0," + BigNum(current).ToStorageString() + "," +
                                           BigNum(next).ToStorageString() + ",0");
}

// A chain of six merges: the 2 meets the 2, then the 4, 8, 16, 32 and 64 beside it in turn.
Cells ChainBoard() {
  Cells cells(BoardModel::kCellCount, 0);
  const double top[kCols] = {4, 2, 8, 16, 32};
  for (int c = 0; c < kCols; ++c)
    cells[static_cast<size_t>(Cell(7, c))] = top[c];
  cells[static_cast<size_t>(Cell(6, 4))] = 64;
  cells[static_cast<size_t>(Cell(6, 0))] = 256;
  cells[static_cast<size_t>(Cell(5, 0))] = 128;
  cells[static_cast<size_t>(Cell(6, 3))] = 2048;
  return cells;
}

// --- home-screen states

bool IsHomeState(const std::string& state) {
  return state == "home" || state == "shop" || state == "levelup";
}

// Leaves the game for the home screen the player's way: pause, then home.
void GoHome(ScreenDriver& game) {
  game.Screen().Pause();
  game.Run(0.5);
  if (engine::Node* top = DialogStack::GetInstance()->Top()) {
    if (auto* pause = top->GetComponent<Pause>()) pause->OnClickHome();
  }
  game.Run(0.5);
}

// The experience that completes the current level.
void LevelUpNow() {
  PlayerProfile& gm = PlayerProfile::GetInstance();
  const LevelRow* row = DesignData::Levels().Find(gm.lv);
  gm.AddExp(row ? row->Exp - gm.exp + 1 : 1);
}

}  // namespace

// The store before the screen starts: the guide done, gems to spend, and the state's game.
void PrepareState(engine::PrefStore& prefs, const std::string& state) {
  prefs.SetInt(StoredKeys::GuideGame02, 1);
  prefs.SetInt(StoredKeys::Gems, 1000);
  if (state == "merge") {
    SaveGame(prefs, ChainBoard(), 2, 4);
  } else if (state == "continue" || state == "gameover") {
    // Rows 1-7 full, row 1 but for column 2, where the 2 lands and nothing can follow the 8.
    Cells cells = Checkered(1);
    cells[static_cast<size_t>(Cell(1, 2))] = 0;
    SaveGame(prefs, cells, 2, 8);
  } else if (state == "newhighest") {
    // 512 meets 512: a new highest past the elimination threshold.
    Cells cells(BoardModel::kCellCount, 0);
    cells[static_cast<size_t>(Cell(7, 0))] = 512;
    cells[static_cast<size_t>(Cell(7, 1))] = 64;
    cells[static_cast<size_t>(Cell(6, 1))] = 8;
    cells[static_cast<size_t>(Cell(7, 2))] = 128;
    prefs.SetString(StoredKeys::HighestNumber, BigNum(512).ToStorageString());
    prefs.SetInt(StoredKeys::EliminateCount, 2);
    SaveGame(prefs, cells, 512, 4);
  } else if (state == "swap" || state == "midgame") {
    Cells cells(BoardModel::kCellCount, 0);
    const double rows[4][kCols] = {
        {64, 8, 256, 32, 4}, {16, 128, 4, 8, 2}, {2, 32, 16, 0, 8}, {0, 4, 2, 0, 0}};
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < kCols; ++c)
        cells[static_cast<size_t>(Cell(7 - r, c))] = rows[r][c];
    }
    SaveGame(prefs, cells, 8, 2);
  }
  if (IsHomeState(state)) {
    // A player some way into the game: a level, experience, a record and a best score.
    prefs.SetInt(StoredKeys::Lv, 7);
    prefs.SetInt(StoredKeys::Exp, 40);
    prefs.SetInt(StoredKeys::FirstGame, 1);
    prefs.SetString(StoredKeys::RecordScore, "0," + BigNum(48256).ToStorageString() + ",0");
    // The block-in-one-game chain at 2048, its step reached and waiting to be collected.
    prefs.SetString(StoredKeys::AchievementPrefix + std::string("6"),
                    "6," + BigNum(2048).ToStorageString() + ",604,-2");
    SaveGame(prefs, Checkered(5), 8, 2);
    prefs.SetString(StoredKeys::HighestNuminMap, BigNum(1024).ToStorageString());
  }
}

// What the state does once the screen shows.
void PlayState(ScreenDriver& game, const std::string& state) {
  if (state == "merge") {
    game.Screen().OnClickBox(kChainColumn);
  } else if (state == "continue" || state == "newhighest" || state == "gameover") {
    game.TapColumn(state == "newhighest" ? 0 : 2);
    if (state == "gameover") {
      game.Run(1.0);
      if (TopPopup() == PopupKind::Continue) DeclinePopup();
      game.Run(1.0);
    }
  } else if (state == "swap") {
    // Power-ups wait for the game's first move.
    game.TapColumn(0);
    game.Screen().OnClickProp(static_cast<int>(PowerUps::Swap));
  } else if (IsHomeState(state)) {
    GoHome(game);
    if (state == "shop") {
      if (HomeScreen* home = HomeScreen::GetInstance()) home->onClickBottom("shop");
    } else if (state == "levelup") {
      LevelUpNow();
    }
  }
}

const std::vector<std::string>& GameStateNames() {
  static const std::vector<std::string> names = {"midgame", "merge", "continue", "gameover",
                                                 "newhighest", "swap",
                                                 // the home screen
                                                 "home", "shop", "levelup"};
  return names;
}

}  // namespace app
