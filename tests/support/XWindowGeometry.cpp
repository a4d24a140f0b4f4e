/*
 * Asks the X server itself for a window's position and size, and gives all zeros when built
 * without X11 or when either query fails.
 */
#include "support/XWindowGeometry.h"

#include <SDL.h>

#if defined(UPMERGE_HAVE_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

XWindowGeometry ShownGeometry(SDL_Window* window) {
#if defined(UPMERGE_HAVE_X11)
  SDL_SysWMinfo info;
  // SDL checks this version to learn which struct layout the caller uses, so it is filled in
  // first.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return {};
  XSync(info.info.x11.display, False);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0)
    return {};
  return {attributes.x, attributes.y, attributes.width, attributes.height};
#else
  (void)window;
  return {};
#endif
}
