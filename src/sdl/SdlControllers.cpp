/*
 * Turns SDL controller events into engine keys. HandleEvent opens and closes pads as they come and
 * go, returns face and shoulder buttons at once when pressed, and feeds the d-pad and left stick
 * into one direction repeater that the open pads share. Other events end by returning whatever the
 * repeater has due at that moment.
 */
#include "sdl/SdlControllers.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Log.h"

namespace sdl {

namespace {

// SDL reports an axis as -32768..32767, so the lowest value divides to slightly below -1 and Axis
// clamps it back to -1.
constexpr float kAxisFull = 32767.0f;

// Gives -1 for a pad without a joystick. SDL counts instance ids from 0, so -1 matches no
// connected device.
int InstanceOf(SDL_GameController* pad) {
  SDL_Joystick* joystick = SDL_GameControllerGetJoystick(pad);
  return joystick != nullptr ? SDL_JoystickInstanceID(joystick) : -1;
}

float Axis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / kAxisFull, -1.0f,
                    1.0f);
}

}  // namespace

SdlControllers::SdlControllers() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
      engine::Log::Warning(std::string("No game controllers: ") + SDL_GetError());
      return;
    }
    // Marks that the subsystem was started here, so the destructor shuts it down; one that was
    // already running is left to whoever started it.
    m_ownsSubsystem = true;
  }
  // Pads already plugged in also arrive as added events; Open ignores the second time.
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) Open(i);
}

SdlControllers::~SdlControllers() {
  for (SDL_GameController* pad : m_pads)
    SDL_GameControllerClose(pad);
  if (m_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlControllers::Open(int deviceIndex) {
  // A device index can shift as pads come and go, while an instance id stays with one connection,
  // so duplicates are found by id.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (SDL_GameController* pad : m_pads)
    if (InstanceOf(pad) == id) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (pad == nullptr) {
    engine::Log::Warning(std::string("Cannot open a game controller: ") + SDL_GetError());
    return;
  }
  engine::Log::Info(std::string("Game controller: ") + SDL_GameControllerName(pad));
  m_pads.push_back(pad);
}

void SdlControllers::Close(int instanceId) {
  std::erase_if(m_pads, [instanceId](SDL_GameController* pad) {
    if (InstanceOf(pad) != instanceId) return false;
    SDL_GameControllerClose(pad);
    return true;
  });
  // A direction held on the pad that went is no longer held.
  m_repeat.Reset();
}

std::vector<engine::Key> SdlControllers::HandleEvent(const SDL_Event& event, double now) {
  switch (event.type) {
    // In an added event `which` is a device index, in a removed event an instance id; hence the
    // different parameters of Open and Close.
    case SDL_CONTROLLERDEVICEADDED:
      Open(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
          m_repeat.SetButton(engine::Key::Left, down, now);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
          m_repeat.SetButton(engine::Key::Right, down, now);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
          m_repeat.SetButton(engine::Key::Up, down, now);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
          m_repeat.SetButton(engine::Key::Down, down, now);
          break;
        case SDL_CONTROLLER_BUTTON_A:
          // Reacts to the press only and returns without asking the repeater, so a direction
          // repeat due now comes with a later call.
          if (down) return {engine::Key::Confirm};
          break;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
        case SDL_CONTROLLER_BUTTON_START:
          if (down) return {engine::Key::Back};
          break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
          if (down) return {engine::Key::Previous};
          break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
          if (down) return {engine::Key::Next};
          break;
        default:
          break;
      }
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
          event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // The event carries one axis, so both are read from the pad to give the repeater the whole
        // stick position.
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.caxis.which);
        if (pad != nullptr) {
          m_repeat.SetStick(Axis(pad, SDL_CONTROLLER_AXIS_LEFTX),
                            Axis(pad, SDL_CONTROLLER_AXIS_LEFTY), now);
        }
      }
      break;
    default:
      break;
  }
  return m_repeat.TakeDue(now);
}

}  // namespace sdl
