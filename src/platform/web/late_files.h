#pragma once

#include <span>

// Files the first frame does not need, fetched from beside the page once it is drawn and
// written into the page's file system under the same names. A file that cannot be fetched is
// left missing, as a missing asset is anywhere else: the game plays on without it.
struct LateFiles {
  int pending = 0;  // fetches not yet answered
};

// Starts one fetch per name (names relative to the page and to the file system's root, which
// must outlive the fetches).
void fetchLateFiles(LateFiles& files, std::span<const char* const> names);
// Whether every fetch has been answered, with the file or without it.
bool lateFilesAnswered(const LateFiles& files);
