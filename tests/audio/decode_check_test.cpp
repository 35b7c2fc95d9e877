#include "audio/decode_check.h"
#include "audio/fbsound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kTrack = std::string(ZORP_SOURCE_DIR) + "/res/sfx/mus/Glass Room.mp3";

std::vector<char> trackBytes() {
  std::ifstream in(kTrack, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file in the temporary directory, removed with the case.
struct TempFile {
  std::filesystem::path path;
  explicit TempFile(const std::vector<char>& bytes)
      : path(std::filesystem::temp_directory_path() /
             ("decode_check_" + std::to_string(getpid()) + ".mp3")) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  }
  ~TempFile() { std::filesystem::remove(path); }
};

// An ID3v2 tag of `body` bytes (syncsafe size), as taggers put before the first frame.
std::vector<char> id3Tag(std::size_t body, bool footer) {
  // Sized first and then filled in: GCC 12 at -O3 takes growing a 10-byte vector for an
  // out-of-bounds copy (a false -Warray-bounds alarm).
  std::vector<char> tag(10 + body + (footer ? 10 : 0), 0);
  const char header[10] = {'I',
                           'D',
                           '3',
                           4,
                           0,
                           static_cast<char>(footer ? 0x10 : 0),
                           static_cast<char>((body >> 21) & 0x7F),
                           static_cast<char>((body >> 14) & 0x7F),
                           static_cast<char>((body >> 7) & 0x7F),
                           static_cast<char>(body & 0x7F)};
  std::copy(std::begin(header), std::end(header), tag.begin());
  return tag;
}

TEST(Mp3StartDecodes, TellsADecodableTrackFromTheRest) {
  const std::vector<char> track = trackBytes();
  ASSERT_GT(track.size(), 100000u);
  std::vector<char> noise(40000);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7 % 251);
  // A tag larger than the bytes the check decodes: they must be counted after the tag.
  std::vector<char> tagged = id3Tag(100000, false);
  tagged.insert(tagged.end(), track.begin(), track.end());
  std::vector<char> taggedWithFooter = id3Tag(30000, true);
  taggedWithFooter.insert(taggedWithFooter.end(), track.begin(), track.end());
  std::vector<char> onlyATag = id3Tag(100000, false);

  struct Case {
    const char* what;
    std::vector<char> bytes;
    bool decodes;
  };
  const Case cases[] = {
      {"the game's track", track, true},
      {"behind a large ID3 tag", tagged, true},
      {"behind a tag with a footer", taggedWithFooter, true},
      {"the first 100 bytes", std::vector<char>(track.begin(), track.begin() + 100), false},
      {"noise", noise, false},
      {"a tag and nothing else", onlyATag, false},
      {"empty", {}, false},
  };
  for (const Case& c : cases) {
    const TempFile file(c.bytes);
    EXPECT_EQ(mp3StartDecodes(file.path.string().c_str()), c.decodes) << c.what;
  }
  EXPECT_FALSE(mp3StartDecodes("no-such-file.mp3"));
  // Ten bytes whose ID3 size bytes have their top bits set: the tag's size is read masked, and
  // no more than the file is read (unmasked, it asked for half a gigabyte).
  EXPECT_FALSE(mp3StartDecodes(
      (std::string(ZORP_SOURCE_DIR) + "/tests/fuzz/corpus/mp3/id3-size-top-bits.mp3").c_str()));
}

// The layer's MP3 load, which defers the decoding, still refuses what a full decode would.
TEST(LoadMp3File, ReportsOnlyAWholeDecodableTrackAsLoaded) {
  const std::vector<char> track = trackBytes();
  struct Case {
    const char* what;
    std::vector<char> bytes;
    bool loaded;
  };
  const Case cases[] = {
      {"the game's track", track, true},
      {"its first half", std::vector<char>(track.begin(), track.begin() + track.size() / 2), false},
      {"the first 100 bytes", std::vector<char>(track.begin(), track.begin() + 100), false},
  };
  std::int32_t previous = -1;
  for (const Case& c : cases) {
    const TempFile file(c.bytes);
    std::int32_t wave = -1;
    EXPECT_EQ(FBS_LOAD_MP3FILE(file.path.string().c_str(), &wave, ""), c.loaded) << c.what;
    // Failed or not, every load takes the next handle.
    if (previous >= 0) {
      EXPECT_EQ(wave, previous + 1) << c.what;
    }
    previous = wave;
  }
}

}  // namespace
