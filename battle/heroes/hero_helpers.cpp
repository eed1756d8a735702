#include "battle/heroes/hero_helpers.h"

#include "battle/effects/o_eff.h"
#include "battle/effects/o_eff_timer.h"
#include "battle/enemies/o_enemy.h"
#include "engine/core/object.h"
#include "tables/enemy_tables.h"

namespace hero_helpers {

OEnemy* LiveEnemy(BattleObjBase* target) {
  if (target == nullptr || target->Type != BattleObjType::Enemy) return nullptr;
  OEnemy* e = target->AsEnemy();
  return e != nullptr && !e->IsDie() ? e : nullptr;
}

OEnemy* VisibleEnemy(BattleObjBase* target) {
  OEnemy* e = LiveEnemy(target);
  return e != nullptr && e->IsSearchTarget(false) ? e : nullptr;
}

EEnemyGrade GradeOf(const OEnemy* e) {
  const TEnemyInfoData* info = e->GetTEnemy();
  return info != nullptr ? info->Grade : EEnemyGrade::Normal;
}

void SetLife(OEff* eff, float time) {
  if (auto* timer = dynamic_cast<OEff_Timer*>(eff))
    timer->SetTime(time);
  else
    eff->SetCastingTime(time);
}

void SetUniformScale(OEff* eff, float scale) {
  if (engine::Object* o = eff->GetObject()) o->SetLocalScale(engine::Vec3{scale, scale, 1.0f});
}

float ScaleX(const BattleObjBase* obj) {
  const engine::Object* o = obj->GetObject();
  return o != nullptr ? o->LocalScale().x : 1.0f;
}

float Heading(const BattleObjBase* obj) {
  const engine::Object* o = obj->GetObject();
  return o != nullptr ? o->Rotation() : 0.0f;
}

float PlaneDistance(engine::Vec3 a, engine::Vec3 b) {
  return engine::Vec3::Distance(engine::Vec3{a.x, a.y, 0.0f}, engine::Vec3{b.x, b.y, 0.0f});
}

}  // namespace hero_helpers
