// Whether a window manager looks after the window. Kept apart from the rest of the backend: the X11
// headers SDL_syswm.h brings define macros (None, Status, Bool) that clash with ordinary names.
// The function is declared in sdl_internal.h, which cannot be included after those macros.
#include <SDL.h>
#include <SDL_syswm.h>

#if defined(LD_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace ld {

bool HasWindowManager(SDL_Window* window);

#if defined(LD_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The window named by `property` of `on` (0 when there is none).
::Window WindowProperty(Display* d, ::Window on, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ::Window w = 0;
  if (XGetWindowProperty(d, on, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1 && data)
    w = *reinterpret_cast<::Window*>(data);
  if (data) XFree(data);
  return w;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace
#endif

bool HasWindowManager(SDL_Window* window) {
#if defined(LD_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    // A running manager names a window of its own on the root window, and that window names
    // itself (a manager that ended leaves the first behind).
    Display* d = info.info.x11.display;
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0) return false;
    // A window that is gone answers with an error, which must not end the program.
    XSync(d, False);
    auto previous = XSetErrorHandler(IgnoreErrors);
    const ::Window own = WindowProperty(d, DefaultRootWindow(d), check);
    const bool running = own != 0 && WindowProperty(d, own, check) == own;
    XSync(d, False);
    XSetErrorHandler(previous);
    return running;
  }
#else
  (void)window;
#endif
  // Other systems (Wayland, Windows, macOS, phones) always have one.
  return true;
}

}  // namespace ld
