#include "web/PageState.h"

#include <nlohmann/json.hpp>

#include "app/PopupAnswers.h"
#include "board/BoardModel.h"
#include "board/Replay.h"
#include "progress/PlayerProfile.h"
#include "screen/ContinueDialog.h"
#include "screen/GameOverDialog.h"
#include "screen/GameScreen.h"
#include "screen/LaunchInput.h"

namespace web {
namespace {

// The game screen's drops (the last one, one held back while a move plays); null off the game.
const LaunchInput* PageLaunchInput() {
  const GameScreen* screen = GameScreen::GetInstance();
  return screen != nullptr ? screen->GetNode()->GetComponent<LaunchInput>() : nullptr;
}

}  // namespace

std::string PageStateJson() {
  BoardModel* board = BoardModel::GetInstance();
  if (board == nullptr) return "null";
  const PlayerProfile& profile = PlayerProfile::GetInstance();
  const LaunchInput* launch = PageLaunchInput();
  nlohmann::ordered_json state;
  // The game's commands so far (kept with the saved game, so a resumed game counts on), and the
  // last drop as the screen took it: col 1..5, row -1 for a refused drop.
  state["move"] = PageMoveCount();
  const int column = launch != nullptr ? launch->LastColumn() : -1;
  state["col"] = column >= 0 ? column + 1 : -1;
  state["row"] = launch != nullptr ? launch->LastRow() : -1;
  state["merges"] = launch != nullptr ? launch->LastMerges() : 0;
  state["board"] = BoardModel::MapToText(board->Map());
  state["queue"] = BoardModel::QueueToText(board->Queue());
  state["score"] = board->Score().ToString();
  state["best"] = board->MaxScore().ToString();
  state["gems"] = profile.gemBalance;
  state["lv"] = profile.lv;
  state["exp"] = profile.exp;
  state["gameOver"] = app::TopIs<ContinueDialog>() || app::TopIs<GameOverDialog>() ||
                      board->IsGameOver() || board->IsBoardFull();
  return state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int PageMoveCount() {
  const BoardModel* board = BoardModel::GetInstance();
  return board != nullptr ? static_cast<int>(board->CurrentReplay().commands.size()) : -1;
}

const char* PagePopupName() {
  // The page reads the name before the next frame, which may change it.
  static std::string name;
  name = app::TopPopupName();
  return name.c_str();
}

bool PageBusy() {
  const GameScreen* screen = GameScreen::GetInstance();
  const LaunchInput* launch = PageLaunchInput();
  return screen != nullptr &&
         (screen->IsBusy() || (launch != nullptr && launch->BufferedColumn() >= 0));
}

}  // namespace web
