// The play area, edge crossings, the bunker ray test, the horizon curve and spawn positions.
#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/map/battle_collider.h"
#include "battle/map/o_map.h"
#include "battle/values/game_value.h"
#include "engine/core/object.h"
#include "engine/render/camera_component.h"
#include "user/util/utile_class_math.h"

namespace {

// Starting value for the nearest-hit and lowest/highest searches below; in GetAreaEdgePoint it
// also marks that neither axis gave a distance.
constexpr float kLargest = std::numeric_limits<float>::max();

// Zero when the two vectors are parallel; SegmentCross relies on that to reject segments without a
// single crossing point.
float Cross(engine::Vec2 a, engine::Vec2 b) { return a.x * b.y - a.y * b.x; }

/// Intersection of p1->p2 with p3->p4 (ends included); none for parallel segments.
bool SegmentCross(engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3, engine::Vec2 p4, engine::Vec2& point) {
  const engine::Vec2 r = p2 - p1, s = p4 - p3, q = p3 - p1;
  const float den = Cross(r, s);
  if (Utile_Class_Math::CheckFloatZero(den)) return false;
  // t is the position along p1->p2 and u the one along p3->p4, so both must lie in 0..1. For
  // (0,0)->(4,0) against (1,-1)->(1,3), den is 16 and t and u are both 4/16 = 0.25, which puts the
  // point at (1,0).
  const float t = Cross(q, s) / den;
  const float u = Cross(q, r) / den;
  if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return false;
  point = p1 + r * t;
  return true;
}

}  // namespace

// --- play area -----------------------------------------------------------------------------------

void OMap::ResetBGSize() {
  // Scales the background evenly so that its sprite height fills the camera's view height: an
  // orthographic size of 6 and a sprite 8 high give 12/8 = 1.5. The horizon is stored in the
  // background's local space, so it is marked dirty after the resize. The play area is refreshed
  // even when there is no background to scale.
  engine::render::CameraComponent* cam = MainCamera();
  if (cam != nullptr && BG.IsValid() && BGSpriteSize.y > 0.0f) {
    const float f = 2.0f * cam->camera.orthographicSize / BGSpriteSize.y;
    BG->SetLocalScale({f, f, 1.0f});
    SetHorizonDirty();
  }
  SetCamArea();
}

void OMap::SetCamArea() {
  engine::render::CameraComponent* cam = MainCamera();
  if (cam == nullptr) return;
  const float h = cam->camera.orthographicSize;
  const float a = cam->camera.Aspect();
  // The order is left, top, bottom, right in x, y, z, w. Size 5 and aspect 2 give {-10, 5, -5,
  // 10}. The area is centred on the world origin and does not include the camera's position.
  CamArea = {-a * h, h, -h, a * h};
}

// Picks a random direction and a random share t of the way from the bunker distance outwards. Each
// axis has its own reach, so the points fill a ring stretched to the shape of the area.
engine::Vec3 OMap::GetRandomPosition(float area) {
  engine::Random& r = Rand();
  const float g = Utile_Class_Math::Get_RandomStatic(r, 0.0f, 360.0f);
  const float t = Utile_Class_Math::Get_RandomStatic(r, 0.0f, 1.0f);
  const engine::Vec3 d = Utile_Class_Math::AngleToDir(g);
  const float b = GameValue::Get_Base_BunkerDis();
  // The bunker distance is taken off here because the return adds it back: with a half width of 10
  // and a bunker distance of 2, ex is 8 and the x factor runs from 2 to 10. A positive area of 3
  // caps ex, so the factor then ends at 5.
  float ex = std::fabs(CamArea.x) - b;
  float ey = std::fabs(CamArea.y) - b;
  if (area > 0.0f) {
    ex = std::min(ex, area);
    ey = std::min(ey, area);
  }
  return {d.x * (b + ex * t), d.y * (b + ey * t), 0.0f};
}

engine::Vec2 OMap::GetAreaEdgePoint(engine::Vec2 pos, float angle) const {
  const engine::Vec3 d = Utile_Class_Math::AngleToDir(angle);
  return GetAreaEdgePoint(pos, engine::Vec2{d.x, d.y});
}

