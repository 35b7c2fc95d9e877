// The vector and matrix library beside glm's dvec3 / dmat4: the same operation on the same data,
// built as a user builds against the library (its headers and the static library, no link-time
// optimization). Each case runs over an array of inputs and stores every result, so the time is
// the throughput of the operation. After the usual table it prints, per operation, the median
// CPU time of ours over glm's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <string>
#include <vector>

#include "math/mat4.h"
#include "math/vec3.h"

namespace {

// Items per benchmark iteration; the input arrays hold one more than this so cases reading element
// i + 1 stay in range.
constexpr std::size_t kCount = 1024;

// A fixed sequence in [lo, hi): the same data on every run and for both libraries.
struct Numbers {
  std::uint64_t state = 0x2545F4914F6CDD1Dull;
  double next(double lo, double hi) {
    // A 64-bit linear congruential step that wraps modulo 2^64 as unsigned arithmetic does; the
    // top 53 bits scaled by 2^-53 give a fraction in [0, 1), so lo = -10, hi = 10 and a fraction
    // of 0.25 yield -5.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return lo + (hi - lo) * static_cast<double>(state >> 11) * 0x1.0p-53;
  }
};

// Holds every input twice, once per library, with identical values; the scalar arrays s, fovy and
// aspect are shared by both sides.
struct Data {
  std::vector<Vec3> a, b, c;
  std::vector<Mat4> m;
  std::vector<double> s, fovy, aspect;
  std::vector<glm::dvec3> ga, gb, gc;
  std::vector<glm::dmat4> gm;
};

glm::dvec3 toGlm(const Vec3& v) { return {v.x, v.y, v.z}; }

// glm indexes a matrix as g[column][row], so m.m is read four elements per column: elements 4 to 7
// become glm's column 1, for example.
glm::dmat4 toGlm(const Mat4& m) {
  glm::dmat4 g;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) g[j][i] = m.m[4 * j + i];
  return g;
}

const Data& data() {
  // Built once, on the first call, by a function-local static; each benchmark calls data() before
  // its timed loop, so generation stays outside the measurement.
  static const Data d = [] {
    Data r;
    Numbers n;
    auto vec = [&n] { return Vec3(n.next(-10, 10), n.next(-10, 10), n.next(-10, 10)); };
    // kCount + 1 entries so both chain cases and both matrix products can read index i + 1 for the
    // last i.
    for (std::size_t i = 0; i < kCount + 1; ++i) {
      r.a.push_back(vec());
      r.b.push_back(vec());
      r.c.push_back(vec());
      // Rigid transforms, as a scene holds them: a turn and a shift.
      Mat4 m(0.0);
      m.setIdentity();
      m.translate(vec());
      // Three angles drawn from [0, 360); they reach glm only through the finished matrix, so
      // their unit does not affect the comparison.
      m.rotateEuler(n.next(0, 360), n.next(0, 360), n.next(0, 360));
      r.m.push_back(m);
      r.s.push_back(n.next(0.5, 2.0));
      // fovy is kept as drawn: glmPerspective converts it with glm::radians, while oursPerspective
      // passes it unchanged.
      r.fovy.push_back(n.next(30, 90));
      r.aspect.push_back(n.next(1.0, 2.0));
    }
    // Converted after generation so both libraries see the very same doubles rather than two
    // separate draws of the sequence.
    for (std::size_t i = 0; i < r.a.size(); ++i) {
      r.ga.push_back(toGlm(r.a[i]));
      r.gb.push_back(toGlm(r.b[i]));
      r.gc.push_back(toGlm(r.c[i]));
      r.gm.push_back(toGlm(r.m[i]));
    }
    return r;
  }();
  return d;
}

// Runs body(i) for every element into out (kCount long), keeping it from being optimized away.
template <typename Out, typename Body>
void overArray(benchmark::State& state, std::vector<Out>& out, Body body) {
  // Each benchmark iteration computes all kCount results into the preallocated out, so allocation
  // stays outside the timed region.
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCount; ++i) out[i] = body(i);
    // DoNotOptimize on the buffer pointer and ClobberMemory make the stores observable, so the
    // compiler cannot drop results it would otherwise see unused.
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  // One item per computed element, so the reported rate is elements per second: 1000 iterations
  // count as 1,024,000 items.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

// ---- ours ----

