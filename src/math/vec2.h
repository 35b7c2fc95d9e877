#pragma once

#include <cstdint>
#include <string>

#include "raylib.h"

// Two-component double vector. A zero length counts as 1, so the zero vector normalizes to itself.
struct Vec2 {
  double x = 0.0;
  double y = 0.0;

  Vec2() = default;
  Vec2(double x_, double y_) : x(x_), y(y_) {}

  void normalize();
};

Vec2 operator+(const Vec2& a, const Vec2& b);
Vec2 operator+(const Vec2& a, double s);
Vec2 operator-(const Vec2& a, const Vec2& b);
Vec2 operator*(const Vec2& a, const Vec2& b);
Vec2 operator*(const Vec2& a, double s);
Vec2 operator/(const Vec2& a, const Vec2& b);
Vec2 operator/(const Vec2& a, double s);
Vec2 operator/(const Vec2& a, std::int32_t n);
bool operator==(const Vec2& a, const Vec2& b);

double dot(const Vec2& a, const Vec2& b);
double cross(const Vec2& a, const Vec2& b);
double length(const Vec2& v);
Vec2 normalized(const Vec2& v);
double distance(const Vec2& a, const Vec2& b);
double angleBetween(const Vec2& a, const Vec2& b);
Vec2 segmentNormal(const Vec2& a, const Vec2& b);
std::string toString(const Vec2& v);

// Component-wise clamp of raylib's float vector; the lower bound wins when lo > hi.
Vector2 clampVector2(Vector2 v, Vector2 lo, Vector2 hi);
