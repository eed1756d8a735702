/*
 * Fires homing missiles at enemies and chains every later effect from callbacks the missiles and
 * explosions carry. A missile's hit or expiry leads to an explosion and to split missiles; the
 * explosion in turn can start a delayed second blast, a burning field and a teammate's whirlwind,
 * while enemies it strikes may catch fire or, if killed, set off another teammate. Split missiles
 * repeat a smaller version of this and can split again. Each callback holds a Ref to the hero and
 * does nothing once that yields null. Callbacks and values are set on an effect before its OnPlay
 * call.
 */
#include "battle/heroes/dian_wei/o_unit_dian_wei.h"

#include <algorithm>
#include <cmath>

#include "battle/effects/o_eff.h"
#include "battle/effects/o_eff_chase_move.h"
#include "battle/effects/o_eff_timer.h"
#include "battle/enemies/o_enemy.h"
#include "battle/field/battle_host.h"
#include "battle/heroes/diao_chan/o_unit_diao_chan.h"
#include "battle/heroes/hero_helpers.h"
#include "battle/heroes/zhao_yun/o_unit_zhao_yun.h"
#include "battle/map/o_map.h"
#include "battle/values/game_value.h"
#include "battle/values/stat_mng.h"
#include "engine/core/object.h"
#include "tables/enemy_tables.h"

namespace {
using hero_helpers::GradeOf;
using hero_helpers::Heading;
using hero_helpers::LiveEnemy;
using hero_helpers::SetLife;
using hero_helpers::SetUniformScale;
using hero_helpers::VisibleEnemy;
using Atk = OUnit_DianWei::AtkName;
constexpr int A(Atk a) { return static_cast<int>(a); }

constexpr int kSndHitCommon = 113;
constexpr float kExplosionLife = 2.0f;
constexpr float kTimeExplosionDelay = 0.5f;
// The two explosion scales multiply the GetArea result of their attack. kSubSpeed and kSubLife
// multiply the main attack's speed and casting time, whereas kSubScale is the split missile's
// scale itself.
constexpr float kTimeExplosionScale = 0.75f;
constexpr float kSubExplosionScale = 0.6f;
constexpr float kSubSpeed = 1.5f;
constexpr float kSubLife = 0.7f;
constexpr float kSubScale = 0.5f;
}  // namespace

// Outside grade search the list passes through unchanged. In grade search only enemies sharing the
// highest grade present remain, so a caller that then takes the nearest gets the nearest of the
// top grade, even if a lower grade stands closer.
std::vector<OEnemy*> OUnit_DianWei::GradeFilter(std::vector<OEnemy*> list) const {
  if (list.empty() || !IsGradeSearch()) return list;
  EEnemyGrade top = EEnemyGrade::Normal;
  for (const OEnemy* e : list) top = std::max(top, GradeOf(e));
  list.erase(std::remove_if(list.begin(), list.end(), [top](const OEnemy* e) { return GradeOf(e) != top; }), list.end());
  return list;
}

// --- main attack -------------------------------------------------------------------------------

void OUnit_DianWei::StartActiveAtk() {
  OUnit::StartActiveAtk();
  OMap* map = Map();
  if (map == nullptr) return;
  // The grade filter has to run before the nearest pick; the other way round it would receive a
  // single enemy and have nothing to choose from. The result may be null, and the missiles are
  // launched all the same.
  OEnemy* t = hero_helpers::NearestEnemy(
      *map, GetAtkPosition(), GradeFilter(map->GetPlayEnemys(GetAtk_DIS(A(Atk::Main), 0.0f, 0.0f, true), true, false)), false);
  const engine::anim::SkeletonAnimation* spine = Spine.Get();
  const engine::Object* body = spine != nullptr ? spine->GetObject() : nullptr;
  // The body's x scale carries the facing: 1 gives a heading of 90 degrees and -1 gives -90.
  // Without a body the heading is 90.
  const float facing = 90.0f * (body != nullptr ? body->LocalScale().x : 1.0f);
  Start_Main(GetCnt(A(Atk::Main), 0), GetAtkPosition(), facing, 0, t);
}

