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
  engine::Log::SetPrintLevel(engine::Log::Level::Error);
  MakeWorld();
}

BoardWorld::~BoardWorld() {
  world.reset();
  engine::Log::SetPrintLevel(engine::Log::Level::Info);
}

void BoardWorld::MakeWorld(const std::string& prefsPath, uint64_t seed) {
  board = nullptr;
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
  Prefs().SetInt(StoredKeys::GuideGame02, 1);
}

engine::PrefStore& BoardWorld::Prefs() {
  return world->Prefs();
}

BigNum N(const char* text) {
  auto value = BigNum::Parse(text);
  EXPECT_TRUE(value.has_value()) << text;
  return value.value_or(BigNum());
}

void SetRows(BoardModel& board, std::initializer_list<const char*> rows) {
  board.InitMap();
  int row = BoardModel::CONSTANT_MAP_ROW - 1;
  for (const char* line : rows) {
    std::istringstream in(line);
    std::string piece;
    for (int col = 0; col < BoardModel::CONSTANT_MAP_COL && in >> piece; ++col) {
      board.setNumber(row, col, piece == "." ? BigNum() : N(piece.c_str()));
    }
    --row;
  }
}

std::vector<std::string> Rows(const BoardModel& board) {
  std::vector<std::string> rows;
  for (int row = BoardModel::CONSTANT_MAP_ROW - 1; row >= 0; --row) {
    std::string line;
    for (int col = 0; col < BoardModel::CONSTANT_MAP_COL; ++col) {
      if (col > 0) line += ' ';
      BigNum value = board.GetNumber(row, col);
      line += value.IsZero() ? "." : value.ToStorageString();
    }
    rows.push_back(line);
  }
  return rows;
}
