/*
 * Checks that checkFontFile sorts files into Intact, Missing and Damaged. The game's shipped font
 * and the fuzzer's cut-down seed must pass, and a path with no file must come back Missing.
 * Damaged copies are built in memory from the real font, written under the test temp directory and
 * checked one by one. Hand-made corpus files whose checksums are right but whose glyphs are not
 * must also be Damaged.
 */
#include "game/font_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<char> readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string writeTemp(const std::string& name, const std::vector<char>& bytes) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

TEST(FontCheck, AcceptsTheGameFontAndRejectsDamagedCopies) {
  const std::string real = std::string(ZORP_SOURCE_DIR) + "/res/fnt/moon_of_jupiter.ttf";
  const std::vector<char> font = readAll(real);
  // Checked first because the later slices index up to size/2 and begin()+12, which would run out
  // of range on an empty or short read.
  ASSERT_GT(font.size(), 1000u);
  EXPECT_EQ(checkFontFile(real.c_str()), FontFileCheck::Intact);
  EXPECT_EQ(checkFontFile((real + ".missing").c_str()), FontFileCheck::Missing);

  std::vector<char> truncated(font.begin(),
                              font.begin() + static_cast<std::ptrdiff_t>(font.size() / 2));
  std::vector<char> flipped = font;
  // XOR with a nonzero mask always changes the byte, so exactly one byte differs from the real
  // font.
  flipped[font.size() / 2] = static_cast<char>(flipped[font.size() / 2] ^ 0x5A);
  std::vector<char> noise(3000);
  // A fixed formula, so the noise bytes are the same on every run.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919u) >> 3);
  std::vector<char> tiny(font.begin(), font.begin() + 5);
  std::vector<char> directoryOnly(font.begin(), font.begin() + 12);

  struct Case {
    const char* name;
    // A reference is enough because the vectors live until the end of the test.
    const std::vector<char>& bytes;
  };
  const Case cases[] = {{"truncated.ttf", truncated},
                        {"flipped.ttf", flipped},
                        {"noise.ttf", noise},
                        {"tiny.ttf", tiny},
                        {"directory.ttf", directoryOnly}};
  for (const Case& c : cases) {
    const std::string path = writeTemp(c.name, c.bytes);
    EXPECT_EQ(checkFontFile(path.c_str()), FontFileCheck::Damaged) << c.name;
    // Deleted after each check so no temporary files are left behind.
    std::remove(path.c_str());
  }
}

// Checksums right, glyph data not: each file leads raylib's TrueType reader astray (a
// composite glyph whose parts run past the end of the file, a last contour of one off-curve
// point, none of the codepoints the game loads), and the cut-down seed of the fuzzer passes.
TEST(FontCheck, FollowsTheGlyphsTheGameLoadsThroughTheFile) {
  const std::string dir = std::string(ZORP_SOURCE_DIR) + "/tests/fuzz/corpus/font/";
  EXPECT_EQ(checkFontFile((dir + "subset.ttf").c_str()), FontFileCheck::Intact);
  for (const char* name :
       {"composite-past-end.ttf", "last-contour-lone-off-curve.ttf", "no-game-codepoints.ttf"})
    EXPECT_EQ(checkFontFile((dir + name).c_str()), FontFileCheck::Damaged) << name;
}

}  // namespace