engine::Vec2 OMap::GetAreaEdgePoint(engine::Vec2 pos, engine::Vec2 dir) const {
  const float left = CamArea.x, top = CamArea.y, bottom = CamArea.z, right = CamArea.w;
  // s counts multiples of dir, which need not have unit length. The smaller of the two axis
  // distances is the edge met first: from (0,0) along (1,1) in a 10 by 5 half area, min(10, 5)
  // gives (5,5).
  float s = kLargest;
  // An axis with almost no movement is left out, since dividing by it would give a huge or
  // undefined distance.
  if (std::fabs(dir.x) > 0.000001f) s = dir.x > 0.0f ? (right - pos.x) / dir.x : (left - pos.x) / dir.x;
  if (std::fabs(dir.y) > 0.000001f) s = std::min(s, dir.y > 0.0f ? (top - pos.y) / dir.y : (bottom - pos.y) / dir.y);
  // A direction of nearly zero, or an edge already behind pos, returns pos unchanged.
  if (s == kLargest || s < 0.0f) return pos;
  return pos + dir * s;
}

// Returns the code of the crossing nearest to pos on the way to move: 1 left, 2 right, 3 top or
// horizon, 4 bottom, 0 none. beforDir leaves out the edge with that code, so an object that has
// just turned at an edge does not meet it again at once; 0 leaves out none. Here move is the end
// point of the path, not an offset.
int OMap::Check_CrossArea(engine::Vec2 pos, engine::Vec2 move, int beforDir, engine::Vec2& result, bool checkleft,
                          bool checkright, bool checkup, bool checkdown, bool checktHorizon) {
  const float left = CamArea.x, top = CamArea.y, bottom = CamArea.z, right = CamArea.w;
  result = {0.0f, 0.0f};
  int code = 0;
  float best = kLargest;
  auto offer = [&](bool hit, engine::Vec2 p, int c) {
    if (!hit) return;
    const float d = (p - pos).SqrLength();
    // The strict comparison lets the earlier offer win a tie, so at an exact corner left or right
    // is reported before top or bottom.
    if (d < best) {
      best = d;
      result = p;
      code = c;
    }
  };
  engine::Vec2 p;
  if (checkleft && beforDir != 1) offer(Utile_Class_Math::Check_CrossPoint(pos, move, {left, bottom}, {left, top}, p), p, 1);
  if (checkright && beforDir != 2)
    offer(Utile_Class_Math::Check_CrossPoint(pos, move, {right, bottom}, {right, top}, p), p, 2);
  // The horizon shares code 3 with the top edge, so callers treat both as a ceiling, and a
  // beforDir of 3 switches off both.
  if (checktHorizon && beforDir != 3) {
    engine::Vec3 c;
    const bool hit = TryGetHorizonCross({pos.x, pos.y, 0.0f}, {move.x, move.y, 0.0f}, c);
    offer(hit, {c.x, c.y}, 3);
  }
  if (checkup && beforDir != 3) offer(Utile_Class_Math::Check_CrossPoint(pos, move, {left, top}, {right, top}, p), p, 3);
  if (checkdown && beforDir != 4)
    offer(Utile_Class_Math::Check_CrossPoint(pos, move, {left, bottom}, {right, bottom}, p), p, 4);
  return code;
}

// Unit vector pointing out of the area through the edge with this Check_CrossArea code; an unknown
// code gives the zero vector.
engine::Vec2 OMap::Get_AreaDir_Normalized(int AreaDir) {
  switch (AreaDir) {
    case 1: return {-1.0f, 0.0f};
    case 2: return {1.0f, 0.0f};
    case 3: return {0.0f, 1.0f};
    case 4: return {0.0f, -1.0f};
    default: return {0.0f, 0.0f};
  }
}

// Reflects the direction at the edge named by AreaDir and returns the result as Euler angles, with
// only z set.
engine::Vec3 OMap::GetReflex_Angle(engine::Vec2 move_normalized, int AreaDir) {
  const double r = Utile_Class_Math::GetReflectionAngle360(move_normalized, Get_AreaDir_Normalized(AreaDir));
  return {0.0f, 0.0f, static_cast<float>(r)};
}

engine::Vec2 OMap::GetCrossArea(engine::Vec2 startPos, engine::Vec2 dir) {
  engine::Vec2 result;
  // The largest float would overflow the crossing arithmetic; a reach far past any screen serves.
  const float reach = 1.0e6f;
  // The edge code is dropped here, so a path that crosses no edge yields (0,0), the value
  // Check_CrossArea starts from.
  Check_CrossArea(startPos, startPos + dir * reach, 0, result, true, true, true, true, false);
  return result;
}