// Fans the missiles out to both sides: the first cnt / 2 get positive angles from 30 to 70, the
// rest negative ones from -30 to -70. Five missiles get 30, 70, -30, -50 and -70; three get 50,
// -30 and -70.
float OUnit_DianWei::GetLaunchAngle(int i, int cnt) {
  if (cnt <= 1) return 50.0f;
  if (cnt == 2) return i == 0 ? 60.0f : -60.0f;
  const int h = cnt / 2;
  // With three missiles h is 1, so the spread formula would divide by h - 1 = 0; the fixed 50
  // avoids that. From four on h is at least 2, and the divisor of the negative side is at least 1
  // from three on.
  if (i < h) return cnt == 3 ? 50.0f : 30.0f + 40.0f * static_cast<float>(i) / static_cast<float>(h - 1);
  return -30.0f - 40.0f * static_cast<float>(i - h) / static_cast<float>(cnt - h - 1);
}

// Serves both the normal volley (mode 0) and the single extra missile a hit can win (mode 1). The
// mode travels with the missile, and OnTrigger_Main reads it back to decide whether that missile
// may win another.
void OUnit_DianWei::Start_Main(int cnt, engine::Vec3 spos, float startangle, int mode, OEnemy* target) {
  const engine::Ref<OUnit_DianWei> self(this);
  OMap* map = Map();
  if (map == nullptr || cnt <= 0) return;
  const float v = GetSpeed(A(Atk::Main));
  const float L = GetCastingTime(A(Atk::Main));
  const float minDis = GetAtk_DIS(A(Atk::Main), 0.0f, 0.0f, true);
  const std::vector<OEnemy*> all = map->GetPlayEnemys(true, false);
  for (int i = 0; i < cnt; ++i) {
    OEff* eff = map->Load_Eff(EEffName::Dian_Wei_Atk, GetElement(), GetUnitIdx());
    auto* missile = dynamic_cast<OEff_ChaseMove*>(eff);
    if (missile == nullptr) {
      // An effect that loads but is not a chase missile is removed here, since nothing would steer
      // or end it; the other missiles of the volley still launch.
      if (eff != nullptr) eff->Remove();
      continue;
    }
    missile->SetValue(MISSILE_VALUE_KEY_MODE, mode);
    missile->SetCastingTime(L);
    missile->SetPosition(spos);
    missile->SetSpeed(v);
    missile->SetSearchMinDis(minDis);
    if (engine::Object* o = missile->GetObject()) o->SetRotation(startangle);
    missile->SetStartAngle(GetLaunchAngle(i, cnt));
    missile->SetMoveTriggerCB([self](OEff* m, BattleObjBase* t) {
      if (OUnit_DianWei* d = self.Get()) d->OnTrigger_Main_LineAtk(m, t);
    });
    missile->SetTargetTriggerCB([self](OEff* m, BattleObjBase* t) {
      if (OUnit_DianWei* d = self.Get()) d->OnTrigger_Main(m, t);
    });
    missile->SetTimeEndCB([self](OEff* m) {
      if (OUnit_DianWei* d = self.Get()) d->OnTimeEnd(m);
    });
    OEnemy* pick = target;
    // Only the first missile keeps the chosen target. The others draw at random, so several may
    // share an enemy, and with an empty list they fall back to target. The index relies on the
    // integer Range leaving out its upper bound, as size() itself would be past the end.
    if (i > 0 && !all.empty()) pick = all[static_cast<std::size_t>(Rand().Range(0, static_cast<int>(all.size())))];
    missile->SetTarget(pick);
    missile->OnPlay();
  }
}

