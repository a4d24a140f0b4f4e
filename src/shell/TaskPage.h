#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/Event.h"
#include "engine/Component.h"
#include "shell/PageVideoButton.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine
class LanguageComponent;

// One row of the task page: a daily task's text, reward, progress and its button (go, claim or
// done, coloured by the skin). Fills itself when enabled and whenever its task changes; a
// collectable row nudges its button until collected. Built by the task page's template.
class TaskPageRow : public engine::Component {
 public:
  static constexpr const char* kCollectSound = "sound_eff_task";
  static constexpr const char* kReceivedToast = "TXT_NO_50006";

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Shows the task's state as stored.
  void BindDataToUI();
  // Done: the already-collected toast; ready: collects and pays; in progress: back to the game.
  void OnClickButton();
  // Collects the task and pays its gems with the flying gems; false when nothing was collected.
  bool Collect();

  int32_t id = 0;  // the task ID; 0 leaves the row empty
  engine::Text* txt_awards = nullptr;
  LanguageComponent* txt_desc = nullptr;
  engine::Text* txt_progress = nullptr;
  engine::Image* img_progress = nullptr;
  engine::Button* button = nullptr;
  LanguageComponent* txt_button = nullptr;

 private:
  void SetAttention(bool on);

  core::Subscription m_refresh;
  bool m_started = false;
  bool m_attention = false;
  bool m_collecting = false;  // its interstitial is on screen; the collect follows
};

// The task page ("Prefabs/task", the home screen's page "task"): today's tasks, one row each,
// sliding in one after another each time it is shown, refilled at the change of day, and the free
// video button. Made by the home screen the first time the page is shown and kept with it.
class TaskPage : public engine::Component {
 public:
  static constexpr const char* kPrefab = "Prefabs/task";
  static constexpr float kRowStartY = -568;
  static constexpr float kRowSeconds = 0.2f;
  static constexpr float kRowStagger = 0.05f;

  static TaskPage* GetInstance();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update(float dt) override;
  void OnDestroy() override;

  // Every row again (the change of day).
  void Refresh();
  void OnClickReturn();
  void OnClickVideo();

  std::vector<TaskPageRow*> items;
  PageVideoButton video;

 private:
  void Show();

  core::Subscription m_dayChanged;
  std::vector<float> m_rowY;  // each row's own place, taken once
  bool m_started = false;
};
