#include "math/mat4.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>

namespace {

using Elements = std::array<double, 16>;

constexpr Elements identityElements{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// cos of 90 degrees with the library's degree factor 0.017453292222222222, not pi / 180.
const double cos90 = std::cos(90 * 0.017453292222222222);
const double sin90 = std::sin(90 * 0.017453292222222222);
// Elements built on the C library's cos near 90 degrees may differ between platforms in the
// last bit of a cosine's scale: mingw's cos here is 0x1.cc553391a5fffp-26, glibc's (and the
// compiler's folding) 0x1.cc553391a6262p-26, 2e-21 apart. On Windows they are compared within
// 1 ulp of 1.0 (2.2e-16), which still tells the truncated factor's 2.68e-8 from the exact
// 6e-17; elsewhere the C library and the compiler agree, and the comparison stays exact.
#ifdef _WIN32
constexpr double cosineUlp = std::numeric_limits<double>::epsilon();
#else
constexpr double cosineUlp = 0.0;
#endif

Mat4 identity() {
  Mat4 m(0.0);
  m.setIdentity();
  return m;
}

// 1 to 16 in storage order: no symmetry to hide a transposed index.
Mat4 counting() {
  Mat4 m(0.0);
  for (std::size_t k = 0; k < 16; ++k) m.m[k] = static_cast<double>(k + 1);
  return m;
}

void expectVec4(const Vec4& got, double x, double y, double z, double w) {
  EXPECT_EQ(got.x, x);
  EXPECT_EQ(got.y, y);
  EXPECT_EQ(got.z, z);
  EXPECT_EQ(got.w, w);
}

void expectNear(const Mat4& got, const Elements& want, double tolerance) {
  for (std::size_t k = 0; k < 16; ++k) EXPECT_NEAR(got.m[k], want[k], tolerance) << "m" << k;
}

TEST(Mat4, ConstructionAndColumns) {
  EXPECT_EQ(Mat4(0.0).m, Elements{});
  Elements halves;
  halves.fill(0.5);
  EXPECT_EQ(Mat4(0.5).m, halves);
  EXPECT_EQ(identity().m, identityElements);

  const Mat4 cols(Vec3(1, 2, 3), Vec3(4, 5, 6), Vec3(7, 8, 9), Vec3(10, 11, 12));
  EXPECT_EQ(cols.m, (Elements{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1}));
  expectVec4(cols.column(2), 7, 8, 9, 0);
  expectVec4(cols.column(3), 10, 11, 12, 1);

  Mat4 m(9.0);
  m.setColumn(1, Vec3(1, 2, 3));  // row 3 untouched
  expectVec4(m.column(1), 1, 2, 3, 9);
  m.setColumn(2, Vec4(4, 5, 6, 7));
  expectVec4(m.column(2), 4, 5, 6, 7);
  expectVec4(m.column(0), 9, 9, 9, 9);
}

TEST(Mat4, ProductWithIdentityAndSquare) {
  const Mat4 c = counting();
  EXPECT_EQ((identity() * c).m, c.m);
  EXPECT_EQ((c * identity()).m, c.m);

  const Elements squared{90,  100, 110, 120, 202, 228, 254, 280,
                         314, 356, 398, 440, 426, 484, 542, 600};
  EXPECT_EQ((c * c).m, squared);
  Mat4 m = counting();
  m *= m;  // the product must not read elements it has already overwritten
  EXPECT_EQ(m.m, squared);
}

// M x N applies N first: translating after scaling differs from scaling after translating.
TEST(Mat4, ProductAppliesTheRightOperandFirst) {
  Mat4 move = identity();
  move.translate(1.0, 0.0, 0.0);
  Mat4 grow = identity();
  grow.scale(2.0);
  expectVec4(Vec3(1, 1, 1) * (move * grow), 3, 2, 2, 1);
  expectVec4(Vec3(1, 1, 1) * (grow * move), 4, 2, 2, 1);
}

// Sums run strictly left to right: with 2^53 + 1 rounding back to 2^53, the order
// ((1 + 2^53) - 2^53) + 0 gives 0, while any other order gives 1.
TEST(Mat4, SumsRunInTheWrittenOrder) {
  const double big = 9007199254740992.0;  // 2^53
  Mat4 ones = identity();
  ones.m[4] = ones.m[8] = 1;  // row 0 = (1, 1, 1, 0)
  EXPECT_EQ((Vec3(1, big, -big) * ones).x, 0);
  EXPECT_EQ((Vec4(1, big, -big, 123) * ones).x, 0);
  ones.m[12] = -big;  // the translation is the last term
  EXPECT_EQ((Vec2(1, big) * ones).x, 0);

  Mat4 row(0.0);
  row.m[0] = row.m[4] = row.m[8] = row.m[12] = 1;
  Mat4 column(0.0);
  column.m[0] = 1;
  column.m[1] = big;
  column.m[2] = -big;
  column.m[3] = 0;
  EXPECT_EQ((row * column).m[0], 0);
}

TEST(Mat4, VectorTransforms) {
  Mat4 shift = identity();
  shift.m[12] = 10;
  shift.m[13] = 20;
  const Vec2 p = Vec2(1, 2) * shift;
  EXPECT_EQ(p.x, 11);
  EXPECT_EQ(p.y, 22);

  Mat4 move = identity();
  move.translate(10.0, 20.0, 30.0);
  // The operand's w is not used: the point is always (x, y, z, 1).
  expectVec4(Vec4(1, 2, 3, 0) * move, 11, 22, 33, 1);
  expectVec4(Vec4(1, 2, 3, 5) * move, 11, 22, 33, 1);

  // A bottom row that yields w' = 2: the Vec3 result carries it, the in-place Vec3 drops it
  // without dividing.
  Mat4 projective = counting();
  expectVec4(Vec3(1, 0, 0) * projective, 1 + 13, 2 + 14, 3 + 15, 4 + 16);
  Mat4 doubled = identity();
  doubled.m[15] = 2;
  expectVec4(Vec3(1, 2, 3) * doubled, 1, 2, 3, 2);
  Vec3 inPlace(1, 2, 3);
  inPlace *= doubled;
  EXPECT_TRUE(inPlace == Vec3(1, 2, 3));

  Vec4 q(1, 2, 3, 0);
  q *= move;
  expectVec4(q, 11, 22, 33, 1);
}

// Each builder post-multiplies: on a receiver that scales by 2, a translation by t moves by 2t.
TEST(Mat4, TranslateAndScalePostMultiply) {
  struct Case {
    const char* name;
    void (*apply)(Mat4&);
    double x, y, z;
  };
  const Case cases[] = {
      {"Vec2", [](Mat4& m) { m.translate(Vec2(5, 6)); }, 5, 6, 0},
      {"Vec3", [](Mat4& m) { m.translate(Vec3(5, 6, 7)); }, 5, 6, 7},
      {"doubles", [](Mat4& m) { m.translate(5.0, 6.0, 7.0); }, 5, 6, 7},
      {"ints", [](Mat4& m) { m.translate(std::int32_t{5}, std::int32_t{6}, std::int32_t{7}); }, 5,
       6, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mat4 plain = identity();
    c.apply(plain);
    Elements want = identityElements;
    want[12] = c.x;
    want[13] = c.y;
    want[14] = c.z;
    EXPECT_EQ(plain.m, want);

    Mat4 scaled = identity();
    scaled.scale(2.0);
    c.apply(scaled);
    EXPECT_EQ(scaled.m[12], 2 * c.x);
    EXPECT_EQ(scaled.m[13], 2 * c.y);
    EXPECT_EQ(scaled.m[14], 2 * c.z);
  }

  Mat4 stretch = identity();
  stretch.scale(2.0, 3.0, 4.0);
  EXPECT_EQ(stretch.m, (Elements{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}));
  Mat4 moved = identity();
  moved.translate(1.0, 1.0, 1.0);
  moved.scale(3.0);  // scaling after translating keeps the translation
  expectVec4(moved.column(3), 1, 1, 1, 1);
  EXPECT_EQ(moved.m[0], 3);
}

TEST(Mat4, RotateEuler) {
  Mat4 untouched = counting();
  untouched.rotateEuler(0.0, 0.0, 0.0);
  EXPECT_EQ(untouched.m, counting().m);

  // The truncated degree factor leaves cos(90) at about 2.68e-8 rather than 0.
  Mat4 aboutX = identity();
  aboutX.rotateEuler(90.0, 0.0, 0.0);
  EXPECT_NEAR(aboutX.m[5], cos90, cosineUlp);
  EXPECT_NEAR(aboutX.m[10], cos90, cosineUlp);
  EXPECT_NEAR(aboutX.m[5], 2.6794896585e-8, 1e-17);
  EXPECT_EQ(aboutX.m[6], sin90);
  EXPECT_EQ(aboutX.m[9], -sin90);
  EXPECT_EQ(aboutX.m[0], 1);

  // A positive turn about z takes +x towards +y.
  Mat4 aboutZ = identity();
  aboutZ.rotateEuler(0.0, 0.0, 90.0);
  const Vec4 turned = Vec3(1, 0, 0) * aboutZ;
  EXPECT_NEAR(turned.x, 0, 1e-7);
  EXPECT_NEAR(turned.y, 1, 1e-15);

  // M x Rx x Ry: Ry acts first, taking +z to +x, which Rx leaves alone. The other order would
  // give -y.
  Mat4 xy = identity();
  xy.rotateEuler(90.0, 90.0, 0.0);
  const Vec4 z = Vec3(0, 0, 1) * xy;
  EXPECT_NEAR(z.x, 1, 1e-15);
  EXPECT_NEAR(z.y, 0, 1e-7);
  EXPECT_NEAR(z.z, 0, 1e-7);

  Mat4 byDoubles = counting();
  byDoubles.rotateEuler(30.0, -45.0, 60.0);
  Mat4 byInts = counting();
  byInts.rotateEuler(std::int32_t{30}, std::int32_t{-45}, std::int32_t{60});
  Mat4 byVec = counting();
  byVec.rotateEuler(Vec3(30, -45, 60));
  EXPECT_EQ(byInts.m, byDoubles.m);
  EXPECT_EQ(byVec.m, byDoubles.m);
}

TEST(Mat4, SetAxisRotation) {
  // The caller's axis is normalized in place; only the 3x3 block and m15 are written.
  Mat4 m(7.0);
  Vec3 axis(0, 0, 2);
  m.setAxisRotation(axis, 90.0);
  EXPECT_TRUE(axis == Vec3(0, 0, 1));
  expectNear(
      m,
      Elements{cos90, -sin90, 0, 7, sin90, cos90, 0, 7, 0, 0, cos90 + (1 - cos90), 7, 7, 7, 7, 1},
      cosineUlp);

  // Turning the other way from rotateEuler: +x goes towards -y.
  Mat4 fresh = identity();
  Vec3 zAxis(0, 0, 1);
  fresh.setAxisRotation(zAxis, 90.0);
  const Vec4 turned = Vec3(1, 0, 0) * fresh;
  EXPECT_NEAR(turned.x, 0, 1e-7);
  EXPECT_NEAR(turned.y, -1, 1e-15);

  // A third of a turn about (1, 1, 1) in this sense cycles x -> z -> y.
  Mat4 cyclic = identity();
  Vec3 diagonal(1, 1, 1);
  cyclic.setAxisRotation(diagonal, 120.0);
  const Vec4 x = Vec3(1, 0, 0) * cyclic;
  EXPECT_NEAR(x.x, 0, 1e-7);
  EXPECT_NEAR(x.y, 0, 1e-7);
  EXPECT_NEAR(x.z, 1, 1e-7);
  const Vec4 zImage = Vec3(0, 0, 1) * cyclic;
  EXPECT_NEAR(zImage.y, 1, 1e-7);

  // A zero axis stays zero by the length rule: the block is c times the identity.
  Mat4 degenerate = identity();
  Vec3 none;
  degenerate.setAxisRotation(none, 90.0);
  EXPECT_TRUE(none == Vec3());
  EXPECT_NEAR(degenerate.m[0], cos90, cosineUlp);
  EXPECT_EQ(degenerate.m[1], 0);
}

TEST(Mat4, LookAtView) {
  Mat4 view(3.0);
  view.lookAtView(Vec3(0, 0, 5), Vec3(0, 0, 0), Vec3(0, 1, 0));
  expectVec4(Vec3(0, 0, 0) * view, 0, 0, -5, 1);
  expectVec4(Vec3(1, 0, 5) * view, 1, 0, 0, 1);

  // Off-axis: the eye goes to the origin, the target onto the negative z axis, and the up
  // vector's side stays up.
  const Vec3 eye(3, 4, 5);
  const Vec3 target(1, 1, 1);
  Mat4 oblique(0.0);
  oblique.lookAtView(eye, target, Vec3(0, 1, 0));
  const Vec4 e = eye * oblique;
  EXPECT_NEAR(e.x, 0, 1e-14);
  EXPECT_NEAR(e.y, 0, 1e-14);
  EXPECT_NEAR(e.z, 0, 1e-14);
  const Vec4 t = target * oblique;
  EXPECT_NEAR(t.x, 0, 1e-14);
  EXPECT_NEAR(t.y, 0, 1e-14);
  EXPECT_NEAR(t.z, -distance(eye, target), 1e-14);
  EXPECT_GT((Vec3(1, 2, 1) * oblique).y, 0);
}

// lookAtView folds the known ones and zeros of its product into the formula; it must keep the
// bits of the product itself: the rows -s, u, f post-multiplied by translate(-eye). Signed
// zeros (the product turns -0 into +0 in the 3x3 block), a degenerate view, overflow and
// non-finite input are where a folded formula parts from the product.
TEST(Mat4, LookAtViewKeepsTheBitsOfItsProduct) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    Vec3 eye, target, up;
  };
  const Case cases[] = {
      {"on the z axis", {0, 0, 5}, {0, 0, 0}, {0, 1, 0}},
      {"oblique", {3, 4, 5}, {1, 1, 1}, {0, 1, 0}},
      {"tilted up vector", {-2.5, 0.125, 7}, {4, -3, 1e-3}, {0.3, 0.9, -0.2}},
      {"negative zeros", {-0.0, 2, -0.0}, {0.0, -3, -0.0}, {-0.0, 0, 1}},
      {"eye at the origin: a translation sum of -0", {0, 0, 0}, {-1, -1, 1}, {1, -2, 0}},
      {"eye on the target", {1, 2, 3}, {1, 2, 3}, {0, 1, 0}},
      {"up along the view", {0, 5, 0}, {0, 0, 0}, {0, 1, 0}},
      {"no up vector", {1, 2, 3}, {4, 5, 6}, {0, 0, 0}},
      {"huge", {1e300, -1e300, 1e300}, {-1e300, 1e300, 0}, {0, 1, 0}},
      {"tiny", {1e-300, 0, 0}, {0, 1e-300, 0}, {0, 0, 1}},
      {"infinite eye", {inf, 0, 0}, {0, 0, 0}, {0, 1, 0}},
      {"infinite up", {0, 0, 5}, {0, 0, 0}, {inf, 1, 0}},
      {"NaN target", {0, 0, 5}, {nan, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    Vec3 f = normalized(c.eye - c.target);
    Vec3 s = cross(f, c.up);
    Vec3 u = cross(s, f);
    s.normalize();
    u.normalize();
    Mat4 product(0.0);
    product.m = {-s.x, u.x, f.x, 0.0, -s.y, u.y, f.y, 0.0, -s.z, u.z, f.z, 0.0, 0.0, 0.0, 0.0, 1.0};
    product.translate(-c.eye);

    Mat4 view(7.0);
    view.lookAtView(c.eye, c.target, c.up);
    for (std::size_t k = 0; k < 16; ++k) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(view.m[k]), std::bit_cast<std::uint64_t>(product.m[k]))
          << c.what << ": m" << k << " is " << view.m[k] << ", the product " << product.m[k];
    }
  }
}

TEST(Mat4, LookAtModel) {
  const Mat4 level = lookAtModel(Vec3(1, 2, 3), Vec3(1, 2, -7));
  EXPECT_EQ(level.m, (Elements{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}));

  // Looking straight down y, (0, 1, 0) cannot be the up hint; (0, 0, 1) takes its place.
  const Mat4 down = lookAtModel(Vec3(0, 0, 0), Vec3(0, 5, 0));
  EXPECT_TRUE(static_cast<Vec3>(down.column(0)) == Vec3(1, 0, 0));
  EXPECT_TRUE(static_cast<Vec3>(down.column(1)) == Vec3(0, 0, 1));
  EXPECT_TRUE(static_cast<Vec3>(down.column(2)) == Vec3(0, -1, 0));
  expectVec4(down.column(3), 0, 0, 0, 1);
}

TEST(Mat4, Perspective) {
  const Mat4 p = perspective(90.0, 1.0, 1.0, 3.0);
  EXPECT_DOUBLE_EQ(p.m[0], 1);
  EXPECT_DOUBLE_EQ(p.m[5], 1);
  Elements rest = p.m;
  rest[0] = rest[5] = 0;
  EXPECT_EQ(rest, (Elements{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0}));

  const Mat4 wide = perspective(90.0, 2.0, 1.0, 3.0);
  EXPECT_EQ(wide.m[0], p.m[5] / 2);

  // Infinite far plane; the angle is used whole, in radians.
  const Mat4 inf = perspectiveInfinite(std::numbers::pi / 4, 2.0, 0.5);
  EXPECT_EQ(inf.m[5], 1 / std::tan(std::numbers::pi / 4));
  EXPECT_EQ(inf.m[0], inf.m[5] / 2);
  Elements infRest = inf.m;
  infRest[0] = infRest[5] = 0;
  EXPECT_EQ(infRest, (Elements{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, -1, 0}));

  EXPECT_EQ(cotangent(0.5), 1 / std::tan(0.5));
}

TEST(Mat4, RigidInverseAndRotationPart) {
  Mat4 move = identity();
  move.translate(1.0, 2.0, 3.0);
  Elements back = identityElements;
  back[12] = -1;
  back[13] = -2;
  back[14] = -3;
  EXPECT_EQ(rigidInverse(move).m, back);

  Mat4 rigid = identity();
  rigid.rotateEuler(10.0, 20.0, 30.0);
  rigid.translate(4.0, -5.0, 6.0);
  rigid.m[3] = 9;  // a stray bottom row does not reach the inverse
  const Mat4 inverse = rigidInverse(rigid);
  EXPECT_EQ(inverse.m[3], 0);
  EXPECT_EQ(inverse.m[15], 1);
  rigid.m[3] = 0;
  expectNear(inverse * rigid, identityElements, 1e-14);

  Mat4 c = counting();
  Elements kept = c.m;
  kept[12] = kept[13] = kept[14] = 0;
  EXPECT_EQ(rotationPart(c).m, kept);
}

TEST(Mat4, ShadowMatrix) {
  const Mat4 flat = shadowMatrix(Vec4(0, 1, 0, 0), Vec4(0, 1, 0, 0));
  EXPECT_EQ(flat.m, (Elements{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));

  // A point light at (0, 10, 0) casts (1, 5, 0) onto the floor y = 0 at (2, 0, 0).
  const Mat4 cast = shadowMatrix(Vec4(0, 10, 0, 1), Vec4(0, 1, 0, 0));
  const Vec4 h = Vec3(1, 5, 0) * cast;
  EXPECT_EQ(h.x / h.w, 2);
  EXPECT_EQ(h.y / h.w, 0);
  EXPECT_EQ(h.z / h.w, 0);
}

// A basis from one direction: the third column is the unit direction, and the three columns are
// orthonormal and right-handed, whatever the direction.
TEST(Mat4, BasisFromDirectionIsOrthonormal) {
  const Vec3 directions[] = {{0, 0, 1},    {0, 0, -1},      {1, 0, 0},        {0, 1, 0},
                             {0, -3, 0},   {1, 2, 3},       {-3, 0.5, -1e-4}, {0.577, 0.577, 0.578},
                             {1, 1e-9, 0}, {-1e-9, 0, -0.0}};
  for (const Vec3& d : directions) {
    SCOPED_TRACE(toString(d));
    const Mat4 basis = basisFromDirection(d);
    const Vec3 a = static_cast<Vec3>(basis.column(0));
    const Vec3 b = static_cast<Vec3>(basis.column(1));
    const Vec3 n = static_cast<Vec3>(basis.column(2));
    const Vec3 unit = normalized(d);
    EXPECT_NEAR(distance(n, unit), 0, 1e-15);
    EXPECT_NEAR(length(a), 1, 1e-15);
    EXPECT_NEAR(length(b), 1, 1e-15);
    EXPECT_NEAR(dot(a, b), 0, 1e-15);
    EXPECT_NEAR(dot(a, n), 0, 1e-15);
    EXPECT_NEAR(dot(b, n), 0, 1e-15);
    EXPECT_NEAR(distance(cross(a, b), n), 0, 1e-15);
    expectVec4(basis.column(3), 0, 0, 0, 1);
    EXPECT_EQ(basis.m[3], 0);
    EXPECT_EQ(basis.m[7], 0);
    EXPECT_EQ(basis.m[11], 0);
  }
  // No direction at all: the length rule leaves the third column zero, the first two stay a
  // usable pair.
  const Mat4 none = basisFromDirection(Vec3());
  EXPECT_TRUE(static_cast<Vec3>(none.column(0)) == Vec3(1, 0, 0));
  EXPECT_TRUE(static_cast<Vec3>(none.column(1)) == Vec3(0, 1, 0));
  EXPECT_TRUE(static_cast<Vec3>(none.column(2)) == Vec3(0, 0, 0));
}

TEST(Mat4, TextForm) {
  std::string half;
  for (int k = 0; k < 16; ++k) {
    half += "(" + std::to_string(k) + (k < 10 ? " ) " : ") ") + "0.5\r\n";
  }
  EXPECT_EQ(toString(Mat4(0.5)), half);

  EXPECT_EQ(toString(identity()),
            "(0 ) 1\r\n(1 ) 0\r\n(2 ) 0\r\n(3 ) 0\r\n(4 ) 0\r\n(5 ) 1\r\n(6 ) 0\r\n(7 ) 0\r\n"
            "(8 ) 0\r\n(9 ) 0\r\n(10) 1\r\n(11) 0\r\n(12) 0\r\n(13) 0\r\n(14) 0\r\n(15) 1\r\n");

  Mat4 mixed(0.0);
  mixed.m[9] = -0.25;
  mixed.m[10] = 1.0 / 3.0;
  const std::string text = toString(mixed);
  EXPECT_NE(text.find("(9 ) -0.25\r\n(10) 0.3333333333333333\r\n"), std::string::npos);
}

}  // namespace