// A hit that HitEnemy turns down ends here, with no sound, splits or explosion. After an accepted
// one the kill split comes on top of the regular split at the end, so a killing hit can launch
// both sets.
void OUnit_DianWei::OnTrigger_Main(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr || eff == nullptr) return;
  const bool isCri = CheckCri(enemy, A(Atk::Main));
  DmgData d;
  SetAtkDmgData(A(Atk::Main), enemy, d, isCri, false);
  if (!HitEnemy(enemy, eff, A(Atk::Main), static_cast<float>(d.Calc()), isCri, true)) return;
  if (BattleHost* host = BATTLEHOST()) host->PlayEffSound(kSndHitCommon);
  if (const StatMng_Player* stat = Stat()) {
    const auto& split = stat->ChipOps.Effects.UNIT_DIANWEI_USE_SUB_ENEMY_DIE;
    if (split.Use && enemy->IsDie()) Start_Sub(split.Cnt, eff);
    // A missile fired by this roll carries mode 1 and skips the roll itself, which keeps one lucky
    // hit from breeding an endless chain. A missing value counts as mode 0.
    const bool extra = eff->GetValueAs<int>(MISSILE_VALUE_KEY_MODE).value_or(0) != 0;
    if (!extra && stat->ChipOps.Effects.UNIT_DIANWEI_USE_MAIN_PROB_TARGET_POS.Roll(Rand()))
      Start_Main(1, enemy->GetOffsetPosition(), Heading(eff), 1, nullptr);
  }
  StartAtk_Main_Explosion(eff);
  StartAtk_Sub(eff);
}

// Handles enemies touched on the way, apart from the target hit. The fire check does not depend on
// the line damage being in use or on its hit being accepted; an enemy that died from the damage is
// turned away inside the check.
void OUnit_DianWei::OnTrigger_Main_LineAtk(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = VisibleEnemy(target);
  if (enemy == nullptr) return;
  const int a = A(Atk::Main_Line_Atk);
  if (IsUseSubAtk(a)) {
    const bool isCri = CheckCri(enemy, a);
    DmgData d;
    SetAtkDmgData(a, enemy, d, isCri, false);
    HitEnemy(enemy, eff, a, static_cast<float>(d.Calc()), isCri, true);
  }
  Check_Main_LineAtk_Fire(enemy);
}

void OUnit_DianWei::OnTimeEnd(OEff* eff) {
  // A missile whose life ran out explodes and splits as after a hit.
  StartAtk_Main_Explosion(eff);
  StartAtk_Sub(eff);
}

// --- explosions and the field ------------------------------------------------------------------

OEff* OUnit_DianWei::LoadExplosion(engine::Vec3 pos, float scale, int atk) {
  const engine::Ref<OUnit_DianWei> self(this);
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  OEff* eff = map->Load_Eff(EEffName::Dian_Wei_Explosion, GetElement(), GetUnitIdx());
  if (eff == nullptr) return nullptr;
  SetLife(eff, kExplosionLife);
  eff->SetPosition(pos);
  SetUniformScale(eff, scale);
  eff->SetTriggerCB([self, atk](OEff* e, BattleObjBase* t) {
    OUnit_DianWei* d = self.Get();
    if (d == nullptr) return;
    if (atk == A(Atk::Main_Explosion))
      d->OnTrigger_Main_Explosion(e, t);
    else if (atk == A(Atk::Main_Time_Explosion))
      d->OnTrigger_Main_Time_Explosion(e, t);
    else
      d->OnTrigger_Sub_Explosion(e, t);
  });
  eff->OnPlay();
  return eff;
}

// The delayed blast, the fire field and the whirlwind all hang on this explosion: while it is not
// in use, or fails to load, none of them starts from a main missile.
OEff* OUnit_DianWei::StartAtk_Main_Explosion(OEff* missile) {
  if (missile == nullptr || !IsUseSubAtk(A(Atk::Main_Explosion))) return nullptr;
  OEff* explosion = LoadExplosion(missile->GetPosition(), GetArea(A(Atk::Main_Explosion)), A(Atk::Main_Explosion));
  if (explosion == nullptr) return nullptr;
  StartAtk_Main_Time_Explosion(explosion);
  StartAtk_Main_Explosion_Fire_Field(explosion);
  StartAtk_Unit_DiaoChan(explosion);
  return explosion;
}