bool OMap::TryGetBunkerCross(engine::Vec3 spos, engine::Vec3 dir, float dist, engine::Vec3& cross,
                             engine::Vec3& normal) {
  cross = {};
  normal = {};
  // Both outputs are cleared before the checks, so a false return leaves zero vectors in them.
  BattleObjBase* bunker = GetBunkerObj(0);
  if (bunker == nullptr || bunker->Collider == nullptr || !bunker->Collider->IsShapeEnabled()) return false;
  // The filter is filled on the first call that gets this far and then reused.
  if (!BunkerFilterInit) {
    BunkerFilter.layerMask = engine::physics::LayerTable::MaskOf(8);
    BunkerFilter.includeTriggers = true;
    BunkerFilterInit = true;
  }
  m_World.RayCast({spos.x, spos.y}, {dir.x, dir.y}, dist, BunkerFilter, BunkerHits);
  const engine::physics::ShapeId shape = bunker->Collider->Shape();
  for (const engine::physics::RayHit& hit : BunkerHits) {
    // The cast can report other shapes on the same layer, so the hit must belong to the bunker's
    // own shape. The minimum distance skips the surface a ray starts on; otherwise a shot that has
    // just bounced off would hit again at its starting point.
    if (hit.shape == shape && hit.distance >= 0.002f) {
      cross = {hit.point.x, hit.point.y, 0.0f};
      normal = {hit.normal.x, hit.normal.y, 0.0f};
      return true;
    }
  }
  return false;
}

// --- horizon -------------------------------------------------------------------------------------

engine::Vec2 OMap::SampleHorizonLocal(float t) const {
  const auto& pts = Horizon.points;
  const std::size_t n = pts.size();
  if (n == 0) return {0.0f, 0.0f};
  if (n == 1) return pts[0];
  const float u = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(n - 1);
  std::size_t i = static_cast<std::size_t>(std::floor(u));
  // At t = 1, u equals n - 1, which has no right neighbour. Staying on the last segment with s = 1
  // lands exactly on the last point.
  i = std::min(i, n - 2);
  // The first and last segments lack an outer neighbour, so the end point is used twice.
  const engine::Vec2 p0 = pts[i == 0 ? 0 : i - 1];
  const engine::Vec2 p1 = pts[i];
  const engine::Vec2 p2 = pts[i + 1];
  const engine::Vec2 p3 = pts[std::min(i + 2, n - 1)];
  const float s = u - static_cast<float>(i);
  const float s2 = s * s, s3 = s2 * s;
  return (p1 * 2.0f + (p2 - p0) * s + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * s2 +
          (-p0 + p1 * 3.0f - p2 * 3.0f + p3) * s3) *
         0.5f;
}

engine::Vec3 OMap::SampleHorizonWorld(float t) {
  if (!BG.IsValid()) return GetObject()->Position();
  const engine::Vec2 l = SampleHorizonLocal(t);
  return BG->TransformPoint({l.x, l.y, 0.0f});
}

// Rebuilds the samples and everything derived from them, but only when marked dirty or empty.
// Returns false with fewer than two control points; the cache then stays dirty, so the next call
// tests the points again.
bool OMap::BuildHorizonSamples() {
  if (!horizonCacheDirty && !horizonSamples.empty()) return true;
  if (Horizon.points.size() < 2) {
    horizonSamples.clear();
    horizonPairs.clear();
    horizonBuckets.clear();
    horizonBounded = false;
    horizonCacheDirty = true;
    RefreshHorizonBounds();
    return false;
  }
  const int count = std::max(Horizon.sampleCount, 2);
  horizonSamples.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    horizonSamples[static_cast<std::size_t>(i)] =
        SampleHorizonLocal(static_cast<float>(i) / static_cast<float>(count - 1));
  }
  horizonIncreasing = true;
  for (std::size_t i = 0; i + 1 < horizonSamples.size(); ++i) {
    // Equal x values still count as increasing. The negated test also turns the flag off for a
    // NaN, which would break the ordered look-up.
    if (!(horizonSamples[i].x <= horizonSamples[i + 1].x)) horizonIncreasing = false;
  }
  BuildHorizonBuckets();
  // The height between two samples is a + (b - a) t with t in [0, 1]: it strays from the pair's
  // range by a few roundings of the largest height at most. Samples far from any overflow keep
  // every difference and quotient of the look-up finite.
  constexpr float kFar = 1.0e30f;
  float lo = kLargest, hi = -kLargest, most = 0.0f;
  horizonBounded = true;
  for (const engine::Vec2 s : horizonSamples) {
    if (!(std::fabs(s.x) <= kFar && std::fabs(s.y) <= kFar)) horizonBounded = false;
    lo = std::min(lo, s.y);
    hi = std::max(hi, s.y);
    most = std::max(most, std::fabs(s.y));
  }
  // The added smallest normal float keeps the slack above zero even when the whole horizon lies at
  // height 0.
  const float slack = most * 0x1p-16f + std::numeric_limits<float>::min();
  horizonLowY = lo - slack;
  horizonHighY = hi + slack;
  // This must come before RefreshHorizonBounds, which gives no bounds while the cache is dirty.
  horizonCacheDirty = false;
  RefreshHorizonBounds();
  return true;
}

