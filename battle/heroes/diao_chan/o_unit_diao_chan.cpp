/*
 * Throws straight-flying blades and turns their effects' callbacks into damage, debuffs and
 * whirlwinds. An attack picks its target, then throws one blade plus the extra count, with
 * SearchPassTargets spreading the blades over different enemies. Blade hits come back through
 * OnTrigger_Main, and a blade's end may start a whirlwind whose hits come back through
 * OnTrigger_WhirlWind. Callbacks hold an engine::Ref to the hero and test it before use, because
 * effects can outlast her. A borrowed whirlwind reads the PlayWhirlWind fields, so OnPlay has to
 * fill them before one is asked for.
 */
#include "battle/heroes/diao_chan/o_unit_diao_chan.h"

#include <algorithm>

#include "battle/effects/o_eff.h"
#include "battle/effects/o_eff_diao_chan_atk.h"
#include "battle/effects/o_eff_diao_chan_jet_stream.h"
#include "battle/enemies/o_enemy.h"
#include "battle/heroes/hero_helpers.h"
#include "battle/heroes/zhao_yun/o_unit_zhao_yun.h"
#include "battle/heroes/xiahou_dun/o_unit_xiahou_dun.h"
#include "battle/map/o_map.h"
#include "battle/values/game_value.h"
#include "battle/values/stat_mng.h"
#include "engine/core/object.h"
#include "tables/enemy_tables.h"
#include "user/util/utile_class_math.h"

namespace {
using hero_helpers::GradeOf;
using hero_helpers::LiveEnemy;
using hero_helpers::ScaleX;
using hero_helpers::SetUniformScale;
using Atk = OUnit_DiaoChan::AtkName;
constexpr int A(Atk a) { return static_cast<int>(a); }

/// A pulling effect of hers slides what it pulls, at pull × the knock-back speed factor.
void SetSlidePull(OEff* eff, float pull) {
  eff->SetPull(pull * GameValue::NUCKBACK_SPEED_MULTI);
  eff->SetValue(OEff::VALUE_KEY_PULL_SLIDE, true);
}
}  // namespace

// --- start, frame, states ----------------------------------------------------------------------

void OUnit_DiaoChan::WhirlWindPlayInit() {
  // Freezes the whirlwind's pull, area and last-damage stats as they stand now. Play_WhirlWind and
  // CalcLastDmg read these copies for borrowed whirlwinds, while her own whirlwinds ask for the
  // live stats, so a later stat change reaches hers and not the borrowed ones.
  const int w = A(Atk::WhirlWind);
  PlayWhirlWindPull = GetPull_WhirlWind();
  PlayWhirlWindArea = GetArea(w);
  PlayWhirlWindLastPer = GetStat(w, EOptionType::DMGLast_Per);
  PlayWhirlWindLastAdd = GetStat(w, EOptionType::DMGLast);
}

// Drops what an earlier play left behind before the base class starts: the end listeners on
// lowered enemies, the pass list and the borrowed-hit flag.
void OUnit_DiaoChan::OnPlay() {
  ClearDefDownArea();
  WhirlWindPlayInit();
  SearchPassTargets.clear();
  IsBorrowWhirlWindHit = false;
  OUnit::OnPlay();
}

void OUnit_DiaoChan::Proc(float deltatime, float runtime) {
  if (!IsBattleEnd()) {
    // Advances the burn follow-ups that OnTrigger_Main hands over through UseBurnFollowUp; they
    // stand still once the battle has ended.
    if (StatMng_Player* stat = Stat()) stat->ChipOps.Effects.StepBurnFollowUp(deltatime);
  }
  OUnit::Proc(deltatime, runtime);
}

