#pragma once

#include <cstdint>
#include <span>

#include "math/vec2.h"
#include "math/vec3.h"
#include "math/vec4.h"

// Geometric queries on triangles, segments, planes, boxes and a cubic curve. Triangles,
// segments and control polygons are views of consecutive points, so a vertex buffer can be
// queried in place. Boxes are given by their minimum and maximum corners.
using Triangle = std::span<const Vec3, 3>;
using Segment = std::span<const Vec3, 2>;
using BezierControls = std::span<const Vec3, 4>;

// normalized(cross(T1 - T0, T2 - T0)); a degenerate triangle gives the zero vector.
Vec3 triangleNormal(Triangle tri);
// d of the plane n.p + d = 0 through q.
double planeConstant(const Vec3& n, const Vec3& q);
Vec3 closestPointOnSegment(const Vec3& a, const Vec3& b, const Vec3& q);

// True when the segment's ends lie strictly on opposite sides of the triangle's plane; an end on
// the plane gives false. Stores the plane (normal n, constant d) either way.
bool segmentCrossesPlane(Triangle tri, Segment seg, Vec3& n, double& d);
// Where the line through the segment meets the plane n.p + d = 0; its start when parallel.
Vec3 segmentPlanePoint(const Vec3& n, Segment seg, double d);
// True when p lies on a's side of the line through b and c, or on that line.
bool sameSide(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c);
// Inclusive of the edges.
bool pointInTriangle(const Vec3& p, Triangle tri);
// On a crossing, stores the plane point into hit and returns whether it lies in the triangle;
// hit is left as it was when the segment does not cross the plane.
bool segmentHitsTriangle(Triangle tri, Segment seg, Vec3& hit);
// True when some edge is strictly closer to the centre than radius.
bool sphereTouchesTriangleEdges(const Vec3& centre, Triangle tri, double radius);

// Where the integer point (px, py) lies against triangle ABC, either winding:
// 1 inside, 2 on edge A-B, 3 on edge C-A, 4 on edge B-C, 0 outside, on a vertex, or degenerate.
// The doubled signed area is rounded half to even first, so |area x 2| <= 0.5 is degenerate.
std::int32_t locateInTriangle2D(std::int32_t px, std::int32_t py, const Vec2& a, const Vec2& b,
                                const Vec2& c);

// Boxes given as (min, max) corners; touching boxes overlap.
bool boxesOverlap2D(const Vec2& aMin, const Vec2& aMax, const Vec2& bMin, const Vec2& bMax);
bool boxesOverlap3D(const Vec3& aMin, const Vec3& aMax, const Vec3& bMin, const Vec3& bMax);
// Inclusive of the faces.
bool pointInBox(const Vec3& p, const Vec3& lo, const Vec3& hi);

// Cubic Bezier point; t = 0 gives the first control point and t = 1 the last.
Vec3 bezierPoint(BezierControls ctrl, double t);
// (A, B, C, D) with A x + B y + C z + D = 0 through the three points; (A, B, C) not normalized.
Vec4 planeFromPoints(const Vec3& p0, const Vec3& p1, const Vec3& p2);
// out = v * (a - b).
void scaleByInterval(const Vec3& v, double a, double b, Vec3& out);

// Side of a point against the plane through q with normal n, with a tolerance e on the signed
// distance n.p - n.q (in units of |n|). Behind means "not in front by at least e": points on the
// plane and those less than e in front count as Behind. Spanning names the straddling case of
// extended shapes; a single point is never Spanning.
enum class PlaneSide : std::int32_t { Behind = 1, InFront = 2, Spanning = 3 };
PlaneSide classifyPointAgainstPlane(const Vec3& p, const Vec3& n, const Vec3& q, double e,
                                    double& signedDistance);
