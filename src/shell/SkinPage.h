#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "shell/PageVideoButton.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine
class LanguageComponent;

// The home screen's skin page ("Prefabs/skin"): a card per skin with its picture, its status mark
// and a button that puts an owned skin (or one on trial) in use at once, or opens the unlock
// popup of a locked one. Redrawn each time it is shown and whenever the skin in use changes. Made
// by the home screen's pager the first time the page is shown, and kept on its page area.
class SkinPage : public engine::Component {
 public:
  static constexpr const char* kPrefab = "Prefabs/skin";
  static constexpr const char* kPopupSound = "sound_eff_popup";

  // The status mark of a card: its picture and colour.
  struct StatusPicture {
    std::string sprite;
    engine::Color color;
  };
  // One card of m_items.
  struct Item {
    engine::Node* node = nullptr;
    engine::Image* img_status = nullptr;  // the status mark
    engine::Image* button = nullptr;      // the card's button
    LanguageComponent* label = nullptr;   // the button's text
    engine::Node* trialNote = nullptr;    // shown while the skin is on trial
    engine::Node* price = nullptr;        // shown while the skin is locked
  };

  // The live page, or null.
  static SkinPage* GetInstance();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

  // Shows every card's status.
  void Refresh();
  // The button of skin id.
  void OnClickSkin(int32_t id);
  // Opens skin id's unlock popup; a purchase or trial puts the skin in use.
  void OpenUnlock(int32_t id);
  void OnClickReturn();
  // The free video, as on the task page.
  void OnClickVideo();

  std::vector<Item> m_items;  // one per skin, in skin order
  // 0: owned but not in use, 1: in use, 2: locked.
  std::array<StatusPicture, 3> m_sprites{};
  PageVideoButton m_video;

 private:
  core::Subscription m_skinChanged;
};
