#pragma once
// A path recorded from a boss's animation: keys (x, y, t) of a point in the boss's local space
// at an animation time. Between keys the point moves in a straight line; before the first key
// the first point holds, after the last the last.
#include <algorithm>
#include <span>

#include "engine/core/vec.h"

namespace boss_path {

/// The local point at animation time t (z 0); the origin without keys.
inline engine::Vec3 PointAt(std::span<const engine::Vec3> keys, float t) {
  if (keys.empty()) return {};
  if (keys.size() < 2) return {keys.front().x, keys.front().y, 0.0f};
  std::size_t i = keys.size() - 1;
  for (std::size_t k = 1; k + 1 < keys.size(); ++k) {
    if (keys[k].z >= t) {
      i = k;
      break;
    }
  }
  const engine::Vec3 a = keys[i - 1];
  const engine::Vec3 b = keys[i];
  const float span = b.z - a.z;
  const float u = span == 0.0f ? 0.0f : std::clamp((t - a.z) / span, 0.0f, 1.0f);
  return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, 0.0f};
}

}  // namespace boss_path
