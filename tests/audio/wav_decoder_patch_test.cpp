// raylib's WAV decoder as built with patches/raylib, on the hostile WAVs of the fuzzer's corpus:
// each is refused, or decodes to no more samples than its data holds. (The game's own check
// refuses them all before the decoder sees them; this holds the decoder to the patches.)
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "raylib.h"

namespace {

TEST(WavDecoderPatches, AHostileWavNeverDecodesToMoreThanItsData) {
  SetTraceLogLevel(LOG_NONE);
  for (const char* name : {"msadpcm-data-under-headers.wav", "ima-data-under-headers.wav",
                           "msadpcm-fact-huge.wav", "float-nan.wav"}) {
    const std::string path = std::string(ZORP_SOURCE_DIR) + "/tests/fuzz/corpus/wav/" + name;
    const std::uintmax_t fileSize = std::filesystem::file_size(path);
    const Wave wave = LoadWave(path.c_str());
    // Four-bit ADPCM gives at most four 16-bit samples a byte.
    const std::uintmax_t decoded = std::uintmax_t{wave.frameCount} * wave.channels * 2;
    EXPECT_TRUE(!IsWaveValid(wave) || decoded <= 4 * fileSize) << name << ": " << decoded;
    UnloadWave(wave);
  }
}

}  // namespace