// Looks first for an enemy in range that no blade of this attack has taken, and falls back to the
// nearest one when all are taken. With two enemies and three blades, the first blade takes the
// nearest, the second the other one, and the third finds both passed and gets the nearest again.
OEnemy* OUnit_DiaoChan::Search_Target(float atkdis) {
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  std::vector<OEnemy*> list = map->GetPlayEnemys(atkdis, true, true);
  if (list.empty()) return nullptr;
  const auto free = [&](const OEnemy* e) {
    return std::find(SearchPassTargets.begin(), SearchPassTargets.end(), e) == SearchPassTargets.end();
  };
  // An empty pass list means the first blade, which goes straight to the nearest-enemy choice
  // below. Later blades take the first free enemy in list order, with grade search going through
  // bosses, then elites, then normal enemies.
  if (!SearchPassTargets.empty()) {
    if (IsGradeSearch()) {
      for (EEnemyGrade g : {EEnemyGrade::Boss, EEnemyGrade::Elite, EEnemyGrade::Normal}) {
        for (OEnemy* e : list)
          if (GradeOf(e) == g && free(e)) return e;
      }
    } else {
      for (OEnemy* e : list)
        if (free(e)) return e;
    }
  }
  if (IsGradeSearch()) {
    // std::max compares the enum values, so the order in which EEnemyGrade declares its grades
    // decides which one counts as top. Only that grade stays in the list for the nearest-enemy
    // choice.
    EEnemyGrade top = EEnemyGrade::Normal;
    for (const OEnemy* e : list) top = std::max(top, GradeOf(e));
    list.erase(std::remove_if(list.begin(), list.end(), [top](const OEnemy* e) { return GradeOf(e) != top; }),
               list.end());
  }
  return hero_helpers::NearestEnemy(*map, GetAtkPosition(), list, false);
}

// Picks the target ahead of the throw and enters it as the first passed enemy. StartActiveAtk
// keeps this choice if the enemy is still alive by then.
void OUnit_DiaoChan::StateChange_Attack() {
  SearchPassTargets.clear();
  OEnemy* t = Search_Target(GetAtk_DIS(A(Atk::Main), 0.0f, 0.0f, true));
  if (t != nullptr) {
    SetTargetPos(t);
    SearchPassTargets.push_back(t);
  } else {
    // The cast selects the overload that takes an object, since SetTargetPos also accepts a
    // position.
    SetTargetPos(static_cast<BattleObjBase*>(nullptr));
  }
}

// Searches anew if the chosen enemy is gone or has died since the state change. The pass list is
// cleared first, so that the old choice does not hold a place in it.
void OUnit_DiaoChan::StartActiveAtk() {
  OEnemy* t = Target;
  if (t == nullptr || t->IsDie()) {
    SearchPassTargets.clear();
    t = Search_Target(GetAtk_DIS(A(Atk::Main), 0.0f, 0.0f, true));
    if (t == nullptr) {
      // Nothing to throw at: the attack is dropped, and no cool time starts.
      StateChange(EState::idle, 0.0f, 0.0f);
      return;
    }
    SearchPassTargets.push_back(t);
  }
  // Set again even for an unchanged target, which may have moved since it was chosen; the first
  // blade aims at TargetPos.
  SetTargetPos(t);
  OUnit::StartActiveAtk();
  StartAtk_Main();
}

// --- blades ------------------------------------------------------------------------------------

