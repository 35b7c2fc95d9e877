// The music: the load-time checks (its declared sizes, its first second decoded), then the
// whole track decoded as the game does when it first plays it.
#include <cstddef>
#include <cstdint>

#include "audio/decode_check.h"
#include "audio/sound_file_check.h"
#include "fuzz_input.h"
#include "raylib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzInputFile file(data, size, ".mp3");
  if (soundFileCutShort(file.path.c_str()) || !mp3StartDecodes(file.path.c_str())) return 0;
  UnloadWave(LoadWave(file.path.c_str()));
  return 0;
}
