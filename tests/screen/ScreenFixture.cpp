/*
 * Starts the game with a fixed seed and lets tests lay out a board in a few calls. Positions are
 * written straight into the model and then pushed to the views, while Shown, View and ShotsOf read
 * back what the player would see and hear.
 */
#include "ScreenFixture.h"

#include "board/BoardModel.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/World.h"
#include "progress/DesignData.h"
#include "screen/BlockView.h"
#include "screen/GameScreen.h"

ScreenTest::ScreenTest(bool guideDone) {
  ScreenDriver::Options options;
  options.seed = 7;
  options.finishGuide = guideDone;
  driver = std::make_unique<ScreenDriver>(options);
}

ScreenTest::~ScreenTest() {
  driver.reset();
}

void ScreenTest::SetBoard(std::initializer_list<std::pair<std::pair<int, int>, double>> cells,
                          double current) {
  BoardModel& board = Board();
  board.InitMap();
  for (const auto& [cell, value] : cells)
    board.SetNumber(cell.first, cell.second, BigNum(value));
  // Slot 2 is the current number, the one the next drop launches.
  board.SetQueueSlot(2, BigNum(current));
  board.SetCoinCell(-1);
  board.SaveGame();
  // Comes last, so the views are rebuilt from the finished position.
  Screen().RefreshMap(false, true);
}

BigNum ScreenTest::Shown(int row, int col) {
  return Screen().Showing().board[row][col];
}

BlockView* ScreenTest::View(int row, int col) {
  return Screen().blocks[static_cast<std::size_t>(BoardModel::GetIndex(row, col))];
}

int ScreenTest::ShotsOf(const std::string& soundId) {
  // An unknown sound id or a platform without headless audio counts as 0 plays.
  const SoundRow* row = DesignData::Sounds().Find(soundId);
  engine::HeadlessAudio* audio = driver->World().GetPlatform().HeadlessAudioOrNull();
  if (!row || !audio) return 0;
  int count = 0;
  for (const auto& shot : audio->Shots())
    if (shot.clip == row->Path) ++count;
  return count;
}
