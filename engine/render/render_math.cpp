/*
 * Converts colors to and from hex text, and multiplies, applies and inverts 4x4 matrices. Points
 * are column vectors with the translation in column 3, so in a * b the matrix b acts first. Bad
 * color text yields nullopt, while a matrix that cannot be inverted yields the identity.
 */
#include "engine/render/render_math.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace engine::render {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // The cast to unsigned char matters: tolower is undefined for negative values other than EOF.
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // Alpha stays 1 when only six digits are given: "#FF8000" becomes 1, 128/255, 0, 1.
  std::array<float, 4> channels{1.0F, 1.0F, 1.0F, 1.0F};
  for (size_t i = 0; i < text.size() / 2; ++i) {
    const int hi = HexDigit(text[i * 2]);
    const int lo = HexDigit(text[i * 2 + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0F;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string ToHtmlColor(Color color) {
  // Clamping keeps each channel within two digits; 0.5 gives 127.5, rounded to 128 and printed as
  // 80.
  auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F)); };
  // Holds '#', eight digits and the terminating null.
  char buffer[10];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b),
                byte(color.a));
  return buffer;
}

Matrix4 Matrix4::Identity() {
  Matrix4 result;
  for (int i = 0; i < 4; ++i) result.m[i][i] = 1.0F;
  return result;
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
  Matrix4 result;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      float sum = 0.0F;
      for (int k = 0; k < 4; ++k) sum += a.At(row, k) * b.At(k, column);
      result.Set(row, column, sum);
    }
  }
  return result;
}

Vec3 Matrix4::MultiplyPoint(Vec3 p) const {
  const float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
  const float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
  const float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
  float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
  // With w near zero the division is skipped in effect, which avoids infinite coordinates.
  if (std::fabs(w) < 1e-12F) w = 1.0F;
  return {x / w, y / w, z / w};
}

Matrix4 Matrix4::Inverse() const {
  // Gauss-Jordan elimination with partial pivoting, in double for accuracy.
  std::array<std::array<double, 8>, 4> a{};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) a[r][c] = At(r, c);
    // The right half starts as the identity and ends as the inverse.
    a[r][4 + r] = 1.0;
  }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r) {
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    }
    // No usable pivot is left, so the matrix counts as singular.
    if (std::fabs(a[pivot][col]) < 1e-12) return Identity();
    std::swap(a[col], a[pivot]);
    const double inv = 1.0 / a[col][col];
    for (double& v : a[col]) v *= inv;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      // Copied first, because the loop below overwrites a[r][col] at c == col.
      const double f = a[r][col];
      if (f == 0.0) continue;
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  Matrix4 result;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) result.Set(r, c, static_cast<float>(a[r][4 + c]));
  }
  return result;
}

}  // namespace engine::render
