#include "game/texture_check.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "core/byte_order.h"

namespace {

// The bit depths each PNG colour type allows.
bool depthFitsColorType(unsigned depth, unsigned colorType) {
  switch (colorType) {
    case 0:  // grey
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:  // palette
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:  // RGB
    case 4:  // grey and alpha
    case 6:  // RGBA
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

}  // namespace

TextureFileCheck checkTextureFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return TextureFileCheck::Missing;
  // The signature, then the IHDR chunk: length, type, 13 bytes of fields.
  unsigned char h[8 + 8 + 13];
  in.read(reinterpret_cast<char*>(h), sizeof h);
  if (in.gcount() != static_cast<std::streamsize>(sizeof h)) return TextureFileCheck::Damaged;
  constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::memcmp(h, kSignature, 8) != 0 || be32(h + 8) != 13 || std::memcmp(h + 12, "IHDR", 4))
    return TextureFileCheck::Damaged;
  const std::uint32_t width = be32(h + 16);
  const std::uint32_t height = be32(h + 20);
  const unsigned depth = h[24], colorType = h[25];
  const bool sane = width >= 1 && height >= 1 && width <= kMaxTextureSide &&
                    height <= kMaxTextureSide && depthFitsColorType(depth, colorType) &&
                    h[26] == 0 && h[27] == 0 && h[28] <= 1;  // compression, filter, interlace
  if (!sane) return TextureFileCheck::Damaged;
  // Every chunk (length, type, data, CRC) must fit the file: the loader grows its buffer to a
  // chunk's declared length before it reads a byte of it.
  in.seekg(0, std::ios::end);
  const std::uint64_t size = static_cast<std::uint64_t>(in.tellg());
  std::uint64_t pos = 8;
  unsigned char chunk[8];
  while (pos + 8 <= size) {
    in.seekg(static_cast<std::streamoff>(pos));
    in.read(reinterpret_cast<char*>(chunk), sizeof chunk);
    if (!in) return TextureFileCheck::Damaged;
    const std::uint64_t length = be32(chunk);
    if (length > size - pos - 8 || size - pos - 8 - length < 4) return TextureFileCheck::Damaged;
    if (std::memcmp(chunk + 4, "IEND", 4) == 0) break;
    pos += 12 + length;
  }
  return TextureFileCheck::Intact;
}
