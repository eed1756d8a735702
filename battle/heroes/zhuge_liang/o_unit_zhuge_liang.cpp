/*
 * Launches a volley of weapons, turns each weapon's landing point into a lasting damage field, and
 * lets the field's hits apply slow, attack-down, knockback, freezing and pull. Control passes
 * through effect callbacks: a weapon's end opens a field, the field's trigger runs the hit checks,
 * and its end may start a timer that sets off an explosion. Those callbacks hold a Ref and test
 * it, since the hero may be gone when they run. MainAtkList is the shared record of open main
 * fields, filled when a field starts, cleared of it when it ends, and read by the Sun Shangxiang
 * team-up. Stats, buffs and damage are looked up by attack number, so passing another number
 * changes the whole tuning of a hit.
 */
#include "battle/heroes/zhuge_liang/o_unit_zhuge_liang.h"

#include <algorithm>

#include "tables/enemy_tables.h"
#include "battle/effects/o_eff.h"
#include "battle/effects/o_eff_move.h"
#include "battle/effects/o_eff_timer.h"
#include "battle/enemies/o_enemy.h"
#include "battle/heroes/guan_yu/o_unit_guan_yu.h"
#include "battle/heroes/hero_helpers.h"
#include "battle/map/o_map.h"
#include "battle/values/game_value.h"
#include "battle/values/stat_mng.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "user/util/utile_class_math.h"

namespace {
using hero_helpers::GradeOf;
using hero_helpers::LiveEnemy;
using hero_helpers::ScaleX;
using hero_helpers::SetLife;
using hero_helpers::SetUniformScale;
constexpr int A(OUnit_ZhugeLiang::AtkName a) { return static_cast<int>(a); }
using Atk = OUnit_ZhugeLiang::AtkName;

constexpr float kExplosionLife = 2.0f;
// Wait between a main field's end and its closing explosion.
constexpr float kEndExplosionDelay = 0.4f;
// Wait between the first attack-down explosion and its repeat.
constexpr float kSecondExplosionDelay = 0.2f;
}  // namespace

// Keeps the frame time because Check_Main_Pull runs inside a trigger callback, which is given no
// delta of its own.
void OUnit_ZhugeLiang::TimeCheck(float deltatime) {
  OUnit::TimeCheck(deltatime);
  FrameDeltaTime = deltatime;
}

void OUnit_ZhugeLiang::StartActiveAtk() {
  OUnit::StartActiveAtk();
  StartAtk_Main();
}

// --- volley ------------------------------------------------------------------------------------

void OUnit_ZhugeLiang::StartAtk_Main() {
  // Effects outlive a hero taken off the map: their callbacks hold a checkable handle.
  const engine::Ref<OUnit_ZhugeLiang> self(this);
  OMap* map = Map();
  if (map == nullptr) return;
  const int n = GetCnt(A(Atk::Main), 1);
  const float speed = GetSpeed(A(Atk::Main));
  const engine::Vec3 from = GetAtkPosition();
  // Both lists live for one volley and grow with each weapon, so later weapons can keep away from
  // earlier landing points and from enemies already chosen.
  std::vector<engine::Vec3> points;
  std::vector<OEnemy*> picked;
  for (int i = 0; i < n; ++i) {
    const engine::Vec3 point = GetTargetPos_Main(points, picked);
    // Only the first weapon's point sets the hero's target position; the rest of the volley leaves
    // it alone.
    if (i == 0) SetTargetPos(point);
    points.push_back(point);
    OEff* eff = map->Load_Eff(EEffName::Zhuge_Liang_Weapon, GetElement(), GetUnitIdx());
    auto* weapon = dynamic_cast<OEff_Move*>(eff);
    // An effect of another type is removed so it doesn't stay loaded. Its point is already in the
    // list, so the lost weapon still pushes later ones elsewhere.
    if (weapon == nullptr) {
      if (eff != nullptr) eff->Remove();
      continue;
    }
    weapon->SetSpeed(speed);
    weapon->SetCastingTime(0.0f);
    weapon->SetPosition(from);
    if (engine::Object* o = weapon->GetObject()) {
      o->SetLocalScale(engine::Vec3{1.0f, 1.0f, 1.0f});
      o->SetRotation(Utile_Class_Math::GetAngle_Z(from, point));
    }
    // The goal is a position fixed at launch, not the enemy, so the field opens there even if the
    // enemy has walked on.
    weapon->SetMoveType_Pos(point);
    // Where the weapon ends, its field opens.
    weapon->SetEndCB([self](BattleObjBase* w) {
      OUnit_ZhugeLiang* z = self.Get();
      if (z != nullptr && z->IsPlay && z->Map() != nullptr) z->StartAtk_Main_Field(w->GetPosition());
    });
    weapon->OnPlay();
  }
}

