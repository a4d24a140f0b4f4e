#pragma once

#include <array>
#include <map>
#include <string>

#include "engine/Platform.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace sdl {

// Sound on SDL2_mixer: one music stream and a pool of effect channels, so overlapping effects
// mix. Clips are resource paths ("audio/sound_eff_button") looked up under the assets folder
// with the usual extensions and loaded once. With no audio device the game runs silently: one
// warning, and every call still keeps its state. Installed into the world's Platform by the app.
class SdlAudio : public engine::IAudio {
 public:
  explicit SdlAudio(std::string assetsDir);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool IsOpen() const { return m_open; }

  void PlayMusic(const std::string& clip, bool loop = true) override;
  void StopMusic() override;
  bool IsMusicPlaying() const override;
  void SetMusicVolume(float volume) override;
  float GetMusicVolume() const override { return m_musicVolume; }
  void SetMusicMute(bool mute) override;
  bool GetMusicMute() const override { return m_musicMute; }
  void PlayOneShot(const std::string& clip, float volume = 1) override;
  void SetEffectsMute(bool mute) override { m_effectsMute = mute; }
  bool GetEffectsMute() const override { return m_effectsMute; }
  void SetListenerVolume(float volume) override;
  float GetListenerVolume() const override { return m_listenerVolume; }
  void PauseMusic() override;
  void ResumeMusic() override;
  bool IsMusicPaused() const override { return m_musicPaused; }
  void PauseEffects() override;
  void ResumeEffects() override;
  bool AreEffectsPaused() const override { return m_effectsPaused; }

  // The file a clip resolves to; empty when none exists (exposed for tests).
  std::string ResolveClip(const std::string& clip) const;

 private:
  void ApplyMusicVolume();
  Mix_Chunk* Chunk(const std::string& clip);

  std::string m_assetsDir;
  bool m_open = false;
  bool m_ownsAudioSubsystem = false;
  Mix_Music* m_music = nullptr;
  std::string m_musicClip;
  bool m_musicWanted = false;
  bool m_musicPaused = false;
  bool m_effectsPaused = false;
  std::map<std::string, Mix_Chunk*> m_chunks;
  std::map<std::string, bool> m_missingWarned;
  float m_musicVolume = 1;
  bool m_musicMute = false;
  bool m_effectsMute = false;
  float m_listenerVolume = 1;
  std::array<float, 24> m_channelVolume{};  // each effect's own volume, before the listener's
};

}  // namespace sdl