void OUnit_DiaoChan::StartAtk_Main() {
  // The callbacks below capture this Ref rather than the bare pointer, as a blade may still be
  // flying when she is gone.
  const engine::Ref<OUnit_DiaoChan> self(this);
  OMap* map = Map();
  const StatMng_Player* stat = Stat();
  if (map == nullptr) return;
  const int m = A(Atk::Main);
  const float I = GetInterval(m);
  // The longer-flight stat multiplies the distance: a flight of 10 with a Move_Dis_Per of 0.3
  // becomes 13.
  const float ownDis = stat != nullptr ? stat->GetUnitStat(GetUnitIdx(), A(Atk::MoveDisUP), EOptionType::Move_Dis_Per) : 0.0f;
  const float F = GetMove_DIS(m, false) * (1.0f + ownDis);
  const float size = GetArea(m);
  const float v = GetSpeed(m);
  const float P = GetPull(m);
  const engine::Vec3 start = GetAtkPosition();
  const int n = GetCnt(m, 0);
  const int R = GetReflection(m);
  const float atkDis = GetAtk_DIS(m, 0.0f, 0.0f, true);
  // The bound is inclusive because n counts the extra blades: n = 2 throws three.
  for (int i = 0; i <= n; ++i) {
    OEff* loaded = map->Load_Eff(EEffName::Diao_Chan_Atk, GetElement(), GetUnitIdx());
    auto* blade = dynamic_cast<OEff_Diao_Chan_Atk*>(loaded);
    // An effect of another type is taken off again, and the loop goes on with the next blade.
    if (blade == nullptr) {
      if (loaded != nullptr) loaded->Remove();
      continue;
    }
    blade->SetSpeed(v);
    SetSlidePull(blade, P);
    blade->SetReflection(R);
    // Asked for only when the blade has no bounces and the whirlwind is in use, because it is the
    // blade's end that starts the whirlwind.
    blade->SetWallRemove(R == 0 && IsUseSubAtk(A(Atk::WhirlWind)));
    blade->SetIntervalTime(I);
    blade->SetFlyDis(F);
    blade->SetPosition(start);
    engine::Vec3 aim = TargetPos;
    // The first blade keeps TargetPos. Each further one searches again and enters its find in the
    // pass list, so the next blade looks elsewhere; with no enemy in range it flies at a random
    // position.
    if (i > 0) {
      OEnemy* t = Search_Target(atkDis);
      if (t != nullptr) {
        aim = t->GetOffsetPosition();
        SearchPassTargets.push_back(t);
      } else {
        aim = map->GetRandomPosition(-1.0f);
      }
    }
    blade->SetMoveType_Dir(aim);
    SetUniformScale(blade, size);
    // Whether a whirlwind follows is decided when the blade ends, not when it is thrown, and only
    // while she is still in play.
    blade->SetEndCB([self](BattleObjBase* b) {
      OUnit_DiaoChan* d = self.Get();
      if (d != nullptr && d->IsPlay && d->IsUseSubAtk(A(Atk::WhirlWind))) d->Play_WhirlWind(b->GetPosition(), false);
    });
    blade->SetTriggerCB([self](OEff* e, BattleObjBase* t) {
      if (OUnit_DiaoChan* d = self.Get()) d->OnTrigger_Main(e, t);
    });
    if (IsUseSubAtk(A(Atk::MoveScaleUP))) blade->SetMoveScaleUP(GetArea(A(Atk::MoveScaleUP)));
    // The partner strikes and the jet stream are attached before OnPlay, so the blade starts with
    // them in place.
    Check_Unit_XiahouDun(blade);
    StartAtk_Main_JetStream(blade);
    blade->OnPlay();
  }
}

// Ties a stream to the blade and gives the stream and the blade's wind road the same area. Returns
// null, leaving the blade as it was, when the card is not in use or the effect cannot be had.
OEff* OUnit_DiaoChan::StartAtk_Main_JetStream(OEff* blade) {
  OMap* map = Map();
  const int j = A(Atk::JetStream);
  auto* b = dynamic_cast<OEff_Diao_Chan_Atk*>(blade);
  if (map == nullptr || b == nullptr || !IsUseSubAtk(j)) return nullptr;
  OEff* loaded = map->Load_Eff(EEffName::Diao_Chan_JetStream, GetElement(), GetUnitIdx());
  auto* stream = dynamic_cast<OEff_Diao_Chan_JetStream*>(loaded);
  if (stream == nullptr) {
    if (loaded != nullptr) loaded->Remove();
    return nullptr;
  }
  SetSlidePull(stream, GetPull(j));
  stream->SetMainEff(b);
  stream->SetSize(GetArea(j));
  stream->OnPlay();
  b->SetWindRoad(GetArea(j));
  return stream;
}

