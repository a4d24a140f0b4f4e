#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"

namespace engine {

// Audio: one music source (looping background track), effects played one-shot and mixed, and
// the listener's master volume. Clips are resource paths ("audio/bgm"); the back end loads them.
class IAudio {
 public:
  virtual ~IAudio() = default;
  virtual void PlayMusic(const std::string& clip, bool loop = true) = 0;
  virtual void StopMusic() = 0;
  virtual bool IsMusicPlaying() const = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual float GetMusicVolume() const = 0;
  virtual void SetMusicMute(bool mute) = 0;
  virtual bool GetMusicMute() const = 0;
  virtual void PlayOneShot(const std::string& clip, float volume = 1) = 0;
  virtual void SetEffectsMute(bool mute) = 0;
  virtual bool GetEffectsMute() const = 0;
  virtual void SetListenerVolume(float volume) = 0;
  virtual float GetListenerVolume() const = 0;
  // Pausing keeps the music's place (it does not count as playing meanwhile) and holds the
  // effects that are sounding; resuming goes on from there. Playing or stopping the music ends
  // its pause.
  virtual void PauseMusic() = 0;
  virtual void ResumeMusic() = 0;
  virtual bool IsMusicPaused() const = 0;
  virtual void PauseEffects() = 0;
  virtual void ResumeEffects() = 0;
  virtual bool AreEffectsPaused() const = 0;
};

enum class HapticPreset { LightImpact, MediumImpact, RigidImpact, Selection, Success, Failure };

// Short vibrations; nothing happens while disabled.
class IHaptics {
 public:
  virtual ~IHaptics() = default;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool IsEnabled() const = 0;
  virtual void Play(HapticPreset preset) = 0;
  void LightImpact() { Play(HapticPreset::LightImpact); }
  void RigidImpact() { Play(HapticPreset::RigidImpact); }
};

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

// The rest of the application's surroundings.
class ISystem {
 public:
  virtual ~ISystem() = default;
  virtual Reachability GetReachability() const = 0;
  virtual void OpenUrl(const std::string& url) = 0;
  // An ISO 639-1 code ("en", "zh", "pt"...); "zh-Hant" for traditional Chinese.
  virtual std::string DeviceLanguage() const = 0;
  virtual std::string AppVersion() const = 0;
  virtual void Quit() = 0;
  virtual bool QuitRequested() const = 0;
  // Shares a text through the platform; done(true) once the platform reports success.
  virtual void Share(const std::string& text, std::function<void(bool)> done) = 0;
  // Puts a text on the clipboard; false when the platform refused it.
  virtual bool CopyToClipboard(const std::string& text) = 0;
  // Hands a finished game's replay (a replay file's text, named for its game) to the player with
  // the score line: on the clipboard where there is no better place; a browser offers a file.
  virtual void OfferReplay(const std::string& name, const std::string& replay,
                           const std::string& score) {
    (void)name;
    CopyToClipboard(score + "\n" + replay);
  }
};

// --- headless back ends: they do nothing visible and record every call so tests can inspect.

class HeadlessAudio : public IAudio {
 public:
  struct Shot {
    std::string clip;
    float volume;
  };
  void PlayMusic(const std::string& clip, bool loop = true) override;
  void StopMusic() override {
    m_musicPlaying = false;
    m_musicPaused = false;
  }
  bool IsMusicPlaying() const override { return m_musicPlaying && !m_musicPaused; }
  void SetMusicVolume(float volume) override { m_musicVolume = volume; }
  float GetMusicVolume() const override { return m_musicVolume; }
  void SetMusicMute(bool mute) override { m_musicMute = mute; }
  bool GetMusicMute() const override { return m_musicMute; }
  void PlayOneShot(const std::string& clip, float volume = 1) override;
  void SetEffectsMute(bool mute) override { m_effectsMute = mute; }
  bool GetEffectsMute() const override { return m_effectsMute; }
  void SetListenerVolume(float volume) override { m_listenerVolume = volume; }
  float GetListenerVolume() const override { return m_listenerVolume; }
  void PauseMusic() override { m_musicPaused = m_musicPlaying; }
  void ResumeMusic() override { m_musicPaused = false; }
  bool IsMusicPaused() const override { return m_musicPaused; }
  void PauseEffects() override { m_effectsPaused = true; }
  void ResumeEffects() override { m_effectsPaused = false; }
  bool AreEffectsPaused() const override { return m_effectsPaused; }

