#pragma once

#include <vector>

#include "engine/DirectionRepeat.h"
#include "engine/KeyHandler.h"

typedef struct _SDL_GameController SDL_GameController;
union SDL_Event;

namespace sdl {

// Game controllers as menu and game keys: every connected pad is opened (and plugged ones as
// they come and go); the d-pad and the left stick hold a direction that repeats while held
// (engine::DirectionRepeat), A is Confirm, B and Back are Back, Start is Back too (it pauses the
// game as Escape does). It hands out engine keys and never touches the world itself; the window
// routes them. Owned by the window.
class SdlControllers {
 public:
  SdlControllers();
  ~SdlControllers();
  SdlControllers(const SdlControllers&) = delete;
  SdlControllers& operator=(const SdlControllers&) = delete;

  // Takes a controller event; the keys it gives at once. `now` is in seconds.
  std::vector<engine::Key> HandleEvent(const SDL_Event& event, double now);
  // The repeats of a held direction due by now.
  std::vector<engine::Key> TakeRepeats(double now) { return m_repeat.TakeDue(now); }
  bool IsHoldingDirection() const { return m_repeat.IsHeld(); }
  int Count() const { return static_cast<int>(m_pads.size()); }

 private:
  void Open(int deviceIndex);
  void Close(int instanceId);

  std::vector<SDL_GameController*> m_pads;
  engine::DirectionRepeat m_repeat;
  bool m_ownsSubsystem = false;
};

}  // namespace sdl
