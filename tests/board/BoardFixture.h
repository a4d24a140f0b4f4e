#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardModel.h"
#include "core/BigNum.h"
#include "engine/World.h"

// A fresh world whose progress managers are started as the game starts them, with the board
// model on a game-screen node. The store is in memory unless a file path is given.
class BoardWorld : public ::testing::Test {
 protected:
  BoardWorld();
  ~BoardWorld() override;

  // Makes a world on the given store file (":memory:" by default) and starts the managers.
  void MakeWorld(const std::string& prefsPath = ":memory:", uint64_t seed = 12345);
  // Adds the board to a game-screen node and runs the first frame (its Start).
  BoardModel& OpenBoard();
  // Marks the first-game guide finished, as after the first game.
  void FinishGuide();

  engine::PrefStore& Prefs();

  std::unique_ptr<engine::World> world;
  BoardModel* board = nullptr;
};

// Sets the board from rows written top (row 7) first; "." is an empty cell, numbers are read in
// the number notation ("1.024K"). Rows not given stay empty.
void SetRows(BoardModel& board, std::initializer_list<const char*> rows);
// The rows of the board, top first, in the same notation (storage form of each cell).
std::vector<std::string> Rows(const BoardModel& board);
BigNum N(const char* text);
