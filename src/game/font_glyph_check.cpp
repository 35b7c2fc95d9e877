#include "game/font_glyph_check.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>

namespace {

using Bytes = std::vector<unsigned char>;

// A table's bytes; every read outside them fails the check.
struct Span {
  const Bytes* d = nullptr;
  std::size_t begin = 0;
  std::size_t end = 0;
  bool ok = true;

  bool has(std::size_t at, std::size_t n) {
    ok = ok && at >= begin && at <= end && n <= end - at;
    return ok;
  }
  std::uint32_t u8(std::size_t at) { return has(at, 1) ? (*d)[at] : 0u; }
  std::uint32_t u16(std::size_t at) { return has(at, 2) ? ((*d)[at] << 8) | (*d)[at + 1] : 0u; }
  std::int32_t s16(std::size_t at) { return static_cast<std::int16_t>(u16(at)); }
  std::uint32_t u32(std::size_t at) { return (u16(at) << 16) | u16(at + 2); }
};

// The first table with this tag, as the reader finds it (the directory lies inside the file).
Span table(const Bytes& d, const char* tag) {
  Span whole{&d, 0, d.size()};
  const std::uint32_t count = whole.u16(4);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t record = 12 + std::size_t{i} * 16;
    if (std::memcmp(d.data() + record, tag, 4) != 0) continue;
    const std::size_t offset = whole.u32(record + 8);
    return Span{&d, offset, offset + whole.u32(record + 12)};
  }
  return Span{&d, 0, 0, false};
}

// An outline's point count and the box round its points, in the reader's 16-bit coordinates.
struct Outline {
  std::int64_t points = 0;
  bool placed = false;  // whether the box holds a point yet
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct Font {
  Span cmap, head, hhea, hmtx, maxp, loca, glyf;
  std::size_t indexMap = 0;  // the character map's subtable the reader chose
  std::uint32_t glyphCount = 0;
  std::uint32_t longMetrics = 0;
  bool longOffsets = false;
  // Glyphs already walked, with what their outlines hold (points -1 while being walked, which
  // a glyph inside itself meets).
  std::map<std::uint32_t, Outline> outlines;
};

// The subtable the reader picks: the last Unicode one of the kinds it knows.
bool chooseIndexMap(Font& f) {
  const std::uint32_t count = f.cmap.u16(f.cmap.begin + 2);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t record = f.cmap.begin + 4 + std::size_t{i} * 8;
    const std::uint32_t platform = f.cmap.u16(record);
    const std::uint32_t encoding = f.cmap.u16(record + 2);
    if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
      f.indexMap = f.cmap.begin + f.cmap.u32(record + 4);
  }
  if (!f.cmap.ok || f.indexMap == 0) return false;
  const std::uint32_t format = f.cmap.u16(f.indexMap);
  return f.cmap.ok && (format == 0 || format == 4 || format == 6 || format == 12 || format == 13);
}

