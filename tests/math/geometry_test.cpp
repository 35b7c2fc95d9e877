#include "math/geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace {

using Points3 = std::array<Vec3, 3>;
using Points2 = std::array<Vec3, 2>;

// The unit right triangle in the z = 0 plane, counter-clockwise seen from +z.
const Points3 unitTriangle{Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0)};

void expectVec3(const Vec3& got, const Vec3& want) {
  EXPECT_TRUE(got == want) << toString(got) << " != " << toString(want);
}

TEST(Geometry, TriangleNormalAndPlaneConstant) {
  expectVec3(triangleNormal(unitTriangle), Vec3(0, 0, 1));
  const Points3 clockwise{Vec3(0, 0, 0), Vec3(0, 2, 0), Vec3(2, 0, 0)};
  expectVec3(triangleNormal(clockwise), Vec3(0, 0, -1));
  const Points3 collinear{Vec3(0, 0, 0), Vec3(1, 1, 1), Vec3(2, 2, 2)};
  expectVec3(triangleNormal(collinear), Vec3(0, 0, 0));

  EXPECT_EQ(planeConstant(Vec3(0, 0, 1), Vec3(5, 5, 3)), -3);
  EXPECT_EQ(planeConstant(Vec3(1, 2, 3), Vec3(1, 1, 1)), -6);
}

