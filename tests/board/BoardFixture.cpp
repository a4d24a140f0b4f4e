/*
 * Builds the world, board and stored state that the board tests run on, and turns boards into text
 * and back so that expectations can be written as rows. MakeWorld comes first and OpenBoard after
 * it, since Deal acts on the model that OpenBoard creates. MakeBoard and WholeBoard take rows top
 * first, and Rows gives them back in that same order. Kinds and FirstStep read a move's report.
 */
#include "BoardFixture.h"

#include <sstream>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "progress/AchievementProgress.h"
#include "progress/DailyTasks.h"
#include "progress/DayChangeTimer.h"
#include "progress/DesignData.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredKeys.h"

BoardWorld::BoardWorld() {
  MakeWorld();
}

BoardWorld::~BoardWorld() {
  world.reset();
}

void BoardWorld::MakeWorld(const std::string& prefsPath, uint64_t seed) {
  // The board lives on a node of the old world, so the pointer is dropped with it and stays null
  // until OpenBoard runs again.
  board = nullptr;
  // Resetting first ends the old world before the new one is built; the assignment below would
  // otherwise build the new one while the old still stood.
  world.reset();
  engine::WorldOptions options;
  options.prefsPath = prefsPath;
  options.seed = seed;
  world = std::make_unique<engine::World>(std::move(options));
  DesignData::LoadConfig();
  PlayerProfile::GetInstance().Init();
  AchievementProgress::Initialize();
  DailyTasks::Initialize();
  DayChangeTimer::Initialize();
}

BoardModel& BoardWorld::OpenBoard() {
  engine::Node* node = world->CreateNode("G002");
  board = node->AddComponent<BoardModel>();
  world->Frame(0.02);
  return *board;
}

void BoardWorld::FinishGuide() {
  // Goes to the current world's store, so a test that calls MakeWorld again has to call this again
  // too.
  Prefs().SetInt(StoredKeys::GuideGame02, 1);
}

void BoardWorld::Deal(const char* current, const char* next) {
  board->SetQueueSlot(BoardModel::kCurrentSlot, N(current));
  board->SetQueueSlot(BoardModel::kNextSlot, N(next));
}

std::optional<BoardModel::MapData> BoardWorld::StoredBoard() {
  return BoardModel::MapFromText(Prefs().GetString(StoredKeys::OldGame));
}

engine::PrefStore& BoardWorld::Prefs() {
  return world->Prefs();
}

BigNum N(const char* text) {
  auto value = BigNum::Parse(text);
  // Bad text fails the test without stopping it, and the value falls back to zero, which reads as
  // an empty cell.
  EXPECT_TRUE(value.has_value()) << text;
  return value.value_or(BigNum());
}

BoardModel::MapData MakeBoard(const std::vector<const char*>& rows) {
  BoardModel::MapData cells{};
  int row = BoardModel::CONSTANT_MAP_ROW - 1;
  for (const char* line : rows) {
    std::istringstream in(line);
    std::string piece;
    for (int col = 0; col < BoardModel::CONSTANT_MAP_COL && in >> piece; ++col) {
      cells[row][col] = piece == "." ? BigNum() : N(piece.c_str());
    }
    // The first line fills row 7 and the second row 6; callers give at most CONSTANT_MAP_ROW
    // lines, as nothing here stops the count at 0.
    --row;
  }
  return cells;
}

void SetRows(BoardModel& board, const std::vector<const char*>& rows) {
  board.SetCells(MakeBoard(rows));
}

std::vector<std::string> Rows(const BoardModel::MapData& cells) {
  std::vector<std::string> rows;
  for (int row = BoardModel::CONSTANT_MAP_ROW - 1; row >= 0; --row) {
    std::string line;
    for (int col = 0; col < BoardModel::CONSTANT_MAP_COL; ++col) {
      if (col > 0) line += ' ';
      const BigNum& value = cells[row][col];
      line += value.IsZero() ? "." : value.ToStorageString();
    }
    rows.push_back(line);
  }
  return rows;
}

std::vector<std::string> Rows(const BoardModel& board) {
  return Rows(board.Map());
}

std::vector<std::string> WholeBoard(const std::vector<const char*>& rows) {
  std::vector<std::string> whole;
  for (const char* line : rows) {
    std::istringstream in(line);
    std::vector<std::string> pieces;
    std::string piece;
    while (in >> piece)
      pieces.push_back(piece);
    // Pads a short line and cuts a long one: "2 4" becomes "2 4 . . .". Pieces stay text, so 1024
    // has to be written 1.024K to match.
    pieces.resize(BoardModel::CONSTANT_MAP_COL, ".");
    std::string text;
    for (const std::string& cell : pieces)
      text += (text.empty() ? "" : " ") + cell;
    whole.push_back(text);
  }
  whole.resize(BoardModel::CONSTANT_MAP_ROW, ". . . . .");
  return whole;
}

bool HasHoles(const BoardModel::MapData& cells) {
  for (int col = 0; col < BoardModel::CONSTANT_MAP_COL; ++col) {
    for (int row = 1; row < BoardModel::CONSTANT_MAP_ROW; ++row) {
      // Comparing neighbours is enough: wherever a gap lies over a block, the block nearest the
      // gap has an empty cell right above it.
      if (cells[row][col].IsZero() && !cells[row - 1][col].IsZero()) return true;
    }
  }
  return false;
}

const char* KindName(MoveStep::Kind kind) {
  switch (kind) {
    case MoveStep::Kind::Launch:
      return "Launch";
    case MoveStep::Kind::Land:
      return "Land";
    case MoveStep::Kind::NoMatch:
      return "NoMatch";
    case MoveStep::Kind::Merge:
      return "Merge";
    case MoveStep::Kind::Settle:
      return "Settle";
    case MoveStep::Kind::Eliminate:
      return "Eliminate";
    case MoveStep::Kind::Swap:
      return "Swap";
    case MoveStep::Kind::Smash:
      return "Smash";
    case MoveStep::Kind::Double:
      return "Double";
    case MoveStep::Kind::Restore:
      return "Restore";
    case MoveStep::Kind::ClearRows:
      return "ClearRows";
    case MoveStep::Kind::ChainEnd:
      return "ChainEnd";
  }
  return "?";
}

std::string Kinds(const MoveReport& report) {
  std::string text;
  for (const MoveStep& step : report.steps)
    text += (text.empty() ? "" : ", ") + std::string(KindName(step.kind));
  return text;
}

const MoveStep* FirstStep(const MoveReport& report, MoveStep::Kind kind) {
  for (const MoveStep& step : report.steps) {
    // The pointer leads into the report's steps, so the report has to outlive it.
    if (step.kind == kind) return &step;
  }
  return nullptr;
}
