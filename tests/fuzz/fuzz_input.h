#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "raylib.h"

// raylib reports each load on stdout: quiet, so that the fuzzer's own report stays readable.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  SetTraceLogLevel(LOG_NONE);
  return 0;
}

// The game reads its assets from files: each input is written to one, named with the asset's
// extension (raylib picks some decoders by the name), and removed after the run.
struct FuzzInputFile {
  std::string path;

  FuzzInputFile(const std::uint8_t* data, std::size_t size, const char* extension)
      : path((std::filesystem::temp_directory_path() /
              ("zorp-fuzz-" + std::to_string(getpid()) + extension))
                 .string()) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return;
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  ~FuzzInputFile() { std::remove(path.c_str()); }
  FuzzInputFile(const FuzzInputFile&) = delete;
  FuzzInputFile& operator=(const FuzzInputFile&) = delete;
};
