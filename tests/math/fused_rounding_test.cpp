// Built with -march=haswell -ffp-contract=fast, as a caller may build: the compiler may then fuse
// any product into a following sum. The inline operations must still round every product and
// sum left to right. Each is checked bit for bit against the same formula whose products are
// stored to memory first, which no fused multiply-add can reach across.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "math/mat4.h"
#include "math/vec2.h"
#include "math/vec3.h"
#include "math/vec4.h"

namespace {

double stored(double v) {
  volatile double r = v;
  return r;
}
double mul(double a, double b) { return stored(a * b); }

Vec3 refCross(const Vec3& a, const Vec3& b) {
  return {mul(a.y, b.z) - mul(a.z, b.y), mul(a.z, b.x) - mul(a.x, b.z),
          mul(a.x, b.y) - mul(a.y, b.x)};
}
double refDot(const Vec3& a, const Vec3& b) {
  return mul(a.x, b.x) + mul(a.y, b.y) + mul(a.z, b.z);
}
double refLength(const Vec3& v) {
  const double len = std::sqrt(refDot(v, v));
  return len == 0.0 ? 1.0 : len;
}
Vec3 refNormalized(const Vec3& v) {
  const double len = refLength(v);
  return {v.x / len, v.y / len, v.z / len};
}

// 1 + 2^-30 times 1 - 2^-30 is 1 - 2^-60, which rounds to 1: a fused sum with -1 keeps the
// -2^-60 that the rounded product has lost.
constexpr double p = 1.0 + 0x1.0p-30;
constexpr double q = 1.0 - 0x1.0p-30;

// A fixed sequence in [-4, 4): random enough that fused and rounded sums part in the last bits.
struct Numbers {
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  double next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return -4.0 + 8.0 * static_cast<double>(state >> 11) * 0x1.0p-53;
  }
  Vec3 vec3() { return {next(), next(), next()}; }
  Mat4 mat4() {
    Mat4 m(0.0);
    for (double& e : m.m) e = next();
    return m;
  }
};

// Bit-for-bit comparison that names the value; -0 and +0 differ, as do NaNs of other bits.
struct Checker {
  std::string where;
  void same(double got, double want, const char* what) const {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want))
        << where << ": " << what << " is " << got << ", rounded step by step " << want;
  }
  void same(const Vec3& got, const Vec3& want, const char* what) const {
    same(got.x, want.x, what);
    same(got.y, want.y, what);
    same(got.z, want.z, what);
  }
  void same(const Mat4& got, const Mat4& want, const char* what) const {
    for (std::size_t k = 0; k < 16; ++k) same(got.m[k], want.m[k], what);
  }
};

TEST(FusedRounding, TheExampleDataWouldFuse) {
  // Without this, the cases below could pass with a fused multiply-add in place.
  EXPECT_NE(std::fma(p, q, -1.0), mul(p, q) - 1.0);
}

TEST(FusedRounding, VectorOperationsRoundEveryProduct) {
  const Checker at{"p, q"};
  at.same(dot(Vec3(p, p, 0), Vec3(q, -q, 0)), 0.0, "dot");
  at.same(dot(Vec2(p, p), Vec2(q, -q)), 0.0, "Vec2 dot");
  at.same(dot(Vec4(p, p, 0, 0), Vec4(q, -q, 0, 0)), 0.0, "Vec4 dot");
  at.same(cross(Vec3(0, p, p), Vec3(0, q, q)), Vec3(0, 0, 0), "cross");
  at.same(cross(Vec2(p, p), Vec2(q, q)), 0.0, "Vec2 cross");
  // A product of ours followed by the caller's sum.
  at.same(Vec3(p, p, p) * q + Vec3(-1, -1, -1), Vec3(0, 0, 0), "a * s + b");
  at.same(Vec3(p, p, p) * Vec3(q, q, q) - Vec3(1, 1, 1), Vec3(0, 0, 0), "a * b - c");
  Vec3 v(p, p, p);
  v *= q;
  v += Vec3(-1, -1, -1);
  at.same(v, Vec3(0, 0, 0), "*= then +=");
  const Vec4 w = Vec4(p, p, p, p) * q - Vec4(1, 1, 1, 1);
  at.same(w.x + w.y + w.z + w.w, 0.0, "Vec4 a * s - b");

  Numbers n;
  for (int k = 0; k < 200; ++k) {
    const Vec3 a = n.vec3();
    const Vec3 b = n.vec3();
    const Vec3 c = n.vec3();
    const double s = n.next();
    const Checker here{"case " + std::to_string(k)};
    here.same(dot(a, b), refDot(a, b), "dot");
    here.same(cross(a, b), refCross(a, b), "cross");
    here.same(length(a), refLength(a), "length");
    here.same(distance(a, b), std::sqrt(refDot(b - a, b - a)), "distance");
    here.same(normalized(a), refNormalized(a), "normalized");
    const Vec3 sum = refCross(a, b) + Vec3(mul(c.x, s), mul(c.y, s), mul(c.z, s));
    here.same(dot(cross(a, b) + c * s, b), refDot(sum, b), "chain");
  }
}

