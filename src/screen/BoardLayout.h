#pragma once

// The board's size on the game screen, in the screen's units: a cell is square, and the board's
// node has its origin at its centre, so cell (0, 0) sits two cells left of it and four below.
namespace BoardLayout {

constexpr float kCellWidth = 110.0f;
constexpr float kCellHeight = 110.0f;
// Where cell (0, 0)'s centre lies from the board's centre.
constexpr float kFirstCellX = -220.0f;
constexpr float kFirstCellY = -440.0f;

}  // namespace BoardLayout
