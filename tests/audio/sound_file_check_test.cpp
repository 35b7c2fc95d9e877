// The check that refuses sound files cut short: hand-made headers of each kind it judges,
// whole and cut, and the game's own assets; and the check that a sound effect is plain PCM.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "audio/sound_file_check.h"

namespace {

std::string u32(std::uint32_t v, bool bigEndian = false) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i)
    out[static_cast<std::size_t>(bigEndian ? 3 - i : i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}

std::string u64(std::uint64_t v) {
  return u32(static_cast<std::uint32_t>(v)) + u32(static_cast<std::uint32_t>(v >> 32));
}

std::string filler(std::size_t n) {
  std::string out(n, '\0');
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char>(i * 37 + 11);
  return out;
}

// A chunk declaring `declared` bytes, padded to an even length.
std::string chunk(const std::string& id, std::uint32_t declared, const std::string& body,
                  bool bigEndian = false) {
  return id + u32(declared, bigEndian) + body + (body.size() % 2 != 0 ? std::string(1, '\0') : "");
}

// 16-bit mono PCM at 44100 Hz.
std::string fmtChunk(bool bigEndian = false) {
  const std::string body = std::string(bigEndian ? "\0\1" : "\1\0", 2) +
                           std::string(bigEndian ? "\0\1" : "\1\0", 2) + u32(44100, bigEndian) +
                           u32(88200, bigEndian) + std::string(bigEndian ? "\0\2" : "\2\0", 2) +
                           std::string(bigEndian ? "\0\20" : "\20\0", 2);
  return chunk("fmt ", 16, body, bigEndian);
}

// A WAV of `bytes` sound bytes whose "data" chunk declares `declared`; `before` goes between
// the format and the data chunks.
std::string wav(std::uint32_t bytes, std::uint32_t declared, const std::string& before = "",
                const std::string& form = "RIFF") {
  const bool big = form == "RIFX";
  const std::string rest =
      "WAVE" + fmtChunk(big) + before + chunk("data", declared, filler(bytes), big);
  return form + u32(static_cast<std::uint32_t>(rest.size()), big) + rest;
}

std::string rf64(std::uint32_t bytes) {
  const std::string ds64 = chunk("ds64", 28, u64(0) + u64(bytes) + u64(bytes / 2) + u32(0));
  const std::string rest = "WAVE" + ds64 + fmtChunk() + chunk("data", 0xFFFFFFFF, filler(bytes));
  return "RF64" + u32(0xFFFFFFFF) + rest;
}

// An MPEG-1 Layer III stream: a first frame (joint stereo, no CRC) whose header tag at
// `tagAt` (after 32 bytes of side information for Xing and Info, at 32 for VBRI) declares
// the stream's byte count, then filler up to `total` bytes.
std::string mp3(const std::string& headerTag, std::size_t total, bool declareBytes = true,
                const std::string& id3 = "") {
  std::string frame = std::string("\xFF\xFB\x90\x64", 4) + std::string(32, '\0');
  const auto size = static_cast<std::uint32_t>(total);
  if (headerTag == "VBRI") {
    frame += "VBRI" + std::string(6, '\0') + u32(size, true) + u32(40, true);
  } else if (!headerTag.empty()) {
    frame += headerTag + u32(declareBytes ? 3u : 1u, true) + u32(40, true);
    if (declareBytes) frame += u32(size, true);
  }
  return id3 + frame + filler(total - frame.size());
}

// An ID3v2.4 tag of `body` bytes (its size in seven-bit bytes) with the header flags given;
// flag 0x10 appends the 10-byte footer, which the size leaves out.
std::string id3Tag(std::uint32_t body, unsigned char flags = 0) {
  std::string size(4, '\0');
  for (int i = 0; i < 4; ++i)
    size[static_cast<std::size_t>(3 - i)] = static_cast<char>((body >> (7 * i)) & 0x7F);
  const std::string version = std::string("\4\0", 2) + static_cast<char>(flags);
  const std::string footer = (flags & 0x10) != 0 ? "3DI" + version + size : "";
  return "ID3" + version + size + std::string(body, '\0') + footer;
}

// A Layer III stream whose first frame starts with the four `header` bytes and holds a VBRI
// header declaring the stream's `total` bytes, always 32 bytes after the frame header, then
// filler up to `total` bytes.
std::string vbri(const std::string& header, std::size_t total) {
  const std::string frame = header + std::string(32, '\0') + "VBRI" + std::string(6, '\0') +
                            u32(static_cast<std::uint32_t>(total), true) + u32(40, true);
  return frame + filler(total - frame.size());
}

std::string half(const std::string& s) { return s.substr(0, s.size() / 2); }
std::string lessBy(const std::string& s, std::size_t n) { return s.substr(0, s.size() - n); }

bool cutShort(const std::string& bytes) {
  std::istringstream in(bytes);
  return soundDataCutShort(in);
}

struct Case {
  const char* name;
  std::string bytes;
  bool cut;  // the verdict expected
};

TEST(SoundFileCheck, AWavIsCutWhenItsDataOrAChunkBeforeItRunsPastTheEnd) {
  const std::string plain = wav(1000, 1000);
  const std::string list = wav(1000, 1000, chunk("LIST", 3, "abc"));  // odd: one pad byte
  const std::string rifx = wav(1000, 1000, "", "RIFX");
  const Case cases[] = {
      {"whole", plain, false},
      {"half", half(plain), true},
      {"one byte short", lessBy(plain, 1), true},
      {"with more after the data", plain + chunk("id3 ", 4, "tags"), false},
      {"after a padded odd chunk", list, false},
      {"after a padded odd chunk, one byte short", lessBy(list, 1), true},
      {"cut inside the format chunk", plain.substr(0, 30), true},
      {"cut inside a chunk header", plain.substr(0, 16), true},
      {"size unknown, as a stream writer leaves it", wav(1000, 0xFFFFFFFF), false},
      {"big-endian RIFX, whole", rifx, false},
      {"big-endian RIFX, half", half(rifx), true},
      {"RF64 sized by ds64, whole", rf64(1000), false},
      {"RF64 sized by ds64, half", half(rf64(1000)), true},
  };
  for (const Case& c : cases) EXPECT_EQ(cutShort(c.bytes), c.cut) << c.name;
}

TEST(SoundFileCheck, AnMp3IsCutOnlyWhenItsHeadersDeclareMoreThanItHolds) {
  const std::string info = mp3("Info", 4000);
  const std::string tagged = mp3("Xing", 4000, true, id3Tag(300));
  // MPEG-2, mono: the Xing header follows 9 bytes of side information.
  const std::string mpeg2 = std::string("\xFF\xF3\x50\xC4", 4) + std::string(9, '\0') + "Xing" +
                            u32(2, true) + u32(3000, true) + filler(3000 - 25);
  const Case cases[] = {
      {"Info, whole", info, false},
      {"Info, half", half(info), true},
      {"Info, one byte short", lessBy(info, 1), true},
      {"ID3v2 then Xing, whole", tagged, false},
      {"ID3v2 then Xing, half", half(tagged), true},
      {"ID3v2 tag longer than the file", id3Tag(5000).substr(0, 2000), true},
      {"VBRI, whole", mp3("VBRI", 4000), false},
      {"VBRI, half", half(mp3("VBRI", 4000)), true},
      {"MPEG-2 mono Xing, half", half(mpeg2), true},
      // Nothing declared: a shorter stream is just a shorter sound.
      {"Xing without a byte count, half", half(mp3("Xing", 4000, false)), false},
      {"no header tag, half", half(mp3("", 4000)), false},
  };
  for (const Case& c : cases) EXPECT_EQ(cutShort(c.bytes), c.cut) << c.name;
}

// Where the Xing and Info headers lie depends on the version, the channels and the CRC, and
// the MP3 data starts after the whole ID3v2 tag; the VBRI header lies at one place in all.
TEST(SoundFileCheck, AnMp3sHeaderIsFoundPastItsTagWhateverTheFrameLayout) {
  // ID3v2.4 tags: one with a footer (flag 0x10), one with every other flag and no footer.
  const std::string footer = mp3("Xing", 4000, true, id3Tag(300, 0x10));
  const std::string otherFlags = mp3("Xing", 4000, true, id3Tag(300, 0xE0));
  // VBRI in frames whose Xing header would lie elsewhere than in MPEG-1 stereo without CRC.
  const std::string mono = vbri(std::string("\xFF\xFB\x90\xC4", 4), 4000);
  const std::string crc = vbri(std::string("\xFF\xFA\x90\x64", 4), 4000);
  const std::string mpeg2Mono = vbri(std::string("\xFF\xF3\x50\xC4", 4), 3000);
  const std::string mpeg2Crc = vbri(std::string("\xFF\xF2\x50\x64", 4), 3000);
  const Case cases[] = {
      {"ID3v2.4 with a footer, whole", footer, false},
      {"ID3v2.4 with a footer, half", half(footer), true},
      {"ID3v2.4 with a footer, one byte short", lessBy(footer, 1), true},
      {"ID3v2.4 with other flags, whole", otherFlags, false},
      {"ID3v2.4 with other flags, half", half(otherFlags), true},
      {"VBRI, MPEG-1 mono, whole", mono, false},
      {"VBRI, MPEG-1 mono, half", half(mono), true},
      {"VBRI, MPEG-1 with CRC, whole", crc, false},
      {"VBRI, MPEG-1 with CRC, half", half(crc), true},
      {"VBRI, MPEG-2 mono, half", half(mpeg2Mono), true},
      {"VBRI, MPEG-2 with CRC, whole", mpeg2Crc, false},
      {"VBRI, MPEG-2 with CRC, half", half(mpeg2Crc), true},
  };
  for (const Case& c : cases) EXPECT_EQ(cutShort(c.bytes), c.cut) << c.name;
}

TEST(SoundFileCheck, WhatItCannotJudgeIsLeftToTheDecoder) {
  EXPECT_FALSE(cutShort(""));
  EXPECT_FALSE(cutShort("RIFF"));
  EXPECT_FALSE(cutShort(filler(3000)));
  EXPECT_FALSE(cutShort("RIFF" + u32(100) + "AVI " + filler(20)));
  EXPECT_FALSE(soundFileCutShort("no-such-file.wav"));
  EXPECT_FALSE(soundFileCutShort(nullptr));
}

TEST(SoundFileCheck, TheGamesOwnSoundsAreWholeAndTheirFirstHalvesAreCut) {
  for (const char* name :
       {"sfx/snd/flip.wav", "sfx/snd/move.wav", "sfx/snd/set.wav", "sfx/snd/line.wav",
        "sfx/snd/full.wav", "sfx/snd/crash.wav", "sfx/mus/Glass Room.mp3"}) {
    SCOPED_TRACE(name);
    const std::string path = std::string(ZORP_SOURCE_DIR) + "/res/" + name;
    EXPECT_FALSE(soundFileCutShort(path.c_str()));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_TRUE(cutShort(half(bytes)));
  }
}

bool plainWav(const std::string& bytes) {
  std::istringstream in(bytes);
  return soundDataIsPlainWav(in);
}

// A "fmt " chunk body: format tag, channels, rate, bits; the block size as they make it.
std::string format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                   std::uint16_t bits, std::uint16_t blockAlign = 0) {
  const std::uint16_t block = blockAlign != 0 ? blockAlign : std::uint16_t(channels * bits / 8);
  const auto u16 = [](std::uint16_t v) { return u32(v).substr(0, 2); };
  return u16(tag) + u16(channels) + u32(rate) + u32(rate * block) + u16(block) + u16(bits);
}