namespace {

/// The slice of x in the horizon's slice table: never smaller for a larger x.
std::size_t HorizonSlice(float x, float x0, float inv, std::size_t last) {
  const float v = (x - x0) * inv;
  // The cap at 65535 comes before the cast because converting a float too large for an int is
  // undefined. Negative and NaN values go to slice 0.
  return v > 0.0f ? std::min(static_cast<std::size_t>(static_cast<int>(std::min(v, 65535.0f))), last) : 0;
}

/// The first of the horizon's pairs whose right end is at or right of x, by halving (the pairs
/// too many for the slice table).
template <typename Pairs>
[[gnu::noinline]] std::size_t FirstPairReaching(const Pairs& pairs, float x) {
  const auto it = std::lower_bound(pairs.begin(), pairs.end(), x, [](const auto& p, float v) { return p.right < v; });
  return static_cast<std::size_t>(it - pairs.begin());
}

}  // namespace

// Precomputes one line per neighbouring sample pair and a table that maps a slice of x to the
// first pair worth testing. Without increasing samples both stay empty, and EvaluateHorizonWorldY
// scans the samples instead.
void OMap::BuildHorizonBuckets() {
  horizonPairs.clear();
  horizonBuckets.clear();
  horizonBucketInv = 0.0f;
  const std::size_t n = horizonSamples.size();
  if (!horizonIncreasing || n < 2) return;
  horizonPairs.resize(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const engine::Vec2 a = horizonSamples[i], b = horizonSamples[i + 1];
    HorizonPair& p = horizonPairs[i];
    p.right = b.x;
    p.x = a.x;
    p.y = a.y;
    if (Utile_Class_Math::CheckFloatValue(a.x, b.x)) {
      // The height is a.y itself: a.y + (±0 × a t in [0, 1]) keeps a.y to the bit, -0 included.
      p.dx = 1.0f;
      p.dy = std::copysign(0.0f, a.y);
    } else {
      p.dx = b.x - a.x;
      p.dy = b.y - a.y;
    }
  }
  const float x0 = horizonSamples.front().x, span = horizonSamples.back().x - x0;
  // The table stores pair indices in 16 bits, so more pairs than that cannot be listed.
  if (!(span > 0.0f) || !std::isfinite(span) || n - 1 > 0xFFFF) return;  // a binary search then
  const std::size_t count = std::min<std::size_t>(4 * (n - 1), 0x10000);  // most slices hold no sample
  horizonBucketX0 = x0;
  horizonBucketInv = static_cast<float>(count) / span;
  if (!(horizonBucketInv > 0.0f) || !std::isfinite(horizonBucketInv)) {
    horizonBucketInv = 0.0f;
    return;
  }
  horizonBuckets.resize(count);
  std::size_t i = 0;
  // i only moves forward, so filling the table takes one pass over the pairs. Samples at x = 0, 1,
  // 2, 10 give 12 slices of 1/1.2 each; the pairs end in slices 1, 2 and 11, so slices 0 and 1
  // store pair 0, slice 2 stores pair 1 and the rest pair 2.
  for (std::size_t b = 0; b < count; ++b) {
    while (i + 2 < n && HorizonSlice(horizonPairs[i].right, x0, horizonBucketInv, count - 1) < b) ++i;
    horizonBuckets[b] = static_cast<std::uint16_t>(i);
  }
}

