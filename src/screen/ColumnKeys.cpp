#include "screen/ColumnKeys.h"

#include "board/BoardModel.h"
#include "engine/Node.h"
#include "screen/GameScreen.h"

bool ColumnKeys::OnKeyDown(engine::Key key) {
  const int digit = engine::DigitOf(key);
  if (digit < 1 || digit > BoardModel::CONSTANT_MAP_COL) return false;
  GameScreen* screen = GetNode()->GetComponent<GameScreen>();
  if (screen == nullptr) return false;
  // The screen's key: during the guide a key for another column launches nothing.
  screen->OnColumnKey(digit - 1);
  return true;
}
