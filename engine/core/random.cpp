/*
 * Expands a 64-bit seed into four 32-bit state words and derives every result from them through
 * NextU32. Integer ranges scale a raw draw, while floats, circle points and sphere points build on
 * Value. Each draw advances the shared state, so a replay needs the same calls in the same order.
 */
#include "engine/core/random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
// Advances `state` by reference, so successive calls yield different words.
std::uint64_t SplitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
constexpr std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
  seed_ = seed;
  std::uint64_t state = seed;
  const std::uint64_t a = SplitMix64(state);
  const std::uint64_t b = SplitMix64(state);
  s_[0] = static_cast<std::uint32_t>(a);
  s_[1] = static_cast<std::uint32_t>(a >> 32);
  s_[2] = static_cast<std::uint32_t>(b);
  s_[3] = static_cast<std::uint32_t>(b >> 32);
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state never leaves zero
}

std::uint32_t Random::NextU32() {
  const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  // Saved before s_[1] is overwritten below; the later xor needs the old value.
  const std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int Random::Range(int min, int max) {
  // An empty range consumes no draw, so the sequence stays where it was.
  if (max <= min) return min;
  // Widened first because max - min can overflow int.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Lemire's multiply-and-reject: unbiased for every span.
  std::uint64_t m = static_cast<std::uint64_t>(NextU32()) * span;
  std::uint32_t low = static_cast<std::uint32_t>(m);
  if (low < span) {
    // Equals 2^32 mod span. For span 6 it is 4, so a low half of 0 to 3 is redrawn; one call may
    // thus use several draws.
    const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ULL - span) % span);
    while (low < threshold) {
      m = static_cast<std::uint64_t>(NextU32()) * span;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32));
}

float Random::Value() {
  // 24 bits over 2^24 - 1 steps, so both 0 and 1 come out.
  return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vec2 Random::OnUnitCircle() {
  const float angle = Value() * 2.0f * std::numbers::pi_v<float>;
  return {std::cos(angle), std::sin(angle)};
}

// The square root evens out density: a quarter of the area lies within radius 0.5, and sqrt(0.25)
// = 0.5.
Vec2 Random::InsideUnitCircle() { return OnUnitCircle() * std::sqrt(Value()); }

Vec3 Random::OnUnitSphere() {
  // Bands of equal height on a sphere have equal area, so a uniform z favours no latitude.
  const float z = Range(-1.0f, 1.0f);
  const float angle = Value() * 2.0f * std::numbers::pi_v<float>;
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

// Volume grows with the radius cubed, hence the cube root.
Vec3 Random::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

}  // namespace engine
