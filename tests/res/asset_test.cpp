// Loads every shipped asset through the real raylib loaders the game uses, from the source tree.
#include <gtest/gtest.h>

#include <raylib.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

std::string assetPath(const std::string& relative) {
  return std::string(ZORP_SOURCE_DIR) + "/" + relative;
}

// raylib logs every successful load at INFO; only trouble is worth reading in a test run.
[[maybe_unused]] const int quietLog = [] {
  SetTraceLogLevel(LOG_WARNING);
  return 0;
}();

// A decoded wave as interleaved floats in [-1, 1], plus its format.
struct Pcm {
  unsigned sampleRate = 0;
  unsigned sampleSize = 0;
  unsigned channels = 0;
  std::vector<float> samples;

  std::size_t frames() const { return channels == 0 ? 0 : samples.size() / channels; }
  double seconds() const {
    return sampleRate == 0 ? 0.0 : static_cast<double>(frames()) / sampleRate;
  }
  float at(std::size_t frame, unsigned channel) const {
    return samples[frame * channels + channel];
  }
};

Pcm loadPcm(const std::string& relative) {
  Pcm pcm;
  Wave wave = LoadWave(assetPath(relative).c_str());
  if (wave.data == nullptr || wave.frameCount == 0) return pcm;
  pcm.sampleRate = wave.sampleRate;
  pcm.sampleSize = wave.sampleSize;
  pcm.channels = wave.channels;
  float* raw = LoadWaveSamples(wave);
  pcm.samples.assign(raw, raw + static_cast<std::size_t>(wave.frameCount) * wave.channels);
  UnloadWaveSamples(raw);
  UnloadWave(wave);
  return pcm;
}

float peakOf(const std::vector<float>& samples) {
  float peak = 0.0F;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

// RMS over frames [from, to), all channels.
double rmsOf(const Pcm& pcm, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from * pcm.channels; i < to * pcm.channels; ++i)
    sum += double(pcm.samples[i]) * pcm.samples[i];
  return std::sqrt(sum / static_cast<double>((to - from) * pcm.channels));
}

// Sign changes per second on the first channel: a rough measure of how high a sound sits.
double zeroCrossingsPerSecond(const Pcm& pcm) {
  int crossings = 0;
  for (std::size_t f = 1; f < pcm.frames(); ++f)
    if ((pcm.at(f - 1, 0) < 0.0F) != (pcm.at(f, 0) < 0.0F)) ++crossings;
  return crossings / pcm.seconds();
}

TEST(AssetTexture, SmokeIsASoftWhitePuffWithTransparentCorners) {
  Image image = LoadImage(assetPath("res/gfx/prt/smoke1.png").c_str());
  ASSERT_NE(image.data, nullptr);
  EXPECT_EQ(image.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
  ASSERT_EQ(image.width, image.height);
  ASSERT_GE(image.width, 16);
  const int w = image.width;
  const int mid = w / 2;

  // White everywhere, so the particle's tint alone decides its colour, even in the faint rim.
  for (int y = 0; y < w; ++y)
    for (int x = 0; x < w; ++x) {
      const Color c = GetImageColor(image, x, y);
      ASSERT_TRUE(c.r == 255 && c.g == 255 && c.b == 255) << "pixel " << x << "," << y;
    }

  EXPECT_GE(GetImageColor(image, mid, mid).a, 240);
  for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, w - 1}, {w - 1, w - 1}})
    EXPECT_EQ(GetImageColor(image, x, y).a, 0) << "corner " << x << "," << y;
  // Round, not square: the middle of each edge has faded out too.
  for (const auto& [x, y] : {std::pair{mid, 0}, {0, mid}, {w - 1, mid}, {mid, w - 1}})
    EXPECT_LE(GetImageColor(image, x, y).a, 16) << "edge " << x << "," << y;

  // Soft: alpha never rises on the way out from the centre, along a row and along a diagonal.
  for (int d = 1; mid + d < w; ++d) {
    EXPECT_LE(GetImageColor(image, mid + d, mid).a, GetImageColor(image, mid + d - 1, mid).a)
        << "row step " << d;
    EXPECT_LE(GetImageColor(image, mid + d, mid + d).a,
              GetImageColor(image, mid + d - 1, mid + d - 1).a)
        << "diagonal step " << d;
  }
  UnloadImage(image);
}

