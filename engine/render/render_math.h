#pragma once
// Small value types shared by the animation and render state: vectors, colours, a 4x4 matrix.
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/vec.h"

namespace engine::render {

/// Vectors are the engine's own (engine/core/vec.h).
using engine::Vec2;
using engine::Vec3;

/// Four floats: a texture rectangle (x, y, width, height) or per-particle custom data.
struct Vec4 {
  float x = 0.0F;
  float y = 0.0F;
  float z = 0.0F;
  float w = 0.0F;
  friend bool operator==(Vec4, Vec4) = default;
};

/// Linear RGBA colour, channels usually 0..1 (values above 1 are kept where callers set them).
struct Color {
  float r = 1.0F;
  float g = 1.0F;
  float b = 1.0F;
  float a = 1.0F;
  friend bool operator==(Color, Color) = default;
  /// Opaque white, the neutral tint.
  static constexpr Color White() { return {1.0F, 1.0F, 1.0F, 1.0F}; }
  /// Linear blend from a (t = 0) to b (t = 1); t is not limited.
  static Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
  }
  /// Channel-wise product (tint of a tint).
  friend Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
};

/// Parses "#RRGGBB", "#RRGGBBAA", "RRGGBB" or "RRGGBBAA" (hex, any case). None for anything else.
std::optional<Color> ParseHtmlColor(std::string_view text);

/// Formats as "#RRGGBBAA" with channels limited to 0..1.
std::string ToHtmlColor(Color color);

/// Column-major 4x4 matrix: m[column][row], as graphics APIs keep projections.
struct Matrix4 {
  std::array<std::array<float, 4>, 4> m{};
  /// Identity matrix.
  static Matrix4 Identity();
  /// Element at (row, column).
  [[nodiscard]] float At(int row, int column) const { return m[column][row]; }
  /// Sets the element at (row, column).
  void Set(int row, int column, float value) { m[column][row] = value; }
  /// Matrix product a × b.
  friend Matrix4 operator*(const Matrix4& a, const Matrix4& b);
  /// Transforms a point (w = 1) and divides by the resulting w.
  [[nodiscard]] Vec3 MultiplyPoint(Vec3 p) const;
  /// Inverse; identity when the matrix is singular.
  [[nodiscard]] Matrix4 Inverse() const;
  friend bool operator==(const Matrix4&, const Matrix4&) = default;
};

}  // namespace engine::render
