#pragma once

#include <cstdarg>
#include <string>

// Output for the small probe programs the end-to-end tests drive: stdout carries only the
// lines a test reads, flushed at once because the test reads them while the probe runs, and
// raylib's log goes to stderr (hand logRaylibToStderr to SetTraceLogCallback).
void logRaylibToStderr(int level, const char* text, va_list args);
void say(const std::string& line);
