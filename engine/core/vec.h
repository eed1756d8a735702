#pragma once
// Small value vectors for positions, scales and directions. Battle space is 2D with z kept at 0,
// yet every transform keeps a z so that depth sorting and 3-vector callers work unchanged.
#include <cmath>

namespace engine {

/// A 2-vector of floats.
struct Vec2 {
  float x = 0.0f;  ///< horizontal
  float y = 0.0f;  ///< vertical

  /// Zero vector.
  constexpr Vec2() = default;
  /// Vector of the two parts.
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  /// Arithmetic part by part, and scaling by a number.
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  /// Exact equality of both parts.
  constexpr bool operator==(const Vec2&) const = default;

  /// Length of the vector.
  float Length() const { return std::sqrt(x * x + y * y); }
  /// Squared length, cheaper for comparisons.
  constexpr float SqrLength() const { return x * x + y * y; }
  /// Unit vector in the same direction, or zero for a (near) zero vector.
  Vec2 Normalized() const {
    const float len = Length();
    return len > 1e-5f ? Vec2{x / len, y / len} : Vec2{};
  }
  /// Dot product.
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  /// Distance between two points.
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  /// Linear blend, t not clamped.
  static constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

/// A 3-vector of floats; z is depth (0 in battle space).
struct Vec3 {
  float x = 0.0f;  ///< horizontal
  float y = 0.0f;  ///< vertical
  float z = 0.0f;  ///< depth

  /// Zero vector.
  constexpr Vec3() = default;
  /// Vector of the parts (z defaults to 0).
  constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  /// A 2-vector lifted to z = 0.
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit on purpose

  /// Arithmetic part by part, and scaling by a number.
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  /// Exact equality of all parts.
  constexpr bool operator==(const Vec3&) const = default;

  /// The x and y parts.
  constexpr Vec2 XY() const { return {x, y}; }
  /// Length of the vector.
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  /// Squared length.
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  /// Unit vector in the same direction, or zero for a (near) zero vector.
  Vec3 Normalized() const {
    const float len = Length();
    return len > 1e-5f ? Vec3{x / len, y / len, z / len} : Vec3{};
  }
  /// Component-wise product (scales).
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  /// Dot product.
  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  /// Distance between two points.
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  /// Linear blend, t not clamped.
  static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  /// (1, 1, 1).
  static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
};

}  // namespace engine