// An invisible step in time: a timer effect placed at the explosion waits half a second, then
// loads the second blast at its own position. The area is read when the timer ends, so a change in
// between counts; an area of 2 gives a scale of 1.5. The blast is dropped if the hero has left
// play by then.
void OUnit_DianWei::StartAtk_Main_Time_Explosion(OEff* explosion) {
  const engine::Ref<OUnit_DianWei> self(this);
  OMap* map = Map();
  if (explosion == nullptr || map == nullptr || !IsUseSubAtk(A(Atk::Main_Time_Explosion))) return;
  OEff* timer = map->Load_Eff(EEffName::Timer, EElement::None, GetUnitIdx());
  if (timer == nullptr) return;
  SetLife(timer, kTimeExplosionDelay);
  timer->SetPosition(explosion->GetPosition());
  timer->SetEndCB([self](BattleObjBase* t) {
    OUnit_DianWei* d = self.Get();
    if (d == nullptr || !d->IsPlay || d->Map() == nullptr) return;
    d->LoadExplosion(t->GetPosition(), kTimeExplosionScale * d->GetArea(A(Atk::Main_Time_Explosion)),
                     A(Atk::Main_Time_Explosion));
  });
  timer->OnPlay();
}

OEff* OUnit_DianWei::StartAtk_Main_Explosion_Fire_Field(OEff* explosion) {
  const engine::Ref<OUnit_DianWei> self(this);
  OMap* map = Map();
  const int a = A(Atk::Main_Explosion_Fire_Field);
  if (explosion == nullptr || map == nullptr || !IsUseSubAtk(a)) return nullptr;
  OEff* field = map->Load_Eff(EEffName::Dian_Wei_Fire_Field, GetElement(), GetUnitIdx());
  if (field == nullptr) return nullptr;
  const engine::Vec3 pos = explosion->GetPosition();
  field->SetPosition(pos);
  field->SetCastingTime(GetCastingTime(a));
  field->SetIntervalTime(GetInterval(a));
  // The field takes its size from the main explosion's area even when a split missile's smaller
  // blast started it.
  SetUniformScale(field, GetArea(A(Atk::Main_Explosion)));
  // The damage is fixed now, for every enemy the field covers: no enemy, no critical hit, the
  // distance bonus of the field's own place.
  DmgData d;
  SetAtkDmgData(a, nullptr, d, false, true);
  // This has to come before Calc() below, so that the distance bonus is part of the stored damage.
  // Only the height of the field's position is filled in.
  if (HeroDamage* dmg = Damage()) {
    HeroDmgTarget at;
    at.posY = pos.y;
    dmg->SetDisAtkUP(&at, false, d.per);
  }
  field->SetValue(FIRE_FIELD_VALUE_KEY_DMG, static_cast<float>(d.Calc()));
  field->SetTriggerCB([self](OEff* f, BattleObjBase* t) {
    if (OUnit_DianWei* dw = self.Get()) dw->OnTrigger_Main_Explosion_Fire_Field(f, t);
  });
  field->OnPlay();
  return field;
}

// The order matters: the Zhao Yun team-up needs an enemy this hit has killed, while the fire
// routines refuse a dead one. One strike therefore leads to one or the other, not both.
void OUnit_DianWei::OnTrigger_Main_Explosion(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = VisibleEnemy(target);
  if (enemy == nullptr) return;
  const int a = A(Atk::Main_Explosion);
  DmgData d;
  SetAreaDmgData(a, enemy, d, false, false);
  if (!HitEnemy(enemy, eff, a, static_cast<float>(d.Calc()), false, true)) return;
  StartAtk_Unit_ZhaoYun(enemy);
  Check_Main_Explosion_Fire(enemy);
}

