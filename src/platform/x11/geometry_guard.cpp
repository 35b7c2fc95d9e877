/*
 * Stands in for XGetGeometry across the whole program. Each call goes on to Xlib's own definition,
 * looked up once through dlsym(RTLD_NEXT). A failed call is counted and answered with zeroed
 * outputs, so a caller never reads values Xlib left unset.
 */
#include "platform/x11/geometry_guard.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>

namespace {

using GeometryQuery = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned int*,
                                 unsigned int*, unsigned int*, unsigned int*);

// Relaxed ordering is enough: only the count itself is read, and no other memory depends on it.
std::atomic<long> failures{0};

GeometryQuery xlibGeometry() {
  // The next definition after this program's own: Xlib's.
  static const GeometryQuery xlib =
      reinterpret_cast<GeometryQuery>(dlsym(RTLD_NEXT, "XGetGeometry"));
  return xlib;
}

}  // namespace

long failedGeometryQueries() { return failures.load(std::memory_order_relaxed); }

extern "C" Status XGetGeometry(Display* display, Drawable drawable, Window* root, int* x, int* y,
                               unsigned int* width, unsigned int* height, unsigned int* border,
                               unsigned int* depth) {
  const GeometryQuery xlib = xlibGeometry();
  // If Xlib's symbol cannot be found, every call counts as failed.
  const Status status =
      xlib != nullptr ? xlib(display, drawable, root, x, y, width, height, border, depth) : 0;
  if (status == 0) {
    failures.fetch_add(1, std::memory_order_relaxed);
    *root = None;
    *x = 0;
    *y = 0;
    *width = 0;
    *height = 0;
    *border = 0;
    *depth = 0;
  }
  return status;
}