// The glyph a codepoint maps to, by the reader's own lookup.
std::uint32_t glyphIndex(Font& f, std::uint32_t cp) {
  Span& m = f.cmap;
  const std::size_t map = f.indexMap;
  const std::uint32_t format = m.u16(map);
  if (format == 0) {
    const std::uint32_t bytes = m.u16(map + 2);
    return cp + 6 < bytes ? m.u8(map + 6 + cp) : 0;
  }
  if (format == 6) {
    const std::uint32_t first = m.u16(map + 6), count = m.u16(map + 8);
    return cp >= first && cp < first + count ? m.u16(map + 10 + (cp - first) * 2) : 0;
  }
  if (format == 4) {
    if (cp > 0xFFFF) return 0;
    const std::size_t segments = m.u16(map + 6) >> 1;
    std::uint32_t searchRange = m.u16(map + 8) >> 1;
    std::uint32_t entrySelector = m.u16(map + 10);
    const std::size_t rangeShift = m.u16(map + 12) >> 1;
    const std::size_t endCount = map + 14;
    std::size_t search = endCount;
    if (cp >= m.u16(search + rangeShift * 2)) search += rangeShift * 2;
    search -= 2;
    for (; entrySelector != 0 && m.ok; --entrySelector) {
      searchRange >>= 1;
      if (cp > m.u16(search + searchRange * 2)) search += searchRange * 2;
    }
    search += 2;
    const std::size_t item = ((search - endCount) >> 1) & 0xFFFF;
    const std::uint32_t start = m.u16(map + 14 + segments * 2 + 2 + 2 * item);
    const std::uint32_t last = m.u16(endCount + 2 * item);
    if (cp < start || cp > last) return 0;
    const std::size_t rangeAt = map + 14 + segments * 6 + 2 + 2 * item;
    const std::uint32_t offset = m.u16(rangeAt);
    if (offset == 0)
      return (cp + static_cast<std::uint32_t>(m.s16(map + 14 + segments * 4 + 2 + 2 * item))) &
             0xFFFF;
    return m.u16(rangeAt + offset + (cp - start) * 2);
  }
  // 12 and 13: groups of twelve bytes, searched by halves.
  std::int64_t low = 0, high = m.u32(map + 12);
  while (low < high && m.ok) {
    const std::int64_t mid = low + ((high - low) >> 1);
    const std::size_t group = map + 16 + static_cast<std::size_t>(mid) * 12;
    const std::uint32_t first = m.u32(group), last = m.u32(group + 4);
    if (cp < first) {
      high = mid;
    } else if (cp > last) {
      low = mid + 1;
    } else {
      const std::uint32_t startGlyph = m.u32(group + 8);
      return format == 12 ? startGlyph + (cp - first) : startGlyph;
    }
  }
  return 0;
}

// A glyph's bytes in "glyf", empty when it has no outline (as the reader sees it).
Span glyphBytes(Font& f, std::uint32_t glyph) {
  if (glyph >= f.glyphCount) return Span{f.glyf.d, 0, 0};
  std::size_t from = 0, to = 0;
  if (f.longOffsets) {
    from = f.loca.u32(f.loca.begin + glyph * 4);
    to = f.loca.u32(f.loca.begin + glyph * 4 + 4);
  } else {
    from = std::size_t{f.loca.u16(f.loca.begin + glyph * 2)} * 2;
    to = std::size_t{f.loca.u16(f.loca.begin + glyph * 2 + 2)} * 2;
  }
  Span g{f.glyf.d, f.glyf.begin + from, f.glyf.begin + to, f.loca.ok};
  if (from > to || to > f.glyf.end - f.glyf.begin) g.ok = false;
  if (from == to) g.begin = g.end = 0;
  return g;
}

// Composite glyphs are rarely more than two deep; the reader recurses without a limit.
constexpr int kMaxNesting = 8;
// The reader gathers a composite glyph's points in one array: more than a glyph needs is a
// file built to exhaust memory.
constexpr std::int64_t kMaxPoints = 1 << 16;

void include(Outline& o, double x, double y) {
  const bool first = !o.placed;
  o.placed = true;
  o.x0 = first ? x : std::min(o.x0, x);
  o.x1 = first ? x : std::max(o.x1, x);
  o.y0 = first ? y : std::min(o.y0, y);
  o.y1 = first ? y : std::max(o.y1, y);
}

bool fitsShort(double v) { return v >= -32768.0 && v < 32768.0; }

