#include "platform/window_watch.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>

namespace {

// raylib reports a close request but not a window that is already gone; IsWindow asks the
// window manager of this session directly and costs no message.
struct WindowWatch {
  HWND window = nullptr;
  bool gone = false;
};

WindowWatch& watch() {
  static WindowWatch w;
  return w;
}

}  // namespace

void watchWindow(void* windowHandle) {
  watch() = WindowWatch{static_cast<HWND>(windowHandle), false};
}

bool windowGone() {
  WindowWatch& w = watch();
  if (w.window == nullptr || w.gone) return w.gone;
  if (!IsWindow(w.window)) {
    w.gone = true;
    std::fputs(kWindowGoneLine, stderr);
  }
  return w.gone;
}

void stopWatchingWindow() { watch() = WindowWatch{}; }
