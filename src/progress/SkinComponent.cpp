/*
 * Colours a node's text or image from the palette when the component awakes and again at each skin
 * change event. The role picks the colour, and the target flags pick which parts receive it.
 */
#include "progress/SkinComponent.h"

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "progress/EventHub.h"

SkinComponent* SkinComponent::ThemeImage(engine::Node* node, SkinRole role) {
  return node->AddComponent<SkinComponent>(role, Targets{});
}

SkinComponent* SkinComponent::ThemeText(engine::Node* node, SkinRole role) {
  // isColor defaults to true, so it is switched off here to leave an image on the same node alone.
  return node->AddComponent<SkinComponent>(role, Targets{true, false, false});
}

void SkinComponent::Awake() {
  // Themed when added, so the element never shows a frame in the wrong skin.
  ApplySkin();
  // The callback captures this, so its subscription is held by the component itself.
  m_skinChanged = EventHub::DoTransformSkin().Subscribe([this] { ApplySkin(); });
}

void SkinComponent::ApplySkin() {
  const int32_t skin = SkinPalette::SkinInUse();
  const engine::Color color = SkinPalette::Of(m_role, skin);
  if (m_targets.isFont) {
    if (auto* text = GetComponent<engine::Text>()) text->SetColor(color);
  }
  if (auto* image = GetComponent<engine::Image>()) {
    if (m_targets.isColor) image->SetColor(color);
    if (m_targets.isSprite) image->SetSprite(SkinPalette::TileSprite(skin));
  }
}
