/*
 * Turns the loosely typed targets and effects of battle into what hero code needs, and picks the
 * nearest enemy from a list. The target checks build on one another: a visible enemy is first a
 * living one. The nearest search compares grade, squared distance and number in one pass and falls
 * back on the map's sort only for a full tie. The readers of scale and heading give a neutral
 * value when the object is missing, but the effect or battle object itself must not be null.
 */
#include "battle/heroes/hero_helpers.h"

#include <cmath>
#include <limits>

#include "battle/effects/o_eff.h"
#include "battle/effects/o_eff_timer.h"
#include "battle/enemies/o_enemy.h"
#include "battle/map/o_map.h"
#include "engine/core/object.h"
#include "tables/enemy_tables.h"

namespace hero_helpers {

namespace {

/// Rank of a grade in the search by grade; grades outside the three rank below them all alike.
int GradeRank(EEnemyGrade g) {
  switch (g) {
    case EEnemyGrade::Boss: return 3;
    case EEnemyGrade::Elite: return 2;
    case EEnemyGrade::Normal: return 1;
  }
  return 0;
}

}  // namespace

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

OEnemy* NearestEnemy(OMap& map, engine::Vec3 pos, const std::vector<OEnemy*>& list, bool byGrade, const OEnemy* skip) {
  OEnemy* best = nullptr;
  // Ranks start at 0, so the first entry not skipped beats -1 and sets key and number before
  // either is compared.
  int bestRank = -1;
  float bestKey = 0.0f;
  int bestCuid = 0;
  bool tied = false;  // another entry alike to best in rank, distance and number
  for (OEnemy* e : list) {
    if (e == nullptr || e == skip) continue;
    const int rank = byGrade ? GradeRank(GradeOf(e)) : 0;
    if (rank < bestRank) continue;
    // The sort's key, made the same way.
    float key = (e->GetPosition() - pos).SqrLength();
    // NaN compares false both ways, so such an enemy taken first could never be beaten on
    // distance; infinity lets a finite one replace it.
    if (std::isnan(key)) key = std::numeric_limits<float>::infinity();
    const int cuid = e->GetCuid();
    if (rank > bestRank || key < bestKey || (key == bestKey && cuid < bestCuid)) {
      best = e;
      bestRank = rank;
      bestKey = key;
      bestCuid = cuid;
      tied = false;
    } else if (key == bestKey && cuid == bestCuid && e != best) {
      tied = true;
    }
  }
  if (!tied) return best;
  std::vector<OEnemy*> same;
  for (OEnemy* e : list) {
    // The tied entries all pass this filter, so the list is not empty and front() below is valid.
    if (e != nullptr && e != skip && (!byGrade || GradeRank(GradeOf(e)) == bestRank)) same.push_back(e);
  }
  map.SortNear(pos, same);
  return same.front();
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