// A simple glyph's outline: its contour ends, instructions, flags with their repeat counts and
// the coordinates whose sizes the flags give, all inside the glyph's bytes.
bool simpleOutline(Span& g, std::int32_t contours, Outline& o) {
  const std::size_t ends = g.begin + 10;
  std::uint32_t previous = 0;
  for (std::int32_t c = 0; c < contours; ++c) {
    const std::uint32_t end = g.u16(ends + std::size_t(c) * 2);
    if (c > 0 && end <= previous) return false;
    previous = end;
  }
  const std::uint32_t n = previous + 1;
  // Where the last contour starts: a lone off-curve point there sends the reader past the
  // outline, looking for the point after it.
  const std::uint32_t lastStart =
      contours > 1 ? g.u16(ends + std::size_t(contours) * 2 - 4) + 1 : 0;
  std::size_t at = ends + std::size_t(contours) * 2;
  at += 2 + g.u16(at);  // the instructions
  std::vector<unsigned char> flags(n);
  for (std::uint32_t i = 0; i < n && g.ok;) {
    const auto flag = static_cast<unsigned char>(g.u8(at++));
    std::uint32_t repeat = (flag & 8) != 0 ? g.u8(at++) : 0;
    for (flags[i++] = flag; repeat > 0 && i < n; --repeat) flags[i++] = flag;
  }
  // Each coordinate: a byte with its sign in the flags, the same as before, or a 16-bit delta.
  const auto deltas = [&](std::vector<std::int16_t>& out, unsigned shortBit, unsigned sameBit) {
    std::int32_t v = 0;
    for (std::uint32_t i = 0; i < n && g.ok; ++i) {
      if ((flags[i] & shortBit) != 0) {
        const auto d = static_cast<std::int32_t>(g.u8(at++));
        v += (flags[i] & sameBit) != 0 ? d : -d;
      } else if ((flags[i] & sameBit) == 0) {
        v += g.s16(at);
        at += 2;
      }
      out[i] = static_cast<std::int16_t>(v);  // as the reader keeps them
    }
  };
  if (lastStart == n - 1 && (flags[lastStart] & 1) == 0) return false;
  std::vector<std::int16_t> xs(n), ys(n);
  deltas(xs, 2, 16);
  deltas(ys, 4, 32);
  for (std::uint32_t i = 0; i < n; ++i) include(o, xs[i], ys[i]);
  o.points = std::int64_t{n} + 2 * contours;
  return g.ok;
}

const Outline* outline(Font& f, std::uint32_t glyph, int depth);

// A composite glyph: its parts, each placed by offsets (never by matching points, which the
// reader does not do) and perhaps scaled, must lie in 16-bit coordinates once placed.
bool compositeOutline(Font& f, Span& g, int depth, Outline& o) {
  std::size_t at = g.begin + 10;
  for (bool more = true; more;) {
    const std::uint32_t flags = g.u16(at);
    const std::uint32_t part = g.u16(at + 2);
    if ((flags & 2) == 0 || part >= f.glyphCount) return false;
    double m[6] = {1, 0, 0, 1, 0, 0};
    at += 4;
    if ((flags & 1) != 0) {
      m[4] = g.s16(at), m[5] = g.s16(at + 2), at += 4;
    } else {
      m[4] = static_cast<std::int8_t>(g.u8(at)), m[5] = static_cast<std::int8_t>(g.u8(at + 1));
      at += 2;
    }
    if ((flags & 8) != 0) {
      m[0] = m[3] = g.s16(at) / 16384.0, at += 2;
    } else if ((flags & 0x40) != 0) {
      m[0] = g.s16(at) / 16384.0, m[3] = g.s16(at + 2) / 16384.0, at += 4;
    } else if ((flags & 0x80) != 0) {
      for (int k = 0; k < 4; ++k) m[k] = g.s16(at + std::size_t(k) * 2) / 16384.0;
      at += 8;
    }
    if (!g.ok) return false;
    const Outline* inner = outline(f, part, depth + 1);
    if (inner == nullptr) return false;
    if (inner->points > 0) {
      const double sx = std::sqrt(m[0] * m[0] + m[1] * m[1]);
      const double sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
      for (const double x : {inner->x0, inner->x1})
        for (const double y : {inner->y0, inner->y1}) {
          const double px = sx * (m[0] * x + m[2] * y + m[4]);
          const double py = sy * (m[1] * x + m[3] * y + m[5]);
          if (!fitsShort(px) || !fitsShort(py)) return false;
          include(o, px, py);
        }
    }
    o.points += inner->points;
    more = (flags & 0x20) != 0;
  }
  return true;
}

