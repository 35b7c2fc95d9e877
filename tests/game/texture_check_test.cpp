// The texture's header check: the game's own PNG passes; other formats under the name, sizes
// beyond a sprite's, invalid header fields and chunks longer than the file do not.
#include "game/texture_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Writes v as four bytes, most significant first, as PNG stores lengths and sizes: for v = 64, i =
// 0 puts byte 64 at index 3 and the other three bytes stay zero.
std::string be32(std::uint32_t v) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i)
    out[static_cast<std::size_t>(3 - i)] = static_cast<char>(v >> (8 * i));
  return out;
}

// A chunk with a placeholder CRC (the check does not read it) and a declared length.
std::string chunk(const std::string& type, const std::string& body, std::uint32_t length) {
  // Length, type, body, then four CRC bytes; the declared length may differ from the body, so a
  // case can claim more bytes than the file holds.
  return be32(length) + type + body + "CRC!";
}
std::string chunk(const std::string& type, const std::string& body) {
  return chunk(type, body, static_cast<std::uint32_t>(body.size()));
}

const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

std::string ihdr(std::uint32_t width, std::uint32_t height, char depth = 8, char colorType = 6,
                 char interlace = 0) {
  // The 13-byte IHDR body: width, height, bit depth, colour type, compression and filter methods
  // both zero, then interlace method; the defaults give 8-bit RGBA, not interlaced.
  return chunk("IHDR", be32(width) + be32(height) + depth + colorType + '\0' + '\0' + interlace);
}

// By default one small IDAT chunk sits between the header and an empty IEND.
std::string png(const std::string& header, const std::string& rest = chunk("IDAT", "pixels")) {
  return kSignature + header + rest + chunk("IEND", "");
}

TextureFileCheck checkBytes(const std::string& bytes) {
  const std::string path = ::testing::TempDir() + "texture_check.png";
  // The stream is a temporary, so it is closed and flushed at the end of this statement, before
  // the check opens the file.
  std::ofstream(path, std::ios::binary) << bytes;
  const TextureFileCheck verdict = checkTextureFile(path.c_str());
  std::remove(path.c_str());
  return verdict;
}

TEST(TextureCheck, OnlyAPngOfSpriteSizeWhoseChunksFitTheFilePasses) {
  struct Case {
    const char* name;
    std::string bytes;
    bool intact;
  };
  // "header only, cut" keeps 20 bytes: the 8-byte signature plus 12 of the IHDR chunk's 25 (4 + 4
  // + 13 + 4), ending mid-chunk. "a chunk without its CRC" declares its 6 body bytes correctly but
  // lacks the 4 that must follow.
  const Case cases[] = {
      {"64 x 64 RGBA", png(ihdr(64, 64)), true},
      {"the largest side", png(ihdr(kMaxTextureSide, 1)), true},
      {"one past it", png(ihdr(kMaxTextureSide + 1, 1)), false},
      {"100000 square", png(ihdr(100000, 100000)), false},
      {"no width", png(ihdr(0, 64)), false},
      {"palette of 4 bits, interlaced", png(ihdr(8, 8, 4, 3, 1)), true},
      {"grey of 16 bits", png(ihdr(8, 8, 16, 0)), true},
      {"RGB of 4 bits", png(ihdr(8, 8, 4, 2)), false},
      {"palette of 16 bits", png(ihdr(8, 8, 16, 3)), false},
      {"colour type 5", png(ihdr(8, 8, 8, 5)), false},
      {"interlace method 2", png(ihdr(8, 8, 8, 6, 2)), false},
      {"no IEND: chunks fit", kSignature + ihdr(8, 8) + chunk("IDAT", "pixels"), true},
      {"a chunk longer than the file", png(ihdr(8, 8), chunk("IDAT", "pixels", 0x7FFFFFF0)), false},
      {"a chunk without its CRC", kSignature + ihdr(8, 8) + be32(6) + "IDATpixels", false},
      {"header only, cut", png(ihdr(8, 8)).substr(0, 20), false},
      {"BMP", "BM" + std::string(60, '\0'), false},
      {"GIF", "GIF89a" + std::string(40, '\0'), false},
      {"empty", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(checkBytes(c.bytes), c.intact ? TextureFileCheck::Intact : TextureFileCheck::Damaged)
        << c.name;
}

TEST(TextureCheck, TheGamesTexturePassesAndTheHostileFilesDoNot) {
  const std::string root = ZORP_SOURCE_DIR;
  EXPECT_EQ(checkTextureFile((root + "/res/gfx/prt/smoke1.png").c_str()), TextureFileCheck::Intact);
  // A path with no file gives Missing rather than Damaged.
  EXPECT_EQ(checkTextureFile((root + "/res/gfx/prt/missing.png").c_str()),
            TextureFileCheck::Missing);
  for (const char* name : {"bmp-named-png-huge.png", "gif-named-png-huge.png",
                           "idat-length-huge.png", "png-100000-square.png"}) {
    EXPECT_EQ(checkTextureFile((root + "/tests/fuzz/corpus/png/" + name).c_str()),
              TextureFileCheck::Damaged)
        << name;
  }
}

}  // namespace
