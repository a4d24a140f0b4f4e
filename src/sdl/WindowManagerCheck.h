#pragma once

struct SDL_Window;

namespace sdl {

// Whether something on the desktop answers a window's fullscreen request. A bare X server has
// nothing that does: the window keeps its size while SDL reports the display's. True wherever
// the question does not arise (other video drivers, builds without X).
bool DesktopTakesFullscreen(SDL_Window* window);

}  // namespace sdl
