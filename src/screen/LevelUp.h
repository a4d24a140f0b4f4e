#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "shell/Popup.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The level-up popup ("Prefabs/LevelUp"): the level reached and its gem reward under a pulsing
// glow. Opened by the home screen on the dialog stack at every level-up, over the home screen or
// a game; a game shown under it waits until it closes, however it closes.
class LevelUp : public Popup {
 public:
  static constexpr const char* kPrefab = "Prefabs/LevelUp";

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool Confirm() override;
  bool Decline() override;
  const char* Name() const override { return "level up"; }
  bool ShownBesideStack() const override { return GetNode()->IsActiveInHierarchy(); }
  void OnClickOK();

  engine::Image* m_img_circle = nullptr;
  engine::Text* m_txt_lv_value = nullptr;
  engine::Text* m_txt_awards = nullptr;

  // The level this popup celebrates (the level when it opened: a later level-up has its own).
  int32_t Level() const { return m_level; }

 private:
  void ResumeGame();

  int32_t m_level = 1;
  bool m_closing = false;
  bool m_pausedGame = false;
};
