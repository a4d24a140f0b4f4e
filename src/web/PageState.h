#pragma once

#include <string>

namespace web {

// The game in play as a `sim` line (move, col, row, merges, board, queue, score, best, gems, lv,
// exp, gameOver), as one JSON object; "null" before a game is loaded. The page's test
// hook (window.upmerge.state()) returns it.
std::string PageStateJson();

// The commands of the game in play (its `move`); -1 before a game is loaded.
int PageMoveCount();

// The popup the player is looking at, by its name ("none" when none): the test hook's
// window.upmerge.popup().
const char* PagePopupName();

// Whether the game screen still plays a move (or holds one back for the board to be still):
// window.upmerge.busy(), so that a test taps the next column once the last move has settled.
bool PageBusy();

}  // namespace web
