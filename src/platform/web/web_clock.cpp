// The clock of the browser build.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "core/clock.h"

namespace {

// The page's monotonic clock starts at page load. Counted from the Unix epoch instead, like the
// desktop clock's boot-time origin it lies far before the game starts: the random seed, taken
// from the start-up reading, differs from one page load to the next, and the first frame's
// frame time is long.
const double kOriginMs = emscripten_date_now() - emscripten_get_now();

}  // namespace

double clockSeconds() { return (kOriginMs + emscripten_get_now()) * 0.001; }

// The browser paces the frames; a sleep would only spin the page's one thread.
void sleepMilliseconds(int /*ms*/) {}