void oursAdd(benchmark::State& st) {
  const Data& d = data();
  std::vector<Vec3> out(kCount);
  overArray(st, out, [&](std::size_t i) { return d.a[i] + d.b[i]; });
}
void oursScale(benchmark::State& st) {
  const Data& d = data();
  std::vector<Vec3> out(kCount);
  overArray(st, out, [&](std::size_t i) { return d.a[i] * d.s[i]; });
}
void oursDot(benchmark::State& st) {
  const Data& d = data();
  std::vector<double> out(kCount);
  overArray(st, out, [&](std::size_t i) { return dot(d.a[i], d.b[i]); });
}
void oursCross(benchmark::State& st) {
  const Data& d = data();
  std::vector<Vec3> out(kCount);
  overArray(st, out, [&](std::size_t i) { return cross(d.a[i], d.b[i]); });
}
void oursLength(benchmark::State& st) {
  const Data& d = data();
  std::vector<double> out(kCount);
  overArray(st, out, [&](std::size_t i) { return length(d.a[i]); });
}
void oursDistance(benchmark::State& st) {
  const Data& d = data();
  std::vector<double> out(kCount);
  overArray(st, out, [&](std::size_t i) { return distance(d.a[i], d.b[i]); });
}
void oursNormalized(benchmark::State& st) {
  const Data& d = data();
  std::vector<Vec3> out(kCount);
  overArray(st, out, [&](std::size_t i) { return normalized(d.a[i]); });
}
void oursChain(benchmark::State& st) {
  const Data& d = data();
  std::vector<double> out(kCount);
  overArray(st, out, [&](std::size_t i) {
    return dot(cross(d.a[i], d.b[i]) + d.c[i] * d.s[i], d.a[i + 1]);
  });
}
void oursTransform(benchmark::State& st) {
  const Data& d = data();
  std::vector<Vec3> out(kCount);
  overArray(st, out, [&](std::size_t i) {
    Vec3 p = d.a[i];
    p *= d.m[i];
    return p;
  });
}
void oursMatMul(benchmark::State& st) {
  const Data& d = data();
  std::vector<Mat4> out(kCount, Mat4(0.0));
  overArray(st, out, [&](std::size_t i) { return d.m[i] * d.m[i + 1]; });
}
void oursRigidInverse(benchmark::State& st) {
  const Data& d = data();
  std::vector<Mat4> out(kCount, Mat4(0.0));
  overArray(st, out, [&](std::size_t i) { return rigidInverse(d.m[i]); });
}
void oursLookAt(benchmark::State& st) {
  const Data& d = data();
  std::vector<Mat4> out(kCount, Mat4(0.0));
  const Vec3 up(0.0, 1.0, 0.0);
  overArray(st, out, [&](std::size_t i) {
    Mat4 v(0.0);
    v.lookAtView(d.a[i], d.b[i], up);
    return v;
  });
}
void oursPerspective(benchmark::State& st) {
  const Data& d = data();
  std::vector<Mat4> out(kCount, Mat4(0.0));
  overArray(st, out,
            [&](std::size_t i) { return perspective(d.fovy[i], d.aspect[i], 0.1, 100.0); });
}

// ---- glm ----

