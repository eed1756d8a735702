#pragma once
// The three walk patterns of an enemy toward the bunker, as plain maths over a small state so
// that the enemy's move routines and the tests share one implementation. Angles follow the
// battle's convention: 0 points up (+y), growing counter-clockwise.
#include "engine/core/vec.h"

namespace enemy_move {

/// What a walk changes from frame to frame.
struct Walker {
  engine::Vec3 position;  ///< the enemy's position
  float moveDir = 1.0f;   ///< +1 or -1: zig-zag side or sense of circling
  float modeValue = 0.0f; ///< zig-zag phase (s), orbit angle (degrees) or 0 (spiral)
};

/// What a walk reads, fixed for the frame.
struct Course {
  engine::Vec3 bunker;        ///< the bunker's aim point (its offset position)
  float endDis = 0.0f;        ///< attack range measured between the centres (MoveEndDis)
  float forwardSpeed = 0.0f;  ///< map units per second toward the bunker
  float side = 0.0f;          ///< side speed, turn speed (deg/s) or spiral ratio, by pattern
  float zigHalfTime = 3.75f;  ///< half period of the zig-zag (s)
  float mapPosScale = 1.0f;   ///< perspective factor of the enemy's map position
};

/// MoveEndDis: the attack distance beyond both bodies, plus half of each body.
float MoveEndDis(float atkDis, float bunkerMaxBody, float ownMaxBody);
/// Whether a point stands within range of the bunker: distance less range not above zero, give or
/// take a rounding slack of 1e-5 of the range.
bool IsAtRange(engine::Vec3 position, const Course& course);

/// Straight walk with optional zig-zag. True when the enemy already stood at range (it does
/// not move then and should attack).
bool StepNormal(Walker& w, const Course& c, float dt);
/// Circling while closing in; never reports range by itself (an animation end ends it).
void StepCircle(Walker& w, const Course& c, float dt);
/// Spiral. True when the enemy reached range this frame or stood there: it is then placed
/// exactly at range and should attack.
bool StepSpiral(Walker& w, const Course& c, float dt);
/// Places the walker at range on the line from the bunker through `offset` (or along the
/// orbit angle when `offset` is too short), keeping its z.
void SnapToRange(Walker& w, const Course& c, engine::Vec3 offset, float dis);

}  // namespace enemy_move
