#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// raylib's font loader trusts the file it is given and crashes on a damaged one, so the game
// checks the TrueType table directory first: every table lies inside the file, the tables a
// font needs are there, and each table's checksum matches its bytes. Checksums stop accidental
// damage, not a file made to hurt, so then the glyphs the game loads (kFontFirstCodepoint on,
// kFontGlyphs of them, at kFontPixelHeight) are followed through the file as the loader will
// (font_glyph_check.h).
enum class FontFileCheck { Intact, Missing, Damaged };

// What the game loads from its font: raylib's default run of codepoints from the space on.
inline constexpr int kFontFirstCodepoint = 32;
inline constexpr int kFontGlyphs = 250;
inline constexpr int kFontPixelHeight = 12;

// The sum of a table's big-endian words, the last one padded with zeros; in "head" the
// checksum adjustment (bytes 8 to 11) counts as zero.
std::uint32_t fontTableChecksum(const std::vector<unsigned char>& font, std::size_t offset,
                                std::size_t length, bool isHead);

FontFileCheck checkFontFile(const char* path);