// True when the enemy is farther than the near distance from every point, so true means not yet
// covered. An enemy at exactly that distance counts as covered. With no points the result is true,
// which leaves every candidate free for the first weapon.
bool OUnit_ZhugeLiang::IsInEnemy(const OEnemy* enemy, const std::vector<engine::Vec3>& points) {
  const engine::Vec3 pos = enemy->GetPosition();
  const float near = 2.0f * GameValue::REF_DIS_SCALE;
  return std::none_of(points.begin(), points.end(),
                      [&](const engine::Vec3& p) { return engine::Vec3::Distance(p, pos) <= near; });
}

// Picks the enemy with the largest summed distance to the points: distances 3 and 4 (7) beat 5 and
// 1 (6). Ties keep the earlier enemy. Starting at -1 lets a sum of 0 win, so with no points the
// first enemy is returned; only an empty list gives null.
OEnemy* OUnit_ZhugeLiang::GetTargetFarEnemy(const std::vector<OEnemy*>& enemys, const std::vector<engine::Vec3>& points) {
  OEnemy* best = nullptr;
  float bestSum = -1.0f;
  for (OEnemy* e : enemys) {
    float sum = 0.0f;
    for (const engine::Vec3& p : points) sum += engine::Vec3::Distance(p, e->GetPosition());
    if (sum > bestSum) {
      bestSum = sum;
      best = e;
    }
  }
  return best;
}

// Chooses one landing point and, if it belongs to an enemy, adds that enemy to picked. Enemies
// away from earlier points come first; when all are covered, the one farthest from those points is
// taken. The caller must add the returned point to points itself.
engine::Vec3 OUnit_ZhugeLiang::GetTargetPos_Main(std::vector<engine::Vec3>& points, std::vector<OEnemy*>& picked) {
  OMap* map = Map();
  const float range = GetAtk_DIS(A(Atk::Main), true);
  std::vector<OEnemy*> candidates;
  if (map != nullptr) {
    for (OEnemy* e : map->GetPlayEnemys(range, true, IsSearchStealth())) {
      if (std::find(picked.begin(), picked.end(), e) == picked.end()) candidates.push_back(e);
    }
  }
  // Reached with no map, no enemy in range, or more weapons than enemies. The point is a direction
  // times a distance with no hero position added, so it lies around the origin: range 10 and a
  // roll of 0.5 give a point 5 away.
  if (candidates.empty()) {
    engine::Random& r = Rand();
    const float angle = r.Range(0.0f, 360.0f);
    const float dis = range * r.Range(0.3f, 0.8f);
    return Utile_Class_Math::AngleToDir(angle) * dis;
  }

  std::vector<OEnemy*> free;
  for (OEnemy* e : candidates) {
    if (IsInEnemy(e, points)) free.push_back(e);
  }
  OEnemy* pick = nullptr;
  if (IsGradeSearch()) {
    // Grades are tried from the top down, and the first one with an uncovered enemy wins: a free
    // Elite is taken before a nearer Normal, and a covered Boss is passed over here.
    for (EEnemyGrade g : {EEnemyGrade::Boss, EEnemyGrade::Elite, EEnemyGrade::Normal}) {
      std::vector<OEnemy*> ofGrade;
      for (OEnemy* e : free) {
        if (GradeOf(e) == g) ofGrade.push_back(e);
      }
      if (!ofGrade.empty()) {
        pick = GetTargetNearEnemy(ofGrade);
        break;
      }
    }
    // No uncovered enemy was found, so the highest grade among all candidates is used and spread
    // out as far as possible. std::max compares enum values, so EEnemyGrade must stay ordered from
    // Normal up to Boss.
    if (pick == nullptr) {
      EEnemyGrade top = EEnemyGrade::Normal;
      for (OEnemy* e : candidates) top = std::max(top, GradeOf(e));
      std::vector<OEnemy*> ofTop;
      for (OEnemy* e : candidates) {
        if (GradeOf(e) == top) ofTop.push_back(e);
      }
      pick = GetTargetFarEnemy(ofTop, points);
    }
  } else {
    pick = !free.empty() ? GetTargetNearEnemy(free) : GetTargetFarEnemy(candidates, points);
  }
  // Candidates was not empty, so the fallback search has an enemy to return. Recording it keeps
  // the next weapon off the same enemy.
  picked.push_back(pick);
  return pick->GetOffsetPosition();
}