// A glyph's outline, walked as the reader walks it; null if any read leaves the glyph, parts
// nest too deep or in a loop, or there are too many points.
const Outline* outline(Font& f, std::uint32_t glyph, int depth) {
  const auto known = f.outlines.find(glyph);
  if (known != f.outlines.end()) return known->second.points < 0 ? nullptr : &known->second;
  if (depth > kMaxNesting) return nullptr;
  f.outlines[glyph].points = -1;
  Span g = glyphBytes(f, glyph);
  Outline o;
  bool ok = g.ok;
  if (ok && g.begin != g.end) {
    const std::int32_t contours = g.s16(g.begin);
    ok = g.has(g.begin, 10);  // the bounding box
    if (ok && contours > 0) ok = simpleOutline(g, contours, o);
    if (ok && contours < 0) ok = compositeOutline(f, g, depth, o);
  }
  if (!ok || o.points > kMaxPoints) return nullptr;
  return &(f.outlines[glyph] = o);
}

}  // namespace

bool fontGlyphsReadable(const Bytes& font, std::int32_t firstCodepoint, std::int32_t codepointCount,
                        std::int32_t pixelHeight) {
  Font f;
  f.cmap = table(font, "cmap");
  f.head = table(font, "head");
  f.hhea = table(font, "hhea");
  f.hmtx = table(font, "hmtx");
  f.maxp = table(font, "maxp");
  f.loca = table(font, "loca");
  f.glyf = table(font, "glyf");
  for (const Span* t : {&f.cmap, &f.head, &f.hhea, &f.hmtx, &f.maxp, &f.loca, &f.glyf})
    if (!t->ok) return false;
  const std::uint32_t locFormat = f.head.u16(f.head.begin + 50);
  f.longOffsets = locFormat == 1;
  f.glyphCount = f.maxp.u16(f.maxp.begin + 4);
  f.longMetrics = f.hhea.u16(f.hhea.begin + 34);
  const std::int32_t ascent = f.hhea.s16(f.hhea.begin + 4);
  const std::int32_t descent = f.hhea.s16(f.hhea.begin + 6);
  if (!f.head.ok || !f.maxp.ok || !f.hhea.ok || locFormat > 1 || f.longMetrics == 0 ||
      ascent <= descent || !chooseIndexMap(f))
    return false;
  // The reader scales outlines by pixel height over the font's height, and sizes each glyph's
  // image and advance by that: a glyph many times its pixel size is not a usable font.
  const double scale = double(pixelHeight) / double(ascent - descent);
  const double largest = 16.0 * pixelHeight;
  std::int32_t found = 0;
  for (std::int32_t cp = firstCodepoint; cp < firstCodepoint + codepointCount; ++cp) {
    const std::uint32_t glyph = glyphIndex(f, static_cast<std::uint32_t>(cp));
    if (!f.cmap.ok) return false;
    if (glyph == 0) continue;  // not in the font: the reader skips it
    // The reader looks a glyph past the last one up in the metrics all the same.
    if (glyph >= f.glyphCount) return false;
    ++found;
    // Its advance in "hmtx": long records first, then bare side bearings.
    const std::uint32_t record = glyph < f.longMetrics ? glyph : f.longMetrics - 1;
    const double advance = f.hmtx.s16(f.hmtx.begin + record * 4);
    if (glyph >= f.longMetrics)
      f.hmtx.has(f.hmtx.begin + f.longMetrics * 4 + (glyph - f.longMetrics) * 2, 2);
    if (!f.hmtx.ok || std::fabs(advance * scale) > largest) return false;
    if (outline(f, glyph, 0) == nullptr) return false;
    Span g = glyphBytes(f, glyph);
    if (g.begin == g.end) continue;
    // The image is sized from the box in the glyph's header, not from its points.
    const double width = double(g.s16(g.begin + 6)) - g.s16(g.begin + 2);
    const double height = double(g.s16(g.begin + 8)) - g.s16(g.begin + 4);
    if (width < 0 || height < 0 || width * scale > largest || height * scale > largest)
      return false;
  }
  // A font with none of them is no font for the game (and raylib's atlas then reads past the
  // empty glyph list, taking its zero count for a default one).
  return found > 0;
}