std::size_t OMap::HorizonPairOf(float x) const {
  // The pair holding x is the first whose right end is at or right of x (the last one's is).
  if (horizonBuckets.empty()) return FirstPairReaching(horizonPairs, x);
  // The stored pair is never past the right one, because skipped pairs end in an earlier slice
  // than x. The walk below then goes forward: in the example of 0, 1, 2, 10, x = 1.5 falls in
  // slice 1, starts at pair 0 and stops at pair 1. x must not lie beyond the last sample, or
  // nothing would stop the walk.
  std::size_t i = horizonBuckets[HorizonSlice(x, horizonBucketX0, horizonBucketInv, horizonBuckets.size() - 1)];
  while (horizonPairs[i].right < x) ++i;
  return i;
}

// World height of the horizon at worldX: x is taken into background space, the height is read off
// the samples, and the result is taken back to world space. Left and right of the samples the end
// heights continue flat. Without a background or a usable horizon it returns this object's own y.
float OMap::EvaluateHorizonWorldY(float worldX) {
  // Every enemy asks after each of its moves: the samples made and this frame's background read
  // are taken as they stand, without a call.
  const engine::Object* bg = BG.Get();
  const bool built = !horizonCacheDirty && !horizonSamples.empty();
  if (bg == nullptr || (!built && !BuildHorizonSamples()) || horizonSamples.size() < 2) return GetObject()->Position().y;
  // An unturned background (the usual case) maps x and y on their own: no walk up the tree.
  const BGFrame& fr = m_BGFrameValid && m_BGFrameFrame == m_FrameNo ? m_BGFrame : BGFrameNow();
  // With the background at x = 2 and scale 0.5, a worldX of 5 becomes local 6. The division is
  // allowed because simple excludes a zero scale.
  const float x = fr.simple ? (worldX - fr.pos.x) / fr.scale.x : bg->InverseTransformPoint({worldX, bg->Position().y, 0.0f}).x;
  const engine::Vec2 f = horizonSamples.front(), l = horizonSamples.back();
  float y;
  if (horizonIncreasing) {
    // Samples left to right (f.x <= l.x): the line through the pair holding x, its differences
    // made once.
    if (x <= f.x) {
      y = f.y;
    } else if (x < l.x) {
      const HorizonPair& p = horizonPairs[HorizonPairOf(x)];
      y = p.y + p.dy * std::clamp((x - p.x) / p.dx, 0.0f, 1.0f);
    } else {
      y = l.y;
    }
  } else if (x <= std::min(f.x, l.x)) {
    y = f.x <= l.x ? f.y : l.y;
  } else {
    y = f.x <= l.x ? l.y : f.y;
    if (x < std::max(f.x, l.x)) {
      std::size_t i = 0;
      const std::size_t n = horizonSamples.size();
      // Where the curve folds back, several pairs can hold x; the first in sample order decides
      // the height.
      while (i + 1 < n) {
        const engine::Vec2 a = horizonSamples[i], b = horizonSamples[i + 1];
        if ((x >= a.x && x <= b.x) || (x >= b.x && x <= a.x)) break;
        ++i;
      }
      if (i + 1 < n) {
        const engine::Vec2 a = horizonSamples[i], b = horizonSamples[i + 1];
        y = Utile_Class_Math::CheckFloatValue(a.x, b.x)
                ? a.y
                : a.y + (b.y - a.y) * std::clamp((x - a.x) / (b.x - a.x), 0.0f, 1.0f);
      }
    }
  }
  return fr.simple ? fr.pos.y + y * fr.scale.y : bg->TransformPoint({x, y, 0.0f}).y;
}

// Called after the samples are rebuilt and after the background frame is read, since the bounds
// depend on both and either can change last.
void OMap::RefreshHorizonBounds() {
  BGFrame& fr = m_BGFrame;
  fr.bounded = false;
  if (!horizonBounded || horizonCacheDirty || horizonSamples.size() < 2 || !fr.simple) return;
  // Each step of the height's world value keeps its order (a rounding never swaps two values), so
  // it lies between these two, and so does its growth.
  const float a = fr.pos.y + horizonLowY * fr.scale.y, b = fr.pos.y + horizonHighY * fr.scale.y;
  // A negative vertical scale turns the range upside down, so the two ends are sorted again.
  fr.lowY = std::min(a, b);
  fr.highY = std::max(a, b);
  fr.bounded = std::isfinite(fr.lowY) && std::isfinite(fr.highY);
}