// --- fields ------------------------------------------------------------------------------------

OEff* OUnit_ZhugeLiang::StartAtk_Main_Field(engine::Vec3 pos) {
  const engine::Ref<OUnit_ZhugeLiang> self(this);
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  OEff* field = map->Load_Eff(EEffName::Zhuge_Liang_Atk, GetElement(), GetUnitIdx());
  if (field == nullptr) return nullptr;
  field->SetPosition(pos);
  // The scale is more than looks: Check_Main_Explosion reads it back to size the closing
  // explosion.
  SetUniformScale(field, GetArea(A(Atk::Main)));
  field->SetCastingTime(GetCastingTime(A(Atk::Main)));
  field->SetIntervalTime(GetInterval(A(Atk::Main)));
  field->SetTriggerCB([self](OEff* f, BattleObjBase* t) {
    if (OUnit_ZhugeLiang* z = self.Get()) z->OnTrigger_Main(f, t);
  });
  // The field leaves the list whether or not the hero is still in play; IsPlay is tested later, in
  // Check_Main_Explosion. An ended field left in the list would be read by
  // Check_Unit_SunShangxiang.
  field->SetEndCB([self](BattleObjBase* f) {
    OUnit_ZhugeLiang* z = self.Get();
    OEff* e = f->AsEff();
    if (z == nullptr || e == nullptr) return;
    z->RemoveMainAtk(e);
    z->Check_Main_Explosion(e);
  });
  field->OnPlay();
  MainAtkList.push_back(field);
  StartAtk_Unit_GuanYu(field);
  return field;
}

void OUnit_ZhugeLiang::RemoveMainAtk(OEff* field) {
  MainAtkList.erase(std::remove(MainAtkList.begin(), MainAtkList.end(), field), MainAtkList.end());
}

// Damage multiplier from the slow the enemy holds; 1 when the sub-attack is off or there is no
// slow. With factor 2 and cap 0.5, a slow of 0.2 gives 1.4, while 0.3 would give 0.6 and is held
// to 1.5.
float OUnit_ZhugeLiang::GetSlowDmgMul(OEnemy* enemy) const {
  if (enemy == nullptr || !IsUseSubAtk(A(Atk::Slow_AddDmg))) return 1.0f;
  const BuffInfo* slow = enemy->GetBuff(EBuffType::Slow);
  const float v = slow != nullptr ? slow->Value : 0.0f;
  const float factor = GetStat(A(Atk::Slow_AddDmg), EOptionType::StartBase);
  const float cap = GetStat(A(Atk::Slow_AddDmg), EOptionType::EndBase);
  // The bonus grows with the slow and is capped; an enemy without a slow takes none.
  return 1.0f + std::min(v * factor, cap);
}

// The slow multiplier is applied after Calc, so it scales the finished damage, critical part
// included.
float OUnit_ZhugeLiang::GetDamage_Main(OEnemy* enemy, bool isCri) {
  DmgData d;
  SetAreaDmgData(A(Atk::Main), enemy, d, isCri, false);
  return static_cast<float>(d.Calc() * GetSlowDmgMul(enemy));
}