std::string wavWith(const std::string& fmtBody, std::uint32_t dataBytes,
                    const std::string& before = "") {
  const std::string rest = "WAVE" + before +
                           chunk("fmt ", static_cast<std::uint32_t>(fmtBody.size()), fmtBody) +
                           chunk("data", dataBytes, filler(dataBytes));
  return "RIFF" + u32(static_cast<std::uint32_t>(rest.size())) + rest;
}

// WAVE_FORMAT_EXTENSIBLE, its sub-format GUID starting with the tag it stands for.
std::string extensible(std::uint16_t subFormat) {
  const std::string base = format(0xFFFE, 2, 44100, 16);
  return base + std::string("\x16\x00\x10\x00", 4) + u32(3) + u32(subFormat).substr(0, 2) +
         std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
}

TEST(SoundFileCheck, ASoundEffectMustBeAPlainPcmWav) {
  const std::string pcm16 = format(1, 1, 44100, 16);
  const Case cases[] = {
      // `cut` holds the verdict here: whether the file is plain PCM.
      {"16-bit mono", wavWith(pcm16, 1000), true},
      {"8-bit stereo", wavWith(format(1, 2, 22050, 8), 1000), true},
      {"24-bit at 96 kHz", wavWith(format(1, 2, 96000, 24), 1200), true},
      {"32-bit integer", wavWith(format(1, 1, 48000, 32), 1000), true},
      {"extensible PCM", wavWith(extensible(1), 1000), true},
      {"after another chunk", wavWith(pcm16, 1000, chunk("LIST", 3, "abc")), true},
      {"big-endian RIFX", wav(1000, 1000, "", "RIFX"), true},
      {"data size unknown", wav(1000, 0xFFFFFFFF), true},
      {"ten minutes at 8 kHz", wavWith(format(1, 1, 8000, 8), 8000 * 600), true},
      {"a byte past ten minutes", wavWith(format(1, 1, 8000, 8), 8000 * 600 + 1), false},
      {"MS-ADPCM", wavWith(format(2, 1, 8000, 4, 256), 512), false},
      {"IMA-ADPCM", wavWith(format(0x11, 1, 8000, 4, 256), 512), false},
      {"32-bit float", wavWith(format(3, 1, 44100, 32), 1000), false},
      {"mu-law", wavWith(format(7, 1, 8000, 8), 1000), false},
      {"extensible float", wavWith(extensible(3), 1000), false},
      {"no channels", wavWith(format(1, 0, 44100, 16, 2), 1000), false},
      {"nine channels", wavWith(format(1, 9, 44100, 16), 1800), false},
      {"12-bit", wavWith(format(1, 1, 44100, 12, 2), 1000), false},
      {"block size not the frame's", wavWith(format(1, 2, 44100, 16, 2), 1000), false},
      {"at 4 kHz", wavWith(format(1, 1, 4000, 16), 1000), false},
      {"at 1 MHz", wavWith(format(1, 1, 1000000, 16), 1000), false},
      {"format chunk too short", wavWith(pcm16.substr(0, 14), 1000), false},
      {"data before its format", "RIFF" + u32(100) + "WAVE" + chunk("data", 4, "abcd"), false},
      {"no data chunk", "RIFF" + u32(28) + "WAVE" + chunk("fmt ", 16, pcm16), false},
      {"RF64", rf64(1000), false},
      {"AIFF", "FORM" + u32(100) + "AIFF" + filler(100), false},
      {"empty", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(plainWav(c.bytes), c.cut) << c.name;
}

// The game's sounds pass; the hostile WAVs kept in the fuzzer's corpus do not.
TEST(SoundFileCheck, TheGamesSoundsArePlainWavsAndTheHostileOnesAreNot) {
  for (const char* name :
       {"flip.wav", "move.wav", "set.wav", "line.wav", "full.wav", "crash.wav"}) {
    const std::string path = std::string(ZORP_SOURCE_DIR) + "/res/sfx/snd/" + name;
    EXPECT_TRUE(soundFileIsPlainWav(path.c_str())) << name;
  }
  for (const char* name : {"msadpcm-data-under-headers.wav", "ima-data-under-headers.wav",
                           "msadpcm-fact-huge.wav", "float-nan.wav"}) {
    const std::string path = std::string(ZORP_SOURCE_DIR) + "/tests/fuzz/corpus/wav/" + name;
    ASSERT_TRUE(std::filesystem::exists(path)) << name;
    EXPECT_FALSE(soundFileIsPlainWav(path.c_str())) << name;
  }
  EXPECT_FALSE(soundFileIsPlainWav("no-such-file.wav"));
  EXPECT_FALSE(soundFileIsPlainWav(nullptr));
}

}  // namespace
