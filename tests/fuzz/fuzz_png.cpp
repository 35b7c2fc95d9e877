// The texture: the game's header check, then raylib's image loader (LoadTexture's first half;
// the upload to the GPU reads nothing from the file).
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "game/texture_check.h"
#include "raylib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzInputFile file(data, size, ".png");
  if (checkTextureFile(file.path.c_str()) != TextureFileCheck::Intact) return 0;
  UnloadImage(LoadImage(file.path.c_str()));
  return 0;
}