void OUnit_DianWei::OnTrigger_Main_Time_Explosion(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = VisibleEnemy(target);
  if (enemy == nullptr) return;
  const int a = A(Atk::Main_Time_Explosion);
  DmgData d;
  SetAreaDmgData(a, enemy, d, false, false);
  HitEnemy(enemy, eff, a, static_cast<float>(d.Calc()), false, true);
}

void OUnit_DianWei::OnTrigger_Main_Explosion_Fire_Field(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr || eff == nullptr) return;
  // Every tick deals the damage stored when the field was created, so later stat changes do not
  // alter a field already burning. A field without the value deals 0.
  const float dmg = eff->GetValueAs<float>(FIRE_FIELD_VALUE_KEY_DMG).value_or(0.0f);
  HitEnemy(enemy, eff, A(Atk::Main_Explosion_Fire_Field), dmg, false, true);
}

// --- fire --------------------------------------------------------------------------------------

bool OUnit_DianWei::ChangeFireMaxHP(OEnemy* enemy) {
  const StatMng_Player* stat = Stat();
  if (stat == nullptr || enemy == nullptr || enemy->IsDie()) return false;
  const ChipBuff& chip = stat->ChipOps.Effects.UNIT_DIANWEI_BUFF_CHANGE_FIRE_MAXHP;
  if (!chip.IsUse()) return false;
  const engine::Ref<OUnit_DianWei> self(this);
  const TBuffInfoData* record = chip.Buff;
  const float power = stat->GetPower(GetUnitIdx(), A(Atk::Main));
  return chip.Apply(enemy, this, [self, record, power](BattleObjBase* owner, BuffInfo* b) {
           if (OUnit_DianWei* d = self.Get()) ChipEffects::Calc_Fire(owner, b, record, d, power);
         }) != nullptr;
}

// Works out the base damage b once, at the moment of ignition, and lets each tick deal the buff's
// Value times b. With b at 200 and a Value of 0.3 a tick deals 60. The atk number selects both the
// damage and the fire stats; a null record or a dead enemy gives null.
BuffInfo* OUnit_DianWei::SetFire(OEnemy* enemy, const TBuffInfoData* tbuff, int atk) {
  if (enemy == nullptr || enemy->IsDie() || tbuff == nullptr) return nullptr;
  const engine::Ref<OUnit_DianWei> self(this);
  DmgData d;
  SetAreaDmgData(atk, enemy, d, false, false);
  const float b = static_cast<float>(d.Calc());
  auto tick = [self, b](BattleObjBase* owner, BuffInfo* buff) {
    OUnit_DianWei* dw = self.Get();
    // The buff can outlast the hero, and its owner may have died since the last tick, so both are
    // checked again on each tick.
    if (dw == nullptr || owner == nullptr || buff == nullptr || owner->IsDie()) return;
    owner->OnDamage(dw, dw->GetElement(), GameValue::ATKNO_LASTCHIP_ONLY, buff->Value * b, false, true);
  };
  return enemy->SetBuff(tbuff, this, tick, GetStat(atk, EOptionType::Fire_Prob), GetStat(atk, EOptionType::Fire_Time_Per),
                        GetStat(atk, EOptionType::Fire_Time), 0.0f, 0.0f, b, GetStat(atk, EOptionType::Fire_Per),
                        GetStat(atk, EOptionType::Fire));
}

// The record comes from the explosion or a card, but the damage and fire stats are those of the
// main attack. Line fire, by contrast, uses its own attack number.
BuffInfo* OUnit_DianWei::Start_Main_Explosion_Fire(OEnemy* enemy, const TBuffInfoData* tbuff) {
  return SetFire(enemy, tbuff, A(Atk::Main));
}

