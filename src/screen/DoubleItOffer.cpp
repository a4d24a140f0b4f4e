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
#include "shell/AdCalls.h"
#include "shell/DialogStack.h"
#include "shell/HomeScreen.h"
#include "shell/ToastManager.h"

DoubleItOffer* DoubleItOffer::Open(const BigNum& number, int indexInMap) {
  engine::World& world = engine::World::Current();
  engine::Node* mask = DialogStack::GetInstance()->CreateMask();
  engine::Node* node = world.Prefabs().Instantiate(kPrefab, mask);
  if (node == nullptr) {
    if (mask) mask->Destroy();
    return nullptr;
  }
  auto* offer = node->GetComponent<DoubleItOffer>();
  if (offer) {
    offer->m_mask = mask;
    offer->indexInMap = indexInMap;
    offer->valueToDouble = number;
    if (offer->block) offer->block->setNum(number);
  }
  node->SetLocalScale(0.0f);
  engine::DoScale(node, 1.0f, DialogStack::kShowDuration).SetEase(engine::Ease::OutBack);
  AudioManager::GetInstance()->PlayEffect("sound_eff_popup");
  // The offer holds the game until it is answered.
  AdCalls::Get().StopAdBreak();
  return offer;
}

void DoubleItOffer::Awake() {
  if (price) price->SetText("x" + std::to_string(StoredFlags::DoubleHighestBlockPrice()));
}

void DoubleItOffer::Start() {
  if (price) price->SetText("x" + std::to_string(StoredFlags::DoubleHighestBlockPrice()));
}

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
  PlayerProfile& gm = PlayerProfile::GetInstance();
  const int32_t cost = StoredFlags::DoubleHighestBlockPrice();
  if (!gm.isFullGEM(cost)) {
    ToastManager::GetInstance()->Show("TXT_NO_50001", true);
    if (HomeScreen* home = HomeScreen::instance()) home->onClickBottom("shop02");
    return;
  }
  m_closing = true;
  BoardModel* board = BoardModel::GetInstance();
  const int cell = board ? CellOfValue(*board) : -1;
  if (cell >= 0) {
    const BigNum doubled = valueToDouble * 2;
    board->setNumber(cell, doubled);
    board->EliminationAndIncrement(doubled);
    if (GameScreen* screen = GameScreen::GetInstance()) screen->RefreshMap(false, true);
    board->Down();
    board->SaveGame();
  }
  gm.SpendGems(cost);
  StoredFlags::DoubleHighestBlockPrice(cost + kPriceStep);
  if (HomeScreen* home = HomeScreen::instance()) home->RemoveHighlight();
  DestroyWithMask();
}

void DoubleItOffer::NoThanks() {
  if (m_closing) return;
  m_closing = true;
  engine::Node* node = GetNode();
  engine::DoScale(node, 0.0f, 0.2f).SetEase(engine::Ease::InBack).OnComplete([node] {
    engine::KillTweens(node);
    if (HomeScreen* home = HomeScreen::instance()) home->RemoveHighlight();
    if (auto* self = node->GetComponent<DoubleItOffer>()) self->DestroyWithMask();
  });
  AudioManager::GetInstance()->PlayEffect("sound_eff_popup");
  AdCalls::Get().StartAdFromPause();
}

void DoubleItOffer::DestroyWithMask() {
  if (engine::Node* mask = m_mask.Get()) {
    mask->Destroy();
  } else {
    GetNode()->Destroy();
  }
}
