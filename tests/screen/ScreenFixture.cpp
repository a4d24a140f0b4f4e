#include "ScreenFixture.h"

#include "board/M002.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/World.h"
#include "progress/Configs.h"
#include "screen/G002.h"
#include "screen/G00201.h"

ScreenTest::ScreenTest(bool guideDone) {
  engine::Log::SetPrintLevel(engine::Log::Level::Error);
  ScreenDriver::Options options;
  options.seed = 7;
  options.finishGuide = guideDone;
  driver = std::make_unique<ScreenDriver>(options);
}

ScreenTest::~ScreenTest() {
  driver.reset();
  engine::Log::SetPrintLevel(engine::Log::Level::Info);
}

void ScreenTest::SetBoard(std::initializer_list<std::pair<std::pair<int, int>, double>> cells,
                          double current) {
  M002& board = Board();
  board.InitMap();
  for (const auto& [cell, value] : cells)
    board.setNumber(cell.first, cell.second, BigNum(value));
  board.bloodList[2] = BigNum(current);
  board.m_coinIndex = -1;
  board.SaveGame();
  Screen().RefreshMap(false, true);
}

G00201* ScreenTest::View(int row, int col) {
  return Screen().blocks[static_cast<std::size_t>(M002::GetIndex(row, col))];
}

int ScreenTest::ShotsOf(const std::string& soundId) {
  const TSound* row = Configs::TSounds().Find(soundId);
  engine::HeadlessAudio* audio = driver->World().GetPlatform().HeadlessAudioOrNull();
  if (!row || !audio) return 0;
  int count = 0;
  for (const auto& shot : audio->Shots())
    if (shot.clip == row->Path) ++count;
  return count;
}
