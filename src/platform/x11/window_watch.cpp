#include "platform/window_watch.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <cstdio>

#include "platform/x11/window_event.h"

namespace {

// A connection of its own: raylib's reads every event off its connection and ignores the
// window's destruction.
struct WindowWatch {
  Display* display = nullptr;
  Window window = 0;
  bool gone = false;
};

WindowWatch& watch() {
  static WindowWatch w;
  return w;
}

int ignoreError(Display* /*display*/, XErrorEvent* /*error*/) { return 0; }

void noteGone() {
  watch().gone = true;
  std::fputs(kWindowGoneLine, stderr);
}

}  // namespace

void watchWindow(void* windowHandle) {
  WindowWatch& w = watch();
  w = WindowWatch{};
  w.window = static_cast<Window>(reinterpret_cast<std::uintptr_t>(windowHandle));
  if (w.window == 0) return;
  w.display = XOpenDisplay(nullptr);
  if (w.display == nullptr) return;
  // A window destroyed before this point answers with an error instead of an event. Xlib's
  // default handler would end the process on it, so another one stands in meanwhile.
  XSync(w.display, False);
  const XErrorHandler previous = XSetErrorHandler(ignoreError);
  XSelectInput(w.display, w.window, StructureNotifyMask);
  XWindowAttributes attributes;
  const bool exists = XGetWindowAttributes(w.display, w.window, &attributes) != 0;
  XSync(w.display, False);
  XSetErrorHandler(previous);
  if (!exists) noteGone();
}

bool windowGone() {
  WindowWatch& w = watch();
  if (w.display == nullptr || w.gone) return w.gone;
  // XPending reads only what has arrived: without events it costs one non-blocking read.
  while (XPending(w.display) > 0) {
    XEvent event;
    XNextEvent(w.display, &event);
    if (eventEndsWindow(event, w.window)) noteGone();
  }
  return w.gone;
}

void stopWatchingWindow() {
  WindowWatch& w = watch();
  if (w.display != nullptr) XCloseDisplay(w.display);
  w = WindowWatch{};
}
