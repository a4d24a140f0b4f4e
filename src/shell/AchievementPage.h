#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Event.h"
#include "engine/Component.h"
#include "shell/PageVideoButton.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class LanguageComponent;

// One row of the achievement page: an achievement chain's current step with its title, text,
// icon, progress, reward and button (claim or done, coloured by the skin). Fills itself when
// enabled and whenever its chain changes; a collectable row nudges its button. Collecting pays the
// step's gems with the flying gems and offers a video for as many again. Built by the page's
// template.
class AchievementPageRow : public engine::Component {
 public:
  static constexpr const char* kCollectSound = "sound_eff_achive";
  static constexpr const char* kNotDoneToast = "TXT_NO_50016";
  static constexpr const char* kAllClaimedToast = "TXT_NO_50017";
  static constexpr const char* kVideoOfferText = "TXT_NO_50015";

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Shows the chain's state as stored.
  void BindDataToUI();
  // In progress or finished: a toast; ready: collects the step.
  void OnClickButton();
  // Collects the current step and pays its gems; the gems paid, 0 when nothing was collected.
  int32_t Collect();

  int32_t type = 0;  // the chain's type
  LanguageComponent* title = nullptr;
  LanguageComponent* desc = nullptr;
  engine::Text* txt_src = nullptr;
  engine::Text* txt_awards = nullptr;
  engine::Image* img_progress = nullptr;
  engine::Image* img_icon = nullptr;
  engine::Button* button = nullptr;
  LanguageComponent* txt_button = nullptr;
  // The step icons: entry (step ID mod 100) - 1, the last for any later step.
  std::vector<std::string> sprites;

 private:
  void SetAttention(bool on);

  core::Subscription m_refresh;
  bool m_started = false;
  bool m_attention = false;
};

// The achievement page ("Prefabs/achive", the home screen's page "achive"): a row per chain
// sliding in from the side one after another each time it is shown, and the free video button.
// Made by the home screen the first time the page is shown and kept with it.
class AchievementPage : public engine::Component {
 public:
  static constexpr const char* kPrefab = "Prefabs/achive";
  static constexpr float kRowStartX = 1000;
  static constexpr float kRowSeconds = 0.4f;
  static constexpr float kRowStagger = 0.1f;

  static AchievementPage* GetInstance();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update(float dt) override;
  void OnDestroy() override;

  void Refresh();
  void OnClickReturn();
  void OnClickVideo();

  std::vector<AchievementPageRow*> m_items;
  PageVideoButton video;

 private:
  void Show();

  std::vector<float> m_rowX;
  bool m_started = false;
};
