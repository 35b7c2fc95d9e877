#include "math/vec2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

void expectVec2(const Vec2& got, double x, double y) {
  EXPECT_EQ(got.x, x);
  EXPECT_EQ(got.y, y);
}

TEST(Vec2, DefaultIsZeroAndTextShowsIt) {
  const Vec2 v;
  expectVec2(v, 0.0, 0.0);
  EXPECT_EQ(toString(v), "x: 0, y: 0");
}

TEST(Vec2, OperatorsWorkComponentWise) {
  const Vec2 a(1, 2);
  expectVec2(a + Vec2(10, 20), 11, 22);
  expectVec2(a + 0.5, 1.5, 2.5);
  expectVec2(a - Vec2(3, 5), -2, -3);
  expectVec2(a * Vec2(3, 4), 3, 8);
  expectVec2(a * 2.5, 2.5, 5);
  expectVec2(a / Vec2(0, 4), inf, 0.5);
  expectVec2(a / 4.0, 0.25, 0.5);
  expectVec2(Vec2(7, 9) / std::int32_t{2}, 3.5, 4.5);
  expectVec2(Vec2(7, 9) / 2.0, 3.5, 4.5);
  expectVec2(a, 1, 2);  // operands untouched
}

TEST(Vec2, EqualityComparesBothComponents) {
  EXPECT_TRUE(Vec2(1, 2) == Vec2(1, 2));
  EXPECT_FALSE(Vec2(1, 2) == Vec2(1, 3));
  EXPECT_FALSE(Vec2(1, 2) == Vec2(0, 2));
  EXPECT_TRUE(Vec2(-0.0, 0) == Vec2(0, 0));
}

TEST(Vec2, DotAndCross) {
  EXPECT_EQ(dot(Vec2(1, 2), Vec2(3, 4)), 11);
  EXPECT_EQ(cross(Vec2(1, 0), Vec2(0, 1)), 1);
  EXPECT_EQ(cross(Vec2(0, 1), Vec2(1, 0)), -1);
}

// A zero length counts as 1, so the zero vector normalizes to itself instead of to NaN;
// distance has no such rule.
TEST(Vec2, LengthRule) {
  EXPECT_EQ(length(Vec2(3, 4)), 5);
  EXPECT_EQ(length(Vec2(0, 0)), 1);
  EXPECT_EQ(length(Vec2(-0.0, 0)), 1);
  expectVec2(normalized(Vec2(3, 4)), 0.6, 0.8);
  expectVec2(normalized(Vec2(0, 0)), 0, 0);

  Vec2 v(3, 4);
  v.normalize();
  expectVec2(v, 0.6, 0.8);
  Vec2 zero;
  zero.normalize();
  expectVec2(zero, 0, 0);

  EXPECT_EQ(distance(Vec2(1, 1), Vec2(1, 1)), 0);
  EXPECT_EQ(distance(Vec2(0, 0), Vec2(3, 4)), 5);
}

TEST(Vec2, AngleBetween) {
  struct Case {
    Vec2 a, b;
    double angle;
  };
  const Case cases[] = {
      {{1, 0}, {0, 1}, std::numbers::pi / 2}, {{0, 1}, {1, 0}, std::numbers::pi / 2},
      {{1, 0}, {-1, 0}, std::numbers::pi},    {{0, 0}, {1, 0}, std::numbers::pi / 2},
      {{1, 0}, {0, 0}, std::numbers::pi / 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(angleBetween(c.a, c.b), c.angle) << toString(c.a) << " / " << toString(c.b);
  }
}

// The cosine is not clamped: |(2, 3)|^2 rounds to just below 13, so the cosine of the vector with
// itself exceeds 1 and the angle is NaN rather than 0.
TEST(Vec2, AngleBetweenDoesNotClampTheCosine) {
  EXPECT_TRUE(std::isnan(angleBetween(Vec2(2, 3), Vec2(2, 3))));
}

TEST(Vec2, SegmentNormalTurnsClockwise) {
  expectVec2(segmentNormal(Vec2(0, 0), Vec2(2, 0)), 0, -1);
  const Vec2 up = segmentNormal(Vec2(0, 0), Vec2(0, 2));
  EXPECT_EQ(toString(up), "x: 1, y: -0");
  EXPECT_EQ(toString(segmentNormal(Vec2(5, 5), Vec2(5, 5))), "x: 0, y: -0");
}

TEST(Vec2, TextForm) {
  struct Case {
    Vec2 v;
    const char* text;
  };
  const Case cases[] = {
      {{1, 2}, "x: 1, y: 2"},
      {{0.1, -2.5}, "x: 0.1, y: -2.5"},
      {{1.0 / 3.0, 0}, "x: 0.3333333333333333, y: 0"},
      {{0.6, 0.8}, "x: 0.6, y: 0.8"},
      {{-0.0, 0}, "x: -0, y: 0"},
      {{1e20, -1.5e-7}, "x: 1e+20, y: -1.5e-07"},
  };
  for (const Case& c : cases) EXPECT_EQ(toString(c.v), c.text);
}

// The upper bound is applied first and the lower bound last, so the lower bound wins when the
// bounds cross.
TEST(Vec2, ClampVector2) {
  struct Case {
    Vector2 v, lo, hi, want;
  };
  const Case cases[] = {
      {{5, -5}, {0, 0}, {1, 1}, {1, 0}},      {{0.5f, 0.25f}, {0, 0}, {1, 1}, {0.5f, 0.25f}},
      {{1, 0}, {0, 0}, {1, 1}, {1, 0}},       {{5, -5}, {2, 2}, {1, 1}, {2, 2}},
      {{1.5f, 1.5f}, {2, 2}, {1, 1}, {2, 2}},
  };
  for (const Case& c : cases) {
    const Vector2 got = clampVector2(c.v, c.lo, c.hi);
    EXPECT_EQ(got.x, c.want.x);
    EXPECT_EQ(got.y, c.want.y);
  }
}

}  // namespace