// Damage is worked out before Check_Main_Slow, so the hit that first slows an enemy gets no slow
// bonus. A hit that HitEnemy refuses applies nothing further. The checks each test IsDie again,
// because an earlier one can deal damage and kill the enemy.
void OUnit_ZhugeLiang::OnTrigger_Main(OEff* field, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr) return;
  const bool isCri = CheckCri(enemy, A(Atk::Main));
  const float dmg = GetDamage_Main(enemy, isCri);
  if (!HitEnemy(enemy, field, A(Atk::Main), dmg, isCri, true)) return;
  Check_Main_Slow(enemy);
  Check_Main_AtkDown(field, enemy);
  Check_Main_NuckBack(enemy);
  Check_Unit_XiahouDun(enemy);
  Check_Main_Pull(field, enemy);
}

void OUnit_ZhugeLiang::Check_Main_Slow(OEnemy* enemy) {
  if (enemy == nullptr || enemy->IsDie()) return;
  const StatMng_Player* stat = Stat();
  const TBuffInfoData* rec = stat != nullptr ? stat->GetBuff(GetUnitIdx(), A(Atk::Main), EBuffType::Slow) : nullptr;
  if (rec == nullptr) return;
  // Must be read before SetBuff, as comparing the two pointers is how a renewed slow is told from
  // a new one.
  const BuffInfo* before = enemy->GetBuff(EBuffType::Slow);
  const int m = A(Atk::Main);
  BuffInfo* now = enemy->SetBuff(rec, this, {}, GetStat(m, EOptionType::Slow_Prob), GetStat(m, EOptionType::Slow_Time_Per),
                                 GetStat(m, EOptionType::Slow_Time), 0.0f, 0.0f, 0.0f, 0.0f, GetStat(m, EOptionType::Slow));
  const float deepen = GetStat(m, EOptionType::Slow_Per);
  // Only a slow that was already held deepens, up to the record's Value[2]. With a step of 0.05
  // and a limit of 0.4, 0.2 becomes 0.25, and 0.38 becomes 0.4.
  if (now != nullptr && now == before && deepen > 0.0f) now->Value = std::min(rec->Value[2], now->Value + deepen);
}

// Applies attack-down, then counts this field's hits on the enemy. The count rises even if SetBuff
// gave no buff, since its result isn't read. Counts are stored on the field, so two overlapping
// fields count separately.
void OUnit_ZhugeLiang::Check_Main_AtkDown(OEff* field, OEnemy* enemy) {
  if (enemy == nullptr || enemy->IsDie()) return;
  const StatMng_Player* stat = Stat();
  const TBuffInfoData* rec = stat != nullptr ? stat->GetBuff(GetUnitIdx(), A(Atk::Main), EBuffType::AtkDown) : nullptr;
  if (rec == nullptr) return;
  const int m = A(Atk::Main);
  enemy->SetBuff(rec, this, {}, GetStat(m, EOptionType::AtkDown_Prob), GetStat(m, EOptionType::AtkDown_Time_Per),
                 GetStat(m, EOptionType::AtkDown_Time), 0.0f, 0.0f, 0.0f, GetStat(m, EOptionType::AtkDown_Per),
                 GetStat(m, EOptionType::AtkDown));
  const int k = Utile_Class_Math::RoundToint(rec->Value[1]);
  // A record value that rounds to 0 or less turns the counting off, while the attack-down itself
  // still applies.
  if (k <= 0 || field == nullptr) return;
  AtkDownCounts counts = field->GetValueAs<AtkDownCounts>(FIELD_VALUE_KEY_ATKDOWN_CNT).value_or(AtkDownCounts{});
  int& cnt = counts[enemy];
  ++cnt;
  // With k = 3 the third hit explodes and the count returns to 0, so the sixth hit explodes next.
  const bool explode = cnt >= k;
  if (explode) cnt = 0;
  // counts is a local copy, so without writing it back every hit would start from the old number.
  field->SetValue(FIELD_VALUE_KEY_ATKDOWN_CNT, std::move(counts));
  if (explode) Check_Main_AtkDown_Explosion(enemy);
}