void OUnit_DiaoChan::Check_Unit_XiahouDun(OEff* blade) {
  const engine::Ref<OUnit_DiaoChan> self(this);
  const int a = A(Atk::Unit_XiahouDun);
  if (blade == nullptr || !IsUseSubAtk(a)) return;
  // Tested here to decide whether the blade gets a callback at all, and once more inside it, since
  // he may leave while the blade flies.
  if (dynamic_cast<OUnit_XiahouDun*>(GetTeamUnit(static_cast<int>(EUnitName::Xiahou_Dun))) == nullptr) return;
  // Each interval, while the card holds and Xiahou Dun stands, he strikes from where the blade is.
  blade->SetIntervalCB(GetInterval(a), [self, a](OEff* b) {
    OUnit_DiaoChan* d = self.Get();
    if (d == nullptr || !d->IsUseSubAtk(a)) return;
    auto* x = dynamic_cast<OUnit_XiahouDun*>(d->GetTeamUnit(static_cast<int>(EUnitName::Xiahou_Dun)));
    if (x == nullptr) return;
    x->Pley_Electric_TargetCnt(b->GetPosition(), d->GetCnt(a), d->GetStart(a), d->GetEnd(a), -1.0f);
    d->NoteTeamUp(a);
  });
}

// Deals the damage first; the chip and card effects follow only if HitEnemy reports the hit as
// taken.
void OUnit_DiaoChan::OnTrigger_Main(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr) return;
  const int m = A(Atk::Main);
  const bool isCri = CheckCri(enemy, m);
  DmgData d;
  SetAreaDmgData(m, enemy, d, isCri, false);
  if (!HitEnemy(enemy, eff, m, static_cast<float>(d.Calc()), isCri, true)) return;
  StatMng_Player* stat = Stat();
  if (stat != nullptr) {
    const ChipCnt& zhao = stat->ChipOps.Effects.m_UNIT_DIAOCHAN_USE_ZHAOYUN_SUB_STOP_TARGET;
    // The hit above may have killed the enemy, so death is tested again before Zhao Yun's attack
    // is started at it.
    if (zhao.Use && !enemy->IsDie() && enemy->IsBuff(EBuffType::Stop)) {
      if (auto* zy = dynamic_cast<OUnit_ZhaoYun*>(GetTeamUnit(static_cast<int>(EUnitName::Zhao_Yun))))
        zy->StartAtk_Sub(enemy->GetPosition(), enemy, zhao.Cnt);
    }
    stat->ChipOps.Effects.UseBurnFollowUp(this, enemy, stat->GetPower(GetUnitIdx(), m));
  }
  StartAtk_Unit_ZhugeLiang(enemy);
  Check_DefDown_Area(eff, enemy);
}

