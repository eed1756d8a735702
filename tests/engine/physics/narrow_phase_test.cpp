#include "engine/physics/narrow_phase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace engine::physics::detail {
namespace {

Piece PointPiece(b2Vec2 p) {
  Piece piece;
  piece.count = 1;
  piece.v[0] = p;
  ComputeAabb(piece);
  return piece;
}

Piece Rounded(std::vector<b2Vec2> corners, float radius) {
  Piece piece;
  piece.count = static_cast<int32_t>(corners.size());
  std::copy(corners.begin(), corners.end(), piece.v);
  piece.radius = radius;
  ComputeAabb(piece);
  return piece;
}

// The overlap test of a point and a rounded polygon and the polygon's own containment test work
// out the point's squared distance to the outline in two places. Around every point (inside, by
// an edge, by a corner, far off) and at every radius within a few steps of the float the
// distance rounds to, where one ulp of difference between the two would change an answer, they
// agree; on convex outlines of every corner count, and on outlines with a repeated or an in-line
// corner.
TEST(NarrowPhase, APointMeetsARoundedPolygonExactlyWhenThePolygonHoldsIt) {
  std::mt19937 rng(2024);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  int agreed = 0;
  for (int round = 0; round < 400; ++round) {
    const int count = 3 + round % 6;
    std::vector<float> angles;
    for (int i = 0; i < count; ++i) angles.push_back(uniform(0, 2 * std::numbers::pi_v<float>));
    std::sort(angles.begin(), angles.end());
    const b2Vec2 middle(uniform(-50, 50), uniform(-50, 50));
    const float size = uniform(0.05f, 20);
    std::vector<b2Vec2> corners;
    for (float a : angles) corners.emplace_back(middle.x + size * std::cos(a), middle.y + size * 0.6f * std::sin(a));
    if (round % 7 == 5) corners[1] = corners[0];                                   // a zero-length edge
    if (round % 7 == 6) corners[1] = 0.5f * (corners[0] + corners[2]);             // three corners in line
    const Piece outline = Rounded(corners, 0.0f);
    for (int probe = 0; probe < 12; ++probe) {
      const b2Vec2 corner = corners[static_cast<size_t>(probe) % corners.size()];
      const b2Vec2 next = corners[(static_cast<size_t>(probe) + 1) % corners.size()];
      const b2Vec2 onEdge = corner + uniform(0, 1) * (next - corner);
      auto nudge = [&](float reach) { return reach * b2Vec2(uniform(-1, 1), uniform(-1, 1)); };
      const b2Vec2 places[] = {middle, onEdge + nudge(0.2f * size), corner + nudge(0.05f * size),
                               middle + nudge(4.0f * size)};
      const b2Vec2 p = places[probe % 4];
      b2Vec2 closest;
      const float distance = DistanceTo(outline, p, &closest);
      std::vector<float> radii = {0.0f, 0.5f * distance, 2.0f * distance + 1.0f};
      float r = distance;
      for (int step = 0; step < 3; ++step) r = std::nextafter(r, 0.0f);
      for (int step = 0; step < 7; ++step, r = std::nextafter(r, INFINITY)) radii.push_back(r);
      for (const float radius : radii) {
        const Piece rounded = Rounded(corners, radius);
        const bool holds = Contains(rounded, p);
        ASSERT_EQ(Overlaps(PointPiece(p), rounded), holds) << "round " << round << " probe " << probe << " radius " << radius;
        ASSERT_EQ(Overlaps(rounded, PointPiece(p)), holds) << "round " << round << " probe " << probe << " radius " << radius;
        ++agreed;
      }
    }
  }
  EXPECT_EQ(agreed, 400 * 12 * 10);
}

}  // namespace
}  // namespace engine::physics::detail
