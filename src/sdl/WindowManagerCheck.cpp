/*
 * Asks the X server whether a window manager is running by looking for its check window on the
 * root window; without X support it answers true.
 */
#include "sdl/WindowManagerCheck.h"

#include <SDL.h>

#if defined(UPMERGE_HAVE_X11)
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace sdl {

bool DesktopTakesFullscreen(SDL_Window* window) {
#if defined(UPMERGE_HAVE_X11)
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo fails unless the version is filled in first.
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return true;
  }
  // A running window manager names its check window on the root.
  Display* display = info.info.x11.display;
  // True means only look up the atom: None shows that no client has named it on this server, so no
  // such window manager runs.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &count, &remaining, &data);
  const bool present = status == Success && data != nullptr && count == 1;
  if (data != nullptr) XFree(data);
  return present;
#else
  (void)window;
  return true;
#endif
}

}  // namespace sdl
