#pragma once

// raylib's image loader picks its decoder by the file's bytes, not its name, and sizes the image
// from the header: a few bytes of BMP or GIF named ".png" can ask for gigabytes. So the game
// reads the texture's header first: it must be a PNG (signature, then an IHDR chunk with valid
// fields) of at most kMaxTextureSide pixels a side, enough for any sprite, whose chunks all fit
// the file.
enum class TextureFileCheck { Intact, Missing, Damaged };

inline constexpr unsigned kMaxTextureSide = 2048;

TextureFileCheck checkTextureFile(const char* path);
