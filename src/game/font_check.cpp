/*
 * Reads the whole font file into memory and checks its table directory: a known version tag, every
 * record inside the file, each checksum matching, all seven TrueType tables present, then the
 * glyph walk of fontGlyphsReadable. The first failure returns Damaged; only a file that cannot be
 * opened is Missing.
 */
#include "game/font_check.h"

#include "core/byte_order.h"
#include "game/font_glyph_check.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

std::uint32_t fontTableChecksum(const std::vector<unsigned char>& d, std::size_t offset,
                                std::size_t length, bool isHead) {
  std::uint32_t sum = 0;
  // Four bytes per step, big-endian; bytes past length read as zero, so a 6-byte table adds bytes
  // 0 to 3, then bytes 4 and 5 in the high half. The sum wraps modulo 2^32.
  for (std::size_t i = 0; i < length; i += 4) {
    std::uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const std::size_t at = i + k;
      const bool skip = at >= length || (isHead && at >= 8 && at < 12);
      word = (word << 8) | (skip ? 0u : std::uint32_t{d[offset + at]});
    }
    sum += word;
  }
  return sum;
}

FontFileCheck checkFontFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return FontFileCheck::Missing;
  const std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
  if (d.size() < 12) return FontFileCheck::Damaged;
  const std::uint32_t version = be32(d.data() + 0);
  if (version != 0x00010000u && version != 0x74727565u /* true */ &&
      version != 0x4F54544Fu /* OTTO */)
    return FontFileCheck::Damaged;

  const std::size_t tables = be16(d.data() + 4);
  // Checked before any record is read, so every 16-byte record the loop reads lies inside the
  // file.
  if (12 + tables * 16 > d.size()) return FontFileCheck::Damaged;
  bool hasCmap = false, hasHead = false, hasHhea = false, hasHmtx = false, hasMaxp = false;
  bool hasGlyf = false, hasLoca = false;
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t record = 12 + i * 16;
    const std::string tag(d.begin() + static_cast<std::ptrdiff_t>(record),
                          d.begin() + static_cast<std::ptrdiff_t>(record + 4));
    const std::uint32_t checksum = be32(d.data() + record + 4);
    const std::size_t offset = be32(d.data() + record + 8);
    const std::size_t length = be32(d.data() + record + 12);
    // Written as a subtraction so that offset plus length can never wrap past the check.
    if (offset > d.size() || length > d.size() - offset) return FontFileCheck::Damaged;
    if (fontTableChecksum(d, offset, length, tag == "head") != checksum)
      return FontFileCheck::Damaged;
    // A repeated tag needs only one copy here, but each copy's checksum is still checked.
    hasCmap |= tag == "cmap";
    hasHead |= tag == "head";
    hasHhea |= tag == "hhea";
    hasHmtx |= tag == "hmtx";
    hasMaxp |= tag == "maxp";
    hasGlyf |= tag == "glyf";
    hasLoca |= tag == "loca";
  }
  // TrueType outlines only: the loader's reader of CFF outlines is not followed here.
  const bool intact = hasCmap && hasHead && hasHhea && hasHmtx && hasMaxp && hasGlyf && hasLoca &&
                      fontGlyphsReadable(d, kFontFirstCodepoint, kFontGlyphs, kFontPixelHeight);
  return intact ? FontFileCheck::Intact : FontFileCheck::Damaged;
}
