#pragma once

#include <cstdint>
#include <vector>

// Whether raylib's TrueType reader stays inside a font file while it loads the given
// codepoints: it trusts the offsets, counts and lengths it finds, so this walks the same path
// through the file first (the character map, the horizontal metrics, each glyph's outline and
// the glyphs a composite one is built from) and holds every read to its table. A font whose
// outlines are not TrueType ("CFF "), whose character map is of a kind the reader does not
// know, whose composite glyphs nest too deep or in a loop, or whose glyphs would come out far
// larger than their pixel size, is refused too. The table directory must already be checked.
bool fontGlyphsReadable(const std::vector<unsigned char>& font, std::int32_t firstCodepoint,
                        std::int32_t codepointCount, std::int32_t pixelHeight);
