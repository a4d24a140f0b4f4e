#pragma once

#include "engine/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class BlockView;

// The translucent ghost of the current number that follows a drag over the board, showing where
// the number would land. Made from "Prefabs/Preview Block" under the board container by the game
// screen (LaunchInput::CreateDropGhost), which places it and destroys it on release.
class DropGhost : public engine::Component {
 public:
  static constexpr float kTileAlpha = 0.2f;
  static constexpr float kTextAlpha = 0.4f;

  void Start() override;
  void LateUpdate() override;

  // Copies the look of a block view (tile colour, number and its colour).
  void CopyFrom(const BlockView* view);

  engine::Image* block = nullptr;
  engine::Image* tail = nullptr;
  engine::Text* number = nullptr;
  const BlockView* refBlock = nullptr;
  // Local y of the board's lower edge, down to which the tail reaches.
  float tailBottom = -495;
};
