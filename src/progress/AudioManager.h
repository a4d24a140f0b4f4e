#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/Event.h"
#include "engine/Component.h"

namespace engine {
enum class HapticPreset;
}

// Background music, one-shot effects named by sound-table identifiers, and the player's three
// switches (music, effects, vibration), each stored at once. Lives on a persistent node for the
// whole run; GetInstance() makes that node on first use when the start-up has not, so a screen
// can always play a sound. Effects go to the world's audio service, vibration to its haptics.
// While it lives every button click of the world plays the button sound.
class AudioManager : public engine::Component {
 public:
  static constexpr const char* kMusicClip = "audio/bgm";

  // The live manager (made on a persistent node when there is none).
  static AudioManager* GetInstance();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Reads the switches, enables haptics to match, starts the music.
  void Init();

  // Starts the music when it is switched on (no restart when already playing; a paused track goes
  // on where it was), stops it when off.
  void PlayBgMusic();
  void StopBgMusic();
  // Holds the track at its place until PlayBgMusic.
  void PauseBgMusic();

  // The press sound of every button.
  void PlayButtonSound();
  static constexpr const char* kButtonSound = "sound_eff_button";

  // Plays the clip of a sound-table row once; nothing for an unknown id, a missing clip or while
  // effects are switched off. The button sound plays at most once a frame.
  void PlayEffect(const std::string& idx);

  // A haptic pulse; the haptics service drops it while vibration is switched off.
  void PlayHaptic(engine::HapticPreset preset);

  // Set and store a switch (1 on); starting or stopping anything is the caller's follow-up.
  void SetMusicSwitch(int32_t _switch);
  void SetEffectSwitch(int32_t _switch);
  void SetVibrationSwitch(int32_t _switch);

  int32_t Switch_bg() const { return switch_bg; }
  int32_t Switch_eff() const { return switch_eff; }
  int32_t Switch_vib() const { return switch_vib; }

  std::string audio_bg = kMusicClip;  // clip of the music source

 private:
  void ReadSwitches();
  bool ClipExists(const std::string& path);

  int32_t switch_bg = 1;
  int32_t switch_eff = 1;
  int32_t switch_vib = 1;
  std::unordered_map<std::string, bool> m_clipExists;
  core::Subscription m_buttonClicks;
  long long m_buttonSoundFrame = -1;
};

// Scene hook of the gem effects: spawn and merge sounds.
class GemSoundManager : public engine::Component {
 public:
  void PlaySpawn();
  void PlayMerge();
};

// Scene hook on buttons: the press sound.
class PlayAudio : public engine::Component {
 public:
  void PlayButtonSound();
};
