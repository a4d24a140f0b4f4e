#include "app/GameStates.h"

#include <cmath>
#include <string>
#include <vector>

#include "ads/AdBreakController.h"
#include "ads/AdBreakPanel.h"
#include "ads/AdManager.h"
#include "ads/AdSimulatorPopup.h"
#include "ads/ConsentPopup.h"
#include "app/GameSetup.h"
#include "app/PopupAnswers.h"
#include "board/BoardModel.h"
#include "core/BigNum.h"
#include "engine/Node.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/GameTypes.h"
#include "progress/StoredKeys.h"
#include "screen/GameScreen.h"
#include "screen/ScreenDriver.h"
#include "shell/AdCalls.h"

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

// --- the ad layer's states: the simulated network started as the window starts it, with a short
// latency so that the picture comes after a few frames.
constexpr const char* kStateAds = "latency=0.5";

bool IsAdState(const std::string& state) {
  return state == "consent" || state == "adsim" || state == "adbreak";
}

void PrepareAdState(engine::PrefStore& prefs, const std::string& state) {
  // A player who has answered the consent before, except in the consent state itself.
  if (state != "consent") prefs.SetInt(StoredKeys::AdConsent, 1);
}

// Runs frames until done() or the seconds are up.
template <class Done>
void RunUntil(ScreenDriver& game, double seconds, Done done) {
  for (double t = 0; t < seconds && !done(); t += ScreenDriver::kFrame)
    game.Frame();
}

void PlayAdState(ScreenDriver& game, const std::string& state) {
  std::string error;
  StartAdNetwork(kStateAds, error);
  if (state == "consent") {
    RunUntil(game, 3, [] { return ConsentPopup::GetInstance() != nullptr; });
  } else if (state == "adsim") {
    // The rewarded ad of the game screen's free gems, once the network has loaded one.
    RunUntil(game, 5, [] { return AdCalls::Get().RewardedReady(); });
    game.Screen().WatchRewardedAd();
    game.Run(1.6);
  } else if (state == "adbreak") {
    // A remote interval of 3 seconds, taken at the next fresh start of the countdown.
    RunUntil(game, 5, [] { return AdManager::GetInstance().isInterstitialAvailable(); });
    AdBreakController* breaks = AdBreakController::GetInstance();
    AdManager::GetInstance().adBreakTimer = 3;
    breaks->StopAdBreak();
    breaks->StartAdBreak();
    RunUntil(game, 6, [breaks] {
      AdBreakPanel* view = breaks->Panel();
      return view && view->panel && view->panel->IsActiveSelf();
    });
  }
}

}  // namespace

// The store before the screen starts: the guide done, gems to spend, and the state's game.
void PrepareState(engine::PrefStore& prefs, const std::string& state) {
  prefs.SetInt(StoredKeys::GuideGame02, 1);
  prefs.SetInt(StoredKeys::Gems, 1000);
  if (IsAdState(state)) PrepareAdState(prefs, state);
  if (state == "adsim" || state == "adbreak") {
    PrepareState(prefs, "midgame");
  } else if (state == "merge") {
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
}

// What the state does once the screen shows.
void PlayState(ScreenDriver& game, const std::string& state) {
  if (IsAdState(state)) {
    PlayAdState(game, state);
  } else if (state == "merge") {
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
  }
}

const std::vector<std::string>& GameStateNames() {
  static const std::vector<std::string> names = {"midgame",  "merge",      "continue",
                                                 "gameover", "newhighest", "swap",
                                                 "consent",  "adsim",      "adbreak"};
  return names;
}

}  // namespace app
