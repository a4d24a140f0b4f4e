/*
 * Copies the tile colour and number of the current queue block onto a translucent ghost once at
 * start, then refits the tail on every late update so that it follows the ghost's position. Parts
 * that are not set are skipped.
 */
#include "screen/DropGhost.h"

#include <algorithm>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "screen/BlockView.h"
#include "screen/GameScreen.h"

void DropGhost::Start() {
  GameScreen* screen = GameScreen::GetInstance();
  engine::Node* current = screen ? screen->queueViews[GameScreen::kCurrentSlot] : nullptr;
  CopyFrom(current ? current->GetComponent<BlockView>() : nullptr);
}

// A null view clears refBlock but leaves the last colours and number in place.
void DropGhost::CopyFrom(const BlockView* view) {
  refBlock = view;
  if (!view) return;
  engine::Color tile = view->GetCurrentColor();
  tile.a = kTileAlpha;
  if (block) block->SetColor(tile);
  if (tail) tail->SetColor(tile);
  if (number && view->txt_number) {
    number->SetText(view->txt_number->GetText());
    engine::Color ink = view->txt_number->GetColor();
    ink.a = kTextAlpha;
    number->SetColor(ink);
  }
}

// The tail runs from under the ghost down to the board's lower edge, toward the launcher.
void DropGhost::LateUpdate() {
  if (!tail) return;
  engine::Node* tailNode = tail->GetNode();
  const float top = block ? -block->GetNode()->GetSizeDelta().y * 0.5f : -50.0f;
  // With a tile 100 high and the ghost at y -95, top is -50 and bottom is -495 + 95 = -400, so the
  // tail is 350 long and centred at -225.
  const float bottom = tailBottom - GetNode()->GetLocalPosition().y;
  const float length = std::max(0.0f, top - bottom);
  tailNode->SetSizeDelta({tailNode->GetSizeDelta().x, length});
  tailNode->SetLocalPosition({0, top - length * 0.5f, 0});
}
