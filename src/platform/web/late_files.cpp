/*
 * Downloads each named file from beside the page with emscripten's asynchronous wget and stores it
 * under the same name in the page's file system. A heap Fetch carries the counter and the name to
 * whichever callback answers, and that callback frees it. Both callbacks count pending down, so
 * lateFilesAnswered holds once every started fetch has answered.
 */
#include "platform/web/late_files.h"

#include <emscripten/wget.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct Fetch {
  LateFiles* files;
  const char* name;
};

// Creates the folders above a file name, one after the other ("res", "res/sfx", ...).
void makeFoldersFor(const std::string& name) {
  // A failed mkdir, as for a folder that already exists, is ignored, and a name with no slash
  // makes no folder.
  for (std::size_t slash = name.find('/'); slash != std::string::npos;
       slash = name.find('/', slash + 1))
    mkdir(name.substr(0, slash).c_str(), 0755);
}

bool writeFile(const char* name, const void* data, int size) {
  makeFoldersFor(name);
  std::FILE* f = std::fopen(name, "wb");
  if (f == nullptr) return false;
  const bool whole =
      std::fwrite(data, 1, static_cast<std::size_t>(size), f) == static_cast<std::size_t>(size);
  return std::fclose(f) == 0 && whole;
}

void arrived(void* arg, void* data, int size) {
  const std::unique_ptr<Fetch> fetch(static_cast<Fetch*>(arg));
  if (!writeFile(fetch->name, data, size)) {
    std::remove(fetch->name);  // half a file would be read as a damaged one
    std::fprintf(stderr, "%s could not be stored: playing without it\n", fetch->name);
  }
  // Counted down whether the store worked or not, so a file that cannot be stored never keeps the
  // game waiting.
  --fetch->files->pending;
}

void failed(void* arg) {
  const std::unique_ptr<Fetch> fetch(static_cast<Fetch*>(arg));
  std::fprintf(stderr, "%s did not download: playing without it\n", fetch->name);
  --fetch->files->pending;
}

}  // namespace

void fetchLateFiles(LateFiles& files, std::span<const char* const> names) {
  for (const char* name : names) {
    ++files.pending;
    emscripten_async_wget_data(name, new Fetch{&files, name}, arrived, failed);
  }
}

bool lateFilesAnswered(const LateFiles& files) { return files.pending == 0; }
