#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardModel.h"
#include "board/MoveStep.h"
#include "core/BigNum.h"
#include "engine/World.h"
#include "support/QuietLog.h"

// A fresh world whose progress managers are started as the game starts them, with the board
// model on a game-screen node. The store is in memory unless a file path is given.
class BoardWorld : public ::testing::Test {
 protected:
  QuietLog quietLog;
  BoardWorld();
  ~BoardWorld() override;

  // Makes a world on the given store file (":memory:" by default) and starts the managers.
  void MakeWorld(const std::string& prefsPath = ":memory:", uint64_t seed = 12345);
  // Adds the board to a game-screen node and runs the first frame (its Start).
  BoardModel& OpenBoard();
  // Marks the first-game guide finished, as after the first game.
  void FinishGuide();
  // Sets the current and the next number of the queue.
  void Deal(const char* current, const char* next = "0");
  // The board the store holds now, as a resumed game would read it.
  std::optional<BoardModel::MapData> StoredBoard();

  engine::PrefStore& Prefs();

  std::unique_ptr<engine::World> world;
  BoardModel* board = nullptr;
};

// A board from rows written top (row 7) first; "." is an empty cell, numbers are read in the
// number notation ("1.024K"). Rows not given stay empty.
BoardModel::MapData MakeBoard(const std::vector<const char*>& rows);
// Sets the model's board the same way.
void SetRows(BoardModel& board, const std::vector<const char*>& rows);
// The rows of the board, top first, in the same notation (storage form of each cell).
std::vector<std::string> Rows(const BoardModel& board);
std::vector<std::string> Rows(const BoardModel::MapData& cells);
// The whole board as Rows gives it back, from rows written top first: short rows and the rows
// not given are empty.
std::vector<std::string> WholeBoard(const std::vector<const char*>& rows);
// A column holds an empty cell above one of its blocks: gravity has not packed it.
bool HasHoles(const BoardModel::MapData& cells);
// The kinds of a report's steps in order, as "Launch, Land, NoMatch".
std::string Kinds(const MoveReport& report);
const char* KindName(MoveStep::Kind kind);
// The first step of the given kind, or null.
const MoveStep* FirstStep(const MoveReport& report, MoveStep::Kind kind);
BigNum N(const char* text);
