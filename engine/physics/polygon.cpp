/*
 * Checks a polygon outline and cuts it into convex counter-clockwise pieces of at most
 * kMaxPiecePoints points. DecomposePath drives the work in a fixed order: reject bad input, weld,
 * test for self-contact, fix the winding, then keep the outline whole or triangulate and merge it.
 * Each step relies on the ones before it, so the order matters. Between the steps a piece is a
 * list of indices into the cleaned points, which lets neighbours be matched by exact index instead
 * of by comparing coordinates. The file keeps no mutable state.
 */
#include "engine/physics/polygon.h"

#include <algorithm>
#include <cmath>

#include "engine/services/name_table.h"

namespace engine::physics {
namespace {

constexpr engine::detail::NameEntry<PolygonStatus> kStatusNames[] = {
    {PolygonStatus::Ok, "Ok"},
    {PolygonStatus::TooFewPoints, "TooFewPoints"},
    {PolygonStatus::TooManyPoints, "TooManyPoints"},
    {PolygonStatus::NotFinite, "NotFinite"},
    {PolygonStatus::Degenerate, "Degenerate"},
    {PolygonStatus::SelfIntersecting, "SelfIntersecting"},
    {PolygonStatus::InvalidTarget, "InvalidTarget"},
};

// Positive when b lies counter-clockwise of a, zero when they are parallel; every winding test
// below depends on this sign.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float LengthSq(Vec2 a) { return a.x * a.x + a.y * a.y; }

// Distance of b from the line through a and c, or from a when a and c coincide.
float DistanceFromLine(Vec2 a, Vec2 b, Vec2 c) {
  const Vec2 ac = c - a;
  const float len = std::sqrt(LengthSq(ac));
  if (len <= 0.0f) return std::sqrt(LengthSq(b - a));
  // The cross product is base times height, so dividing by the base leaves the height: a (0,0), c
  // (4,0), b (1,3) gives 12 / 4 = 3. The line is unbounded, so a spike whose tip lies beyond c
  // also measures 0.
  return std::fabs(Cross(ac, b - a)) / len;
}

// Drops repeated points and points on the line through their neighbours (spikes included),
// until none is left to drop.
void Clean(std::vector<Vec2>& pts) {
  bool changed = true;
  while (changed && pts.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
      const size_t n = pts.size();
      const Vec2 prev = pts[(i + n - 1) % n];
      const Vec2 cur = pts[i];
      const Vec2 next = pts[(i + 1) % n];
      if (LengthSq(cur - prev) < kWeldDistance * kWeldDistance ||
          DistanceFromLine(prev, cur, next) < kWeldDistance) {
        pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        // Removing a point gives its neighbours new neighbours, so the scan starts over. Each pass
        // but the last removes one point, which bounds the loop.
        break;
      }
    }
  }
  if (pts.size() == 2 && LengthSq(pts[1] - pts[0]) < kWeldDistance * kWeldDistance) pts.pop_back();
}

int Orientation(Vec2 a, Vec2 b, Vec2 c) {
  // The sign is taken with no tolerance: 1 for a left turn, -1 for a right turn, 0 for exactly
  // collinear points.
  const float v = Cross(b - a, c - a);
  return (v > 0.0f) - (v < 0.0f);
}

bool OnSegment(Vec2 a, Vec2 b, Vec2 p) {
  // Only a bounding-box test, so it is meaningful only once p is known to be collinear with a and
  // b; SegmentsTouch calls it only for an orientation of 0.
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

// Closed segments ab and cd share a point.
bool SegmentsTouch(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const int o1 = Orientation(a, b, c);
  const int o2 = Orientation(a, b, d);
  const int o3 = Orientation(c, d, a);
  const int o4 = Orientation(c, d, b);
  if (o1 != o2 && o3 != o4) return true;
  // Collinear segments have four zero orientations and slip past the test above; here they count
  // as touching when an end of one falls within the other.
  return (o1 == 0 && OnSegment(a, b, c)) || (o2 == 0 && OnSegment(a, b, d)) ||
         (o3 == 0 && OnSegment(c, d, a)) || (o4 == 0 && OnSegment(c, d, b));
}

bool IsSimple(const std::vector<Vec2>& pts) {
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a = pts[i];
    const Vec2 b = pts[(i + 1) % n];
    // Starting at i + 2 skips the next edge, which shares a corner with edge i and would count as
    // touching.
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      if (SegmentsTouch(a, b, pts[j], pts[(j + 1) % n])) return false;
    }
  }
  return true;
}