// Fire has two sources, the explosion's own record and a card's, and either is enough. If both
// exist both are applied; a null tb makes the first call do nothing. The max-HP version, when it
// takes hold, replaces the two together.
void OUnit_DianWei::Check_Main_Explosion_Fire(OEnemy* enemy) {
  const StatMng_Player* stat = Stat();
  if (stat == nullptr || enemy == nullptr) return;
  const TBuffInfoData* tb = stat->GetBuff(GetUnitIdx(), A(Atk::Main_Explosion), EBuffType::Fire);
  const ChipBuff& chip = stat->ChipOps.Effects.UNIT_DIANWEI_USE_BUFF_FIRE;
  if (tb == nullptr && !chip.IsUse()) return;
  if (ChangeFireMaxHP(enemy)) return;
  Start_Main_Explosion_Fire(enemy, tb);
  if (chip.IsUse()) Start_Main_Explosion_Fire(enemy, chip.Buff);
}

void OUnit_DianWei::Check_Main_LineAtk_Fire(OEnemy* enemy) {
  const StatMng_Player* stat = Stat();
  if (stat == nullptr || enemy == nullptr || enemy->IsDie()) return;
  const int a = A(Atk::Main_Line_Atk);
  const TBuffInfoData* tb = stat->GetBuff(GetUnitIdx(), a, EBuffType::Fire);
  if (tb == nullptr || ChangeFireMaxHP(enemy)) return;
  SetFire(enemy, tb, a);
}

// --- split missiles ----------------------------------------------------------------------------

void OUnit_DianWei::StartAtk_Sub(OEff* missile) {
  if (missile == nullptr || !IsUseSubAtk(A(Atk::Sub))) return;
  Start_Sub(GetCnt(A(Atk::Sub), 0), missile);
}

// Launches cnt split missiles from where eff is, each at a randomly drawn enemy, so targets can
// repeat. Without enemies none is launched. Called for the regular split, for the kill split and
// for the one-more split.
void OUnit_DianWei::Start_Sub(int cnt, OEff* eff) {
  const engine::Ref<OUnit_DianWei> self(this);
  OMap* map = Map();
  if (map == nullptr || eff == nullptr || cnt <= 0) return;
  const std::vector<OEnemy*> all = map->GetPlayEnemys(true, false);
  if (all.empty()) return;
  const engine::Vec3 pos = eff->GetPosition();
  const float rot = Heading(eff);
  // Splits live shorter but fly faster: a main missile with 2 seconds at speed 10 gives splits
  // with 1.4 seconds at speed 15.
  const float life = kSubLife * GetCastingTime(A(Atk::Main));
  const float speed = kSubSpeed * GetSpeed(A(Atk::Main));
  for (int i = 0; i < cnt; ++i) {
    OEff* loaded = map->Load_Eff(EEffName::Dian_Wei_Atk_Sub, GetElement(), GetUnitIdx());
    auto* sub = dynamic_cast<OEff_ChaseMove*>(loaded);
    if (sub == nullptr) {
      if (loaded != nullptr) loaded->Remove();
      continue;
    }
    SetUniformScale(sub, kSubScale);
    sub->SetCastingTime(life);
    sub->SetPosition(pos);
    sub->SetSpeed(speed);
    sub->SetTarget(all[static_cast<std::size_t>(Rand().Range(0, static_cast<int>(all.size())))]);
    sub->SetSearchMinDis(0.0f);
    if (engine::Object* o = sub->GetObject()) o->SetRotation(rot);
    sub->SetStartAngle(Rand().Range(0.0f, 360.0f));
    // The empty callbacks here and for the time end mean a split deals no damage on its way and
    // simply vanishes when its life runs out, without a blast or further splits.
    sub->SetMoveTriggerCB({});
    sub->SetTargetTriggerCB([self](OEff* m, BattleObjBase* t) {
      if (OUnit_DianWei* d = self.Get()) d->OnTrigger_Sub(m, t);
    });
    sub->SetTimeEndCB({});
    sub->OnPlay();
  }
}

