// SDL's video on its dummy driver for the length of a test: windows open without a display, and
// SDL is shut down again however the test ends.
#pragma once

#include <SDL.h>

class DummyVideo {
 public:
  // flags: subsystems started besides video (SDL_INIT_EVENTS...).
  explicit DummyVideo(Uint32 flags = 0) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    m_started = SDL_Init(SDL_INIT_VIDEO | flags) == 0;
  }
  ~DummyVideo() {
    if (m_started) SDL_Quit();
  }
  DummyVideo(const DummyVideo&) = delete;
  DummyVideo& operator=(const DummyVideo&) = delete;

  // False when SDL could not start (SDL_GetError says why).
  bool Started() const { return m_started; }

 private:
  bool m_started = false;
};