  const std::string& MusicClip() const { return m_musicClip; }
  bool MusicLoops() const { return m_musicLoop; }
  // Effects that would have been heard (muted ones, and ones started while effects are paused,
  // are not recorded).
  const std::vector<Shot>& Shots() const { return m_shots; }
  void ClearShots() { m_shots.clear(); }

 private:
  std::string m_musicClip;
  bool m_musicPlaying = false;
  bool m_musicPaused = false;
  bool m_effectsPaused = false;
  bool m_musicLoop = true;
  float m_musicVolume = 1;
  bool m_musicMute = false;
  bool m_effectsMute = false;
  float m_listenerVolume = 1;
  std::vector<Shot> m_shots;
};

class HeadlessHaptics : public IHaptics {
 public:
  void SetEnabled(bool enabled) override { m_enabled = enabled; }
  bool IsEnabled() const override { return m_enabled; }
  void Play(HapticPreset preset) override;
  // Pulses played while enabled.
  const std::vector<HapticPreset>& Played() const { return m_played; }
  void Clear() { m_played.clear(); }

 private:
  bool m_enabled = true;
  std::vector<HapticPreset> m_played;
};

class HeadlessSystem : public ISystem {
 public:
  Reachability GetReachability() const override {
    ++m_reachabilityAsks;
    return m_reachability;
  }
  void SetReachability(Reachability r) { m_reachability = r; }
  // How often the reachability was asked.
  int ReachabilityAsks() const { return m_reachabilityAsks; }
  void OpenUrl(const std::string& url) override { m_openedUrls.push_back(url); }
  const std::vector<std::string>& OpenedUrls() const { return m_openedUrls; }
  std::string DeviceLanguage() const override { return m_language; }
  void SetDeviceLanguage(std::string code) { m_language = std::move(code); }
  std::string AppVersion() const override { return m_version; }
  void SetAppVersion(std::string version) { m_version = std::move(version); }
  void Quit() override { m_quit = true; }
  bool QuitRequested() const override { return m_quit; }
  // Records the text; the share succeeds at once unless told otherwise.
  void Share(const std::string& text, std::function<void(bool)> done) override;
  void SetShareResult(bool success) { m_shareResult = success; }
  const std::vector<std::string>& SharedTexts() const { return m_shared; }
  // Records the text as the clipboard's content.
  bool CopyToClipboard(const std::string& text) override;
  const std::string& ClipboardText() const { return m_clipboard; }

 private:
  Reachability m_reachability = Reachability::ViaLocalArea;
  mutable int m_reachabilityAsks = 0;
  std::vector<std::string> m_openedUrls;
  std::string m_language = "en";
  std::string m_version;
  bool m_quit = false;
  bool m_shareResult = true;
  std::vector<std::string> m_shared;
  std::string m_clipboard;
};

// The services the world hands to the game. Headless by default; the SDL program replaces them.
class Platform {
 public:
  Platform();
  ~Platform();

  IAudio& Audio() { return *m_audio; }
  IHaptics& Haptics() { return *m_haptics; }
  ISystem& System() { return *m_system; }

  void SetAudio(std::unique_ptr<IAudio> audio);
  void SetHaptics(std::unique_ptr<IHaptics> haptics);
  void SetSystem(std::unique_ptr<ISystem> system);

  // The headless back ends when installed, else null.
  HeadlessAudio* HeadlessAudioOrNull() { return dynamic_cast<HeadlessAudio*>(m_audio.get()); }
  HeadlessHaptics* HeadlessHapticsOrNull() {
    return dynamic_cast<HeadlessHaptics*>(m_haptics.get());
  }
  HeadlessSystem* HeadlessSystemOrNull() { return dynamic_cast<HeadlessSystem*>(m_system.get()); }

  // Raised with true when the game goes to the background (the window minimised) and with false
  // when it comes back.
  core::Event<bool> applicationPaused;

 private:
  std::unique_ptr<IAudio> m_audio;
  std::unique_ptr<IHaptics> m_haptics;
  std::unique_ptr<ISystem> m_system;
};

}  // namespace engine
