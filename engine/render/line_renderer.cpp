/*
 * Stores the points of lines and trails and computes their world bounds. A line's points change
 * only when a caller sets them, whereas a trail ages, drops and adds its own in Advance, which
 * LateUpdate drives with the frame's time and the object's position. Both bounds go through
 * PointBounds, which expects world points.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>
#include <limits>

#include "engine/core/time.h"

namespace engine::render {

namespace {

template <typename Range, typename Get>
Rect PointBounds(const Range& points, Get get) {
  // Without this return the starting extremes below would come out as a huge inverted rectangle.
  if (points.empty()) return {};
  float minX = std::numeric_limits<float>::max();
  float minY = minX;
  // lowest() is the most negative float; min() would be a tiny positive one and break bounds that
  // lie wholly below zero.
  float maxX = std::numeric_limits<float>::lowest();
  float maxY = maxX;
  for (const auto& p : points) {
    const Vec3 w = get(p);
    minX = std::min(minX, w.x);
    minY = std::min(minY, w.y);
    maxX = std::max(maxX, w.x);
    maxY = std::max(maxY, w.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= PositionCount()) return;
  positions_[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) return {};
  return positions_[static_cast<size_t>(index)];
}

Vec3 LineRenderer::GetWorldPosition(int index) const {
  const Vec3 p = GetPosition(index);
  if (useWorldSpace || GetObject() == nullptr) return p;
  return GetObject()->TransformPoint(p);
}

Rect LineRenderer::Bounds() const {
  std::vector<Vec3> world;
  world.reserve(positions_.size());
  // Points are transformed one by one before measuring, so the box stays tight when the object is
  // rotated.
  for (int i = 0; i < PositionCount(); ++i) world.push_back(GetWorldPosition(i));
  return PointBounds(world, [](const Vec3& v) { return v; });
}

void TrailRenderer::Advance(float dt, Vec3 head) {
  // One pass ages the points and keeps those still young enough, in order. The oldest come first,
  // so usually only a few in front go, and the rest move down over them.
  const float older = std::max(dt, 0.0F);
  const float limit = time;
  auto kept = points_.begin();
  for (auto p = points_.begin(); p != points_.end(); ++p) {
    p->age += older;
    // A point exactly at the limit stays. With a limit of 5 and dt 0.25, ages 4.9 and 4.5 become
    // 5.15 and 4.75: the first goes and the second moves into its place.
    if (p->age > limit) continue;
    if (kept != p) *kept = *p;
    ++kept;
  }
  points_.erase(kept, points_.end());
  if (!emitting) return;
  // The distance is measured from the newest surviving point. Once all have expired, a new one is
  // added even if the object stands still.
  if (points_.empty() || (head - points_.back().position).Length() >= minVertexDistance) {
    points_.push_back({head, 0.0F});
  }
}

Rect TrailRenderer::Bounds() const {
  return PointBounds(points_, [](const Point& p) { return p.position; });
}

void TrailRenderer::LateUpdate() {
  if (GetObject() == nullptr) return;
  Advance(GetTime().DeltaTime(), GetObject()->Position());
}

}  // namespace engine::render
