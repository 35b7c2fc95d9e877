/*
 * Checks the three-component vector against exact expected values: construction, the cast down to
 * Vec2, component-wise arithmetic with vectors and scalars, compound assignment, equality, dot and
 * cross products, the length rule, distance, angles and the text form. Each test builds its own
 * values, so nothing carries between tests. Exact EXPECT_EQ is used everywhere except one angle,
 * where rounding leaves the last bits uncertain.
 */
#include "math/vec3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// Compares each component exactly, so any rounding difference fails, while -0 and 0 still pass as
// equal.
void expectVec3(const Vec3& got, double x, double y, double z) {
  EXPECT_EQ(got.x, x);
  EXPECT_EQ(got.y, y);
  EXPECT_EQ(got.z, z);
}

TEST(Vec3, ConstructionAndConversion) {
  const Vec3 zero;
  expectVec3(zero, 0, 0, 0);
  EXPECT_EQ(toString(zero), "x: 0, y: 0, z: 0");
  expectVec3(Vec3(1, 2, 3), 1, 2, 3);

  // The cast keeps x and y and drops z.
  const Vec2 flat = static_cast<Vec2>(Vec3(1, 2, 3));
  EXPECT_EQ(flat.x, 1);
  EXPECT_EQ(flat.y, 2);
}

TEST(Vec3, OperatorsWorkComponentWise) {
  const Vec3 a(1, 2, 3);
  expectVec3(a + Vec3(10, 20, 30), 11, 22, 33);
  expectVec3(a + 0.5, 1.5, 2.5, 3.5);
  expectVec3(a - Vec3(3, 2, 1), -2, 0, 2);
  expectVec3(a - 1.0, 0, 1, 2);
  expectVec3(a * Vec3(2, 3, 4), 2, 6, 12);
  expectVec3(a * 2.0, 2, 4, 6);
  // A zero divisor component gives infinity (1 / 0) rather than an error; the others divide
  // normally.
  expectVec3(a / Vec3(0, 4, -2), inf, 0.5, -1.5);
  expectVec3(a / 2.0, 0.5, 1, 1.5);
  expectVec3(a, 1, 2, 3);  // operands untouched

  // Unary minus turns 0 into -0.
  EXPECT_EQ(toString(-Vec3(1, -2, 0)), "x: -1, y: 2, z: -0");
}

TEST(Vec3, CompoundAssignmentChangesTheReceiver) {
  Vec3 v(1, 2, 3);
  v *= 2.0;
  expectVec3(v, 2, 4, 6);
  v += Vec3(1, 1, -6);
  expectVec3(v, 3, 5, 0);
}

TEST(Vec3, EqualityComparesAllComponents) {
  EXPECT_TRUE(Vec3(1, 2, 3) == Vec3(1, 2, 3));
  EXPECT_FALSE(Vec3(1, 2, 3) == Vec3(1, 2, 4));
  EXPECT_FALSE(Vec3(1, 2, 3) == Vec3(0, 2, 3));
  EXPECT_FALSE(Vec3(1, 2, 3) == Vec3(1, 0, 3));
}

TEST(Vec3, DotAndCross) {
  EXPECT_EQ(dot(Vec3(1, 2, 3), Vec3(4, 5, 6)), 32);
  // The sum runs left to right: 1 + 1e16 rounds back to 1e16, so the sum is 0, while
  // x + (y + z) would give 1.
  EXPECT_EQ(dot(Vec3(1, 1e16, -1e16), Vec3(1, 1, 1)), 0);
  struct Case {
    Vec3 a, b, want;
  };
  // Swapping operands flips the sign, and parallel inputs such as (1, 2, 3) and (2, 4, 6) give the
  // zero vector. Traced: (1, 2, 3) x (4, 5, 6) is (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},   {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},   {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}}, {{1, 2, 3}, {2, 4, 6}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Vec3 got = cross(c.a, c.b);
    EXPECT_TRUE(got == c.want) << toString(c.a) << " x " << toString(c.b) << " = " << toString(got);
  }
}

TEST(Vec3, LengthRule) {
  // 4 + 9 + 36 = 49, whose root is 7.
  EXPECT_EQ(length(Vec3(2, 3, 6)), 7);
  EXPECT_EQ(length(Vec3(0, 0, 0)), 1);
  expectVec3(normalized(Vec3(2, 3, 6)), 2.0 / 7, 3.0 / 7, 6.0 / 7);
  expectVec3(normalized(Vec3()), 0, 0, 0);

  Vec3 v(0, 0, -4);
  v.normalize();
  expectVec3(v, 0, 0, -1);
  Vec3 zero;
  zero.normalize();
  expectVec3(zero, 0, 0, 0);

  EXPECT_EQ(distance(Vec3(1, 2, 3), Vec3(1, 2, 3)), 0);
  // The difference (2, 3, 6) has length 7.
  EXPECT_EQ(distance(Vec3(1, 1, 1), Vec3(3, 4, 7)), 7);
}

TEST(Vec3, AngleBetween) {
  EXPECT_EQ(angleBetween(Vec3(1, 0, 0), Vec3(0, 0, 5)), std::numbers::pi / 2);
  // The zero vector's length counts as 1, so the cosine is 0 / (1 * |b|) = 0 and the angle pi / 2.
  EXPECT_EQ(angleBetween(Vec3(0, 0, 0), Vec3(1, 2, 3)), std::numbers::pi / 2);
  EXPECT_EQ(angleBetween(Vec3(0, 3, 0), Vec3(0, -1, 0)), std::numbers::pi);
  // The cosine 1 / sqrt(2) is rounded, so only near equality is required.
  EXPECT_DOUBLE_EQ(angleBetween(Vec3(1, 0, 0), Vec3(1, 1, 0)), std::numbers::pi / 4);
  // |(1, 1, 1)|^2 rounds to just below 3: the unclamped cosine exceeds 1.
  EXPECT_TRUE(std::isnan(angleBetween(Vec3(1, 1, 1), Vec3(1, 1, 1))));
}

TEST(Vec3, TextForm) {
  EXPECT_EQ(toString(Vec3(1, 2, 3)), "x: 1, y: 2, z: 3");
  EXPECT_EQ(toString(Vec3(0.1, -2.5, 1.0 / 3.0)), "x: 0.1, y: -2.5, z: 0.3333333333333333");
}

}  // namespace
