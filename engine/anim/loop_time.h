#pragma once
// Time within a looping animation, worked out without a library call for the usual case.
#include <cmath>
#include <cstdint>

namespace engine::anim::detail {

/// std::fmod(time, duration), bit for bit. A time from 0 up to 2^24 durations (duration above 0)
/// is worked out in double precision, where each step is exact: the quotient's product with the
/// duration needs at most 48 bits, the time and that product are both whole multiples of the
/// duration's last float place and less than two durations apart, so their difference needs at
/// most 25 bits; a quotient rounded up past a whole number (the only error the division can make)
/// is put right by adding the duration once. The remainder a float fmod returns is exact too, so
/// the two agree. Anything else (negative, not a number, infinite, a zero duration, a huge
/// quotient) goes to std::fmod.
inline float LoopTime(float time, float duration) {
  if (!(time >= 0.0F) || !(duration > 0.0F) || !(time < duration * 16777216.0F)) {
    return std::fmod(time, duration);
  }
  if (time < duration) return time;
  const double x = time;
  const double y = duration;
  const double q = static_cast<double>(static_cast<std::int64_t>(x / y));
  double r = x - q * y;
  if (r < 0.0) {
    r += y;
  } else if (r >= y) {
    r -= y;
  }
  return static_cast<float>(r);
}

}  // namespace engine::anim::detail
