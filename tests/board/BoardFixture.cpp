#include "BoardFixture.h"

#include <sstream>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "progress/AchiveData.h"
#include "progress/Configs.h"
#include "progress/GM.h"
#include "progress/GlobalTimer.h"
#include "progress/StoredKeys.h"
#include "progress/TaskData.h"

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
  Configs::LoadConfig();
  GM::GetInstance().Init();
  AchiveData::Initialize();
  TaskData::Initialize();
  GlobalTimer::Initialize();
}

M002& BoardWorld::OpenBoard() {
  engine::Node* node = world->CreateNode("G002");
  board = node->AddComponent<M002>();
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

void SetRows(M002& board, std::initializer_list<const char*> rows) {
  board.InitMap();
  int row = M002::CONSTANT_MAP_ROW - 1;
  for (const char* line : rows) {
    std::istringstream in(line);
    std::string piece;
    for (int col = 0; col < M002::CONSTANT_MAP_COL && in >> piece; ++col) {
      board.setNumber(row, col, piece == "." ? BigNum() : N(piece.c_str()));
    }
    --row;
  }
}

std::vector<std::string> Rows(const M002& board) {
  std::vector<std::string> rows;
  for (int row = M002::CONSTANT_MAP_ROW - 1; row >= 0; --row) {
    std::string line;
    for (int col = 0; col < M002::CONSTANT_MAP_COL; ++col) {
      if (col > 0) line += ' ';
      BigNum value = board.GetNumber(row, col);
      line += value.IsZero() ? "." : value.ToStorageString();
    }
    rows.push_back(line);
  }
  return rows;
}
