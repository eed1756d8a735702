#pragma once
// The easing the boss effects pose their parts with.
#include <algorithm>
#include <cmath>
#include <limits>

namespace boss_easing {

/// (t - a) / (b - a) held to [0, 1]; 0 when a = b.
inline float Ramp(float a, float b, float t) {
  if (a == b) return 0.0f;
  return std::clamp((t - a) / (b - a), 0.0f, 1.0f);
}
/// 3x^2 - 2x^3 on x held to [0, 1].
inline float Smooth(float x) {
  const float s = std::clamp(x, 0.0f, 1.0f);
  return s * s * (3.0f - 2.0f * s);
}
/// Smooth of the ramp from a to b.
inline float Smooth(float t, float a, float b) { return Smooth(Ramp(a, b, t)); }
/// x held to [0, 1].
inline float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

/// a and b equal within a relative 1e-6 (and a few of the smallest floats near zero).
inline bool Approx(float a, float b) {
  return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * std::numeric_limits<float>::min());
}

}  // namespace boss_easing