TEST(FusedRounding, MatrixOperationsRoundEveryProduct) {
  Numbers n;
  for (int k = 0; k < 100; ++k) {
    const Mat4 a = n.mat4();
    const Mat4 b = n.mat4();
    const Vec3 point = n.vec3();
    const Checker here{"case " + std::to_string(k)};

    Mat4 product(0.0);
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i)
        product.m[4 * j + i] = mul(a.m[i], b.m[4 * j]) + mul(a.m[4 + i], b.m[4 * j + 1]) +
                               mul(a.m[8 + i], b.m[4 * j + 2]) + mul(a.m[12 + i], b.m[4 * j + 3]);
    here.same(a * b, product, "matrix x matrix");

    const auto& e = a.m;
    const Vec3 moved(mul(e[0], point.x) + mul(e[4], point.y) + mul(e[8], point.z) + e[12],
                     mul(e[1], point.x) + mul(e[5], point.y) + mul(e[9], point.z) + e[13],
                     mul(e[2], point.x) + mul(e[6], point.y) + mul(e[10], point.z) + e[14]);
    Vec3 p3 = point;
    p3 *= a;
    here.same(p3, moved, "Vec3 *= Mat4");

    const Mat4 inverse = rigidInverse(a);
    here.same(inverse.m[12], -(mul(e[0], e[12]) + mul(e[1], e[13]) + mul(e[2], e[14])),
              "rigidInverse");
    here.same(inverse.m[14], -(mul(e[8], e[12]) + mul(e[9], e[13]) + mul(e[10], e[14])),
              "rigidInverse");

    // Against the product it folds, which the library forms with contraction off.
    const Vec3 eye = n.vec3();
    const Vec3 target = n.vec3();
    const Vec3 up = n.vec3();
    const Vec3 f = refNormalized(eye - target);
    const Vec3 s = refNormalized(refCross(f, up));
    const Vec3 u = refNormalized(refCross(refCross(f, up), f));
    Mat4 view(0.0);
    view.m = {-s.x, u.x, f.x, 0.0, -s.y, u.y, f.y, 0.0, -s.z, u.z, f.z, 0.0, 0.0, 0.0, 0.0, 1.0};
    view.translate(-eye);
    Mat4 got(0.0);
    got.lookAtView(eye, target, up);
    here.same(got, view, "lookAtView");
  }
}

TEST(FusedRounding, PerspectiveRoundsItsProducts) {
  // right + left is right - right = 0 only while right is rounded before the sum.
  for (const double aspect : {1.0, 4.0 / 3.0, 16.0 / 9.0, 1.7}) {
    const Checker here{"aspect " + std::to_string(aspect)};
    const double top = mul(0.1, std::tan(mul(3.141592653589793, 70.0) / 360.0));
    const double right = mul(aspect, top);
    const Mat4 m = perspective(70.0, aspect, 0.1, 100.0);
    here.same(m.m[0], mul(2.0, 0.1) / (right - -right), "m0");
    here.same(m.m[8], 0.0, "m8");
    here.same(m.m[14], mul(-(2.0 * 0.1), 100.0) / (100.0 - 0.1), "m14");
  }
}

}  // namespace