// Shared by the attack-down and field-end explosions. The atk number travels in the callback and
// decides which stats the hits use; scale comes from the caller. Returns null when there is no map
// or no effect.
OEff* OUnit_ZhugeLiang::Start_Explosion(engine::Vec3 pos, float scale, int atk) {
  const engine::Ref<OUnit_ZhugeLiang> self(this);
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  OEff* eff = map->Load_Eff(EEffName::Zhuge_Liang_Explosion, GetElement(), GetUnitIdx());
  if (eff == nullptr) return nullptr;
  SetLife(eff, kExplosionLife);
  eff->SetPosition(pos);
  SetUniformScale(eff, scale);
  eff->SetTriggerCB([self, atk](OEff* e, BattleObjBase* t) {
    if (OUnit_ZhugeLiang* z = self.Get()) z->OnTrigger_Explosion(e, t, atk);
  });
  eff->OnPlay();
  return eff;
}

// Deals plain area damage without the slow multiplier or the field's hit checks, so an explosion
// can't advance the attack-down count and set off another.
void OUnit_ZhugeLiang::OnTrigger_Explosion(OEff* eff, BattleObjBase* target, int atk) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr) return;
  const bool isCri = CheckCri(enemy, atk);
  DmgData d;
  SetAreaDmgData(atk, enemy, d, isCri, false);
  HitEnemy(enemy, eff, atk, static_cast<float>(d.Calc()), isCri, true);
}

// The first explosion is immediate; a second at the same place follows if AtkDown_Time_Explosion
// is on. The timer keeps only position and size, so the repeat doesn't depend on the enemy still
// being there.
void OUnit_ZhugeLiang::Check_Main_AtkDown_Explosion(OEnemy* enemy) {
  const engine::Ref<OUnit_ZhugeLiang> self(this);
  if (enemy == nullptr || !IsUseSubAtk(A(Atk::AtkDown_Explosion))) return;
  const float area = GetArea(A(Atk::AtkDown_Explosion));
  OEff* first = Start_Explosion(enemy->GetOffsetPosition(), area, A(Atk::AtkDown_Explosion));
  if (first == nullptr || !IsUseSubAtk(A(Atk::AtkDown_Time_Explosion))) return;
  // A non-null first means Start_Explosion already found a map.
  OMap* map = Map();
  OEff* timer = map->Load_Eff(EEffName::Timer, EElement::None, GetUnitIdx());
  if (timer == nullptr) return;
  SetLife(timer, kSecondExplosionDelay);
  // The timer's scale merely carries the area to the end callback, which reads it back through
  // ScaleX.
  SetUniformScale(timer, area);
  timer->SetPosition(first->GetPosition());
  timer->SetEndCB([self](BattleObjBase* t) {
    OUnit_ZhugeLiang* z = self.Get();
    if (z != nullptr && z->IsPlay && z->Map() != nullptr)
      z->Start_Explosion(t->GetPosition(), ScaleX(t), A(Atk::AtkDown_Explosion));
  });
  timer->OnPlay();
}

void OUnit_ZhugeLiang::Check_Main_NuckBack(OEnemy* enemy) {
  if (enemy == nullptr || enemy->IsDie()) return;
  const StatMng_Player* stat = Stat();
  const TBuffInfoData* rec = stat != nullptr ? stat->GetBuff(GetUnitIdx(), A(Atk::Main), EBuffType::NuckBack) : nullptr;
  if (rec == nullptr) return;
  const int m = A(Atk::Main);
  BuffInfo* held = enemy->SetBuff(rec, this, {}, GetStat(m, EOptionType::NuckBack_Prob), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  GetStat(m, EOptionType::NuckBack_Per), GetStat(m, EOptionType::NuckBack));
  // Knockback damage needs a buff to have been returned, but the second knockback is tried either
  // way.
  if (held != nullptr) Check_Main_NuckBack_DMG(enemy);
  Check_Main_NuckBack2(enemy);
}

