/*
 * Tests Frame, three axes plus an origin, built from vectors, from a Mat4 and by rotate. The
 * rotation cases compare each axis against expected unit vectors within a tolerance and check that
 * the origin is unchanged. A repeated turn checks that the axes stay unit length, perpendicular
 * and left-handed.
 */
#include "math/frame.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// The default tolerance of 1e-15 absorbs the cosine of a quarter turn, which in doubles is about
// 6e-17 rather than zero.
void expectNear(const Vec3& got, const Vec3& want, double tolerance = 1e-15) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(Frame, Construction) {
  const Frame standard;
  EXPECT_TRUE(standard.xAxis == Vec3(1, 0, 0));
  EXPECT_TRUE(standard.yAxis == Vec3(0, 1, 0));
  EXPECT_TRUE(standard.zAxis == Vec3(0, 0, 1));
  EXPECT_TRUE(standard.origin == Vec3(0, 0, 0));

  const Frame given(Vec3(1, 2, 3), Vec3(4, 5, 6), Vec3(7, 8, 9), Vec3(10, 11, 12));
  EXPECT_TRUE(given.xAxis == Vec3(1, 2, 3));
  EXPECT_TRUE(given.origin == Vec3(10, 11, 12));

  // The matrix's bottom row is not part of the frame.
  Mat4 m(0.0);
  // Elements 1 to 16 in storage order: each axis takes the first three of a column's four, so 4,
  // 8, 12 and 16 are dropped, as the expected axes show.
  for (std::size_t k = 0; k < 16; ++k) m.m[k] = static_cast<double>(k + 1);
  const Frame fromMatrix(m);
  EXPECT_TRUE(fromMatrix.xAxis == Vec3(1, 2, 3));
  EXPECT_TRUE(fromMatrix.yAxis == Vec3(5, 6, 7));
  EXPECT_TRUE(fromMatrix.zAxis == Vec3(9, 10, 11));
  EXPECT_TRUE(fromMatrix.origin == Vec3(13, 14, 15));

  // Building a Mat4 from the four vectors and reading it back gives the same frame, so the two
  // conversions undo each other.
  const Mat4 back(given.xAxis, given.yAxis, given.zAxis, given.origin);
  const Frame again(back);
  EXPECT_TRUE(again.xAxis == given.xAxis);
  EXPECT_TRUE(again.yAxis == given.yAxis);
  EXPECT_TRUE(again.zAxis == given.zAxis);
  EXPECT_TRUE(again.origin == given.origin);
}

// Every step rebuilds the second axis as -cross(z, x) = cross(x, z), so the turned frame is
// left-handed even when the angles are all zero.
TEST(Frame, RotateFromTheDefaultFrame) {
  constexpr double quarter = std::numbers::pi / 2;
  struct Case {
    double a1, a2, a3;
    Vec3 x, y, z;
  };
  const Case cases[] = {
      {0, 0, 0, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
      {quarter, 0, 0, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {0, quarter, 0, {0, 0, 1}, {0, -1, 0}, {-1, 0, 0}},
      {0, 0, quarter, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a1 << ", " << c.a2 << ", " << c.a3);
    Frame f;
    f.origin = Vec3(4, 5, 6);
    f.rotate(c.a1, c.a2, c.a3);
    expectNear(f.xAxis, c.x);
    expectNear(f.yAxis, c.y);
    expectNear(f.zAxis, c.z);
    EXPECT_TRUE(f.origin == Vec3(4, 5, 6));
  }

  // Exactly, not just nearly: the zero turn leaves x and z alone and flips y.
  Frame still;
  still.rotate(0, 0, 0);
  EXPECT_TRUE(still.xAxis == Vec3(1, 0, 0));
  EXPECT_TRUE(still.yAxis == Vec3(0, -1, 0));
  EXPECT_TRUE(still.zAxis == Vec3(0, 0, 1));
}

TEST(Frame, RotateKeepsTheAxesOrthonormal) {
  Frame f;
  // Fifty repeated turns let rounding build up, and the 1e-14 bounds show it stays small.
  for (int i = 0; i < 50; ++i) f.rotate(0.3, -1.1, 2.0);
  EXPECT_NEAR(length(f.xAxis), 1, 1e-14);
  EXPECT_NEAR(length(f.yAxis), 1, 1e-14);
  EXPECT_NEAR(length(f.zAxis), 1, 1e-14);
  EXPECT_NEAR(dot(f.xAxis, f.yAxis), 0, 1e-14);
  EXPECT_NEAR(dot(f.yAxis, f.zAxis), 0, 1e-14);
  EXPECT_NEAR(dot(f.xAxis, f.zAxis), 0, 1e-14);
  // A triple product of -1 rather than 1 confirms that the turned axes are left-handed.
  EXPECT_NEAR(dot(cross(f.xAxis, f.yAxis), f.zAxis), -1, 1e-14);
}

}  // namespace
