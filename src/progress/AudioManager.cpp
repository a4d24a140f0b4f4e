/*
 * Turns sound-table names, button clicks and three stored switches into calls on the platform's
 * audio and haptics. Awake makes the manager the world's live one and subscribes to clicks; Start
 * then applies the switches and starts the music. The switch setters change only the member and
 * the store, so what is playing stays as it is until the caller acts on it. The two hook classes
 * at the end hold no state and forward to the shared manager.
 */
#include "progress/AudioManager.h"

#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "progress/DesignData.h"
#include "progress/StoredKeys.h"

namespace {

engine::IAudio& Audio() {
  return engine::World::Current().GetPlatform().Audio();
}

}  // namespace

AudioManager* AudioManager::GetInstance() {
  auto& world = engine::World::Current();
  if (AudioManager* live = world.Live<AudioManager>()) return live;
  engine::Node* node = world.CreateNode("AudioManager", world.PersistentRoot());
  return node->AddComponent<AudioManager>();
}

void AudioManager::Awake() {
  GetWorld().SetLive(this);
  // Read here as well as in Init, so an effect asked for before Start already obeys the stored
  // switches.
  ReadSwitches();
  m_buttonClicks = engine::Button::AnyClick().Subscribe([this] { PlayButtonSound(); });
}

void AudioManager::Start() {
  Init();
}

void AudioManager::OnDestroy() {
  GetWorld().ClearLive(this);
}

// A key that was never stored reads as 1, so all three switches begin switched on.
void AudioManager::ReadSwitches() {
  auto& prefs = GetWorld().Prefs();
  switch_bg = prefs.GetInt(StoredKeys::Music, 1);
  switch_eff = prefs.GetInt(StoredKeys::Effect, 1);
  switch_vib = prefs.GetInt(StoredKeys::Vibration, 1);
}

void AudioManager::Init() {
  ReadSwitches();
  GetWorld().GetPlatform().Haptics().SetEnabled(switch_vib == 1);
  PlayBgMusic();
}

void AudioManager::PlayBgMusic() {
  auto& audio = Audio();
  if (audio.IsMusicPlaying()) return;
  if (switch_bg != 1) {
    audio.StopMusic();
  } else if (audio.IsMusicPaused()) {
    audio.ResumeMusic();
  } else {
    audio.PlayMusic(audio_bg, true);
  }
}

void AudioManager::StopBgMusic() {
  Audio().StopMusic();
}

void AudioManager::PauseBgMusic() {
  Audio().PauseMusic();
}

void AudioManager::PlayButtonSound() {
  PlayEffect(kButtonSound);
}

void AudioManager::PlayEffect(const std::string& idx) {
  if (switch_eff != 1) return;
  if (idx == kButtonSound) {
    // A button whose handler plays the sound itself (starting a game, closing the settings)
    // would otherwise start the same clip twice at once.
    const long long frame = GetWorld().GetClock().FrameCount();
    // A click in frame 120 plays and notes 120; a second call from its handler in frame 120
    // returns here, and frame 121 plays again.
    if (frame == m_buttonSoundFrame) return;
    m_buttonSoundFrame = frame;
  }
  const SoundRow* row = DesignData::Sounds().Find(idx);
  if (!row) return;
  if (!ClipExists(row->Path)) return;
  Audio().PlayOneShot(row->Path);
}

void AudioManager::PlayHaptic(engine::HapticPreset preset) {
  GetWorld().GetPlatform().Haptics().Play(preset);
}

void AudioManager::SetMusicSwitch(int32_t _switch) {
  switch_bg = _switch;
  GetWorld().Prefs().SetInt(StoredKeys::Music, _switch);
}

void AudioManager::SetEffectSwitch(int32_t _switch) {
  // PlayEffect tests this member on each call, so the change holds from the next effect on.
  switch_eff = _switch;
  GetWorld().Prefs().SetInt(StoredKeys::Effect, _switch);
}

void AudioManager::SetVibrationSwitch(int32_t _switch) {
  switch_vib = _switch;
  GetWorld().Prefs().SetInt(StoredKeys::Vibration, _switch);
}

// Looked up once per clip: effects play many times a second during a chain.
bool AudioManager::ClipExists(const std::string& path) {
  auto it = m_clipExists.find(path);
  if (it != m_clipExists.end()) return it->second;
  // One of the three extensions is enough. A miss is remembered as well, so the warning comes once
  // per path and a clip that appears later is not noticed by this manager.
  const bool exists = GetWorld().GetResources().Resolve(path, {".ogg", ".wav", ".mp3"}).has_value();
  if (!exists) engine::Log::Warning("audio clip not found: " + path);
  m_clipExists.emplace(path, exists);
  return exists;
}

void GemSoundManager::PlaySpawn() {
  AudioManager::GetInstance()->PlayEffect("Collect_Point");
}

void GemSoundManager::PlayMerge() {
  AudioManager::GetInstance()->PlayEffect("Bonus_Score");
}

void PlayAudio::PlayButtonSound() {
  AudioManager::GetInstance()->PlayButtonSound();
}