// Strictly convex at every corner (counter-clockwise input).
bool IsConvex(std::span<const Vec2> pts) {
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a = pts[(i + n - 1) % n];
    const Vec2 b = pts[i];
    const Vec2 c = pts[(i + 1) % n];
    // Looks at one corner at a time, so an outline winding round more than once, such as a
    // five-pointed star, would pass; DecomposePath runs IsSimple first for that reason.
    if (Cross(b - a, c - b) <= 0.0f || DistanceFromLine(a, b, c) < kWeldDistance) return false;
  }
  return true;
}

bool InTriangleOrOnEdge(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Needs a counter-clockwise triangle. Points on an edge count as inside, so an ear that another
  // corner merely touches is not clipped.
  return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
}

using Piece = std::vector<int>;  // indices into the cleaned outline, counter-clockwise

bool Triangulate(const std::vector<Vec2>& pts, std::vector<Piece>& triangles) {
  std::vector<int> ring(pts.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
  // Ear clipping: each round cuts off one convex corner whose triangle holds no other ring point,
  // so n points end as n - 2 triangles.
  while (ring.size() > 3) {
    bool clipped = false;
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
      const int ia = ring[(i + n - 1) % n];
      const int ib = ring[i];
      const int ic = ring[(i + 1) % n];
      const Vec2 a = pts[static_cast<size_t>(ia)];
      const Vec2 b = pts[static_cast<size_t>(ib)];
      const Vec2 c = pts[static_cast<size_t>(ic)];
      if (Cross(b - a, c - b) <= 0.0f) continue;  // reflex corner
      bool blocked = false;
      for (int other : ring) {
        if (other == ia || other == ib || other == ic) continue;
        if (InTriangleOrOnEdge(pts[static_cast<size_t>(other)], a, b, c)) {
          blocked = true;
          break;
        }
      }
      if (blocked) continue;
      triangles.push_back({ia, ib, ic});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) return false;  // only when rounding hides every ear
  }
  triangles.push_back({ring[0], ring[1], ring[2]});
  return true;
}

std::vector<Vec2> PointsOf(const Piece& piece, const std::vector<Vec2>& pts) {
  std::vector<Vec2> out;
  out.reserve(piece.size());
  for (int i : piece) out.push_back(pts[static_cast<size_t>(i)]);
  return out;
}

// Joins p and q along a shared edge when the result stays convex and small enough.
bool TryMerge(const Piece& p, const Piece& q, const std::vector<Vec2>& pts, Piece& merged) {
  // The two ends of the shared edge are counted in both pieces: two triangles join into 3 + 3 - 2
  // = 4 points, while 8 and 3 would make 9 and are refused.
  if (p.size() + q.size() - 2 > static_cast<size_t>(kMaxPiecePoints)) return false;
  for (size_t u = 0; u < p.size(); ++u) {
    const int a = p[u];
    const int b = p[(u + 1) % p.size()];
    for (size_t v = 0; v < q.size(); ++v) {
      // Both pieces run counter-clockwise, so a shared edge a-b in p appears as b-a in q.
      if (q[v] != b || q[(v + 1) % q.size()] != a) continue;
      // With p = {0,1,2} and q = {0,2,3} the shared edge is 2-0, and merged becomes 0,1,2 and then
      // 3. It is overwritten even when the convexity test then fails, so it counts only on true.
      merged.clear();
      for (size_t k = 0; k < p.size(); ++k) merged.push_back(p[(u + 1 + k) % p.size()]);  // b .. a
      for (size_t k = 2; k < q.size(); ++k) merged.push_back(q[(v + k) % q.size()]);      // after a .. before b
      return IsConvex(PointsOf(merged, pts));
    }
  }
  return false;
}

}  // namespace