// A struck enemy that is not yet listed sets the chip off for all enemies within the blade's x
// scale around it. One already listed does not set it off again when struck.
void OUnit_DiaoChan::Check_DefDown_Area(OEff* eff, OEnemy* enemy) {
  const StatMng_Player* stat = Stat();
  OMap* map = Map();
  if (stat == nullptr || map == nullptr || eff == nullptr || enemy == nullptr || enemy->IsDie()) return;
  const ChipBuff& rec = stat->ChipOps.Effects.m_UNIT_DIAOCHAN_USE_DEFDOWN_DEFDOWN_TARGET_AREA;
  auto listed = [this](const OEnemy* e) {
    return std::find(DefDownArea_Enemys.begin(), DefDownArea_Enemys.end(), e) != DefDownArea_Enemys.end();
  };
  if (!rec.IsUse() || listed(enemy)) return;
  const engine::Ref<OUnit_DiaoChan> self(this);
  for (OEnemy* e : map->GetPlayEnemys(enemy->GetPosition(), ScaleX(eff), true, true)) {
    rec.Apply(e, this);
    // Tested after Apply, so a neighbour that is already listed is not entered twice and gets no
    // second end listener.
    if (e->IsDie() || listed(e)) continue;
    // Each leaves the list inside its own end notice, so a reused enemy is never taken for it.
    DefDownArea_Enemys.push_back(e);
    // Both vectors grow and shrink together, so that an index means the same enemy in each.
    m_DefDownAreaIds.emplace_back(engine::Ref<OEnemy>(e), e->SetEndCB([self](BattleObjBase* ended) {
      OUnit_DiaoChan* d = self.Get();
      if (d == nullptr) return;
      for (std::size_t i = 0; i < d->DefDownArea_Enemys.size(); ++i) {
        if (d->DefDownArea_Enemys[i] != ended) continue;
        d->DefDownArea_Enemys.erase(d->DefDownArea_Enemys.begin() + static_cast<std::ptrdiff_t>(i));
        d->m_DefDownAreaIds.erase(d->m_DefDownAreaIds.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }));
  }
}

// Listeners have to come off along with the entries; one left from an earlier play could remove an
// entry made in the next. The Ref gives null for an enemy that no longer exists, and that one is
// passed over.
void OUnit_DiaoChan::ClearDefDownArea() {
  for (auto& [e, id] : m_DefDownAreaIds)
    if (OEnemy* enemy = e.Get()) enemy->RemoveEndCB(id);
  DefDownArea_Enemys.clear();
  m_DefDownAreaIds.clear();
}

void OUnit_DiaoChan::OnDestroy() {
  ClearDefDownArea();
  OUnit::OnDestroy();
}

// Lowers the enemy's attack, provided the card is in use, Zhuge Liang is on the team and her stats
// hold a matching buff record.
void OUnit_DiaoChan::StartAtk_Unit_ZhugeLiang(OEnemy* enemy) {
  const int a = A(Atk::Unit_ZhugeLiang);
  if (enemy == nullptr || enemy->IsDie() || !IsUseSubAtk(a)) return;
  if (GetTeamUnit(static_cast<int>(EUnitName::Zhuge_Liang)) == nullptr) return;
  const StatMng_Player* stat = Stat();
  const TBuffInfoData* rec = stat != nullptr ? stat->GetBuff(GetUnitIdx(), a, EBuffType::AtkDown) : nullptr;
  if (rec == nullptr) return;
  enemy->SetBuff(rec, this, {}, GetStat(a, EOptionType::AtkDown_Prob), GetStat(a, EOptionType::AtkDown_Time_Per),
                 GetStat(a, EOptionType::AtkDown_Time), 0.0f, 0.0f, 0.0f, GetStat(a, EOptionType::AtkDown_Per),
                 GetStat(a, EOptionType::AtkDown));
  // Noted once the buff has been tried; the result of SetBuff and its chance is not looked at.
  NoteTeamUp(a);
}

// --- whirlwind ---------------------------------------------------------------------------------

float OUnit_DiaoChan::GetPull_WhirlWind() const {
  const StatMng_Player* stat = Stat();
  if (stat == nullptr) return 0.0f;
  const int w = A(Atk::WhirlWind);
  const int k = GetUnitIdx();
  const double own = GameValue::Calc_Stat(stat->GetUnitStat(k, w, EOptionType::PullBase),
                                          stat->GetUnitStat(k, w, EOptionType::Pull_Per),
                                          stat->GetUnitStat(k, w, EOptionType::Pull));
  // Her own whirlwind stats act as a factor on the blade's pull: a main pull of 4 with a factor of
  // 0.5 gives 2.
  return GetPull(A(Atk::Main)) * static_cast<float>(own);
}

// Starts a whirlwind at a point, for her own blades or on behalf of another hero. Borrowing fixes
// pull and area to the play-time values, while casting time and interval are read live in both
// cases.
OEff* OUnit_DiaoChan::Play_WhirlWind(engine::Vec3 spos, bool isborrow) {
  const engine::Ref<OUnit_DiaoChan> self(this);
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  const int w = A(Atk::WhirlWind);
  const float p = isborrow ? PlayWhirlWindPull : GetPull_WhirlWind();
  const float a = isborrow ? PlayWhirlWindArea : GetArea(w);
  OEff* eff = map->Load_Eff(EEffName::Diao_Chan_WhirlWind, GetElement(), GetUnitIdx());
  if (eff == nullptr) return nullptr;
  SetSlidePull(eff, p);
  eff->SetCastingTime(GetCastingTime(w));
  eff->SetIntervalTime(GetInterval(w));
  eff->SetPosition(spos);
  SetUniformScale(eff, a);
  eff->SetTriggerCB([self](OEff* e, BattleObjBase* t) {
    if (OUnit_DiaoChan* d = self.Get()) d->OnTrigger_WhirlWind(e, t);
  });
  // Marked before OnPlay, so that even the first hit is recognised as borrowed.
  if (isborrow) eff->SetValue(UNIT_VALUE_KEY_BORROW_ATK, true);
  eff->OnPlay();
  return eff;
}

// A borrowed hit uses the play-time damage, is never critical and does not bring on the
// attack-down with Zhuge Liang.
void OUnit_DiaoChan::OnTrigger_WhirlWind(OEff* eff, BattleObjBase* target) {
  OEnemy* enemy = LiveEnemy(target);
  if (enemy == nullptr || eff == nullptr) return;
  const int w = A(Atk::WhirlWind);
  const bool borrowed = eff->GetValueAs<bool>(UNIT_VALUE_KEY_BORROW_ATK).value_or(false);
  const bool isCri = !borrowed && CheckCri(enemy, w);
  DmgData d;
  if (borrowed)
    GetPlayDmgData(w, true, d);
  else
    SetAreaDmgData(w, enemy, d, isCri, false);
  // CalcLastDmg is not told which effect struck, so this flag tells it during the hit. It has to
  // be cleared straight afterwards, or her own next whirlwind hit would be worked out with the
  // play-time stats.
  IsBorrowWhirlWindHit = borrowed;
  const bool taken = HitEnemy(enemy, eff, w, static_cast<float>(d.Calc()), isCri, true);
  IsBorrowWhirlWindHit = false;
  if (taken && !borrowed) StartAtk_Unit_ZhugeLiang(enemy);
}

// Replaces the last damage step for borrowed whirlwind hits alone; everything else goes to the
// base class.
int OUnit_DiaoChan::CalcLastDmg(float damage, int atkno, OEnemy* enemy) {
  const StatMng_Player* stat = Stat();
  if (!IsBorrowWhirlWindHit || atkno != A(Atk::WhirlWind) || stat == nullptr) return OUnit::CalcLastDmg(damage, atkno, enemy);
  // A borrowed whirlwind's last step uses her play-time last-damage stats; the chips are live.
  const ChipEffects& chips = stat->ChipOps.Effects;
  double h = 0.0, dd = 0.0, s = 0.0;
  if (enemy != nullptr) {
    const HeroDmgTarget t = GetDmgTarget(enemy);
    // The ratio has to be above 0.7; an enemy at exactly that share of its health gives no bonus.
    if (chips.DMGLAST_PER_UP_ENEMY_HP70.Use && t.hpRatio > 0.7f) h = chips.DMGLAST_PER_UP_ENEMY_HP70.Per;
    if (chips.DMGLAST_PER_UP_DBUFF_ENEMY.Use && t.dbuffCnt > 0) dd = chips.DMGLAST_PER_UP_DBUFF_ENEMY.Per;
    if (chips.DMGLAST_PER_UP_SPECIAL_ENEMY.Use && t.special) s = chips.DMGLAST_PER_UP_SPECIAL_ENEMY.Per;
  }
  // Each chip is a factor of its own, so they multiply: 100 after Calc_Stat, with h = 0.2 and dd =
  // 0.1, gives 1.2 × 100 × 1.1 = 132. The result never falls below 1.
  double dmg = GameValue::Calc_Stat(damage, PlayWhirlWindLastPer, PlayWhirlWindLastAdd);
  dmg = (1.0 + h) * dmg * (1.0 + dd) * (1.0 + s);
  return std::max(1, Utile_Class_Math::RoundToint(dmg));
}