// Spares the exact look-up when y is so far from the horizon that the growth is the same at every
// x. On true, horizonY is an end of the range that leads to the same scale, not the height at the
// enemy's x. On false the outputs may not have been written and must not be read.
bool OMap::HorizonBoundFor(float y, float& horizonY, float& growth) {
  // Every moved enemy asks after each frame: the horizon's world heights are this frame's
  // background's, worked out with it (or with the samples, made after it).
  if (!std::isfinite(y) || !BG.IsValid()) return false;
  const BGFrame& fr = m_BGFrameValid && m_BGFrameFrame == m_FrameNo ? m_BGFrame : BGFrameNow();
  if (!fr.bounded) return false;
  const float lo = fr.lowY, hi = fr.highY;
  const float g = Horizon.growDistance * std::fabs(fr.scale.y);
  growth = g;
  // With a horizon between 2 and 4 and a growth distance of 3, y = -2 gives 4/3 and is fully
  // grown. y = 5 gives -1/3 and has not started to grow. y = 3 meets neither test and needs the
  // exact height.
  if ((lo - y) / g >= 1.0f) {
    horizonY = lo;  // grown whole below the lowest point already, so below any
    return true;
  }
  if ((hi - y) / g < 0.0f) {
    horizonY = hi;  // strictly above the highest point: at it, -0 would reach the growth curve
    return true;
  }
  return false;
}

// The growth distance is set in background units, so it is multiplied by the vertical scale;
// without a background it is used as it is.
float OMap::HorizonGrowthNow() {
  const bool current = m_BGFrameValid && m_BGFrameFrame == m_FrameNo;
  return Horizon.growDistance * (BG.IsValid() ? std::fabs((current ? m_BGFrame : BGFrameNow()).scale.y) : 1.0f);
}

float OMap::EvaluateHorizonScale(engine::Vec3 worldPos, bool& finished) {
  // The bound test finds this frame's background and its growth distance: the value that
  // HorizonGrowthNow works out again.
  float yh, g;
  if (!HorizonBoundFor(worldPos.y, yh, g)) {
    yh = EvaluateHorizonWorldY(worldPos.x);
    g = HorizonGrowthNow();
  }
  return HorizonScaleAt(worldPos.y, yh, g, finished);
}

// For callers that already have the horizon height yh; it skips the look-up and the bound test.
float OMap::EvaluateHorizonScale(engine::Vec3 worldPos, float yh, bool& finished) {
  return HorizonScaleAt(worldPos.y, yh, HorizonGrowthNow(), finished);
}

// Turns the depth below the horizon into a scale: startScale at or above it, endScale once y is g
// below it. With no curve, a horizon at 4, g = 2 and y = 3 give p = 0.5, halfway between the two
// scales.
float OMap::HorizonScaleAt(float y, float yh, float g, bool& finished) const {
  finished = false;
  if (Utile_Class_Math::CheckBelowZero(g)) {
    finished = true;
    return Horizon.endScale;
  }
  float p = std::clamp((yh - y) / g, 0.0f, 1.0f);
  // Decided before the curve is applied, so the curve's shape cannot change when growth counts as
  // finished.
  if (p >= 1.0f) finished = true;
  if (Horizon.growCurve) p = Horizon.growCurve->Evaluate(p);
  return Horizon.startScale + p * (Horizon.endScale - Horizon.startScale);
}

// Finds the first point where the path from->to meets the sampled horizon. The path is taken into
// background space, so the samples need no conversion, and only the winning point is taken back.
bool OMap::TryGetHorizonCross(engine::Vec3 from, engine::Vec3 to, engine::Vec3& cross) {
  cross = {};
  if (!BG.IsValid() || !BuildHorizonSamples() || horizonSamples.size() < 2) return false;
  const engine::Object* bg = BG.Get();
  const engine::Vec3 lf = bg->InverseTransformPoint(from), lt = bg->InverseTransformPoint(to);
  const engine::Vec2 a{lf.x, lf.y}, b{lt.x, lt.y};
  bool found = false;
  float best = kLargest;
  engine::Vec2 bestPoint;
  for (std::size_t i = 0; i + 1 < horizonSamples.size(); ++i) {
    engine::Vec2 p;
    if (!SegmentCross(a, b, horizonSamples[i], horizonSamples[i + 1], p)) continue;
    const float d = (p - a).SqrLength();
    // All crossings lie on the same straight path, so the nearest in background space is also the
    // first met in the world, even under uneven scaling.
    if (d < best) {
      best = d;
      bestPoint = p;
      found = true;
    }
  }
  if (!found) return false;
  const engine::Vec3 w = bg->TransformPoint({bestPoint.x, bestPoint.y, 0.0f});
  cross = {w.x, w.y, 0.0f};
  return true;
}

