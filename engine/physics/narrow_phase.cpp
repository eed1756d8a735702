#include "engine/physics/narrow_phase.h"

#include <box2d/b2_distance.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace engine::physics::detail {
namespace {

// Touching within rounding counts as overlap, as in Box2D's own overlap test.
constexpr float kTouchSlack = 10.0f * b2_epsilon;

b2Vec2 ClosestOnSegment(b2Vec2 a, b2Vec2 b, b2Vec2 p) {
  const b2Vec2 ab = b - a;
  const float len2 = b2Dot(ab, ab);
  if (len2 <= 0.0f) return a;
  const float t = std::clamp(b2Dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + t * ab;
}

// Squared distance from p to the piece's points (its core, without the radius).
float CoreDistanceSq(const Piece& piece, b2Vec2 p, b2Vec2* closest) {
  if (piece.count == 1) {
    *closest = piece.v[0];
    return b2DistanceSquared(p, piece.v[0]);
  }
  if (piece.count == 2) {
    *closest = ClosestOnSegment(piece.v[0], piece.v[1], p);
    return b2DistanceSquared(p, *closest);
  }
  bool inside = true;
  for (int32_t i = 0; i < piece.count; ++i) {
    const b2Vec2 a = piece.v[i];
    const b2Vec2 b = piece.v[i + 1 == piece.count ? 0 : i + 1];
    if (b2Cross(b - a, p - a) < 0.0f) {
      inside = false;
      break;
    }
  }
  if (inside) {
    *closest = p;
    return 0.0f;
  }
  float best = b2_maxFloat;
  for (int32_t i = 0; i < piece.count; ++i) {
    const b2Vec2 q = ClosestOnSegment(piece.v[i], piece.v[i + 1 == piece.count ? 0 : i + 1], p);
    const float d2 = b2DistanceSquared(p, q);
    if (d2 < best) {
      best = d2;
      *closest = q;
    }
  }
  return best;
}

bool RayCircle(b2Vec2 center, float radius, b2Vec2 p1, b2Vec2 p2, float maxFraction, float* fraction,
               b2Vec2* normal) {
  const b2Vec2 s = p1 - center;
  const float b = b2Dot(s, s) - radius * radius;
  const b2Vec2 r = p2 - p1;
  const float c = b2Dot(s, r);
  const float rr = b2Dot(r, r);
  const float sigma = c * c - rr * b;
  if (sigma < 0.0f || rr < b2_epsilon) return false;
  float a = -(c + std::sqrt(sigma));
  if (a < 0.0f || a > maxFraction * rr) return false;
  a /= rr;
  *fraction = a;
  b2Vec2 n = s + a * r;
  n.Normalize();
  *normal = n;
  return true;
}

bool RayConvex(const b2Vec2* v, int32_t count, b2Vec2 p1, b2Vec2 p2, float maxFraction, float* fraction,
               b2Vec2* normal) {
  const b2Vec2 d = p2 - p1;
  float lower = 0.0f;
  float upper = maxFraction;
  int32_t index = -1;
  b2Vec2 entryNormal(0.0f, 0.0f);
  for (int32_t i = 0; i < count; ++i) {
    const b2Vec2 e = v[i + 1 == count ? 0 : i + 1] - v[i];
    const b2Vec2 n(e.y, -e.x);  // outward for counter-clockwise points
    const float numerator = b2Dot(n, v[i] - p1);
    const float denominator = b2Dot(n, d);
    if (denominator == 0.0f) {
      if (numerator < 0.0f) return false;
    } else if (denominator < 0.0f && numerator < lower * denominator) {
      lower = numerator / denominator;
      index = i;
      entryNormal = n;
    } else if (denominator > 0.0f && numerator < upper * denominator) {
      upper = numerator / denominator;
    }
    if (upper < lower) return false;
  }
  if (index < 0) return false;
  *fraction = lower;
  entryNormal.Normalize();
  *normal = entryNormal;
  return true;
}

}  // namespace

namespace {

// True when every point of `other` lies beyond one edge of `piece` by more than the slack: a
// separating axis. Both counter-clockwise, without rounding. kCorners 4: both are known to be
// quadrilaterals (a box against a box, the common case), so the loops are laid out in full; the
// same sums in the same order either way. An edge is given up at the first point on its inner
// side or on it: the least gap could then not be positive.
template <int32_t kCorners>
bool EdgeSeparates(const Piece& piece, const Piece& other) {
  const int32_t count = kCorners != 0 ? kCorners : piece.count;
  const int32_t otherCount = kCorners != 0 ? kCorners : other.count;
  for (int32_t i = 0; i < count; ++i) {
    const b2Vec2 a = piece.v[i];
    const b2Vec2 e = piece.v[i + 1 == count ? 0 : i + 1] - a;
    const b2Vec2 outward(e.y, -e.x);
    float nearest = b2_maxFloat;
    int32_t k = 0;
    for (; k < otherCount; ++k) {
      const float gap = b2Dot(outward, other.v[k] - a);
      if (gap <= 0.0f) break;
      nearest = std::min(nearest, gap);
    }
    // nearest is the gap times the edge's length: compare squares, so no root is needed.
    if (k == otherCount && nearest > 0.0f && nearest * nearest > kTouchSlack * kTouchSlack * b2Dot(outward, outward)) {
      return true;
    }
  }
  return false;
}

// Corners of a quadrilateral, four floats at a time: x0 y0 x1 y1 and x2 y2 x3 y3.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));
Float4 FirstCorners(const Piece& piece) {
  Float4 v;
  std::memcpy(&v, static_cast<const void*>(&piece.v[0]), sizeof v);
  return v;
}
Float4 LastCorners(const Piece& piece) {
  static_assert(sizeof(piece.v) >= 2 * sizeof(Float4), "four corners are eight floats");
  Float4 v;
  std::memcpy(&v, static_cast<const void*>(&piece.v[2]), sizeof v);
  return v;
}
bool EveryLane(Int4 mask) {
#if defined(__SSE__)
  return _mm_movemask_ps(std::bit_cast<__m128>(mask)) == 0xF;
#else
  uint64_t halves[2];
  std::memcpy(halves, &mask, sizeof halves);
  return (halves[0] & halves[1]) == ~uint64_t{0};
#endif
}
// A number is finite exactly when its magnitude is at most the largest float; NaN is not.
Int4 FiniteLanes(Float4 v) {
  const Int4 magnitude = std::bit_cast<Int4>(v) & 0x7FFFFFFF;
  return std::bit_cast<Float4>(magnitude) <= std::numeric_limits<float>::max();
}
// Edges that run exactly along the axes: corners 0 and 1 share their y, 1 and 2 their x, 2 and 3
// their y, 3 and 0 their x (a box that is not turned). NaN never passes.
bool Upright(Float4 first, Float4 last) {
  const Float4 even = __builtin_shufflevector(first, last, 0, 4, 1, 5);  // x0 x2 y0 y2
  const Float4 odd = __builtin_shufflevector(first, last, 2, 6, 3, 7);   // x1 x3 y1 y3
  const Float4 facing = __builtin_shufflevector(odd, odd, 1, 0, 2, 3);   // x3 x1 y1 y3
  return EveryLane(even == facing);
}

// Whether two quadrilaterals without rounding overlap, given that their bounds meet. An upright
// box's own edges never separate the other piece then: each edge's outward side along its axis is
// the far side of the box's bounds, so all of the other's corners strictly beyond the edge would
// put the other's bounds strictly beyond the box's, and the bounds would not meet (with finite
// corners each gap has the very sign of that coordinate difference). Only the other piece's edges
// can separate the two.
bool QuadsOverlap(const Piece& a, const Piece& b) {
  const Float4 a0 = FirstCorners(a), a1 = LastCorners(a);
  const Float4 b0 = FirstCorners(b), b1 = LastCorners(b);
  const bool bUpright = Upright(b0, b1);
  if (bUpright || Upright(a0, a1)) {
    if (EveryLane(FiniteLanes(a0) & FiniteLanes(a1) & FiniteLanes(b0) & FiniteLanes(b1))) {
      return bUpright ? !EdgeSeparates<4>(a, b) : !EdgeSeparates<4>(b, a);
    }
  }
  return !EdgeSeparates<4>(a, b) && !EdgeSeparates<4>(b, a);
}

// CoreDistanceSq's value for a piece of 3..8 points, four edges at a time, each lane with the very
// operations the scalar form does on its edge. Lanes past the last edge repeat earlier edges,
// which changes neither whether some edge has p on its outer side nor the least of the edges'
// squared distances (the least of numbers that are not NaN does not depend on the order in which
// they are compared; NaN is passed over in every lane as in the scalar form).
float PolygonDistanceSq(const Piece& piece, b2Vec2 p) {
  const int32_t count = std::min<int32_t>(piece.count, 8);
  // Corner k % count at k, for k = 0..8: edge i runs from corner i to corner i + 1. The first
  // four corners are copied at once, the other four only for a piece that has them (a box's
  // piece does not read the line beyond its corners); those past the count are then written over.
  uint64_t ring[9];
  static_assert(sizeof(piece.v) == 8 * sizeof(uint64_t), "eight corners of two floats");
  std::memcpy(ring, static_cast<const void*>(piece.v), sizeof(piece.v) / 2);
  if (count > 4) std::memcpy(ring + 4, static_cast<const void*>(piece.v + 4), sizeof(piece.v) / 2);
  for (int32_t k = count; k < 9; ++k) ring[k] = ring[k - count];
  const Float4 px{p.x, p.x, p.x, p.x};
  const Float4 py{p.y, p.y, p.y, p.y};
  const Float4 zero{0, 0, 0, 0};
  const Float4 one{1, 1, 1, 1};
  Int4 outside{0, 0, 0, 0};
  Float4 best = Float4{1, 1, 1, 1} * b2_maxFloat;
  for (int32_t first = 0; first < count; first += 4) {
    Float4 lo, hi, nextLo, nextHi;
    std::memcpy(&lo, ring + first, sizeof lo);
    std::memcpy(&hi, ring + first + 2, sizeof hi);
    std::memcpy(&nextLo, ring + first + 1, sizeof nextLo);
    std::memcpy(&nextHi, ring + first + 3, sizeof nextHi);
    const Float4 ax = __builtin_shufflevector(lo, hi, 0, 2, 4, 6);
    const Float4 ay = __builtin_shufflevector(lo, hi, 1, 3, 5, 7);
    const Float4 bx = __builtin_shufflevector(nextLo, nextHi, 0, 2, 4, 6);
    const Float4 by = __builtin_shufflevector(nextLo, nextHi, 1, 3, 5, 7);
    // b2Cross(b - a, p - a) < 0: p on the edge's outer side.
    const Float4 ex = bx - ax, ey = by - ay;
    const Float4 fx = px - ax, fy = py - ay;
    outside |= (ex * fy - ey * fx) < zero;
    // ClosestOnSegment(a, b, p): a + clamp(dot(p - a, ab) / |ab|^2, 0, 1) ab, or a when |ab|^2 <= 0.
    const Float4 len2 = ex * ex + ey * ey;
    Float4 t = (fx * ex + fy * ey) / len2;
    t = t < zero ? zero : t;
    t = one < t ? one : t;
    const Int4 point = len2 <= zero;
    const Float4 qx = point ? ax : ax + t * ex;
    const Float4 qy = point ? ay : ay + t * ey;
    // b2DistanceSquared(p, q), kept when below the best so far.
    const Float4 cx = px - qx, cy = py - qy;
    const Float4 d2 = cx * cx + cy * cy;
    best = d2 < best ? d2 : best;
  }
  if (!EveryLane(outside == Int4{0, 0, 0, 0})) {
    const Float4 halves = __builtin_shufflevector(best, best, 2, 3, 0, 1);
    best = halves < best ? halves : best;
    return best[1] < best[0] ? best[1] : best[0];
  }
  return 0.0f;
}

// CoreDistanceSq without the closest point.
float DistanceSqTo(const Piece& piece, b2Vec2 p) {
  if (piece.count >= 3) return PolygonDistanceSq(piece, p);
  b2Vec2 unused;
  return CoreDistanceSq(piece, p, &unused);
}

// OverlapsWithinBounds for every pair but two quadrilaterals without rounding (out of line: it
// needs a frame on the stack the common case does not).
[[gnu::noinline]] bool RoundedOrOtherOverlap(const Piece& a, const Piece& b) {
  if (a.count >= 3 && b.count >= 3 && a.radius == 0.0f && b.radius == 0.0f) {
    return !EdgeSeparates<0>(a, b) && !EdgeSeparates<0>(b, a);
  }
  if (a.count == 1) {
    const float reach = a.radius + b.radius;
    return DistanceSqTo(b, a.v[0]) <= reach * reach;
  }
  if (b.count == 1) {
    const float reach = a.radius + b.radius;
    return DistanceSqTo(a, b.v[0]) <= reach * reach;
  }
  b2DistanceInput input;
  input.proxyA.Set(a.v, a.count, a.radius);
  input.proxyB.Set(b.v, b.count, b.radius);
  input.transformA.SetIdentity();
  input.transformB.SetIdentity();
  input.useRadii = false;
  b2SimplexCache cache;
  cache.count = 0;  // a fresh cache every time: b2Distance reads it as warm-start data
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  return output.distance <= a.radius + b.radius + kTouchSlack;
}

}  // namespace

bool OverlapsWithinBounds(const Piece& a, const Piece& b) {
  // Two plain quadrilaterals (boxes against swept boxes, the common case): separating axes.
  if (a.count == 4 && b.count == 4 && a.radius == 0.0f && b.radius == 0.0f) return QuadsOverlap(a, b);
  return RoundedOrOtherOverlap(a, b);
}

bool Contains(const Piece& piece, b2Vec2 p) {
  b2Vec2 unused;
  return CoreDistanceSq(piece, p, &unused) <= piece.radius * piece.radius;
}

float DistanceTo(const Piece& piece, b2Vec2 p, b2Vec2* closest) {
  b2Vec2 core;
  const float d = std::sqrt(CoreDistanceSq(piece, p, &core));
  if (d <= piece.radius) {
    *closest = p;
    return 0.0f;
  }
  *closest = core + (piece.radius / d) * (p - core);
  return d - piece.radius;
}

bool RayCast(const Piece& piece, b2Vec2 p1, b2Vec2 p2, float maxFraction, float* fraction, b2Vec2* normal) {
  if (piece.count == 1) return RayCircle(piece.v[0], piece.radius, p1, p2, maxFraction, fraction, normal);
  if (piece.count >= 3) return RayConvex(piece.v, piece.count, p1, p2, maxFraction, fraction, normal);
  // Capsule: the union of its two end circles and the rectangle between them.
  bool hit = false;
  float best = maxFraction;
  float t = 0.0f;
  b2Vec2 n;
  for (int32_t i = 0; i < 2; ++i) {
    if (RayCircle(piece.v[i], piece.radius, p1, p2, best, &t, &n)) {
      hit = true;
      best = t;
      *fraction = t;
      *normal = n;
    }
  }
  b2Vec2 axis = piece.v[1] - piece.v[0];
  if (axis.Normalize() > b2_epsilon && piece.radius > 0.0f) {
    const b2Vec2 side = piece.radius * b2Vec2(-axis.y, axis.x);
    const b2Vec2 rect[4] = {piece.v[0] - side, piece.v[1] - side, piece.v[1] + side, piece.v[0] + side};
    if (RayConvex(rect, 4, p1, p2, best, &t, &n)) {
      hit = true;
      *fraction = t;
      *normal = n;
    }
  }
  return hit;
}

}  // namespace engine::physics::detail
