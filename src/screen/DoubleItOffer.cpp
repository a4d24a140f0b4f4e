/*
 * Offers to double one number on the board for gems. Open stores the number and its cell before
 * the popup goes on the stack, and the answer comes later, so DoubleIt searches the board again
 * for the block instead of relying on the stored cell. The board decides on the payment and
 * returns a report, which the game screen plays. Both answers share m_closing, so that only the
 * first one that closes the offer counts.
 */
#include "screen/DoubleItOffer.h"

#include <string>

#include "board/BoardModel.h"
#include "engine/Ease.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/AudioManager.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredFlags.h"
#include "screen/BlockView.h"
#include "screen/GameScreen.h"
#include "shell/AdBreakService.h"
#include "shell/DialogStack.h"
#include "shell/GameScreenHost.h"
#include "shell/HomePage.h"
#include "shell/ToastManager.h"

DoubleItOffer* DoubleItOffer::Open(const BigNum& number, int indexInMap) {
  auto* offer = Create<DoubleItOffer>();
  if (!offer) return nullptr;
  offer->indexInMap = indexInMap;
  offer->valueToDouble = number;
  if (offer->block) offer->block->SetNumber(number);
  offer->OpenOnStack("sound_eff_popup");
  AudioManager::GetInstance()->PlayEffect("sound_eff_newNum");
  // The offer holds the game until it is answered.
  AdBreakService::Get().StopAdBreak();
  return offer;
}

void DoubleItOffer::Awake() {
  GetWorld().SetLive(this);
  if (price) price->SetText("x" + std::to_string(StoredFlags::DoubleHighestBlockPrice()));
}

void DoubleItOffer::OnDestroy() {
  GetWorld().ClearLive(this);
}

void DoubleItOffer::Start() {
  if (price) price->SetText("x" + std::to_string(StoredFlags::DoubleHighestBlockPrice()));
}

// With several equal blocks the stored cell wins, then the highest row of its column, then the
// highest index on the board. A result of -1 means that no cell holds the value.
int DoubleItOffer::CellOfValue(const BoardModel& board) const {
  // The offer names the cell where the number was made; the settle step after that merge may
  // have carried it up its column, so the block is looked for there, then anywhere.
  if (indexInMap >= 0 && indexInMap < BoardModel::kCellCount &&
      board.GetNumber(indexInMap) == valueToDouble)
    return indexInMap;
  if (indexInMap >= 0 && indexInMap < BoardModel::kCellCount) {
    const int col = BoardModel::GetCol(indexInMap);
    for (int row = BoardModel::CONSTANT_MAP_ROW - 1; row >= 0; --row) {
      if (board.GetNumber(row, col) == valueToDouble) return BoardModel::GetIndex(row, col);
    }
  }
  for (int index = BoardModel::kCellCount - 1; index >= 0; --index) {
    if (board.GetNumber(index) == valueToDouble) return index;
  }
  return -1;
}

void DoubleItOffer::DoubleIt() {
  if (m_closing) return;
  const int32_t cost = StoredFlags::DoubleHighestBlockPrice();
  BoardModel* board = BoardModel::GetInstance();
  GameScreen* screen = GameScreen::GetInstance();
  // Only a block that is still there is paid for; without one the offer closes for free.
  const int cell = board && screen && !screen->IsPlayingCommand() ? CellOfValue(*board) : -1;
  MoveReport report = board ? board->DoubleIt(cell, cost) : MoveReport();
  // Returns before m_closing is set, so the offer stays open and can be accepted after a visit to
  // the shop.
  if (report.refusal == Refusal::CannotAfford) {
    ToastManager::GetInstance()->Show("TXT_NO_50001", true);
    if (GameScreenHost* host = GameScreenHost::Current())
      host->GoToPage(HomePage::Shop, PageEntry::ForGems);
    return;
  }
  m_closing = true;
  if (cell >= 0) {
    // Only an accepted doubling raises the stored price: after one bought for 10, the next costs
    // 15. The flag is read here because the report is moved away on the next line.
    if (report.accepted) StoredFlags::DoubleHighestBlockPrice(cost + kPriceStep);
    screen->Play(std::move(report));
  }
  if (GameScreenHost* host = GameScreenHost::Current()) host->RemoveGemsHighlight();
  Close();
}

void DoubleItOffer::NoThanks() {
  if (m_closing) return;
  m_closing = true;
  AdBreakService::Get().StartAdFromPause();
  Close([] {
    if (GameScreenHost* host = GameScreenHost::Current()) host->RemoveGemsHighlight();
  });
}

// Confirm declines as well, so a confirming key cannot spend gems by accident.
bool DoubleItOffer::Confirm() {
  NoThanks();
  return true;
}

bool DoubleItOffer::Decline() {
  NoThanks();
  return true;
}
