// The particle work of the game's heaviest frame: a four-row clear emits 76 bursts of 21
// sparks, then the frame draws the pool and updates it. The goal for that frame's particle
// work is under 0.2 ms. Drawing goes through the recording raylib stand-in, whose own cost
// is measured apart (BM_RecorderAloneFor3192Calls) so it can be told from ours.
#include <benchmark/benchmark.h>

#include "clock_fake.h"
#include "core/random.h"
#include "fx/particle_system.h"
#include "raylib_fake.h"

namespace {

constexpr double kNow = 1000.0;
const Texture2D kSmoke{1, 64, 64, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};

// 4 rows x 19 inner cells, as the game emits them: the centre of each 20-pixel square.
void emitFourRowClear(ParticleSystem& ps) {
  for (int row = 26; row < 30; ++row)
    for (int c = 1; c <= 19; ++c)
      emitBurst(ps, Vec2(c * 20 + 440 + 10, row * 20 + 60 + 10), 3.0, 20, kSmoke, kNow + 2.0);
}

ParticleSystem freshPool() {
  ParticleSystem ps;
  init(ps, 5000);
  return ps;
}

// 4900 live sparks with 101 free slots spread through the pool: the clear fills those and
// drops the rest, each dropped spark still drawing its angle.
ParticleSystem nearlyFullPool() {
  ParticleSystem ps = freshPool();
  seedRandom(3);
  for (int i = 0; i < 245; ++i)
    emitBurst(ps, Vec2(640, 360), 3.0, 19, kSmoke, kNow + 2.0);  // 245 x 20 = 4900
  // Free every 49th slot, as scattered deaths would.
  for (std::size_t i = 0; i < ps.particles.size(); i += 49) ps.particles[i].alive = 0;
  ps.firstMaybeFree = 0;  // freed by hand
  return ps;
}

ParticleSystem afterFourRowClear() {
  ParticleSystem ps = freshPool();
  seedRandom(5);
  emitFourRowClear(ps);
  return ps;
}

void runEmit(benchmark::State& state, const ParticleSystem& start) {
  fake_clock::set(kNow);
  seedRandom(1);
  ParticleSystem ps = start;
  for (auto _ : state) {
    state.PauseTiming();
    ps = start;
    state.ResumeTiming();
    emitFourRowClear(ps);
    benchmark::DoNotOptimize(ps.particles.data());
  }
  state.SetItemsProcessed(state.iterations() * 76 * 21);
}

void BM_EmitFourRowClearIntoEmptyPool(benchmark::State& state) { runEmit(state, freshPool()); }
BENCHMARK(BM_EmitFourRowClearIntoEmptyPool)->Unit(benchmark::kMicrosecond);

void BM_EmitFourRowClearIntoNearlyFullPool(benchmark::State& state) {
  runEmit(state, nearlyFullPool());
}
BENCHMARK(BM_EmitFourRowClearIntoNearlyFullPool)->Unit(benchmark::kMicrosecond);

// One frame's update over all 5001 slots with 1596 live sparks. The pool is restored each
// time so velocities do not decay into subnormals over millions of iterations.
void BM_UpdateAfterFourRowClear(benchmark::State& state) {
  fake_clock::set(kNow + 0.5);
  const ParticleSystem start = afterFourRowClear();
  ParticleSystem ps = start;
  for (auto _ : state) {
    state.PauseTiming();
    ps = start;
    state.ResumeTiming();
    update(ps, 1.0 / 60.0);
    benchmark::DoNotOptimize(ps.particles.data());
  }
}
BENCHMARK(BM_UpdateAfterFourRowClear)->Unit(benchmark::kMicrosecond);

// One draw pass through the recording raylib: 1596 lines and 1596 quads. The recorder's
// own cost (a heap-allocated argument list per call) is inside the figure.
void BM_DrawAfterFourRowClear(benchmark::State& state) {
  ParticleSystem ps = afterFourRowClear();
  fake_raylib::reset();
  fake_raylib::state().calls.reserve(4000);
  for (auto _ : state) {
    state.PauseTiming();
    fake_raylib::state().calls.clear();
    state.ResumeTiming();
    draw(ps);
  }
}
BENCHMARK(BM_DrawAfterFourRowClear)->Unit(benchmark::kMicrosecond);

// What the recorder alone costs for the same 3192 calls, to subtract from the figure above.
void BM_RecorderAloneFor3192Calls(benchmark::State& state) {
  fake_raylib::reset();
  fake_raylib::state().calls.reserve(4000);
  const Rectangle source{0, 0, 64, 64};
  const Rectangle dest{100, 100, 0, 0};
  for (auto _ : state) {
    state.PauseTiming();
    fake_raylib::state().calls.clear();
    state.ResumeTiming();
    for (int i = 0; i < 1596; ++i) {
      DrawLine(i, 2, 3, 4, Color{255, 255, 0, 128});
      DrawTexturePro(kSmoke, source, dest, Vector2{0, 0}, 0.0f, Color{255, 255, 0, 64});
    }
  }
}
BENCHMARK(BM_RecorderAloneFor3192Calls)->Unit(benchmark::kMicrosecond);

// The whole peak frame: emit the clear into an empty pool, draw, update.
void BM_PeakFrame(benchmark::State& state) {
  fake_clock::set(kNow);
  seedRandom(1);
  const ParticleSystem start = freshPool();
  ParticleSystem ps = start;
  fake_raylib::reset();
  fake_raylib::state().calls.reserve(4000);
  for (auto _ : state) {
    state.PauseTiming();
    ps = start;
    fake_raylib::state().calls.clear();
    state.ResumeTiming();
    emitFourRowClear(ps);
    draw(ps);
    update(ps, 1.0 / 60.0);
    benchmark::DoNotOptimize(ps.particles.data());
  }
}
BENCHMARK(BM_PeakFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
