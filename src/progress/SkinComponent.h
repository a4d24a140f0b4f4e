#pragma once

#include "core/Event.h"
#include "engine/Component.h"
#include "progress/SkinPalette.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

// Keeps one themed label or image in the colours of the skin in use: it takes its part's colour
// (and, for a tile, its picture) from SkinPalette as soon as it is added, and again whenever the
// skin in use changes. Added by the layout builders to the element it themes, which owns it.
class SkinComponent : public engine::Component {
 public:
  // What of the element follows the skin.
  struct Targets {
    bool isFont = false;    // the text's colour
    bool isColor = true;    // the image's colour
    bool isSprite = false;  // the image's picture (a block tile)
  };

  SkinComponent(SkinRole role, Targets targets) : m_role(role), m_targets(targets) {}

  // Themes the image (and nothing else) of node with the role's colour.
  static SkinComponent* ThemeImage(engine::Node* node, SkinRole role);
  // Themes the text colour of node with the role's colour.
  static SkinComponent* ThemeText(engine::Node* node, SkinRole role);

  void Awake() override;

  // Redraws the element in the skin in use; a missing label or image skips its step.
  void ApplySkin();

  SkinRole Role() const { return m_role; }

 private:
  SkinRole m_role;
  Targets m_targets;
  core::Subscription m_skinChanged;
};
