// The peak frame's particle work with raylib's draw calls doing nothing: the cost of our own
// code alone, against the 0.2 ms goal. The clock is the real one.
#include <benchmark/benchmark.h>

#include "core/clock.h"
#include "core/random.h"
#include "fx/particle_system.h"
#include "null_raylib.h"

namespace {

const Texture2D kSmoke{1, 64, 64, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};

void emitFourRowClear(ParticleSystem& ps, double expiry) {
  for (int row = 26; row < 30; ++row)
    for (int c = 1; c <= 19; ++c)
      emitBurst(ps, Vec2(c * 20 + 440 + 10, row * 20 + 60 + 10), 3.0, 20, kSmoke, expiry);
}

void BM_DrawAfterFourRowClearOwnCost(benchmark::State& state) {
  ParticleSystem ps;
  init(ps, 5000);
  seedRandom(5);
  emitFourRowClear(ps, clockSeconds() + 1.0e6);
  for (auto _ : state) {
    draw(ps);
    benchmark::DoNotOptimize(null_raylib::checksum);
  }
}
BENCHMARK(BM_DrawAfterFourRowClearOwnCost)->Unit(benchmark::kMicrosecond);

// Emit the clear into an empty pool, draw, update: one whole peak frame.
void BM_PeakFrameOwnCost(benchmark::State& state) {
  seedRandom(1);
  ParticleSystem start;
  init(start, 5000);
  ParticleSystem ps = start;
  const double expiry = clockSeconds() + 1.0e6;
  for (auto _ : state) {
    state.PauseTiming();
    ps = start;
    state.ResumeTiming();
    emitFourRowClear(ps, expiry);
    draw(ps);
    update(ps, 1.0 / 60.0);
    benchmark::DoNotOptimize(ps.particles.data());
    benchmark::DoNotOptimize(null_raylib::checksum);
  }
}
BENCHMARK(BM_PeakFrameOwnCost)->Unit(benchmark::kMicrosecond);

}  // namespace
