// SDL events as the window's loop receives them, for the tests that hand it input.
#pragma once

#include <SDL.h>

// A key pressed, with its modifiers (KMOD_LALT...).
inline SDL_Event KeyDownEvent(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  return e;
}

// The system's repeat of a held key.
inline SDL_Event KeyRepeatEvent(SDL_Keycode key) {
  SDL_Event e = KeyDownEvent(key);
  e.key.repeat = 1;
  return e;
}
