#pragma once

#include <cstdint>
#include <string>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/KeyHandler.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "shell/LanguagePopup.h"
#include "shell/NotationKeyPopup.h"
#include "shell/Popup.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine
class AudioManager;

// One on/off switch of the settings: a track that takes the on or off colour and a knob at its
// right (on) or left (off) end.
struct SwitchView {
  engine::Image* track = nullptr;
  engine::Node* knob = nullptr;
  float knobTravel = 0;  // the knob's x at the on end; the off end is its mirror

  void Show(bool on) const;
};

// The settings popup ("Prefabs/setting"): the music, effects and vibration switches of the audio
// manager (stored, and applied to the audio and haptics services at once), the language popup,
// the player's options of pace, motion and legibility (PlayOptions: the animation speed cycled
// by a button, five switches), the key to the large numbers' letters, the privacy policy in the
// browser, the ad consent popup of the ad layer (hidden while the ad layer offers none) and the
// application's version. Opened by the home screen on the dialog stack; also usable as the home
// screen's "setting" page, where closing goes back to the main page. Back closes it like its
// close button.
class SettingsPopup : public Popup, public engine::KeyHandler {
 public:
  static constexpr const char* kPrefab = "Prefabs/setting";
  static constexpr const char* kLanguagePrefab = LanguagePopup::kPrefab;
  static constexpr const char* kNotationKeyPrefab = NotationKeyPopup::kPrefab;
  static constexpr const char* kOfflineToast = "No Internet!";

  void Start() override;
  void OnEnable() override;
  bool Confirm() override;
  bool Decline() override;
  const char* Name() const override { return "settings"; }
  // Back on the home screen's "setting" page, which has no mask to hand it the key.
  bool OnKeyDown(engine::Key key) override;

  void OnClickMusicBtn();
  void OnClickEffectBtn();
  void OnClickVibrationBtn();
  void OnClickLanguage();
  void OnClickAnimationSpeed();
  void OnClickInstantChains();
  void OnClickInputBuffer();
  void OnClickReducedMotion();
  void OnClickBlockMarks();
  void OnClickLargeText();
  void OnClickNumbers();
  void OnClickConsent();
  void OnClickClose();
  void PrivacyPolicy();

  // The audio switches as the audio manager holds them, the options as they are stored.
  void RefreshSwitches();
  // The animation speed as its button shows it ("2×").
  static std::string SpeedText(int32_t speed);

  engine::Ref<AudioManager> audioManager;
  engine::Color m_asset_switch_on;
  engine::Color m_asset_switch_off;
  SwitchView m_img_music_switch;
  SwitchView m_img_effect_switch;
  SwitchView m_img_vibration_switch;
  SwitchView m_img_instant_chains_switch;
  SwitchView m_img_input_buffer_switch;
  SwitchView m_img_reduced_motion_switch;
  SwitchView m_img_block_marks_switch;
  SwitchView m_img_large_text_switch;
  engine::Text* m_txt_speed = nullptr;     // the speed on the speed row's button
  engine::Text* version = nullptr;         // optional
  engine::Text* m_txt_language = nullptr;  // the current language's own name (optional)
  engine::Button* m_btn_consent = nullptr;

 private:
  AudioManager& Audio();
  void ShowConsentButton();
  void ShowLanguageName();
  bool m_closing = false;
  core::Subscription m_languageChanges;
  core::Subscription m_optionChanges;
};
