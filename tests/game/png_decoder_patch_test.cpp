// raylib's PNG decoder (stb_image) as built with patches/raylib, on real files: data that
// inflate far past what the image needs are refused instead of claiming a thousand times the
// file's size in memory, while real images, interlaced ones too, still load.
#include <gtest/gtest.h>

#include <string>

#include "raylib.h"

namespace {

TEST(PngDecoderPatches, DataInflatingFarPastTheImageAreRefusedAndRealImagesLoad) {
  SetTraceLogLevel(LOG_NONE);
  struct Case {
    const char* file;
    int width;  // 0: refused
    int height;
  };
  const std::string root = ZORP_SOURCE_DIR;
  for (const Case& c : {
           // A 16 x 16 image whose data inflate to 1 MB: 1000 times its rows.
           Case{"/tests/fuzz/corpus/png/idat-inflates-1000x-its-pixels.png", 0, 0},
           // Adam7 rows take a few bytes more than the image's own rows.
           Case{"/tests/fuzz/corpus/png/interlaced-37x23.png", 37, 23},
           Case{"/tests/fuzz/corpus/png/empty-idat-first.png", 64, 64},
           Case{"/res/gfx/prt/smoke1.png", 64, 64},
       }) {
    const Image image = LoadImage((root + c.file).c_str());
    EXPECT_EQ(image.data != nullptr, c.width > 0) << c.file;
    EXPECT_EQ(image.width, c.width) << c.file;
    EXPECT_EQ(image.height, c.height) << c.file;
    UnloadImage(image);
  }
}

}  // namespace
