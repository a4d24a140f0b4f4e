/*
 * Supplies the recording back ends' larger methods and Platform's ownership of its three services.
 * The constructor fills all three, and the setters ignore null, so the accessors can dereference
 * without a check.
 */
#include "engine/Platform.h"

namespace engine {

void HeadlessAudio::PlayMusic(const std::string& clip, bool loop) {
  m_musicClip = clip;
  m_musicLoop = loop;
  m_musicPlaying = true;
  m_musicPaused = false;
}

void HeadlessAudio::PlayOneShot(const std::string& clip, float volume) {
  if (m_effectsMute || m_effectsPaused) return;
  m_shots.push_back({clip, volume});
}

void HeadlessHaptics::Play(HapticPreset preset) {
  if (m_enabled) m_played.push_back(preset);
}

void HeadlessSystem::Share(const std::string& text, std::function<void(bool)> done) {
  m_shared.push_back(text);
  // Runs before Share() returns, so a caller must be ready for its callback at once.
  if (done) done(m_shareResult);
}

bool HeadlessSystem::CopyToClipboard(const std::string& text) {
  m_clipboard = text;
  return true;
}

Platform::Platform()
    : m_audio(std::make_unique<HeadlessAudio>()),
      m_haptics(std::make_unique<HeadlessHaptics>()),
      m_system(std::make_unique<HeadlessSystem>()) {
#ifdef UPMERGE_VERSION
  // The cast holds because the initializer list has just installed a HeadlessSystem.
  static_cast<HeadlessSystem*>(m_system.get())->SetAppVersion(UPMERGE_VERSION);
#endif
}

Platform::~Platform() = default;

void Platform::SetAudio(std::unique_ptr<IAudio> audio) {
  // Replacing destroys the previous back end, so references taken earlier from Audio() dangle.
  if (audio) m_audio = std::move(audio);
}
void Platform::SetHaptics(std::unique_ptr<IHaptics> haptics) {
  if (haptics) m_haptics = std::move(haptics);
}
void Platform::SetSystem(std::unique_ptr<ISystem> system) {
  if (system) m_system = std::move(system);
}

}  // namespace engine