// Both follow-ups need an accepted hit. They roll separately, so one hit may give an explosion,
// another split, both or neither.
void OUnit_DianWei::OnTrigger_Sub(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr) return;
  const int a = A(Atk::Sub);
  const bool isCri = CheckCri(enemy, a);
  DmgData d;
  SetAtkDmgData(a, enemy, d, isCri, false);
  if (!HitEnemy(enemy, eff, a, static_cast<float>(d.Calc()), isCri, true)) return;
  StartAtk_Sub_Explosion(eff);
  StartAtk_Sub_OneMore(eff);
}

void OUnit_DianWei::StartAtk_Sub_Explosion(OEff* splitmissile) {
  const int a = A(Atk::Sub_Explosion);
  if (splitmissile == nullptr || !IsUseSubAtk(a)) return;
  if (!GameValue::CheckProb_Log(Rand(), GetStart(a), 100, false, a, "split explosion")) return;
  OEff* explosion = LoadExplosion(splitmissile->GetPosition(), kSubExplosionScale * GetArea(a), a);
  if (explosion == nullptr) return;
  // No delayed explosion and no fire: a split missile's blast is the small one.
  StartAtk_Main_Explosion_Fire_Field(explosion);
  StartAtk_Unit_DiaoChan(explosion);
}

// Enemies struck by this blast do not catch fire from the hit itself, but a kill still triggers
// the Zhao Yun team-up.
void OUnit_DianWei::OnTrigger_Sub_Explosion(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = VisibleEnemy(target);
  if (enemy == nullptr) return;
  const int a = A(Atk::Sub_Explosion);
  DmgData d;
  SetAreaDmgData(a, enemy, d, false, false);
  if (!HitEnemy(enemy, eff, a, static_cast<float>(d.Calc()), false, true)) return;
  StartAtk_Unit_ZhaoYun(enemy);
}

// The new missile reports back to OnTrigger_Sub, so it can win yet another one. The chain has no
// fixed limit; it ends at the first failed roll, refused hit or missile that reaches nobody.
void OUnit_DianWei::StartAtk_Sub_OneMore(OEff* splitmissile) {
  const int a = A(Atk::Sub_OneMore);
  if (splitmissile == nullptr || !IsUseSubAtk(a)) return;
  if (!GameValue::CheckProb_Log(Rand(), GetStart(a), 100, false, a, "one more split")) return;
  Start_Sub(1, splitmissile);
}

// --- team-ups ----------------------------------------------------------------------------------

void OUnit_DianWei::StartAtk_Unit_DiaoChan(OEff* explosion) {
  if (explosion == nullptr || !IsUseSubAtk(A(Atk::Unit_DiaoChan))) return;
  // The cast gives null both for an absent teammate and for a unit of another type, and the
  // team-up is noted only when the whirlwind was really started.
  if (auto* diaochan = dynamic_cast<OUnit_DiaoChan*>(GetTeamUnit(static_cast<int>(EUnitName::Diao_Chan)))) {
    diaochan->Play_WhirlWind(explosion->GetPosition(), true);
    NoteTeamUp(A(Atk::Unit_DiaoChan));
  }
}

// Requires a dead enemy, so it must be called after the damage has been dealt. The main and the
// split explosion call it; the delayed blast, the fire field and direct missile hits do not.
void OUnit_DianWei::StartAtk_Unit_ZhaoYun(OEnemy* enemy) {
  if (enemy == nullptr || !enemy->IsDie() || !IsUseSubAtk(A(Atk::Unit_ZhaoYun))) return;
  if (auto* zhaoYun = dynamic_cast<OUnit_ZhaoYun*>(GetTeamUnit(static_cast<int>(EUnitName::Zhao_Yun)))) {
    zhaoYun->StartAtk_Sub(enemy->GetOffsetPosition(), nullptr, 1);
    NoteTeamUp(A(Atk::Unit_ZhaoYun));
  }
}
