#include "audio/decode_check.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <vector>

#include "raylib.h"

namespace {

// About a second of a typical MP3: enough frames for the decoder to find its footing.
constexpr std::size_t kProbeBytes = 16 * 1024;

// The size of a leading ID3v2 tag (header included), which the decoder skips: 0 if none.
std::size_t id3Size(const std::vector<unsigned char>& head) {
  if (head.size() < 10 || head[0] != 'I' || head[1] != 'D' || head[2] != '3') return 0;
  // Four 7-bit bytes, most significant first (a damaged tag may set the top bits: they do not
  // count); a footer adds 10 more bytes.
  const std::size_t body = (std::size_t{head[6] & 0x7Fu} << 21) |
                           (std::size_t{head[7] & 0x7Fu} << 14) |
                           (std::size_t{head[8] & 0x7Fu} << 7) | std::size_t{head[9] & 0x7Fu};
  return 10 + body + ((head[5] & 0x10) != 0 ? 10 : 0);
}

// At most `count` bytes from where the stream is: never more than the file holds, whatever
// a header declared.
std::vector<unsigned char> readBytes(std::ifstream& in, std::size_t count) {
  const std::streamoff at = in.tellg();
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  in.seekg(at);
  if (at < 0 || end < at) return {};
  count = std::min(count, static_cast<std::size_t>(end - at));
  std::vector<unsigned char> bytes(count);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace

bool mp3StartDecodes(const char* fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return false;
  std::vector<unsigned char> head = readBytes(in, 10);
  const std::size_t want = id3Size(head) + kProbeBytes;
  const std::vector<unsigned char> rest = readBytes(in, want - head.size());
  head.insert(head.end(), rest.begin(), rest.end());
  if (head.empty()) return false;
  Wave wave = LoadWaveFromMemory(".mp3", head.data(), static_cast<int>(head.size()));
  const bool decodes = IsWaveValid(wave);
  UnloadWave(wave);
  return decodes;
}
