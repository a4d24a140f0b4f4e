/*
 * Offers to double one number on the board for a price, in a popup that sits as a child of a mask.
 * Open builds both and hands over the number and its cell; DoubleIt or NoThanks then answers. The
 * two share m_closing, so the first accepted answer shuts out later presses. DoubleIt looks the
 * block up again with CellOfValue, changes the board and sets the next price, and both answers end
 * in DestroyWithMask.
 */
#include "screen/G00206.h"

#include <string>

#include "board/M002.h"
#include "engine/Ease.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/AudioManager.h"
#include "progress/GM.h"
#include "progress/StaticsAndConstants.h"
#include "screen/G002.h"
#include "screen/G00201.h"
#include "shell/AdCalls.h"
#include "shell/DialogManager.h"
#include "shell/MainScene.h"
#include "shell/ToastManager.h"

// The mask is made first because the popup is instantiated under it. When the prefab gives no node
// the mask is destroyed again, or it would stay up with nothing on it.
G00206* G00206::Open(const BigNum& number, int indexInMap) {
  engine::World& world = engine::World::Current();
  engine::Node* mask = DialogManager::GetInstance()->CreateMask();
  engine::Node* node = world.Prefabs().Instantiate(kPrefab, mask);
  if (node == nullptr) {
    if (mask) mask->Destroy();
    return nullptr;
  }
  auto* offer = node->GetComponent<G00206>();
  if (offer) {
    offer->m_mask = mask;
    offer->indexInMap = indexInMap;
    offer->valueToDouble = number;
    if (offer->block) offer->block->setNum(number);
  }
  node->SetLocalScale(0.0f);
  engine::DoScale(node, 1.0f, DialogManager::kShowDuration).SetEase(engine::Ease::OutBack);
  AudioManager::GetInstance()->PlayEffect("sound_eff_popup");
  // The offer holds the game until it is answered.
  AdCalls::Get().StopAdBreak();
  return offer;
}

void G00206::Awake() {
  if (price) price->SetText("x" + std::to_string(StaticsAndConstants::DoubleHighestBlockPrice()));
}

// Writes the label a second time, so a price changed or a label assigned after Awake still shows.
void G00206::Start() {
  if (price) price->SetText("x" + std::to_string(StaticsAndConstants::DoubleHighestBlockPrice()));
}

// Returns -1 when no cell holds the value. An indexInMap outside 0 to kCellCount - 1 skips the
// first two searches. Both scans run downwards, so among equal blocks the highest row or index
// wins.
int G00206::CellOfValue(const M002& board) const {
  // The offer names the cell where the number was made; the settle step after that merge may
  // have carried it up its column, so the block is looked for there, then anywhere.
  if (indexInMap >= 0 && indexInMap < M002::kCellCount &&
      board.GetNumber(indexInMap) == valueToDouble)
    return indexInMap;
  if (indexInMap >= 0 && indexInMap < M002::kCellCount) {
    const int col = M002::GetCol(indexInMap);
    for (int row = M002::CONSTANT_MAP_ROW - 1; row >= 0; --row) {
      if (board.GetNumber(row, col) == valueToDouble) return M002::GetIndex(row, col);
    }
  }
  for (int index = M002::kCellCount - 1; index >= 0; --index) {
    if (board.GetNumber(index) == valueToDouble) return index;
  }
  return -1;
}

void G00206::DoubleIt() {
  if (m_closing) return;
  GM& gm = GM::GetInstance();
  const int32_t cost = StaticsAndConstants::DoubleHighestBlockPrice();
  // This path leaves m_closing false, so the offer stays open and can be answered again after the
  // shop.
  if (!gm.isFullGEM(cost)) {
    ToastManager::GetInstance()->Show("TXT_NO_50001", true);
    if (MainScene* home = MainScene::instance()) home->onClickBottom("shop02");
    return;
  }
  m_closing = true;
  M002* board = M002::GetInstance();
  const int cell = board ? CellOfValue(*board) : -1;
  if (cell >= 0) {
    const BigNum doubled = valueToDouble * 2;
    // The new value is on the board before the steps that work on it, and SaveGame comes last so
    // the save follows Down. A 512 is written back as 1024.
    board->setNumber(cell, doubled);
    board->EliminationAndIncrement(doubled);
    if (G002* screen = G002::GetInstance()) screen->RefreshMap(false, true);
    board->Down();
    board->SaveGame();
  }
  gm.ConsumeGEM(cost);
  StaticsAndConstants::DoubleHighestBlockPrice(cost + kPriceStep);
  if (MainScene* home = MainScene::instance()) home->RemoveHightlight();
  DestroyWithMask();
}

void G00206::NoThanks() {
  if (m_closing) return;
  m_closing = true;
  engine::Node* node = GetNode();
  // The callback holds the node and looks the component up again once the 0.2 seconds are over.
  // Tweens on the node are killed before it is destroyed.
  engine::DoScale(node, 0.0f, 0.2f).SetEase(engine::Ease::InBack).OnComplete([node] {
    engine::KillTweens(node);
    if (MainScene* home = MainScene::instance()) home->RemoveHightlight();
    if (auto* self = node->GetComponent<G00206>()) self->DestroyWithMask();
  });
  AudioManager::GetInstance()->PlayEffect("sound_eff_popup");
  AdCalls::Get().StartAdFromPause();
}

// Destroying the mask takes the popup with it as its child; the node is destroyed directly when
// the mask is gone.
void G00206::DestroyWithMask() {
  if (engine::Node* mask = m_mask.Get()) {
    mask->Destroy();
  } else {
    GetNode()->Destroy();
  }
}
