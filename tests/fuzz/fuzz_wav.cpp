// A sound effect: the sound layer's checks, then raylib's decoder, as the game loads one.
#include <cstddef>
#include <cstdint>

#include "audio/sound_file_check.h"
#include "fuzz_input.h"
#include "raylib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzInputFile file(data, size, ".wav");
  if (soundFileCutShort(file.path.c_str()) || !soundFileIsPlainWav(file.path.c_str())) return 0;
  UnloadWave(LoadWave(file.path.c_str()));
  return 0;
}
