/*
 * Writes probe lines to stdout and raylib's log messages, tagged with their level, to stderr.
 */
#include "probe_output.h"

#include <cstdio>

void logRaylibToStderr(int level, const char* text, va_list args) {
  std::fprintf(stderr, "raylib %d: ", level);
  // text is a printf-style format whose values are read from args.
  std::vfprintf(stderr, text, args);
  std::fputc('\n', stderr);
}

void say(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
