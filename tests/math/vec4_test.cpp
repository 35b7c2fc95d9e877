/*
 * Checks the four-component vector: conversion to and from Vec3, component-wise arithmetic
 * including division by an int32, dot product summation order, a cross product over x, y, z only,
 * and a length rule and distance that count w. Values are compared exactly, so the expected
 * results must be representable doubles.
 */
#include "math/vec4.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

void expectVec4(const Vec4& got, double x, double y, double z, double w) {
  EXPECT_EQ(got.x, x);
  EXPECT_EQ(got.y, y);
  EXPECT_EQ(got.z, z);
  EXPECT_EQ(got.w, w);
}

TEST(Vec4, ConstructionAndConversion) {
  const Vec4 zero;
  expectVec4(zero, 0, 0, 0, 0);
  EXPECT_EQ(toString(zero), "x: 0, y: 0, z: 0, w: 0");
  expectVec4(Vec4(1, 2, 3, 4), 1, 2, 3, 4);

  // Building or assigning from a Vec3 sets w to 0, replacing the earlier 9.
  expectVec4(Vec4(Vec3(1, 2, 3)), 1, 2, 3, 0);
  Vec4 assigned(9, 9, 9, 9);
  assigned = Vec3(1, 2, 3);
  expectVec4(assigned, 1, 2, 3, 0);

  EXPECT_TRUE(static_cast<Vec3>(Vec4(1, 2, 3, 4)) == Vec3(1, 2, 3));
}

TEST(Vec4, OperatorsWorkComponentWise) {
  const Vec4 a(1, 2, 3, 4);
  expectVec4(a + Vec4(10, 20, 30, 40), 11, 22, 33, 44);
  expectVec4(a + 0.5, 1.5, 2.5, 3.5, 4.5);
  expectVec4(a - Vec4(4, 3, 2, 1), -3, -1, 1, 3);
  expectVec4(-a, -1, -2, -3, -4);
  expectVec4(a * Vec4(2, 3, 4, 5), 2, 6, 12, 20);
  expectVec4(a * 0.5, 0.5, 1, 1.5, 2);
  expectVec4(a / Vec4(1, 0, 2, 8), 1, inf, 1.5, 0.5);
  expectVec4(a / 2.0, 0.5, 1, 1.5, 2);
  expectVec4(Vec4(2, 4, 6, 8) / std::int32_t{4}, 0.5, 1, 1.5, 2);
  // An int32 zero divisor gives infinity in every component, so the division is done in floating
  // point.
  expectVec4(Vec4(1, 2, 3, 4) / std::int32_t{0}, inf, inf, inf, inf);

  Vec4 v(1, 2, 3, 4);
  v *= -2.0;
  expectVec4(v, -2, -4, -6, -8);
}

TEST(Vec4, DotIncludesW) {
  EXPECT_EQ(dot(Vec4(1, 2, 3, 4), Vec4(1, 1, 1, 1)), 10);
  EXPECT_EQ(dot(Vec4(0, 0, 0, 3), Vec4(5, 5, 5, 2)), 6);
  // The sum runs left to right: ((1 + 1e16) - 1e16) + 1 is 1, while 1 + 1e16 and -1e16 + 1
  // both round back to +-1e16, so (x + y) + (z + w) would give 0.
  EXPECT_EQ(dot(Vec4(1, 1e16, -1e16, 1), Vec4(1, 1, 1, 1)), 1);
}

// Only x, y, z take part; the result keeps the left w and ignores the right one.
TEST(Vec4, CrossKeepsTheLeftW) {
  expectVec4(cross(Vec4(1, 0, 0, 7), Vec4(0, 1, 0, 9)), 0, 0, 1, 7);
  expectVec4(cross(Vec4(0, 1, 0, -2), Vec4(1, 0, 0, 5)), 0, 0, -1, -2);
  // (1, 2, 3) x (4, 5, 6) is (-3, 6, -3); w stays the left 0 although the right w is 1.
  expectVec4(cross(Vec4(1, 2, 3, 0), Vec4(4, 5, 6, 1)), -3, 6, -3, 0);
}

TEST(Vec4, LengthRuleAndDistanceIncludeW) {
  // sqrt(1 + 1 + 1 + 1) = 2, so w adds to the length.
  EXPECT_EQ(length(Vec4(1, 1, 1, 1)), 2);
  EXPECT_EQ(length(Vec4(0, 0, 0, 5)), 5);
  // A zero length counts as 1, so normalizing the zero vector leaves it zero.
  EXPECT_EQ(length(Vec4()), 1);
  expectVec4(normalized(Vec4(0, 0, 0, 0)), 0, 0, 0, 0);
  expectVec4(normalized(Vec4(0, 3, 0, 4)), 0, 0.6, 0, 0.8);

  Vec4 v(0, 0, 0, -2);
  v.normalize();
  expectVec4(v, 0, 0, 0, -1);
  Vec4 zero;
  zero.normalize();
  expectVec4(zero, 0, 0, 0, 0);

  EXPECT_EQ(distance(Vec4(0, 0, 0, 0), Vec4(1, 1, 1, 1)), 2);
  EXPECT_EQ(distance(Vec4(1, 2, 3, 4), Vec4(1, 2, 3, 4)), 0);
}

TEST(Vec4, TextForm) {
  EXPECT_EQ(toString(Vec4(1, 2, 3, 0.5)), "x: 1, y: 2, z: 3, w: 0.5");
  // Negating a zero component gives -0, which the text form shows.
  EXPECT_EQ(toString(-Vec4(0, 1, 0, 0)), "x: -0, y: -1, z: -0, w: -0");
}

}  // namespace
