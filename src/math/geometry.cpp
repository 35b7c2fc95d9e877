/*
 * Free functions without state for triangles, segments, planes, boxes and a cubic curve.
 * segmentHitsTriangle chains the others: it takes the triangle's plane, finds where the segment
 * crosses it, and tests that point with three sameSide checks. locateInTriangle2D uses area ratios
 * over a rounded doubled area instead.
 */
#include "math/geometry.h"

#include <cmath>

namespace {

// Round half to even regardless of the floating-point environment's rounding mode.
double roundHalfEven(double v) {
  const double lower = std::floor(v);
  const double fraction = v - lower;
  if (fraction > 0.5) return lower + 1.0;
  if (fraction < 0.5) return lower;
  // At an exact half, fmod tells whether lower is even: 2.5 gives 2, 3.5 gives 4, and -2.5 has
  // floor -3, which is odd, so it gives -2.
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

}  // namespace

Vec3 triangleNormal(Triangle tri) { return normalized(cross(tri[1] - tri[0], tri[2] - tri[0])); }

double planeConstant(const Vec3& n, const Vec3& q) { return -dot(n, q); }

Vec3 closestPointOnSegment(const Vec3& a, const Vec3& b, const Vec3& q) {
  const Vec3 dir = normalized(b - a);
  const double len = distance(a, b);
  // t is q's projection along the segment from a; a negative t clamps to a, and one past the
  // length clamps to b.
  const double t = dot(dir, q - a);
  if (t > 0.0) return t >= len ? b : a + dir * t;
  return a;
}

bool segmentCrossesPlane(Triangle tri, Segment seg, Vec3& n, double& d) {
  n = triangleNormal(tri);
  d = planeConstant(n, tri[0]);
  const double e0 = dot(n, seg[0]) + d;
  const double e1 = dot(n, seg[1]) + d;
  return e1 * e0 < 0.0;
}

Vec3 segmentPlanePoint(const Vec3& n, Segment seg, double d) {
  const Vec3 dir = normalized(seg[1] - seg[0]);
  const double k = dot(n, dir);
  if (k == 0.0) return seg[0];
  // t is measured along the unit direction, so the point may lie beyond either end of the segment.
  const double t = -(dot(seg[0], n) + d) / k;
  return seg[0] + dir * t;
}

bool sameSide(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
  const Vec3 edge = c - b;
  return dot(cross(edge, p - b), cross(edge, a - b)) >= 0.0;
}

bool pointInTriangle(const Vec3& p, Triangle tri) {
  return sameSide(p, tri[0], tri[1], tri[2]) && sameSide(p, tri[1], tri[0], tri[2]) &&
         sameSide(p, tri[2], tri[0], tri[1]);
}

bool segmentHitsTriangle(Triangle tri, Segment seg, Vec3& hit) {
  Vec3 n;
  double d = 0.0;
  if (!segmentCrossesPlane(tri, seg, n, d)) return false;
  hit = segmentPlanePoint(n, seg, d);
  return pointInTriangle(hit, tri);
}

bool sphereTouchesTriangleEdges(const Vec3& centre, Triangle tri, double radius) {
  return distance(centre, closestPointOnSegment(tri[0], tri[1], centre)) < radius ||
         distance(centre, closestPointOnSegment(tri[1], tri[2], centre)) < radius ||
         distance(centre, closestPointOnSegment(tri[2], tri[0], centre)) < radius;
}

std::int32_t locateInTriangle2D(std::int32_t px, std::int32_t py, const Vec2& a, const Vec2& b,
                                const Vec2& c) {
  // Kept as a double: a rounded area beyond the int32 range must not overflow.
  const double s = roundHalfEven((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
  if (s == 0.0) return 0;
  const double x = px;
  const double y = py;
  // u, v and w are the areas of PBC, PCA and PAB over the signed whole, so they are positive
  // inside for either winding; for A(0,0), B(4,0), C(0,4) and P(1,1), s is 16 and u, v, w are
  // 8/16, 4/16 and 4/16, giving 1.
  const double u = ((b.x - x) * (c.y - y) - (c.x - x) * (b.y - y)) / s;
  const double v = ((c.x - x) * (a.y - y) - (a.x - x) * (c.y - y)) / s;
  const double w = ((a.x - x) * (b.y - y) - (b.x - x) * (a.y - y)) / s;
  if (u > 0.0 && v > 0.0 && w > 0.0) return 1;
  // One zero ratio with the other two positive puts P inside that edge; two zeros, at a vertex,
  // fall through to 0.
  if (u > 0.0 && v > 0.0 && w == 0.0) return 2;
  if (u > 0.0 && v == 0.0 && w > 0.0) return 3;
  if (u == 0.0 && v > 0.0 && w > 0.0) return 4;
  return 0;
}

bool boxesOverlap2D(const Vec2& aMin, const Vec2& aMax, const Vec2& bMin, const Vec2& bMax) {
  return bMax.x >= aMin.x && bMin.x <= aMax.x && bMax.y >= aMin.y && bMin.y <= aMax.y;
}

bool boxesOverlap3D(const Vec3& aMin, const Vec3& aMax, const Vec3& bMin, const Vec3& bMax) {
  return bMax.x >= aMin.x && bMin.x <= aMax.x && bMax.y >= aMin.y && bMin.y <= aMax.y &&
         bMax.z >= aMin.z && bMin.z <= aMax.z;
}

bool pointInBox(const Vec3& p, const Vec3& lo, const Vec3& hi) {
  return lo.x <= p.x && p.x <= hi.x && lo.y <= p.y && p.y <= hi.y && lo.z <= p.z && p.z <= hi.z;
}

Vec3 bezierPoint(BezierControls ctrl, double t) {
  const Vec3& p0 = ctrl[0];
  const Vec3& p1 = ctrl[1];
  const Vec3& p2 = ctrl[2];
  const Vec3& p3 = ctrl[3];
  // c, b and a are the power-basis coefficients, so the point is a t^3 + b t^2 + c t + p0.
  const Vec3 c = (p1 - p0) * 3.0;
  const Vec3 b = (p2 - p1) * 3.0 - c;
  const Vec3 a = p3 - p0 - c - b;
  const double t3 = std::pow(t, 3.0);
  return a * t3 + (b * t) * t + c * t + p0;
}

Vec4 planeFromPoints(const Vec3& p0, const Vec3& p1, const Vec3& p2) {
  const double x0 = p0.x, y0 = p0.y, z0 = p0.z;
  const double x1 = p1.x, y1 = p1.y, z1 = p1.z;
  const double x2 = p2.x, y2 = p2.y, z2 = p2.z;
  // (A, B, C) expands to the cross product (p1 - p0) x (p2 - p0), and D is minus the determinant
  // of the three points.
  return {y0 * (z1 - z2) + y1 * (z2 - z0) + y2 * (z0 - z1),
          z0 * (x1 - x2) + z1 * (x2 - x0) + z2 * (x0 - x1),
          x0 * (y1 - y2) + x1 * (y2 - y0) + x2 * (y0 - y1),
          -(x0 * (y1 * z2 - y2 * z1) + x1 * (y2 * z0 - y0 * z2) + x2 * (y0 * z1 - y1 * z0))};
}

void scaleByInterval(const Vec3& v, double a, double b, Vec3& out) { out = v * (a - b); }

PlaneSide classifyPointAgainstPlane(const Vec3& p, const Vec3& n, const Vec3& q, double e,
                                    double& signedDistance) {
  signedDistance = dot(n, p) - dot(n, q);
  // The distance is scaled by |n|; a point exactly e in front counts as InFront.
  return signedDistance < e ? PlaneSide::Behind : PlaneSide::InFront;
}