void glmAdd(benchmark::State& st) {
  const Data& d = data();
  std::vector<glm::dvec3> out(kCount);
  overArray(st, out, [&](std::size_t i) { return d.ga[i] + d.gb[i]; });
}
void glmScale(benchmark::State& st) {
  const Data& d = data();
  std::vector<glm::dvec3> out(kCount);
  overArray(st, out, [&](std::size_t i) { return d.ga[i] * d.s[i]; });
}
void glmDot(benchmark::State& st) {
  const Data& d = data();
  std::vector<double> out(kCount);
  overArray(st, out, [&](std::size_t i) { return glm::dot(d.ga[i], d.gb[i]); });
}
void glmCross(benchmark::State& st) {
  const Data& d = data();
  std::vector<glm::dvec3> out(kCount);
  overArray(st, out, [&](std::size_t i) { return glm::cross(d.ga[i], d.gb[i]); });
}
void glmLength(benchmark::State& st) {
  const Data& d = data();
  std::vector<double> out(kCount);
  overArray(st, out, [&](std::size_t i) { return glm::length(d.ga[i]); });
}
void glmDistance(benchmark::State& st) {
  const Data& d = data();
  std::vector<double> out(kCount);
  overArray(st, out, [&](std::size_t i) { return glm::distance(d.ga[i], d.gb[i]); });
}
void glmNormalized(benchmark::State& st) {
  const Data& d = data();
  std::vector<glm::dvec3> out(kCount);
  overArray(st, out, [&](std::size_t i) { return glm::normalize(d.ga[i]); });
}
void glmChain(benchmark::State& st) {
  const Data& d = data();
  std::vector<double> out(kCount);
  overArray(st, out, [&](std::size_t i) {
    return glm::dot(glm::cross(d.ga[i], d.gb[i]) + d.gc[i] * d.s[i], d.ga[i + 1]);
  });
}
void glmTransform(benchmark::State& st) {
  const Data& d = data();
  std::vector<glm::dvec3> out(kCount);
  // glm::dvec4(a, 1.0) makes a homogeneous point so the translation column applies; converting
  // back to dvec3 keeps x, y and z and discards w without dividing.
  overArray(st, out, [&](std::size_t i) { return glm::dvec3(d.gm[i] * glm::dvec4(d.ga[i], 1.0)); });
}
void glmMatMul(benchmark::State& st) {
  const Data& d = data();
  std::vector<glm::dmat4> out(kCount);
  overArray(st, out, [&](std::size_t i) { return d.gm[i] * d.gm[i + 1]; });
}
// glm has no inverse for rotation-plus-translation alone; this is how one writes it with glm.
void glmRigidInverse(benchmark::State& st) {
  const Data& d = data();
  std::vector<glm::dmat4> out(kCount);
  overArray(st, out, [&](std::size_t i) {
    // For rotation R and translation t the inverse is R transposed with translation -(R^T t);
    // glm::dmat3 takes the upper-left 3x3 block and gm[i][3] is the translation column, so with R
    // the identity and t = (1, 2, 3) the inverse shifts by (-1, -2, -3).
    const glm::dmat3 r = glm::transpose(glm::dmat3(d.gm[i]));
    // A dmat4 built from a dmat3 fills the rest as identity, so the bottom row is already 0, 0, 0,
    // 1 before column 3 is set.
    glm::dmat4 inv(r);
    inv[3] = glm::dvec4(-(r * glm::dvec3(d.gm[i][3])), 1.0);
    return inv;
  });
}
void glmLookAt(benchmark::State& st) {
  const Data& d = data();
  std::vector<glm::dmat4> out(kCount);
  const glm::dvec3 up(0.0, 1.0, 0.0);
  overArray(st, out, [&](std::size_t i) { return glm::lookAt(d.ga[i], d.gb[i], up); });
}
void glmPerspective(benchmark::State& st) {
  const Data& d = data();
  std::vector<glm::dmat4> out(kCount);
  overArray(st, out, [&](std::size_t i) {
    return glm::perspective(glm::radians(d.fovy[i]), d.aspect[i], 0.1, 100.0);
  });
}

// Pairs one operation's two implementations under the single name shown in the summary table.
struct Case {
  const char* name;
  void (*ours)(benchmark::State&);
  void (*glm)(benchmark::State&);
};

// The summary table prints in this order, whatever order the randomized runs took.
const Case kCases[] = {
    {"vec3 a + b", oursAdd, glmAdd},
    {"vec3 a * s", oursScale, glmScale},
    {"dot", oursDot, glmDot},
    {"cross", oursCross, glmCross},
    {"length", oursLength, glmLength},
    {"distance", oursDistance, glmDistance},
    {"normalized", oursNormalized, glmNormalized},
    {"chain cross + * dot", oursChain, glmChain},
    {"transform a point", oursTransform, glmTransform},
    {"matrix x matrix", oursMatMul, glmMatMul},
    {"rigidInverse", oursRigidInverse, glmRigidInverse},
    {"lookAtView", oursLookAt, glmLookAt},
    {"perspective", oursPerspective, glmPerspective},
};

bool hasFlag(int argc, char** argv, const std::string& flag) {
  for (int k = 1; k < argc; ++k)
    if (std::string(argv[k]).rfind(flag, 0) == 0) return true;
  return false;
}

