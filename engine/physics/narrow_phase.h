#pragma once
// Exact tests on convex pieces in world space, for the world's queries.
//
// Every shape is held as one or more pieces: a circle is one point with a radius, a capsule a
// segment with a radius, a box or polygon piece 3..8 counter-clockwise points with no radius.
// Polygons carry no skin: touching counts as overlap and nothing farther does.
#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>

#include <cstdint>

namespace engine::physics::detail {

/// One convex piece in world space. The exact tests read the count, the radius and the points
/// the count names, kept together in front; only the bounds test reads the bounds.
struct Piece {
  int32_t count = 0;
  float radius = 0;  ///< rounding around the points, metres
  b2Vec2 v[8];       ///< 1 (circle), 2 (capsule) or 3..8 (polygon) points
  b2AABB aabb;       ///< exact bounds, rounding included
};

/// Recomputes piece.aabb from its first `count` points and its radius.
inline void ComputeAabbOver(Piece& piece, int32_t count) {
  b2Vec2 lower = piece.v[0];
  b2Vec2 upper = piece.v[0];
  for (int32_t i = 1; i < count; ++i) {
    lower = b2Min(lower, piece.v[i]);
    upper = b2Max(upper, piece.v[i]);
  }
  const b2Vec2 r(piece.radius, piece.radius);
  piece.aabb.lowerBound = lower - r;
  piece.aabb.upperBound = upper + r;
}

/// Recomputes piece.aabb from its points and radius (inline: every rebuild of a moved shape and
/// every exact query box asks for it).
inline void ComputeAabb(Piece& piece) { ComputeAabbOver(piece, piece.count); }

/// ComputeAabb of a piece whose point count is known where it is made (a circle, a box): the same
/// comparisons in the same order, laid out in full.
template <int32_t kCount>
inline void ComputeAabbOf(Piece& piece) {
  ComputeAabbOver(piece, kCount);
}

/// Overlaps of two pieces whose bounds are known to meet: the same answer, without testing the
/// bounds again.
bool OverlapsWithinBounds(const Piece& a, const Piece& b);

/// True when the two pieces share a point (touching counts). The bounds test is inline: most
/// pairs a query meets are turned down by it without a call.
inline bool Overlaps(const Piece& a, const Piece& b) {
  return b2TestOverlap(a.aabb, b.aabb) && OverlapsWithinBounds(a, b);
}

/// True when p lies inside the piece or on its outline.
bool Contains(const Piece& piece, b2Vec2 p);

/// Distance from p to the piece (0 inside) and the closest point of the piece (p itself inside).
float DistanceTo(const Piece& piece, b2Vec2 p, b2Vec2* closest);

/// First entry of the ray p1 + t (p2 - p1), t in [0, maxFraction], into a piece the ray starts
/// outside of. On a hit gives the fraction and the outward unit normal.
bool RayCast(const Piece& piece, b2Vec2 p1, b2Vec2 p2, float maxFraction, float* fraction, b2Vec2* normal);

}  // namespace engine::physics::detail
