#include "audio/sound_file_check.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "core/byte_order.h"

namespace {

using Byte = unsigned char;

std::uint64_t streamSize(std::istream& in) {
  in.clear();
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  return end > 0 ? static_cast<std::uint64_t>(end) : 0;
}

// Reads n bytes from `at`; false when the stream holds fewer.
bool readAt(std::istream& in, std::uint64_t at, Byte* out, std::size_t n) {
  in.clear();
  in.seekg(static_cast<std::streamoff>(at));
  in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
  return in.gcount() == static_cast<std::streamsize>(n);
}

bool tagIs(const Byte* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// ID3v2 sizes use seven bits per byte.
std::uint32_t syncSafe(const Byte* p) {
  return (std::uint32_t{p[0] & 0x7Fu} << 21) | (std::uint32_t{p[1] & 0x7Fu} << 14) |
         (std::uint32_t{p[2] & 0x7Fu} << 7) | std::uint32_t{p[3] & 0x7Fu};
}

constexpr std::uint32_t kSizeUnknown = 0xFFFFFFFF;

// Walks the chunks up to "data". Chunks are padded to an even length.
bool wavCutShort(std::istream& in, std::uint64_t size, const Byte* head) {
  const bool rf64 = tagIs(head, "RF64");
  const bool bigEndian = tagIs(head, "RIFX");
  bool haveRf64Size = false;
  std::uint64_t rf64DataSize = 0;
  std::uint64_t pos = 12;
  Byte chunk[16];
  while (pos + 8 <= size) {
    if (!readAt(in, pos, chunk, 8)) return false;
    const std::uint32_t declared = bigEndian ? be32(chunk + 4) : le32(chunk + 4);
    const std::uint64_t body = pos + 8;
    const std::uint64_t left = size - body;
    if (tagIs(chunk, "data")) {
      // RF64 keeps the true size in its "ds64" chunk. A plain RIFF stream written without
      // knowing its length marks the size unknown; the decoder then takes the rest of the file.
      if (rf64) return haveRf64Size && rf64DataSize > left;
      return declared != kSizeUnknown && declared > left;
    }
    if (declared > left) return true;  // a chunk before the sound runs past the end
    if (rf64 && tagIs(chunk, "ds64") && declared >= 16 && readAt(in, body, chunk, 16)) {
      rf64DataSize = le64(chunk + 8);  // after the RIFF size
      haveRf64Size = true;
    }
    pos = body + declared + (declared & 1u);
  }
  return pos < size;  // the file ends inside a chunk header
}

// Judges by the sizes the ID3v2 tag and the first frame's Xing, Info or VBRI header declare.
bool mp3CutShort(std::istream& in, std::uint64_t size, const Byte* head) {
  std::uint64_t start = 0;
  if (std::memcmp(head, "ID3", 3) == 0) {
    const bool footer = (head[5] & 0x10) != 0;
    start = 10 + std::uint64_t{syncSafe(head + 6)} + (footer ? 10 : 0);
    if (start > size) return true;
  }
  Byte frame[4];
  if (!readAt(in, start, frame, 4) || frame[0] != 0xFF || (frame[1] & 0xE0) != 0xE0) return false;
  const int version = (frame[1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5, 1 reserved
  const int layer = (frame[1] >> 1) & 3;    // 1 Layer III
  if (version == 1 || layer != 1) return false;
  const bool mono = (frame[3] >> 6) == 3;
  const std::uint64_t sideInfo = version == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17);
  const std::uint64_t crc = (frame[1] & 1) == 0 ? 2 : 0;
  // The declared count covers the frames, not the tags, so it is held against what follows
  // the ID3v2 tag (an ID3v1 tag at the end only makes the test more lenient).
  const std::uint64_t held = size - start;

  Byte tag[16];
  if (readAt(in, start + 4 + crc + sideInfo, tag, 16) &&
      (tagIs(tag, "Xing") || tagIs(tag, "Info"))) {
    const std::uint32_t flags = be32(tag + 4);  // 1: frame count present, 2: byte count present
    if ((flags & 2) == 0) return false;
    return be32(tag + ((flags & 1) != 0 ? 12 : 8)) > held;
  }
  if (readAt(in, start + 4 + 32, tag, 14) && tagIs(tag, "VBRI")) return be32(tag + 10) > held;
  return false;
}

// The tail of the KSDATAFORMAT_SUBTYPE_PCM GUID, after its two-byte format tag.
constexpr Byte kPcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                   0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

struct PcmFormat {
  std::uint32_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint32_t blockAlign = 0;
};

// The "fmt " chunk's body, if it describes integer PCM within the limits above.
bool readPcmFormat(std::istream& in, std::uint64_t at, std::uint32_t size, bool big,
                   PcmFormat& out) {
  Byte f[40];
  if (size < 16 || !readAt(in, at, f, size >= 40 ? 40 : 16)) return false;
  const auto u16 = [big](const Byte* p) { return big ? be16(p) : le16(p); };
  const std::uint16_t tag = u16(f);
  const bool extensiblePcm =
      tag == 0xFFFE && size >= 40 && u16(f + 24) == 1 && std::memcmp(f + 26, kPcmGuidTail, 14) == 0;
  if (tag != 1 && !extensiblePcm) return false;
  out.channels = u16(f + 2);
  out.sampleRate = big ? be32(f + 4) : le32(f + 4);
  out.blockAlign = u16(f + 12);
  const std::uint32_t bits = u16(f + 14);
  return out.channels >= 1 && out.channels <= 8 && out.sampleRate >= 8000 &&
         out.sampleRate <= 192000 && (bits == 8 || bits == 16 || bits == 24 || bits == 32) &&
         out.blockAlign == out.channels * bits / 8;
}

}  // namespace

bool soundDataIsPlainWav(std::istream& in) {
  const std::uint64_t size = streamSize(in);
  Byte head[12];
  if (size < sizeof head || !readAt(in, 0, head, sizeof head) || !tagIs(head + 8, "WAVE"))
    return false;
  const bool big = tagIs(head, "RIFX");
  if (!big && !tagIs(head, "RIFF")) return false;
  PcmFormat format;
  bool haveFormat = false;
  Byte chunk[8];
  for (std::uint64_t pos = 12; pos + 8 <= size;) {
    if (!readAt(in, pos, chunk, 8)) return false;
    const std::uint32_t declared = big ? be32(chunk + 4) : le32(chunk + 4);
    const std::uint64_t body = pos + 8;
    if (tagIs(chunk, "fmt ")) {
      if (haveFormat || !readPcmFormat(in, body, declared, big, format)) return false;
      haveFormat = true;
    } else if (tagIs(chunk, "data")) {
      if (!haveFormat) return false;
      // An unknown size (all ones) means the rest of the file, as the decoder reads it.
      const std::uint64_t bytes = declared == kSizeUnknown ? size - body : declared;
      return bytes / format.blockAlign <= std::uint64_t{600} * format.sampleRate;
    }
    pos = body + declared + (declared & 1u);
  }
  return false;
}

bool soundFileIsPlainWav(const char* fileName) {
  if (fileName == nullptr) return false;
  std::ifstream in(fileName, std::ios::binary);
  return in.is_open() && soundDataIsPlainWav(in);
}

bool soundDataCutShort(std::istream& in) {
  const std::uint64_t size = streamSize(in);
  Byte head[12];
  if (size < sizeof head || !readAt(in, 0, head, sizeof head)) return false;
  const bool riff = tagIs(head, "RIFF") || tagIs(head, "RIFX") || tagIs(head, "RF64");
  if (riff && tagIs(head + 8, "WAVE")) return wavCutShort(in, size, head);
  return mp3CutShort(in, size, head);
}

bool soundFileCutShort(const char* fileName) {
  if (fileName == nullptr) return false;
  std::ifstream in(fileName, std::ios::binary);
  return in.is_open() && soundDataCutShort(in);
}
