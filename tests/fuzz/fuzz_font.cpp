// The font: the game's check, then raylib's glyph loader and atlas, as LoadFontEx does them
// (its upload to the GPU reads nothing from the file). Random damage rarely keeps the table
// checksums right, which a file made to hurt would: the input's checksums are set right first,
// so the fuzzer's changes reach the glyph data.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/byte_order.h"
#include "fuzz_input.h"
#include "game/font_check.h"
#include "raylib.h"

namespace {

void repairChecksums(std::vector<unsigned char>& d) {
  if (d.size() < 12) return;
  const std::size_t tables = (std::size_t{d[4]} << 8) | d[5];
  for (std::size_t i = 0; i < tables && 12 + i * 16 + 16 <= d.size(); ++i) {
    const std::size_t record = 12 + i * 16;
    const std::size_t offset = be32(d.data() + record + 8), length = be32(d.data() + record + 12);
    if (offset > d.size() || length > d.size() - offset) continue;
    const bool head =
        d[record] == 'h' && d[record + 1] == 'e' && d[record + 2] == 'a' && d[record + 3] == 'd';
    const std::uint32_t sum = fontTableChecksum(d, offset, length, head);
    for (int k = 0; k < 4; ++k) d[record + 4 + std::size_t(k)] = (sum >> (24 - 8 * k)) & 0xFF;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<unsigned char> font(data, data + size);
  repairChecksums(font);
  const FuzzInputFile file(font.data(), font.size(), ".ttf");
  if (checkFontFile(file.path.c_str()) != FontFileCheck::Intact) return 0;
  int count = 0;
  GlyphInfo* glyphs = LoadFontData(font.data(), static_cast<int>(font.size()), kFontPixelHeight,
                                   nullptr, kFontGlyphs, FONT_DEFAULT, &count);
  if (glyphs == nullptr) return 0;  // LoadFontEx then gives raylib's default font
  Rectangle* recs = nullptr;
  const Image atlas = GenImageFontAtlas(glyphs, &recs, count, kFontPixelHeight, 4, 0);
  UnloadImage(atlas);
  MemFree(recs);
  UnloadFontData(glyphs, count);
  return 0;
}