const OMap::BGFrame& OMap::BGFrameNow() {
  const engine::Object* bg = BG.Get();
  if (bg == nullptr) {
    m_BGFrame = {};
    return m_BGFrame;
  }
  // Refreshed once per frame by the late step (and at set-up); the background does not move
  // during a frame.
  if (m_BGFrameFrame != m_FrameNo || !m_BGFrameValid) {
    m_BGFrame.pos = bg->Position();
    m_BGFrame.scale = bg->LossyScale();
    // The short formulas in EvaluateHorizonWorldY handle only an offset and a scale, and they
    // divide by the scale, so any rotation or a zero scale turns them off.
    m_BGFrame.simple = bg->Rotation() == 0.0f && m_BGFrame.scale.x != 0.0f && m_BGFrame.scale.y != 0.0f;
    m_BGFrameFrame = m_FrameNo;
    m_BGFrameValid = true;
    // Must follow the new position, scale and simple flag, as the bounds are worked out from them.
    RefreshHorizonBounds();
  }
  return m_BGFrame;
}

// --- spawning ------------------------------------------------------------------------------------

float OMap::HorizonParamAtWorldX(float worldX) const {
  if (!BG.IsValid() || Horizon.points.size() < 2) return 0.0f;
  const engine::Object* bg = BG.Get();
  const float x = bg->InverseTransformPoint({worldX, bg->Position().y, 0.0f}).x;
  float bestT = 0.0f;
  float bestD = kLargest;
  for (int i = 0; i <= 128; ++i) {
    const float t = static_cast<float>(i) / 128.0f;
    const float d = std::fabs(SampleHorizonLocal(t).x - x);
    if (d < bestD) {
      bestD = d;
      bestT = t;
    }
  }
  return bestT;
}

void OMap::InitSpawnRange() {
  engine::render::CameraComponent* cam = MainCamera();
  if (cam == nullptr) {
    spawnTStart = 0.0f;
    spawnTEnd = 1.0f;
    // Leaving the flag off makes the next spawn on the horizon try again, so the full range serves
    // only until a camera exists.
    IsSpawnInit = false;
    return;
  }
  BuildHorizonSamples();
  const engine::Vec3 c = cam->GetObject()->Position();
  const float h = cam->camera.orthographicSize;
  const float a = cam->camera.Aspect();
  spawnTStart = HorizonParamAtWorldX(c.x - a * h);
  spawnTEnd = HorizonParamAtWorldX(c.x + a * h);
  // A horizon drawn from right to left gives the larger parameter at the left screen edge; the
  // swap keeps start at or below end for the random draw.
  if (spawnTEnd < spawnTStart) std::swap(spawnTStart, spawnTEnd);
  IsSpawnInit = true;
}

engine::Vec3 OMap::GetSpawnPosition(const std::vector<ESpawnType>& types, bool IsBoss) {
  // Type 5 has no case of its own and leads to the random choice in the overload below.
  if (types.empty()) return GetSpawnPosition(5, false);
  const int i = Utile_Class_Math::Get_RandomStatic(Rand(), 0, static_cast<int>(types.size()));
  return GetSpawnPosition(static_cast<int>(types[static_cast<std::size_t>(i)]), IsBoss);
}