void OUnit_ZhugeLiang::Check_Main_NuckBack2(OEnemy* enemy) {
  const int a = A(Atk::Nucback_Power);
  if (enemy == nullptr || enemy->IsDie() || !IsUseSubAtk(a)) return;
  const StatMng_Player* stat = Stat();
  const TBuffInfoData* rec = stat != nullptr ? stat->GetBuff(GetUnitIdx(), a, EBuffType::NuckBack) : nullptr;
  if (rec == nullptr) return;
  if (!GameValue::CheckProb_Log(Rand(), GetStat(a, EOptionType::NuckBack_Prob) + rec->Prob, 1000, false, a, "넉백2"))
    return;
  // The chance was already rolled above. Passing 1 minus the record's chance makes the two add up
  // to 1, for example 0.3 + 0.7, so the buff isn't left to a second roll.
  BuffInfo* held = enemy->SetBuff(rec, this, {}, 1.0f - rec->Prob, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  GetStat(a, EOptionType::NuckBack_Per), GetStat(a, EOptionType::NuckBack));
  if (held != nullptr) Check_Main_NuckBack_DMG(enemy);
}

// Damage is a share of maximum HP and never critical: 1000 HP at 0.05 gives 50. One field hit can
// land it twice, once for each knockback that takes hold.
void OUnit_ZhugeLiang::Check_Main_NuckBack_DMG(OEnemy* enemy) {
  const int a = A(Atk::Nucback_DMG);
  if (enemy == nullptr || enemy->IsDie() || !IsUseSubAtk(a)) return;
  HitEnemy(enemy, this, a, enemy->MaxHP * GetStart(a), false, true);
}

void OUnit_ZhugeLiang::Check_Main_Pull(OEff* field, OEnemy* enemy) {
  if (field == nullptr || enemy == nullptr || enemy->IsDie()) return;
  const float p = GetPull(A(Atk::Main));
  if (p == 0.0f) return;
  // Scales the pull to the latest frame time: strength 3 with a 0.02 frame passes 0.06.
  enemy->Set_Pull(field->GetPosition(), p * FrameDeltaTime, 0.0f);
}

// Position and scale are copied to a timer because the field is ending and can't be asked later.
// The explosion therefore matches the field's size rather than using an area of its own.
void OUnit_ZhugeLiang::Check_Main_Explosion(OEff* field) {
  const engine::Ref<OUnit_ZhugeLiang> self(this);
  if (field == nullptr || !IsUseSubAtk(A(Atk::Main_Explosion)) || !IsPlay) return;
  OMap* map = Map();
  if (map == nullptr) return;
  OEff* timer = map->Load_Eff(EEffName::Timer, EElement::None, GetUnitIdx());
  if (timer == nullptr) return;
  SetLife(timer, kEndExplosionDelay);
  SetUniformScale(timer, ScaleX(field));
  timer->SetPosition(field->GetPosition());
  timer->SetEndCB([self](BattleObjBase* t) {
    OUnit_ZhugeLiang* z = self.Get();
    if (z != nullptr && z->IsPlay && z->Map() != nullptr)
      z->Start_Explosion(t->GetPosition(), ScaleX(t), A(Atk::Main_Explosion));
  });
  timer->OnPlay();
}

// --- team-ups ----------------------------------------------------------------------------------

void OUnit_ZhugeLiang::Check_Unit_XiahouDun(OEnemy* enemy) {
  const int a = A(Atk::Unit_XiahouDun);
  if (enemy == nullptr || enemy->IsDie() || !IsUseSubAtk(a)) return;
  if (GetTeamUnit(static_cast<int>(EUnitName::Xiahou_Dun)) == nullptr) return;
  const StatMng_Player* stat = Stat();
  const TBuffInfoData* rec = stat != nullptr ? stat->GetBuff(GetUnitIdx(), a, EBuffType::Freezing) : nullptr;
  if (rec == nullptr) return;
  enemy->SetBuff(rec, this, {}, GetStat(a, EOptionType::Freezing_Prob), GetStat(a, EOptionType::Freezing_Time_Per),
                 GetStat(a, EOptionType::Freezing_Time));
  // Noted on each attempt, whether or not the freezing took hold.
  NoteTeamUp(a);
}