struct EffectCase {
  const char* name;
  const char* file;
  double minSeconds;
  double maxSeconds;
};

void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.file; }

class AssetEffect : public testing::TestWithParam<EffectCase> {};

TEST_P(AssetEffect, IsShortCleanAndWellLevelled) {
  const EffectCase& c = GetParam();
  const Pcm pcm = loadPcm(c.file);
  ASSERT_FALSE(pcm.samples.empty()) << c.file << " did not load";
  EXPECT_EQ(pcm.sampleRate, 44100U);
  EXPECT_EQ(pcm.sampleSize, 16U);
  EXPECT_TRUE(pcm.channels == 1 || pcm.channels == 2) << pcm.channels;
  EXPECT_GE(pcm.seconds(), c.minSeconds);
  EXPECT_LE(pcm.seconds(), c.maxSeconds);

  // Peaks near -3 dBFS: loud enough to hear, with headroom and never touching full scale.
  const float peak = peakOf(pcm.samples);
  EXPECT_GE(peak, 0.5F);
  EXPECT_LT(peak, 0.9F);
  EXPECT_GT(rmsOf(pcm, 0, pcm.frames()), 0.03);

  // Starting or stopping away from zero would click every time the effect plays.
  for (unsigned ch = 0; ch < pcm.channels; ++ch) {
    EXPECT_LT(std::fabs(pcm.at(0, ch)), 0.01F) << "channel " << ch << " starts with a click";
    EXPECT_LT(std::fabs(pcm.at(pcm.frames() - 1, ch)), 0.01F)
        << "channel " << ch << " ends with a click";
  }
}

const EffectCase kEffects[] = {
    {"Flip", "res/sfx/snd/flip.wav", 0.05, 0.3}, {"Move", "res/sfx/snd/move.wav", 0.01, 0.08},
    {"Set", "res/sfx/snd/set.wav", 0.1, 0.5},    {"Line", "res/sfx/snd/line.wav", 0.2, 1.0},
    {"Full", "res/sfx/snd/full.wav", 0.4, 1.2},  {"Crash", "res/sfx/snd/crash.wav", 0.3, 1.2},
};

INSTANTIATE_TEST_SUITE_P(Effects, AssetEffect, testing::ValuesIn(kEffects),
                         [](const testing::TestParamInfo<EffectCase>& param) {
                           return std::string(param.param.name);
                         });

TEST(AssetEffects, SuitTheirEvents) {
  const Pcm flip = loadPcm("res/sfx/snd/flip.wav");
  const Pcm move = loadPcm("res/sfx/snd/move.wav");
  const Pcm set = loadPcm("res/sfx/snd/set.wav");
  const Pcm line = loadPcm("res/sfx/snd/line.wav");
  const Pcm full = loadPcm("res/sfx/snd/full.wav");
  const Pcm crash = loadPcm("res/sfx/snd/crash.wav");
  for (const Pcm* p : {&flip, &move, &set, &line, &full, &crash}) ASSERT_FALSE(p->samples.empty());

  // The tick repeats every few frames while a key is held, so it is the shortest of all.
  for (const Pcm* p : {&flip, &set, &line, &full, &crash}) EXPECT_LT(move.seconds(), p->seconds());
  // Four rows earn a longer fanfare than one to three.
  EXPECT_GT(full.seconds(), line.seconds());
  // The lock is a low thump: far lower than the bright blip, the tick and the chimes.
  for (const Pcm* p : {&flip, &move, &line, &full})
    EXPECT_LT(2.0 * zeroCrossingsPerSecond(set), zeroCrossingsPerSecond(*p));
}

