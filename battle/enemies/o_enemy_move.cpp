// The enemy's walk toward the bunker: the move choice at play start, the three move routines,
// the attack-range test and the height clamp of ground enemies.
#include <cmath>

#include "battle/enemies/enemy_context.h"
#include "battle/enemies/o_enemy.h"
#include "user/util/utile_class_math.h"

using engine::Vec3;
using M = Utile_Class_Math;

void OEnemy::SetMoveProc(EEnemyMoveMode mode) {
  MoveDir = Rand().Range(0, 2) == 0 ? -1.0f : 1.0f;
  switch (mode) {
    case EEnemyMoveMode::Circle: {
      const BattleObjBase* bunker = BunkerObj();
      MoveModeValue = bunker ? M::GetAngle_Z(bunker->GetOffsetPosition(), GetObject()->Position()) : 0.0f;
      MoveProc = &OEnemy::Move_Circle;
      break;
    }
    case EEnemyMoveMode::Spiral:
      MoveModeValue = 0.0f;
      MoveProc = &OEnemy::Move_Spiral;
      break;
    case EEnemyMoveMode::Normal:
    default:
      MoveModeValue = 0.0f;
      MoveProc = &OEnemy::Move_Normal;
      break;
  }
}

float OEnemy::MoveEndDis(const BattleObjBase& bunker) const {
  return enemy_move::MoveEndDis(Atk_DIS, bunker.GetMaxBodySize(), GetMaxBodySize());
}

namespace {
// The course toward `bunker` (none: no bunker to walk at), for a move that has found it already.
enemy_move::Course CourseTo(const OEnemy& enemy, const BattleObjBase* bunker) {
  enemy_move::Course c;
  if (bunker != nullptr) {
    c.bunker = bunker->GetOffsetPosition();
    c.endDis = enemy.MoveEndDis(*bunker);
  }
  c.forwardSpeed = enemy.GetMoveSpeed();
  const TEnemyInfoData* record = enemy.GetTEnemy();
  c.side = record ? record->Dir[0] : 0.0f;
  c.zigHalfTime = enemy.ZigHalfTime;
  c.mapPosScale = enemy.MapPosScale;
  return c;
}
}  // namespace

enemy_move::Course OEnemy::MoveCourse() const { return CourseTo(*this, BunkerObj()); }

bool OEnemy::IsMoveEnd() const {
  if (BunkerObj() == nullptr) return false;
  return enemy_move::IsAtRange(GetPosition(), MoveCourse());
}

namespace {
// GetPosition: below the map's flat panels (where enemies walk) the world place is the local
// one, without a walk up the tree for every step.
enemy_move::Walker WalkerOf(const OEnemy& enemy, float moveDir, float modeValue) {
  return {enemy.GetPosition(), moveDir, modeValue};
}
}  // namespace

void OEnemy::Move_Normal(float dt) {
  const BattleObjBase* bunker = BunkerObj();
  if (bunker == nullptr) return;
  enemy_move::Walker w = WalkerOf(*this, MoveDir, MoveModeValue);
  const bool atRange = enemy_move::StepNormal(w, CourseTo(*this, bunker), dt);
  MoveDir = w.moveDir;
  MoveModeValue = w.modeValue;
  if (atRange) {
    StateChange(EState::Atk, 0.0f);
    return;
  }
  SetPosition(w.position);
}

void OEnemy::Move_Circle(float dt) {
  const BattleObjBase* bunker = BunkerObj();
  if (bunker == nullptr) return;
  enemy_move::Walker w = WalkerOf(*this, MoveDir, MoveModeValue);
  enemy_move::StepCircle(w, CourseTo(*this, bunker), dt);
  MoveDir = w.moveDir;
  MoveModeValue = w.modeValue;
  SetPosition(w.position);
}

void OEnemy::Move_Spiral(float dt) {
  const BattleObjBase* bunker = BunkerObj();
  if (bunker == nullptr) return;
  enemy_move::Walker w = WalkerOf(*this, MoveDir, MoveModeValue);
  const Vec3 before = w.position;
  const bool atRange = enemy_move::StepSpiral(w, CourseTo(*this, bunker), dt);
  MoveDir = w.moveDir;
  MoveModeValue = w.modeValue;
  if (!(w.position == before)) SetPosition(w.position);
  if (atRange) StateChange(EState::Atk, 0.0f);
}

void OEnemy::ApplyScale() {
  if (TEnemy && TEnemy->MoveType == EMoveType::Land) {
    Vec3 pos = GetPosition();
    const float horizon = enemy_context::HorizonWorldY(*this, pos.x);
    if (pos.y > horizon) {
      pos.y = horizon;
      GetObject()->SetPosition(pos);
    }
    // The scale reads the horizon at the same x: the one found here serves.
    ApplyScaleWithHorizon(pos.x, horizon);
    return;
  }
  BattleObjBase::ApplyScale();
}