// Returns how many times the caller may act for an enemy inside an open main field, or 0. Half the
// field's body size serves as the radius, edge excluded: size 4 needs a distance below 2. Small
// fields are never in MainAtkList, so they don't count.
int OUnit_ZhugeLiang::Check_Unit_SunShangxiang(OEnemy* enemy) {
  const int a = A(Atk::Unit_SunShangxiang);
  if (enemy == nullptr || !IsUseSubAtk(a)) return 0;
  if (GetTeamUnit(static_cast<int>(EUnitName::Sun_Shangxiang)) == nullptr) return 0;
  const engine::Vec3 pos = enemy->GetPosition();
  const bool inside = std::any_of(MainAtkList.begin(), MainAtkList.end(), [&](const OEff* f) {
    return engine::Vec3::Distance(f->GetPosition(), pos) < f->GetMaxBodySize() / 2.0f;
  });
  const int times = inside ? Utile_Class_Math::RoundToint(GetStart(a)) : 0;
  if (times > 0) NoteTeamUp(a);
  return times;
}

void OUnit_ZhugeLiang::StartAtk_Unit_GuanYu(OEff* field) {
  if (field == nullptr || !IsUseSubAtk(A(Atk::Unit_GuanYu))) return;
  // The cast gives null both when he isn't in the team and when the unit is of another type.
  auto* guanyu = dynamic_cast<OUnit_GuanYu*>(GetTeamUnit(static_cast<int>(EUnitName::Guan_Yu)));
  if (guanyu == nullptr) return;
  // Passing the field's place, casting time and interval ties his attack to this field's timing.
  guanyu->StartAtk_Wiper(field->GetPosition(), 1, true, GetCastingTime(A(Atk::Main)), field->GetInterval(), 0.0f);
  NoteTeamUp(A(Atk::Unit_GuanYu));
}

// Opens a field that isn't added to MainAtkList and has no end callback, so it brings no closing
// explosion and no Guan Yu attack.
void OUnit_ZhugeLiang::StartAtk_Main_Small(engine::Vec3 pos) {
  const engine::Ref<OUnit_ZhugeLiang> self(this);
  OMap* map = Map();
  if (map == nullptr) return;
  const int s = A(Atk::Main_Small);
  OEff* field = map->Load_Eff(EEffName::Zhuge_Liang_Atk, GetElement(), GetUnitIdx());
  if (field == nullptr) return;
  field->SetPosition(pos);
  SetUniformScale(field, GetArea(s));
  field->SetCastingTime(GetCastingTime(s));
  field->SetIntervalTime(GetInterval(s));
  field->SetTriggerCB([self](OEff* f, BattleObjBase* t) {
    if (OUnit_ZhugeLiang* z = self.Get()) z->OnTrigger_Main_Small(f, t);
  });
  field->OnPlay();
}

void OUnit_ZhugeLiang::OnTrigger_Main_Small(OEff* field, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr) return;
  // Critical chance and damage come from Main, while size, duration, interval and slow come from
  // Main_Small. Changing Main's damage therefore changes small fields too. The slow damage
  // multiplier isn't applied here.
  const bool isCri = CheckCri(enemy, A(Atk::Main));
  DmgData d;
  SetAreaDmgData(A(Atk::Main), enemy, d, isCri, false);
  if (!HitEnemy(enemy, field, A(Atk::Main), static_cast<float>(d.Calc()), isCri, true)) return;
  const int s = A(Atk::Main_Small);
  const StatMng_Player* stat = Stat();
  const TBuffInfoData* rec = stat != nullptr ? stat->GetBuff(GetUnitIdx(), s, EBuffType::Slow) : nullptr;
  if (rec == nullptr || enemy->IsDie()) return;
  enemy->SetBuff(rec, this, {}, GetStat(s, EOptionType::Slow_Prob), GetStat(s, EOptionType::Slow_Time_Per),
                 GetStat(s, EOptionType::Slow_Time), 0.0f, 0.0f, 0.0f, GetStat(s, EOptionType::Slow_Per),
                 GetStat(s, EOptionType::Slow));
}
