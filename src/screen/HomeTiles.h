#pragma once

// Fills the shell's number-tile slots (NumberTiles) with the block view's own operations, so the
// home screen's highest block and record blocks look and animate like the board's. Called where
// the block template is registered.
void FillHomeTiles();