// Spawns on the horizon (0), near the top of the view (1), below its bottom (2), or beyond its
// left (3) or right (4) side. Any other type is replaced by a random one and the loop runs again.
engine::Vec3 OMap::GetSpawnPosition(int type, bool IsBoss) {
  engine::render::CameraComponent* cam = MainCamera();
  engine::Random& r = Rand();
  auto top = [&](bool boss) {
    // The range is worked out at the first spawn that needs it, when a camera may exist that was
    // missing earlier.
    if (!IsSpawnInit) InitSpawnRange();
    const float t = boss ? (spawnTStart + spawnTEnd) / 2.0f : Utile_Class_Math::Get_RandomStatic(r, spawnTStart, spawnTEnd);
    return SampleHorizonWorld(t);
  };
  if (cam == nullptr) return top(IsBoss);
  const engine::Vec3 c = cam->GetObject()->Position();
  const float h = cam->camera.orthographicSize;
  const float a = cam->camera.Aspect();
  const float edge = Horizon.spawnEdgeOffset;
  for (;;) {
    switch (type) {
      case 0:
        return top(IsBoss);
      case 1: {
        const float x = IsBoss ? 0.0f : Utile_Class_Math::Get_RandomStatic(r, c.x - a * h, c.x + a * h);
        return {x, c.y + h - edge, 0.0f};
      }
      case 2: {
        const float x = Utile_Class_Math::Get_RandomStatic(r, c.x - a * h, c.x + a * h);
        return {x, c.y - h - edge, 0.0f};
      }
      case 3:
      case 4: {
        // With the camera at x = 0, a half width of 10 and an edge offset of 1, the sides are at
        // -11 and 11.
        const float x = type == 3 ? c.x - (a * h + edge) : c.x + (a * h + edge);
        const float yh = EvaluateHorizonWorldY(x);
        const float yb = c.y - h;
        // The height is drawn between the view's bottom and the horizon at that x. If the horizon
        // is at or below the bottom, there is no range to draw from and the bottom is used.
        const float y = yh <= yb ? yb : Utile_Class_Math::Get_RandomStatic(r, yb, yh);
        return {x, y, 0.0f};
      }
      default:
        type = Utile_Class_Math::Get_RandomStatic(r, 0, 5);
        // A randomly chosen place gets a random position along it, without the centring that
        // bosses get.
        IsBoss = false;
        break;
    }
  }
}

engine::Vec3 OMap::GetSpawnPosition(float ratio) {
  // Reads the stored range without calling InitSpawnRange, so the range must have been set first.
  // With a range of 0.2 to 0.8, a ratio of 0.5 samples the curve at 0.5.
  const float lo = std::min(spawnTStart, spawnTEnd), hi = std::max(spawnTStart, spawnTEnd);
  return SampleHorizonWorld(lo + std::clamp(ratio, 0.0f, 1.0f) * (hi - lo));
}

// --- horizon record ------------------------------------------------------------------------------

bool HorizonData::FromJson(const nlohmann::json& j, HorizonData& out, std::string& error) {
  if (!j.is_object()) {
    error = "expected a horizon record";
    return false;
  }
  // The record is read into a local, so a failure at any point leaves out untouched. Keys that are
  // missing keep the defaults of HorizonData.
  HorizonData h;
  try {
    if (auto it = j.find("points"); it != j.end()) {
      h.points.clear();
      for (const auto& p : *it) {
        if (!p.is_array() || p.size() < 2) {
          error = "horizon points are [x, y] pairs";
          return false;
        }
        h.points.push_back({p[0].get<float>(), p[1].get<float>()});
      }
    }
    if (auto it = j.find("startScale"); it != j.end()) h.startScale = it->get<float>();
    if (auto it = j.find("endScale"); it != j.end()) h.endScale = it->get<float>();
    if (auto it = j.find("growDistance"); it != j.end()) h.growDistance = it->get<float>();
    if (auto it = j.find("sampleCount"); it != j.end()) h.sampleCount = it->get<int>();
    if (auto it = j.find("spawnEdgeOffset"); it != j.end()) h.spawnEdgeOffset = it->get<float>();
    if (auto it = j.find("growCurve"); it != j.end() && !it->is_null()) {
      engine::Curve c;
      if (!engine::Curve::FromJson(*it, c, error)) return false;
      h.growCurve = std::move(c);
    }
  } catch (const std::exception& e) {
    error = std::string("horizon: ") + e.what();
    return false;
  }
  // Sampling divides by the count minus one, so a single sample has no meaning.
  if (h.sampleCount < 2) {
    error = "horizon sampleCount must be at least 2";
    return false;
  }
  out = std::move(h);
  return true;
}

nlohmann::json HorizonData::ToJson() const {
  nlohmann::json pts = nlohmann::json::array();
  for (const auto& p : points) pts.push_back({p.x, p.y});
  nlohmann::json j{{"points", pts},           {"startScale", startScale},     {"endScale", endScale},
                   {"growDistance", growDistance}, {"sampleCount", sampleCount}, {"spawnEdgeOffset", spawnEdgeOffset}};
  // Written only when a curve is set; FromJson reads a missing key as no curve, so the record
  // survives a round trip.
  if (growCurve) j["growCurve"] = growCurve->ToJson();
  return j;
}
