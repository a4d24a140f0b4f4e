/*
 * Plays haptic presets as rumble on a single game controller, the first that opens. The
 * constructor looks for one, HandleEvent takes a new pad only while none is held, and Play looks
 * up the preset's motor strengths and length. With no pad or with haptics disabled, Play does
 * nothing.
 */
#include "sdl/SdlHaptics.h"

#include <SDL.h>

namespace sdl {
namespace {

// Strengths of the low and high frequency motors run from 0 to 0xFFFF; `ms` is the length of the
// rumble.
struct Pulse {
  engine::HapticPreset preset;
  Uint16 low;
  Uint16 high;
  Uint32 ms;
};

// One table of what each preset feels like on a rumble motor pair.
constexpr Pulse kPulses[] = {
    {engine::HapticPreset::LightImpact, 0x2000, 0x6000, 40},
    {engine::HapticPreset::MediumImpact, 0x5000, 0x9000, 60},
    {engine::HapticPreset::RigidImpact, 0x3000, 0xC000, 35},
    {engine::HapticPreset::Selection, 0x0000, 0x4000, 25},
    {engine::HapticPreset::Success, 0x6000, 0x8000, 120},
    {engine::HapticPreset::Failure, 0xA000, 0x6000, 180},
};

}  // namespace

SdlHaptics::SdlHaptics() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    m_ownsSubsystem = true;
  }
  OpenFirst();
}

SdlHaptics::~SdlHaptics() {
  if (m_controller != nullptr) SDL_GameControllerClose(m_controller);
  if (m_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlHaptics::OpenFirst() {
  for (int i = 0; i < SDL_NumJoysticks() && m_controller == nullptr; ++i) {
    // A pad that fails to open leaves the pointer null, so the loop goes on to the next device.
    if (SDL_IsGameController(i)) m_controller = SDL_GameControllerOpen(i);
  }
}

void SdlHaptics::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED && m_controller == nullptr) {
    m_controller = SDL_GameControllerOpen(event.cdevice.which);
  } else if (event.type == SDL_CONTROLLERDEVICEREMOVED && m_controller != nullptr) {
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(m_controller);
    // Removal of some other pad is ignored. When ours goes, it must be closed and cleared before
    // OpenFirst, which searches only while the pointer is null.
    if (joystick != nullptr && SDL_JoystickInstanceID(joystick) == event.cdevice.which) {
      SDL_GameControllerClose(m_controller);
      m_controller = nullptr;
      OpenFirst();
    }
  }
}

void SdlHaptics::Play(engine::HapticPreset preset) {
  if (!m_enabled || m_controller == nullptr) return;
  for (const Pulse& pulse : kPulses) {
    if (pulse.preset == preset) {
      SDL_GameControllerRumble(m_controller, pulse.low, pulse.high, pulse.ms);
      return;
    }
  }
}

}  // namespace sdl
