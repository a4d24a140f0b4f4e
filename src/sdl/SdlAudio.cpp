/*
 * Plays one music track and overlapping one-shot effects through SDL_mixer, finding clips by name
 * under the assets folder. The constructor opens the device, and m_open records whether that
 * worked; the other methods update their own state but reach the mixer only when it is set. Music
 * volume is recomputed from the stored music volume, mute and listener volume whenever one of them
 * changes. Effects are loaded on first use, kept until destruction, and scaled by the listener
 * volume per channel.
 */
#include "sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/Log.h"

namespace sdl {
namespace {

constexpr int kEffectChannels = 24;  // matches the size of m_channelVolume

// Maps 0..1 onto the mixer's integer range, which ends at 128: 0.5 gives 64, and anything above 1
// gives 128.
int MixVolume(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudio::SdlAudio(std::string assetsDir) : m_assetsDir(std::move(assetsDir)) {
  // The audio subsystem may already be running for someone else; only one started here is shut
  // down by the destructor.
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      engine::Log::Warning(std::string("No audio device; playing silently (") + SDL_GetError() +
                           ")");
      return;
    }
    m_ownsAudioSubsystem = true;
  }
  Mix_Init(MIX_INIT_OGG);
#ifdef __EMSCRIPTEN__
  // The browser calls for each buffer on the page's main thread: fewer, larger ones cost less.
  constexpr int kChunkSamples = 2048;
#else
  constexpr int kChunkSamples = 1024;
#endif
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, kChunkSamples) != 0) {
    engine::Log::Warning(std::string("No audio device; playing silently (") + Mix_GetError() + ")");
    return;
  }
  Mix_AllocateChannels(kEffectChannels);
  m_open = true;
}

