#pragma once
// The engine's random generator: an object, not a global, so that a battle replays exactly
// from its seed. Same results on every platform (no std distributions).
#include <cstdint>

#include "engine/core/vec.h"

namespace engine {

/// Seedable generator (xoshiro128**, seeded through splitmix64).
class Random {
public:
  /// Seeds with `seed`.
  explicit Random(std::uint64_t seed = 0x5eedULL) { Seed(seed); }
  /// Restarts the sequence from `seed`.
  void Seed(std::uint64_t seed);
  /// The seed last given.
  std::uint64_t GetSeed() const { return seed_; }

  /// Raw 32 random bits.
  std::uint32_t NextU32();
  /// Integer in [min, max); gives min when max <= min.
  int Range(int min, int max);
  /// Float in [min, max], both ends reachable; the ends may come in either order.
  float Range(float min, float max);
  /// Float in [0, 1].
  float Value();
  /// Point inside the unit circle (uniform over the disc).
  Vec2 InsideUnitCircle();
  /// Point on the unit circle.
  Vec2 OnUnitCircle();
  /// Point inside the unit sphere.
  Vec3 InsideUnitSphere();
  /// Point on the unit sphere.
  Vec3 OnUnitSphere();

private:
  std::uint64_t seed_ = 0;
  std::uint32_t s_[4] = {};
};

}  // namespace engine
