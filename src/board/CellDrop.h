#pragma once

// One block moved by the board's gravity: the cell it leaves and the cell where it comes to rest.
// A plain value produced by the board model and animated by the game screen.
struct CellDrop {
  int srcIdx = 0;
  int dstIdx = 0;

  CellDrop() = default;
  CellDrop(int src, int dst) : srcIdx(src), dstIdx(dst) {}

  bool operator==(const CellDrop&) const = default;
};
