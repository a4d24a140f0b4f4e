#pragma once

#include "engine/Platform.h"

typedef struct _SDL_GameController SDL_GameController;
union SDL_Event;

namespace sdl {

// Vibration on a desktop: a connected game controller's rumble, else nothing. The window hands
// it controller hot-plug events. Installed into the world's Platform by the app.
class SdlHaptics : public engine::IHaptics {
 public:
  SdlHaptics();
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  void SetEnabled(bool enabled) override { m_enabled = enabled; }
  bool IsEnabled() const override { return m_enabled; }
  void Play(engine::HapticPreset preset) override;

  // Opens a controller that was plugged in, lets go of one that was removed.
  void HandleEvent(const SDL_Event& event);
  bool HasController() const { return m_controller != nullptr; }

 private:
  void OpenFirst();

  SDL_GameController* m_controller = nullptr;
  bool m_enabled = true;
  bool m_ownsSubsystem = false;
};

}  // namespace sdl
