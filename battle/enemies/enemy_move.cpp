/*
 * Moves an enemy one frame toward the bunker: straight with an optional zig-zag, circling, or in a
 * spiral. A step reads the frame's Course and writes position, side sign and phase back into the
 * Walker, which is all that lasts between frames. The range is a distance between centres, as
 * MoveEndDis gives it: StepNormal stops there, StepCircle never goes inside it, and StepSpiral
 * snaps onto it.
 */
#include "battle/enemies/enemy_move.h"

#include <algorithm>
#include <cmath>

#include "user/util/utile_class_math.h"

namespace enemy_move {

namespace {
using engine::Vec2;
using engine::Vec3;
using M = Utile_Class_Math;

// A walk clipped to the range lands on it only up to rounding; a gap of a few float steps counts
// as standing at range, or the last step would shrink below what a float position can move.
float RangeSlack(float endDis) { return 1e-5f * std::max(1.0f, std::fabs(endDis)); }

// MoveDir of 0 (within 8 smallest floats) would freeze the side motion; it means +1.
void FixMoveDir(Walker& w) {
  if (std::fabs(w.moveDir) <= 8.0f * M::Epsilon) w.moveDir = 1.0f;
}
}  // namespace

float MoveEndDis(float atkDis, float bunkerMaxBody, float ownMaxBody) {
  // A reach of 3 with bodies of 4 and 2 gives 3 + 3 = 6 between the centres.
  return atkDis + (bunkerMaxBody + ownMaxBody) * 0.5f;
}

bool IsAtRange(Vec3 position, const Course& course) {
  const float dis = (position - course.bunker).Length();
  return dis - course.endDis <= RangeSlack(course.endDis);
}

bool StepNormal(Walker& w, const Course& c, float dt) {
  const Vec2 v = c.bunker.XY() - w.position.XY();
  const float len = v.Length();
  const float remaining = len - c.endDis;
  if (remaining <= RangeSlack(c.endDis)) return true;
  Vec2 d = v.SqrLength() <= 0.0001f ? Vec2{0.0f, 1.0f} : v / len;
  FixMoveDir(w);
  const float forward = std::clamp(c.forwardSpeed * dt, 0.0f, remaining);
  // The step that closes the gap drops its side motion: with 0.3 left and 0.5 to walk, forward is
  // 0.3 and side 0.
  const float side = remaining > forward ? c.side * w.moveDir * dt : 0.0f;
  const Vec2 p{d.y, -d.x};
  const Vec2 step = (d * forward + p * side) * c.mapPosScale;
  w.position = {w.position.x + step.x, w.position.y + step.y, w.position.z};
  if (!M::CheckFloatZero(c.side)) {
    w.modeValue += w.moveDir * dt;
    if (std::fabs(w.modeValue) >= c.zigHalfTime) {
      w.moveDir = -w.moveDir;
      // Pinning the phase to the edge keeps long frames from adding up overshoot. The first leg
      // starts at 0, so it lasts half as long as the later ones from edge to edge.
      w.modeValue = w.modeValue < 0.0f ? -c.zigHalfTime : c.zigHalfTime;
    }
  }
  return false;
}

void StepCircle(Walker& w, const Course& c, float dt) {
  w.modeValue = std::fmod(w.modeValue + c.side * dt * w.moveDir, 360.0f);
  const float dis = (w.position.XY() - c.bunker.XY()).Length();
  // Holding the radius at endDis or more also puts a walker that stands too close back out at
  // range.
  const float r = std::max(dis - c.forwardSpeed * dt, c.endDis);
  w.position = c.bunker + M::AngleToDir(w.modeValue) * r;
}

void SnapToRange(Walker& w, const Course& c, Vec3 offset, float dis) {
  const Vec3 dir = dis <= 0.0001f ? M::AngleToDir(w.modeValue) : Vec3{offset.x / dis, offset.y / dis, 0.0f};
  const float z = w.position.z;
  w.position = {c.bunker.x + dir.x * c.endDis, c.bunker.y + dir.y * c.endDis, z};
}

bool StepSpiral(Walker& w, const Course& c, float dt) {
  Vec3 o{w.position.x - c.bunker.x, w.position.y - c.bunker.y, 0.0f};
  float dis = o.XY().Length();
  if (dis - c.endDis > RangeSlack(c.endDis)) {
    if (dis < 0.0001f) return false;
    FixMoveDir(w);
    const Vec2 u = o.XY() / dis;
    const Vec2 t{u.y, -u.x};
    // The inward part always has the full forward speed and the side ratio comes on top: a ratio
    // of 1 gives a path at 45 degrees.
    const Vec2 step = (-u + t * (w.moveDir * c.side)) * (c.forwardSpeed * dt * c.mapPosScale);
    const Vec3 next{w.position.x + step.x, w.position.y + step.y, w.position.z};
    const Vec3 no{next.x - c.bunker.x, next.y - c.bunker.y, 0.0f};
    const float ndis = no.XY().Length();
    if (ndis > c.endDis) {
      w.position = next;
      return false;
    }
    // The step would cross the range, so the snap below uses the direction of the crossing point.
    o = no;
    dis = ndis;
  }
  SnapToRange(w, c, o, dis);
  return true;
}

}  // namespace enemy_move