// CPU time per run name, read from Google Benchmark's JSON file, which writes one key per line:
// the median where there are repetitions, else the single run.
std::map<std::string, double> medians(const std::filesystem::path& file) {
  std::map<std::string, double> out, single;
  // An absent or unreadable file reads no lines and yields an empty map, which main reports
  // instead of the ratios.
  std::ifstream in(file);
  std::string line, runName, aggregate;
  // Takes everything after the first colon and trims spaces, quotes and trailing commas: a
  // run_name line ending in "dot/ours", gives dot/ours.
  auto value = [&line] {
    const auto colon = line.find(':');
    std::string v = line.substr(colon + 1);
    const auto first = v.find_first_not_of(" \"");
    const auto last = v.find_last_not_of(" \",");
    return first == std::string::npos ? std::string() : v.substr(first, last - first + 1);
  };
  while (std::getline(in, line)) {
    if (line.find("\"run_name\":") != std::string::npos) {
      runName = value();
      // A new run clears the aggregate, so a plain repetition without aggregate_name counts as a
      // single run; this relies on run_name and aggregate_name coming before cpu_time within an
      // entry.
      aggregate.clear();
    } else if (line.find("\"aggregate_name\":") != std::string::npos) {
      aggregate = value();
    } else if (line.find("\"cpu_time\":") != std::string::npos) {
      // Mean, stddev and other aggregates are ignored; with repetitions, single ends up holding
      // the last repetition's time for each name.
      if (aggregate == "median") out[runName] = std::stod(value());
      if (aggregate.empty()) single[runName] = std::stod(value());
    }
  }
  out.merge(single);  // keeps the medians where both exist
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // Defaults, each overridable on the command line: five repetitions in one invocation, taken
  // in random order so a busy machine weighs on both libraries alike, aggregates shown.
  std::vector<std::string> args(argv, argv + argc);
  if (!hasFlag(argc, argv, "--benchmark_repetitions")) args.push_back("--benchmark_repetitions=5");
  if (!hasFlag(argc, argv, "--benchmark_enable_random_interleaving"))
    args.push_back("--benchmark_enable_random_interleaving=true");
  // Either aggregates-only flag given by the user suppresses this default.
  if (!hasFlag(argc, argv, "--benchmark_report_aggregates_only") &&
      !hasFlag(argc, argv, "--benchmark_display_aggregates_only"))
    args.push_back("--benchmark_display_aggregates_only=true");
  std::filesystem::path json;
  bool ownJson = false;
  if (!hasFlag(argc, argv, "--benchmark_out=")) {
    // The process id in the file name keeps concurrent runs from writing to one file.
    json = std::filesystem::temp_directory_path() /
           ("zorp_math_bench_" + std::to_string(getpid()) + ".json");
    ownJson = true;
    args.push_back("--benchmark_out=" + json.string());
    args.push_back("--benchmark_out_format=json");
  } else {
    // Uses the user's own output file; substr(16) drops the 16 characters of --benchmark_out=, and
    // the last such flag wins. A non-JSON format has no run_name lines, so medians returns an
    // empty map.
    for (const auto& a : args)
      if (a.rfind("--benchmark_out=", 0) == 0) json = a.substr(16);
  }
  // Mutable pointers into the strings of args, which must outlive Initialize; Initialize removes
  // the flags it recognizes and lowers cargc to match.
  std::vector<char*> cargs;
  for (auto& a : args) cargs.push_back(a.data());
  int cargc = static_cast<int>(cargs.size());

  for (const Case& c : kCases) {
    // Each case yields two benchmarks, named with /ours and /glm appended; those same strings are
    // the keys the summary looks up in the JSON results.
    benchmark::RegisterBenchmark((std::string(c.name) + "/ours").c_str(), c.ours);
    benchmark::RegisterBenchmark((std::string(c.name) + "/glm").c_str(), c.glm);
  }
  benchmark::Initialize(&cargc, cargs.data());
  // Any argument left after Initialize is unknown, and the program exits with status 1 before
  // running anything.
  if (benchmark::ReportUnrecognizedArguments(cargc, cargs.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const auto times = medians(json);
  // The temporary file is removed only when this program chose its name; a user-named output file
  // is kept.
  if (ownJson) std::filesystem::remove(json);
  // Empty when no file was written or it held no parsable runs; the benchmark table above is then
  // the only output.
  if (times.empty()) {
    std::printf("\nNo ratios: they are read from the JSON output (--benchmark_out_format=json).\n");
    return 0;
  }
  std::printf("\n%-22s %14s %14s %9s\n", "operation", "ours ns/item", "glm ns/item", "ours/glm");
  for (const Case& c : kCases) {
    const auto ours = times.find(std::string(c.name) + "/ours");
    const auto theirs = times.find(std::string(c.name) + "/glm");
    // A case lacking either side, for instance one excluded by --benchmark_filter, gets no row.
    if (ours == times.end() || theirs == times.end()) continue;
    // cpu_time is per benchmark iteration, which covers kCount elements, so dividing by 1024 gives
    // time per item: 2048 ns becomes 2 ns.
    const double n = static_cast<double>(kCount);
    // The ratio needs no division by n: above 1 means ours is slower, so 3 ns against 2 ns prints
    // 1.50x.
    std::printf("%-22s %14.2f %14.2f %8.2fx\n", c.name, ours->second / n, theirs->second / n,
                ours->second / theirs->second);
  }
  return 0;
}
