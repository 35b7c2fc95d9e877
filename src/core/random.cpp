#include "core/random.h"

#include <array>
#include <cmath>

namespace {

// MT19937 with the standard twist and tempering. Written out rather than std::mt19937 because
// the state fill differs from the standard seeding and the library offers no portable way to
// load raw state words.
struct Mt19937 {
  static constexpr int n = 624;
  static constexpr int m = 397;
  std::array<std::uint32_t, n> state{};
  int index = n;  // n: the next draw twists first

  void twist() {
    for (int i = 0; i < n; ++i) {
      const std::uint32_t y = (state[i] & 0x80000000u) | (state[(i + 1) % n] & 0x7FFFFFFFu);
      std::uint32_t next = state[(i + m) % n] ^ (y >> 1);
      if (y & 1u) next ^= 0x9908B0DFu;
      state[i] = next;
    }
    index = 0;
  }

  std::uint32_t draw() {
    if (index >= n) twist();
    std::uint32_t y = state[index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
  }
};

Mt19937& generator() {
  static Mt19937 gen;
  return gen;
}

}  // namespace

void seedRandom(std::uint32_t seed) {
  Mt19937& g = generator();
  g.state[0] = seed;
  for (int i = 1; i < Mt19937::n; ++i) g.state[i] = g.state[i - 1] * 1664525u + 1013904223u;
  g.index = Mt19937::n;
}

std::uint32_t seedFromClockReading(double seconds) {
  const auto whole = static_cast<long long>(std::trunc(seconds));
  return static_cast<std::uint32_t>(static_cast<unsigned long long>(whole) & 0xFFFFFFFFull);
}

double randomUniform() { return static_cast<double>(generator().draw()) / 4294967296.0; }