std::string_view ToString(PolygonStatus status) {
  const std::string_view name = engine::detail::NameOf<PolygonStatus>(kStatusNames, status);
  return name.empty() ? std::string_view("Unknown") : name;
}

std::optional<PolygonStatus> ParsePolygonStatus(std::string_view name) {
  return engine::detail::ParseName<PolygonStatus>(kStatusNames, name);
}

float SignedArea(std::span<const Vec2> path) {
  // Summed in double because far from the origin the products are large and nearly cancel.
  double area = 0.0;
  const size_t n = path.size();
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a = path[i];
    const Vec2 b = path[(i + 1) % n];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return static_cast<float>(area * 0.5);
}

PolygonStatus DecomposePath(std::span<const Vec2> path, std::vector<ConvexPiece>& out) {
  if (path.size() < 3) return PolygonStatus::TooFewPoints;
  if (path.size() > static_cast<size_t>(kMaxPathPoints)) return PolygonStatus::TooManyPoints;
  for (Vec2 p : path) {
    // Must precede Clean: comparisons with NaN are false, so such a point would not be welded
    // away.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return PolygonStatus::NotFinite;
  }
  std::vector<Vec2> pts(path.begin(), path.end());
  // Must precede IsSimple: a repeated point makes a zero-length edge, and the edges on either side
  // of it would then meet and be reported as a self-intersection.
  Clean(pts);
  if (pts.size() < 3) return PolygonStatus::Degenerate;
  if (!IsSimple(pts)) return PolygonStatus::SelfIntersecting;
  const float area = SignedArea(pts);
  if (std::fabs(area) < kMinPolygonArea) return PolygonStatus::Degenerate;
  // IsConvex, Triangulate and TryMerge all expect counter-clockwise points.
  if (area < 0.0f) std::reverse(pts.begin(), pts.end());

  std::vector<Piece> pieces;
  if (IsConvex(pts) && pts.size() <= static_cast<size_t>(kMaxPiecePoints)) {
    Piece all(pts.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    pieces.push_back(std::move(all));
  } else {
    if (!Triangulate(pts, pieces)) return PolygonStatus::Degenerate;
    // Greedy merge of neighbouring pieces along their shared diagonals.
    Piece merged;
    bool joined = true;
    while (joined) {
      joined = false;
      // Both loops stop after a join, since the erase shifts later pieces and the grown piece may
      // now fit earlier ones. Each join removes one piece, so the search ends.
      for (size_t i = 0; i < pieces.size() && !joined; ++i) {
        for (size_t j = i + 1; j < pieces.size() && !joined; ++j) {
          if (TryMerge(pieces[i], pieces[j], pts, merged)) {
            pieces[i] = merged;
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
            joined = true;
          }
        }
      }
    }
  }

  // out may already hold pieces, so success is judged by growth past this size.
  const size_t first = out.size();
  for (const Piece& piece : pieces) {
    ConvexPiece convex;
    // Stays within the fixed array because both the whole-outline branch and TryMerge cap a piece
    // at kMaxPiecePoints.
    for (int i : piece) convex.points[static_cast<size_t>(convex.count++)] = pts[static_cast<size_t>(i)];
    const std::span<const Vec2> points(convex.points.data(), static_cast<size_t>(convex.count));
    // Slivers left by the triangulation are dropped; they hold no area worth testing and would
    // only feed near-collinear points to the narrow phase.
    if (SignedArea(points) < kMinPolygonArea * 0.01f || !IsConvex(points)) continue;
    out.push_back(convex);
  }
  if (out.size() == first) return PolygonStatus::Degenerate;
  return PolygonStatus::Ok;
}

}  // namespace engine::physics