TEST(Geometry, ClosestPointOnSegment) {
  struct Case {
    Vec3 a, b, q, want;
  };
  const Case cases[] = {
      {{0, 0, 0}, {10, 0, 0}, {5, 3, 0}, {5, 0, 0}},
      {{0, 0, 0}, {10, 0, 0}, {-2, 1, 0}, {0, 0, 0}},
      {{0, 0, 0}, {10, 0, 0}, {12, 0, 0}, {10, 0, 0}},
      {{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {10, 0, 0}},  // projects exactly onto b
      {{0, 0, 0}, {10, 0, 0}, {0, -7, 2}, {0, 0, 0}},   // projects exactly onto a
      {{1, 1, 1}, {1, 1, 1}, {5, 5, 5}, {1, 1, 1}},     // a degenerate segment gives a
      {{2, 2, 2}, {2, 2, 6}, {9, -3, 5}, {2, 2, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toString(c.q));
    expectVec3(closestPointOnSegment(c.a, c.b, c.q), c.want);
  }
}

TEST(Geometry, SegmentCrossesPlaneStrictly) {
  struct Case {
    Vec3 s0, s1;
    bool crosses;
  };
  const Case cases[] = {
      {{0.2, 0.2, -1}, {0.2, 0.2, 1}, true},
      {{5, 5, 1}, {5, 5, -1}, true},          // outside the triangle: the plane still counts
      {{0.2, 0.2, 0}, {0.2, 0.2, 1}, false},  // an end on the plane
      {{0.2, 0.2, -1}, {0.2, 0.2, 0}, false},
      {{0.2, 0.2, 1}, {0.2, 0.2, 2}, false},
      {{0, 0, 0}, {1, 1, 0}, false},  // in the plane
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toString(c.s0) + " - " + toString(c.s1));
    const Points2 seg{c.s0, c.s1};
    Vec3 n(9, 9, 9);
    double d = 9;
    EXPECT_EQ(segmentCrossesPlane(unitTriangle, seg, n, d), c.crosses);
    expectVec3(n, Vec3(0, 0, 1));  // the plane is stored either way
    EXPECT_EQ(d, 0);
  }

  const Points3 raised{Vec3(0, 0, 2), Vec3(1, 0, 2), Vec3(0, 1, 2)};
  const Points2 seg{Vec3(0, 0, 0), Vec3(0, 0, 3)};
  Vec3 n;
  double d = 0;
  EXPECT_TRUE(segmentCrossesPlane(raised, seg, n, d));
  EXPECT_EQ(d, -2);
}

TEST(Geometry, SegmentPlanePoint) {
  const Vec3 up(0, 0, 1);
  const Points2 across{Vec3(1, 2, -1), Vec3(1, 2, 3)};
  expectVec3(segmentPlanePoint(up, across, 0), Vec3(1, 2, 0));
  expectVec3(segmentPlanePoint(up, across, -2), Vec3(1, 2, 2));
  // The line, not just the segment: a segment above the plane still meets it below its start.
  const Points2 above{Vec3(0, 0, 1), Vec3(0, 0, 2)};
  expectVec3(segmentPlanePoint(up, above, 0), Vec3(0, 0, 0));
  // Parallel to the plane: the start point.
  const Points2 flat{Vec3(3, 4, 5), Vec3(6, 4, 5)};
  expectVec3(segmentPlanePoint(up, flat, 0), Vec3(3, 4, 5));
}

TEST(Geometry, SameSideAndPointInTriangleIncludeTheBoundary) {
  const Vec3 b(0, 0, 0);
  const Vec3 c(1, 0, 0);
  const Vec3 a(0, 1, 0);
  EXPECT_TRUE(sameSide(Vec3(5, 2, 0), a, b, c));
  EXPECT_FALSE(sameSide(Vec3(5, -2, 0), a, b, c));
  EXPECT_TRUE(sameSide(Vec3(5, 0, 0), a, b, c));  // on the line

  struct Case {
    Vec3 p;
    bool inside;
  };
  const Case cases[] = {
      {{0.2, 0.2, 0}, true},   {{0.5, 0, 0}, true},     {{0.5, 0.5, 0}, true},
      {{0, 0, 0}, true},       {{1, 0, 0}, true},       {{0.6, 0.6, 0}, false},
      {{-0.1, 0.2, 0}, false}, {{0.2, -0.1, 0}, false},
  };
  for (const Case& c0 : cases) {
    EXPECT_EQ(pointInTriangle(c0.p, unitTriangle), c0.inside) << toString(c0.p);
  }
}

TEST(Geometry, SegmentHitsTriangle) {
  const Vec3 untouched(-7, -7, -7);

  const Points2 through{Vec3(0.2, 0.2, -1), Vec3(0.2, 0.2, 1)};
  Vec3 hit = untouched;
  EXPECT_TRUE(segmentHitsTriangle(unitTriangle, through, hit));
  expectVec3(hit, Vec3(0.2, 0.2, 0));

  // One end on the plane is no crossing, and the out point is left alone.
  const Points2 endOnPlane{Vec3(0.2, 0.2, 0), Vec3(0.2, 0.2, 1)};
  hit = untouched;
  EXPECT_FALSE(segmentHitsTriangle(unitTriangle, endOnPlane, hit));
  expectVec3(hit, untouched);

  // Crossing the plane beside the triangle: a miss, but the plane point is reported.
  const Points2 beside{Vec3(1, 1, 1), Vec3(1, 1, -1)};
  hit = untouched;
  EXPECT_FALSE(segmentHitsTriangle(unitTriangle, beside, hit));
  expectVec3(hit, Vec3(1, 1, 0));

  // A degenerate triangle has no plane to cross.
  const Points3 collinear{Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(2, 0, 0)};
  hit = untouched;
  EXPECT_FALSE(segmentHitsTriangle(collinear, through, hit));
  expectVec3(hit, untouched);
}

// Strictly closer than the radius: a radius equal to the distance does not touch.
TEST(Geometry, SphereTouchesTriangleEdges) {
  struct Case {
    Vec3 centre;
    double radius;
    bool touches;
  };
  const Case cases[] = {
      {{0.5, -1, 0}, 1.0, false},  // nearest edge T0-T1 at exactly 1
      {{0.5, -1, 0}, std::nextafter(1.0, 2.0), true},
      {{1, 1, 0}, 0.7, false},  // nearest edge T1-T2, at sqrt(0.5)
      {{1, 1, 0}, 0.71, true},
      {{-2, 0.5, 0}, 2.0, false},  // nearest edge T2-T0
      {{-2, 0.5, 0}, 2.5, true},
      {{0.25, 0.25, 3}, 3.0, false},  // above the face, 3 from the face but further from edges
      {{0.25, 0.25, 0}, 0.3, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sphereTouchesTriangleEdges(c.centre, unitTriangle, c.radius), c.touches)
        << toString(c.centre) << " r " << c.radius;
  }
}

TEST(Geometry, LocateInTriangle2D) {
  struct Case {
    std::int32_t px, py;
    Vec2 a, b, c;
    std::int32_t code;
  };
  const Vec2 o(0, 0);
  const Vec2 east(4, 0);
  const Vec2 north(0, 4);
  const Case cases[] = {
      {1, 1, o, east, north, 1},
      {2, 0, o, east, north, 2},  // on A-B
      {0, 2, o, east, north, 3},  // on C-A
      {2, 2, o, east, north, 4},  // on B-C
      {0, 0, o, east, north, 0},  // a vertex
      {4, 0, o, east, north, 0},
      {5, 5, o, east, north, 0},
      {-1, 1, o, east, north, 0},
      // The other winding: the same point, the edges renamed.
      {1, 1, o, north, east, 1},
      {0, 2, o, north, east, 2},
      {2, 0, o, north, east, 3},
      {2, 2, o, north, east, 4},
      // Doubled area 0.4 rounds to 0: degenerate.
      {0, 0, o, east, {0.1, 0.1}, 0},
      {1, 0, o, east, {0.1, 0.1}, 0},
      // (0, 0) sits inside edge A-B. Doubled area 0.5 rounds half to even, to 0; 0.6 rounds to 1.
      {0, 0, {-1, 0}, {1, 0}, {0, 0.25}, 0},
      {0, 0, {-1, 0}, {1, 0}, {0, 0.3}, 2},
      {0, 0, {-1, 0}, {1, 0}, {0, -0.25}, 0},
      {0, 0, {-1, 0}, {1, 0}, {0, -0.3}, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(locateInTriangle2D(c.px, c.py, c.a, c.b, c.c), c.code)
        << "(" << c.px << ", " << c.py << ") in " << toString(c.a) << " / " << toString(c.b)
        << " / " << toString(c.c);
  }
}

TEST(Geometry, BoxesOverlapInclusively) {
  struct Case2 {
    Vec2 aMin, aMax, bMin, bMax;
    bool overlap;
  };
  const Case2 flat[] = {
      {{0, 0}, {1, 1}, {1, 1}, {2, 2}, true},     // touching corners
      {{0, 0}, {1, 1}, {-1, 0.5}, {0, 3}, true},  // touching edge
      {{0, 0}, {4, 4}, {1, 1}, {2, 2}, true},     // contained
      {{0, 0}, {1, 1}, {1.5, 0}, {2, 1}, false}, {{0, 0}, {1, 1}, {0, -2}, {1, -0.5}, false},
  };
  for (const Case2& c : flat) {
    EXPECT_EQ(boxesOverlap2D(c.aMin, c.aMax, c.bMin, c.bMax), c.overlap);
    EXPECT_EQ(boxesOverlap2D(c.bMin, c.bMax, c.aMin, c.aMax), c.overlap);
  }

  EXPECT_TRUE(boxesOverlap3D(Vec3(0, 0, 0), Vec3(1, 1, 1), Vec3(1, 1, 1), Vec3(2, 2, 2)));
  EXPECT_FALSE(boxesOverlap3D(Vec3(0, 0, 0), Vec3(1, 1, 1), Vec3(0, 0, 1.5), Vec3(1, 1, 2)));
  EXPECT_FALSE(boxesOverlap3D(Vec3(0, 0, 2), Vec3(1, 1, 3), Vec3(0, 0, 0), Vec3(1, 1, 1)));
}

TEST(Geometry, PointInBoxIncludesTheFaces) {
  const Vec3 lo(0, 0, 0);
  const Vec3 hi(1, 2, 3);
  const double above = std::nextafter(1.0, 2.0);
  const double below = std::nextafter(0.0, -1.0);
  struct Case {
    Vec3 p;
    bool inside;
  };
  const Case cases[] = {
      {{0, 0, 0}, true},      {{1, 2, 3}, true},        {{0.5, 2, 1}, true},
      {{above, 1, 1}, false}, {{0.5, below, 1}, false}, {{0.5, 1, 3.5}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(pointInBox(c.p, lo, hi), c.inside) << toString(c.p);
}

TEST(Geometry, BezierPoint) {
  const std::array<Vec3, 4> arch{Vec3(0, 0, 0), Vec3(0, 1, 0), Vec3(1, 1, 0), Vec3(1, 0, 0)};
  expectVec3(bezierPoint(arch, 0.0), arch[0]);
  expectVec3(bezierPoint(arch, 1.0), arch[3]);
  expectVec3(bezierPoint(arch, 0.5), Vec3(0.5, 0.75, 0));

  // Evenly spaced control points on a line move at constant speed.
  const std::array<Vec3, 4> line{Vec3(0, 0, 0), Vec3(1, 2, 3), Vec3(2, 4, 6), Vec3(3, 6, 9)};
  expectVec3(bezierPoint(line, 0.25), Vec3(0.75, 1.5, 2.25));
}

TEST(Geometry, PlaneFromPoints) {
  const Vec4 floor = planeFromPoints(Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0));
  EXPECT_EQ(floor.x, 0);
  EXPECT_EQ(floor.y, 0);
  EXPECT_EQ(floor.z, 1);
  EXPECT_EQ(floor.w, 0);

  // 6x + 3y + 2z - 6 = 0, unnormalized.
  const Vec3 p[] = {Vec3(1, 0, 0), Vec3(0, 2, 0), Vec3(0, 0, 3)};
  const Vec4 slant = planeFromPoints(p[0], p[1], p[2]);
  EXPECT_EQ(slant.x, 6);
  EXPECT_EQ(slant.y, 3);
  EXPECT_EQ(slant.z, 2);
  EXPECT_EQ(slant.w, -6);
  for (const Vec3& q : p) EXPECT_EQ(dot(Vec4(q.x, q.y, q.z, 1), slant), 0);
}

TEST(Geometry, ScaleByInterval) {
  Vec3 out(9, 9, 9);
  scaleByInterval(Vec3(1, 2, 3), 5, 3, out);
  expectVec3(out, Vec3(2, 4, 6));
  scaleByInterval(Vec3(1, 2, 3), 3, 5, out);
  expectVec3(out, Vec3(-2, -4, -6));
}

// Behind: not in front by at least e; the signed distance is n.p - n.q, in units of |n|.
TEST(Geometry, ClassifyPointAgainstPlane) {
  const Vec3 n(0, 0, 2);
  const Vec3 q(0, 0, 1);
  struct Case {
    Vec3 p;
    double e;
    PlaneSide side;
    double distance;
  };
  const Case cases[] = {
      {{0, 0, 3}, 0.5, PlaneSide::InFront, 4},
      {{7, 7, 1}, 0.5, PlaneSide::Behind, 0},                     // on the plane
      {{0, 0, 1.2}, 0.5, PlaneSide::Behind, 0.3999999999999999},  // in front, within e
      {{0, 0, 1.25}, 0.5, PlaneSide::InFront, 0.5},               // exactly e: in front
      {{0, 0, -1}, 0.5, PlaneSide::Behind, -4},
      {{0, 0, 1}, 0.0, PlaneSide::InFront, 0},  // no tolerance: on the plane is not behind
  };
  for (const Case& c : cases) {
    double d = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(classifyPointAgainstPlane(c.p, n, q, c.e, d), c.side) << toString(c.p);
    EXPECT_EQ(d, c.distance) << toString(c.p);
  }
}

}  // namespace
