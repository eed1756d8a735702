#pragma once
// Small pieces every hero kind uses on its effects and targets: an effect's life and scale, the
// enemy a target stands for, its grade, an object's heading. Kept beside the hero base so each
// hero file reads the same rule.
#include <vector>

#include "engine/core/vec.h"
#include "tables/table_enums_battle.h"

class BattleObjBase;
class OEff;
class OEnemy;
class OMap;

namespace hero_helpers {

/// The target as a living enemy, else null (a dead enemy, another kind of object, or nothing).
OEnemy* LiveEnemy(BattleObjBase* target);

/// A living enemy that a search without stealth sight sees, else null.
OEnemy* VisibleEnemy(BattleObjBase* target);

/// The enemy's grade from its table row (Normal when it has none).
EEnemyGrade GradeOf(const OEnemy* e);

/// The enemy that the map's SortNear(pos) would put first in list, `skip` left out: the nearest to
/// pos, the older (lower number) on equal distances, a position that is not a number the farthest.
/// With byGrade only the highest grade present counts (bosses, then elites, then the rest; a list
/// of none of these counts whole). One pass without a sorted copy; only two entries alike in both
/// distance and number, where the sort alone decides, go through the map's sort. Null when none.
OEnemy* NearestEnemy(OMap& map, engine::Vec3 pos, const std::vector<OEnemy*>& list, bool byGrade,
                     const OEnemy* skip = nullptr);

/// A timed effect's life: the timer kind's own clock, else the base lifetime.
void SetLife(OEff* eff, float time);

/// Scales the effect's object alike along x and y (z stays 1).
void SetUniformScale(OEff* eff, float scale);

/// The object's local x scale (1 when it has no object).
float ScaleX(const BattleObjBase* obj);

/// The object's heading in degrees (0 when it has no object).
float Heading(const BattleObjBase* obj);

/// Distance between two points on the field's plane (z left out).
float PlaneDistance(engine::Vec3 a, engine::Vec3 b);

}  // namespace hero_helpers