// Playback stops before the music and chunks are freed, since the mixer reads from them while they
// play, and the device closes after that. A null chunk stands for a clip that could not be loaded.
SdlAudio::~SdlAudio() {
  if (m_open) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
  }
  if (m_music != nullptr) Mix_FreeMusic(m_music);
  for (auto& [clip, chunk] : m_chunks) {
    if (chunk != nullptr) Mix_FreeChunk(chunk);
  }
  if (m_open) Mix_CloseAudio();
  Mix_Quit();
  if (m_ownsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudio::ResolveClip(const std::string& clip) const {
  // Clip names come from our design data; refuse anything that would leave the assets folder.
  if (clip.empty() || clip.find("..") != std::string::npos || clip.front() == '/') return {};
  // With an error code, a file system failure counts as "not found" instead of throwing.
  std::error_code ec;
  // The name as given wins, then the extensions in this order. "click" with only audio/click.ogg
  // present fails all five, then matches on the second try of the call with "audio/" in front;
  // that prefix also ends the recursion.
  for (const char* ext : {"", ".ogg", ".wav", ".mp3", ".flac"}) {
    std::string path = m_assetsDir + "/" + clip + ext;
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  // The sound table names clips by file name; they live in audio/.
  if (!clip.starts_with("audio/")) return ResolveClip("audio/" + clip);
  return {};
}

void SdlAudio::ApplyMusicVolume() {
  if (!m_open) return;
  // The factors multiply: music 0.5 and listener 0.5 give 32 of 128. Mute leaves the stored
  // volumes alone, so unmuting brings the same level back.
  Mix_VolumeMusic(m_musicMute ? 0 : MixVolume(m_musicVolume * m_listenerVolume));
}

void SdlAudio::PlayMusic(const std::string& clip, bool loop) {
  // Asking for the track that already plays keeps it going rather than restarting it.
  if (clip == m_musicClip && m_musicWanted && IsMusicPlaying()) return;
  m_musicClip = clip;
  // Set before the device check, so that a silent run still reports the track as playing.
  m_musicWanted = true;
  m_musicPaused = false;
  if (!m_open) return;
  Mix_HaltMusic();
  if (m_music != nullptr) {
    Mix_FreeMusic(m_music);
    // Cleared at once, because the returns below would otherwise leave a freed pointer for the
    // next call or the destructor.
    m_music = nullptr;
  }
  std::string path = ResolveClip(clip);
  if (path.empty()) {
    engine::Log::Warning("No music clip \"" + clip + "\"");
    return;
  }
  m_music = Mix_LoadMUS(path.c_str());
  if (m_music == nullptr) {
    engine::Log::Warning("Cannot load music " + path + ": " + Mix_GetError());
    return;
  }
  ApplyMusicVolume();
  // -1 repeats until halted, 1 plays the track once.
  Mix_PlayMusic(m_music, loop ? -1 : 1);
}

// The track stays loaded until the next PlayMusic or destruction. Its name is kept too, but with
// m_musicWanted off the same clip starts afresh.
void SdlAudio::StopMusic() {
  m_musicWanted = false;
  m_musicPaused = false;
  if (m_open) Mix_HaltMusic();
}

// The mixer counts paused music as playing; a paused track is not.
bool SdlAudio::IsMusicPlaying() const {
  if (m_musicPaused) return false;
  // With no device nothing can report the end of a track, so it counts as playing until it is
  // stopped or paused.
  if (!m_open) return m_musicWanted;
  return m_musicWanted && Mix_PlayingMusic() != 0;
}

void SdlAudio::PauseMusic() {
  // Pausing with nothing playing sets no flag, so a later ResumeMusic does nothing either.
  if (!IsMusicPlaying()) return;
  m_musicPaused = true;
  if (m_open) Mix_PauseMusic();
}

void SdlAudio::ResumeMusic() {
  if (!m_musicPaused) return;
  m_musicPaused = false;
  if (m_open) Mix_ResumeMusic();
}

// Holds the effects already sounding; PlayOneShot drops new ones while the flag is set, and they
// are not made up for on resume.
void SdlAudio::PauseEffects() {
  m_effectsPaused = true;
  if (m_open) Mix_Pause(-1);
}

void SdlAudio::ResumeEffects() {
  m_effectsPaused = false;
  if (m_open) Mix_Resume(-1);
}

void SdlAudio::SetMusicVolume(float volume) {
  m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
  ApplyMusicVolume();
}

void SdlAudio::SetMusicMute(bool mute) {
  m_musicMute = mute;
  ApplyMusicVolume();
}

void SdlAudio::SetListenerVolume(float volume) {
  m_listenerVolume = std::clamp(volume, 0.0f, 1.0f);
  ApplyMusicVolume();
  if (m_open) {
    // Effects already playing follow the listener too.
    for (int channel = 0; channel < kEffectChannels; ++channel) {
      if (Mix_Playing(channel) != 0) {
        // Computed from the effect's own volume, not the channel's current one, so repeated
        // changes do not add up: an effect at 0.5 goes to 32 with the listener at 0.5 and back to
        // 64 at 1.
        Mix_Volume(channel,
                   MixVolume(m_channelVolume[static_cast<size_t>(channel)] * m_listenerVolume));
      }
    }
  }
}

Mix_Chunk* SdlAudio::Chunk(const std::string& clip) {
  if (auto it = m_chunks.find(clip); it != m_chunks.end()) return it->second;
  std::string path = ResolveClip(clip);
  Mix_Chunk* chunk = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
  if (chunk == nullptr && !m_missingWarned[clip]) {
    m_missingWarned[clip] = true;
    engine::Log::Warning("No sound clip \"" + clip + "\"" +
                         (path.empty() ? "" : ": " + std::string(Mix_GetError())));
  }
  // A failed load is stored as null as well, so a missing clip is searched for only once.
  m_chunks.emplace(clip, chunk);
  return chunk;
}

void SdlAudio::PlayOneShot(const std::string& clip, float volume) {
  // Muting stops new effects from starting; those already playing run on.
  if (m_effectsMute || m_effectsPaused || !m_open) return;
  Mix_Chunk* chunk = Chunk(clip);
  if (chunk == nullptr) return;
  // -1 takes any free channel and 0 means no repeats.
  int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) {
    // Every channel busy: the oldest effect gives way.
    int oldest = Mix_GroupOldest(-1);
    if (oldest >= 0) {
      Mix_HaltChannel(oldest);
      channel = Mix_PlayChannel(oldest, chunk, 0);
    }
  }
  // A channel keeps the volume of its last effect, so each new one sets its own, and only once the
  // channel is known.
  if (channel >= 0 && channel < kEffectChannels) {
    m_channelVolume[static_cast<size_t>(channel)] = std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(channel, MixVolume(volume * m_listenerVolume));
  }
}

}  // namespace sdl
