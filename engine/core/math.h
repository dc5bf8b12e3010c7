// Small value types for positions, sizes and scales in reference-canvas units (y points up).
#pragma once

#include <cmath>

namespace ld {

struct Vec2 {
  float x = 0, y = 0;
  // Compares exactly, with no tolerance for rounding.
  friend bool operator==(const Vec2&, const Vec2&) = default;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  Vec2 xy() const { return {x, y}; }
};

// An axis-aligned rectangle given by its centre and size.
struct Rect {
  Vec2 center;
  // May be negative, as for a mirrored object; the tests below use its absolute value.
  Vec2 size;
  // The edges count as inside: a width of 10 centred on 0 contains x = 5.
  bool Contains(Vec2 p) const {
    return std::abs(p.x - center.x) <= std::abs(size.x) * 0.5f && std::abs(p.y - center.y) <= std::abs(size.y) * 0.5f;
  }
  // Rectangles that only touch do not overlap: two of width 10 with centres 10 apart compare 20 <
  // 20.
  bool Overlaps(const Rect& o) const {
    return std::abs(center.x - o.center.x) * 2 < std::abs(size.x) + std::abs(o.size.x) &&
           std::abs(center.y - o.center.y) * 2 < std::abs(size.y) + std::abs(o.size.y);
  }
};

// t is not clamped, so values outside 0..1 extrapolate: from 0 to 10, t = 1.5 gives 15.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)}; }

}  // namespace ld