TEST(AssetMusic, GlassRoomDecodesAndLoopsWithoutAJolt) {
  const Pcm pcm = loadPcm("res/sfx/mus/Glass Room.mp3");
  ASSERT_FALSE(pcm.samples.empty()) << "the MP3 did not decode";
  EXPECT_EQ(pcm.sampleRate, 44100U);
  EXPECT_TRUE(pcm.channels == 1 || pcm.channels == 2) << pcm.channels;
  EXPECT_GE(pcm.seconds(), 20.0);
  EXPECT_LE(pcm.seconds(), 40.0);
  EXPECT_GT(rmsOf(pcm, 0, pcm.frames()), 0.05);
  EXPECT_LT(peakOf(pcm.samples), 0.95F);

  // No fade at either end: the last second and the first are about equally loud...
  const std::size_t second = pcm.sampleRate;
  const double head = rmsOf(pcm, 0, second);
  const double tail = rmsOf(pcm, pcm.frames() - second, pcm.frames());
  EXPECT_GT(head, 0.5 * tail);
  EXPECT_GT(tail, 0.5 * head);

  // ...and the waveform runs on across the loop point: the bend there, from the last two samples
  // into the first (and from the last into the first two), is no sharper than inside the music.
  const std::size_t n = pcm.frames();
  for (unsigned ch = 0; ch < pcm.channels; ++ch) {
    auto bend = [&](std::size_t f) {  // |second difference| at frame f, wrapping around the ends
      return std::fabs(pcm.at((f + 1) % n, ch) - 2.0F * pcm.at(f, ch) +
                       pcm.at((f + n - 1) % n, ch));
    };
    std::vector<float> inner;
    inner.reserve(n);
    for (std::size_t f = 1; f + 1 < n; ++f) inner.push_back(bend(f));
    const auto p999 = inner.begin() + static_cast<std::ptrdiff_t>(inner.size() * 999 / 1000);
    std::nth_element(inner.begin(), p999, inner.end());
    EXPECT_LE(bend(n - 1), *p999) << "channel " << ch << " breaks at the loop point";
    EXPECT_LE(bend(0), *p999) << "channel " << ch << " breaks at the loop point";
  }
}

TEST(AssetFont, MoonOfJupiterRastersTheGlyphsTheGameAsksFor) {
  int size = 0;
  unsigned char* data = LoadFileData(assetPath("res/fnt/moon_of_jupiter.ttf").c_str(), &size);
  ASSERT_NE(data, nullptr);
  ASSERT_GT(size, 0);

  // As the game loads it: size 12, no code-point list, 250 code points from the space upwards.
  // raylib leaves out the ones the font lacks; only the control codes 127-159 may be among them.
  int count = 0;
  GlyphInfo* glyphs = LoadFontData(data, size, 12, nullptr, 250, FONT_DEFAULT, &count);
  ASSERT_NE(glyphs, nullptr);
  auto find = [&](int codepoint) -> const GlyphInfo* {
    const GlyphInfo* begin = glyphs;
    const GlyphInfo* end = glyphs + count;
    const GlyphInfo* g =
        std::find_if(begin, end, [&](const GlyphInfo& x) { return x.value == codepoint; });
    return g == end ? nullptr : g;
  };
  for (int cp = 32; cp < 32 + 250; ++cp) {
    if (cp >= 127 && cp <= 159) continue;
    EXPECT_NE(find(cp), nullptr) << "no glyph for code point " << cp;
  }

  ASSERT_NE(find(' '), nullptr);
  EXPECT_GT(find(' ')->advanceX, 0) << "space";
  for (char ch : std::string("ZORP!NEXTPAUSEDScore0123456789")) {
    const GlyphInfo* g = find(ch);
    ASSERT_NE(g, nullptr) << ch;
    EXPECT_GT(g->advanceX, 0) << ch;
    ASSERT_TRUE(g->image.data != nullptr && g->image.width > 0 && g->image.height > 0) << ch;
    const auto* pixels =
        static_cast<const unsigned char*>(g->image.data);  // one grey byte per pixel
    EXPECT_TRUE(std::any_of(pixels, pixels + g->image.width * g->image.height,
                            [](unsigned char v) { return v > 128; }))
        << ch << " has no ink";
  }
  UnloadFontData(glyphs, count);
  UnloadFileData(data);
}

}  // namespace
