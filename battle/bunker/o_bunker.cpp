/*
 * Runs the player's bunker in battle: set-up, targeting, firing, damage taken and the gauge.
 * SetData writes the loadout into the stat manager and takes the hit points from the result, so it
 * must run before the first Proc. Proc then finds a target, fires when the cool time is over and
 * turns the cannon. Hits enter through OnDamage, which asks the chip effects, the dodge and the
 * defence before it lowers HP, and ends in Dead. Surroundings are looked up on each use, with
 * Hooks ahead of the running battle, so the bunker also works without a battle manager.
 */
#include "battle/bunker/o_bunker.h"

#include <algorithm>
#include <any>
#include <climits>
#include <cmath>

#include <fmt/format.h>

#include "tables/active_condition.h"
#include "tables/enemy_tables.h"
#include "tables/skin_tables.h"
#include "tables/tool_data.h"
#include "battle/effects/o_eff.h"
#include "battle/enemies/o_enemy.h"
#include "battle/field/battle_host.h"
#include "battle/map/o_map.h"
#include "battle/values/battle_info.h"
#include "battle/values/game_value.h"
#include "battle/values/stat_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/particle_system_component.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/device.h"
#include "user/util/utile_class_math.h"

namespace {
using Math = Utile_Class_Math;

// Damage figures can exceed the int range; they are pinned to its ends, so a huge hit stays huge
// instead of wrapping to a negative number.
int ClampToInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

engine::render::Color Lerp(engine::render::Color a, engine::render::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

OBunker::OBunker() { Type = BattleObjType::Bunker; }
OBunker::~OBunker() = default;

void OBunker::Awake() {
  BattleObjBase::Awake();
  Type = BattleObjType::Bunker;
}

// Call this before SetData, which copies both into the loadout input. The values stay, so a later
// SetData uses them again.
void OBunker::SetLoadoutExtras(std::vector<int> upgrade, std::map<EEquipType, int> equipLV) {
  m_Upgrade = std::move(upgrade);
  m_EquipLV = std::move(equipLV);
}

// --- battle around the bunker ------------------------------------------------------------------

const ToolData* OBunker::TD() const { return Hooks.TD != nullptr ? Hooks.TD : TDATA(); }

// Points into the battle info's player vector, so don't keep the result across a change of that
// vector. It is null when PlayerPos is outside it.
const BattleInfo::PlayerInfo* OBunker::PlayerRecord() const {
  BattleInfo* info = Hooks.Info != nullptr ? Hooks.Info : BATTLEINFO();
  if (info == nullptr || PlayerPos < 0 || static_cast<std::size_t>(PlayerPos) >= info->Player.size()) return nullptr;
  return &info->Player[static_cast<std::size_t>(PlayerPos)];
}

bool OBunker::BattleEnded() const {
  if (Hooks.IsEnd) return Hooks.IsEnd();
  const BattleHost* battle = BATTLEHOST();
  return battle != nullptr && battle->IsEnd();
}

// The first source that exists decides: hook, battle manager, map. With none of them the battle
// counts as playing, or OnDamage would refuse hits on a map without that callback.
bool OBunker::BattlePlaying() const {
  if (Hooks.IsPlay) return Hooks.IsPlay();
  if (const BattleHost* battle = BATTLEHOST()) return battle->IsPlayState();
  if (OMap* map = Map(); map != nullptr && map->IsBattlePlay) return map->IsBattlePlay();
  return true;
}

namespace {
/// Options into the running battle's option dispatcher.
class BattleMngSink : public BunkerOptionSink {
public:
  // Holds only a reference, so the sink must not be used after its battle is gone; Sink rebuilds
  // it when the host changes.
  explicit BattleMngSink(BattleHost& battle) : m_Battle(battle) {}
  void SetOp(StatMng_Player& stat, int unit, int atk, EOptionType type, float value) override {
    m_Battle.SetOp(stat, unit, atk, type, value);
  }
  void UseChipOp(StatMng_Player& stat, int optionIdx) override { m_Battle.UseChipOp(stat, optionIdx); }

private:
  BattleHost& m_Battle;
};
}  // namespace

// The map's stat manager wins over the battle manager's. It may be null, which callers have to
// check.
StatMng_Player* OBunker::Stat() const {
  if (OMap* map = Map()) {
    if (StatMng_Player* s = map->GetPlayerStat(PlayerPos)) return s;
  }
  if (BattleHost* battle = BATTLEHOST()) return battle->GetPlayerStat(PlayerPos);
  return nullptr;
}

// --- set-up ------------------------------------------------------------------------------------

void OBunker::SetData(const Args& args) {
  BattleObjBase::SetData(args);
  Type = BattleObjType::Bunker;
  if (!args.empty()) {
    if (const int* pos = std::any_cast<int>(&args[0])) PlayerPos = *pos;
  }
  StatMng_Player* stat = Stat();
  m_Stats.SetStat(stat);
  m_Stats.UpgradeStat.clear();
  m_Stats.UpgradeCnt = 0;
  m_TeamUpCnt = {};
  Atktime = TimeInfo{};
  m_Runtime = 0.0f;
  m_TalkReserved = false;

  SteamPackInit();
  HitEffInit();
  ShieldSkillInit();
  // Drops the old target together with its end callback and hides the aiming line before the new
  // battle starts.
  SetTarget(nullptr);
  if (AtkEff && EffColors.size() > 1) AtkEff->color = EffColors[1];

  BattleInfo* info = Hooks.Info != nullptr ? Hooks.Info : BATTLEINFO();
  const BattleInfo::PlayerInfo* player = PlayerRecord();
  const int skin = player != nullptr ? player->BunkerSkin : 0;
  if (imgBunker) imgBunker->sprite = GetBunkerImg(skin);
  if (imgCannon) {
    imgCannon->sprite = GetCannonImg(skin);
    imgCannon->GetObject()->SetRotation(90.0f);
  }

  const ToolData* td = TD();
  if (stat != nullptr && td != nullptr) {
    // Stands in for a missing player record, so the upgrades and equipment levels held here still
    // reach the set-up.
    BattleInfo::PlayerInfo empty;
    BunkerLoadoutInput in;
    in.Player = player != nullptr ? player : &empty;
    in.Upgrade = m_Upgrade;
    in.EquipLV = m_EquipLV;
    in.Stage = info != nullptr ? info->TStage : nullptr;
    in.ShieldOpen = IsShieldUpgradeOpen();
    const BunkerLoadoutResult r = ApplyBunkerLoadout(*td, in, *stat, Sink());
    m_Stats.UpgradeStat = r.UpgradeStat;
    m_Stats.UpgradeCnt = r.UpgradeCnt;
    if (r.UnitSlot != 0) {
      // The slot option may be negative, yet at least one slot stays: 3 slots and -5 give 1.
      if (OMap* map = Map()) map->SetUnitMaxCnt(std::max(1, map->GetUnitMaxCnt() + r.UnitSlot));
    }
  } else {
    engine::Log::Warn("[Battle] bunker {} set up without {}", PlayerPos, stat == nullptr ? "a stat manager" : "tables");
  }
  // Has to follow the loadout, whose options feed GetStatHP; read earlier, the bunker would start
  // without its bonuses.
  MaxHP = HP = GetStatHP();
  IsHPHalfDown = false;
  SetHPGauge();
}

BunkerOptionSink& OBunker::Sink() {
  if (Hooks.Sink != nullptr) return *Hooks.Sink;
  if (BattleHost* battle = BATTLEHOST()) {
    // Kept between calls and rebuilt only for another battle host, because the sink refers to the
    // host it was made for.
    if (!m_MngSink || m_MngSinkFor != battle) {
      m_MngSink = std::make_unique<BattleMngSink>(*battle);
      m_MngSinkFor = battle;
    }
    return *m_MngSink;
  }
  // The tables are dereferenced here, so TD must not be null. SetData checks that before it asks
  // for the sink.
  if (!m_DirectSink) m_DirectSink = std::make_unique<DirectOptionSink>(*TD());
  return *m_DirectSink;
}

void OBunker::SetStartLV() {
  StatMng_Player* stat = Stat();
  // Only raises the level: at LV 3, a start card level of 2 changes nothing.
  LV = std::max(LV, stat != nullptr ? stat->GetStartSelectCard(0) : 0);
}

float OBunker::GetAtk_DIS(int atk, float per, float add, bool isaddbunker) const {
  (void)isaddbunker;
  return m_Stats.GetAtk_DIS(static_cast<AtkName>(atk), per, add);
}

// Falls back to the 00 picture when the skin is 0, has no record or names no costume. GetCannonImg
// follows the same rule, so the two pictures match.
std::string OBunker::GetBunkerImg(int skin) const {
  const ToolData* td = TD();
  if (skin > 0 && td != nullptr) {
    if (const TSkinInfoData* s = td->Get_TSkinInfo(skin); s != nullptr && !s->Costume.empty())
      return "Object/Bunker/" + s->Costume + "_Bunker";
  }
  return "Object/Bunker/00_Bunker";
}

std::string OBunker::GetCannonImg(int skin) const {
  const ToolData* td = TD();
  if (skin > 0 && td != nullptr) {
    if (const TSkinInfoData* s = td->Get_TSkinInfo(skin); s != nullptr && !s->Costume.empty())
      return "Object/Bunker/" + s->Costume + "_Cannon";
  }
  return "Object/Bunker/00_Cannon";
}

// --- frame step ----------------------------------------------------------------------------------

void OBunker::Proc(float deltatime, float runtime) {
  if (BattleEnded()) return;
  m_Runtime = runtime;
  // Looked up again each frame, so the stat reads follow the manager that Stat returns now and not
  // the one from set-up.
  m_Stats.SetStat(Stat());
  BattleObjBase::Proc(deltatime, runtime);
  // Runs ahead of CheckAtk so that a target found in this frame can be fired at in the same frame.
  CheckNullTarget();
  CheckAtk(deltatime, runtime);
  MoveCannon(deltatime);
  if (StatMng_Player* stat = Stat()) {
    stat->ChipOps.Effects.UseLowHpImmunity(MaxHP > 0.0f ? HP / MaxHP : 1.0f, deltatime);
  }
  Proc_ShieldMine();
  Proc_ShieldBarrier(deltatime);
}

void OBunker::CheckAtk(float delta, float runtime) {
  float over = delta;
  if (Atktime.IsUse()) over = Atktime.Update(-delta);
  // A positive rest means the shot is due; it is handed to the attack as time already passed. At
  // most one shot starts per call, however long the frame.
  if (over > 0.0f) {
    if (!IsDragTarget()) {
      if (m_Target) SetTarget(Get_SearchTargetEenemy());  // every shot re-picks the best target
    }
    if (m_Target) {
      if (AtkEff && !EffColors.empty()) AtkEff->color = EffColors[0];
      // The next cool time is read at the moment of firing, so a changed stat counts from this
      // shot on and leaves a running wait alone.
      Atktime.Init(GetCoolTime(AtkName::Main));
      // The shot takes the angle the cannon has now, not the direction of the target, so a slow
      // cannon can fire while still turning.
      Start_Atk_Main(over, runtime, GetCannonAngle());
      return;
    }
  }
  if (AtkEff && EffColors.size() > 1) {
    // Fades by a share of what is left, so 0.1 s moves the colour 30 % towards idle. The clamp
    // keeps long frames from overshooting it.
    AtkEff->color = Lerp(AtkEff->color, EffColors[1], std::clamp(delta * 3.0f, 0.0f, 1.0f));
  }
}

void OBunker::MulCoolTime(float ratio) {
  if (!Atktime.IsPlay()) return;
  // A ratio above 1 can't push the wait past its full length: with Max 1, 0.8 s times 2 stays at 1
  // s, and times 0.5 becomes 0.4 s.
  Atktime.Now = std::clamp(Atktime.Now * ratio, 0.0f, Atktime.Max);
}

// --- targeting -----------------------------------------------------------------------------------

void OBunker::SetTarget(BattleObjBase* target) {
  // The old target's callback goes first, while its id is still known; otherwise its end would go
  // on calling this bunker.
  if (BattleObjBase* old = m_Target.Get()) old->RemoveEndCB(m_TargetEndId);
  m_TargetEndId = 0;
  m_Target = engine::Ref<BattleObjBase>(target);
  if (target != nullptr) m_TargetEndId = target->SetEndCB([this](BattleObjBase* t) { TargetEndCB(t); });
  const bool drag = IsDragTarget();
  if (AtkLine) {
    AtkLine->SetActive(drag);
    if (drag) AtkLine->SetRotation(Math::GetAngle_Z(AtkLine->Position(), target->GetOffsetPosition()));
  }
}

void OBunker::TargetEndCB(BattleObjBase* target) {
  // Ignores the end of an object that is no longer the target, so a late call can't clear a newer
  // one.
  if (m_Target.Get() != target) return;
  if (target != nullptr) target->RemoveEndCB(m_TargetEndId);
  m_TargetEndId = 0;
  // Emptied before SetTarget, which then finds no old target and only resets the line.
  // CheckNullTarget picks the next one in a later step.
  m_Target.Reset();
  SetTarget(nullptr);
}

void OBunker::CheckNullTarget() {
  if (!m_Target) SetTarget(Get_SearchTargetEenemy());
}

bool OBunker::IsDragTarget() const {
  BattleObjBase* t = m_Target.Get();
  // Type None marks a target set by dragging. CheckAtk doesn't replace it, and the aiming line
  // shows only for it.
  return t != nullptr && t->Type == BattleObjType::None;
}

BattleObjBase* OBunker::Get_SearchTargetEenemy() {
  OMap* map = Map();
  if (map == nullptr) return nullptr;
  std::vector<BattleObjBase*> list =
      map->GetPlayEnemys<BattleObjBase>(GetAtk_DIS(static_cast<int>(AtkName::Main), 0.0f, 0.0f, true), true, false);
  if (list.empty()) return nullptr;
  const bool grade = Hooks.IsGradeSearch
                         ? Hooks.IsGradeSearch()
                         : (BATTLEHOST() != nullptr && BATTLEHOST()->IsGradeSearch());
  if (!grade) return list.front();
  // Rank beats distance: a boss in range is chosen even when a normal enemy stands closer.
  // Distance decides only within a rank.
  for (EEnemyGrade g : {EEnemyGrade::Boss, EEnemyGrade::Elite, EEnemyGrade::Normal}) {
    std::vector<BattleObjBase*> group;
    for (BattleObjBase* e : list) {
      if (TargetFacts(e).Grade == g) group.push_back(e);
    }
    if (group.empty()) continue;
    map->SortNear(GetPosition(), group);
    return group.front();
  }
  // Reached when no enemy in range has one of the three grades, so the bunker still gets a target.
  return list.front();
}

float OBunker::GetCannonAngle() const {
  return imgCannon ? imgCannon->GetObject()->Rotation() : GetObject()->Rotation();
}

void OBunker::MoveCannon(float time) {
  BattleObjBase* target = m_Target.Get();
  if (target == nullptr) return;
  engine::Object* line = AtkLine.Get();
  const engine::Vec3 from = line != nullptr ? line->Position() : GetPosition();
  const float L = Math::GetAngle_Z(from, target->GetOffsetPosition());
  if (line != nullptr) line->SetRotation(L);
  if (!imgCannon) return;
  engine::Object* cannon = imgCannon->GetObject();
  const float a = cannon->Rotation();
  const float step = GetStat(AtkName::Main, EOptionType::Target_Speed) * time;
  float d = L - a;
  // Brings the turn into 0 to 360, and the next line makes it the shorter way round. From 350 to
  // 10 the raw -340 becomes 20; from 10 to 350, 340 becomes -20.
  d = std::clamp(d - 360.0f * std::floor(d / 360.0f), 0.0f, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  // Snaps once the rest is smaller than a step, or the cannon would swing back and forth around
  // the target angle.
  if (-step < d && d < step) cannon->SetRotation(L);
  else cannon->SetRotation(a + (d >= 0.0f ? step : -step));
}

// --- damage formulas' facts ----------------------------------------------------------------------

BunkerHitTarget OBunker::TargetFacts(const BattleObjBase* enemy) const {
  BunkerHitTarget t;
  if (enemy == nullptr) return t;
  t.WorldY = enemy->GetPosition().y;
  t.HpRatio = enemy->GetHPRatio();
  t.DbuffCnt = enemy->GetDbuffCnt();
  if (const ToolData* td = TD()) {
    // Without a table record the grade keeps its default, while position, HP ratio and debuff
    // count still come from the enemy.
    if (const TEnemyInfoData* info = td->Get_TEnemyInfo(enemy->GetUnitIdx())) t.Grade = info->Grade;
  }
  return t;
}

BunkerDamage OBunker::Damage() const {
  StatMng_Player* stat = Stat();
  // Built anew for each calculation, so HP, cards and kills are those of this moment. The effects
  // pointer is null without a stat manager.
  BunkerDamage d(m_Stats, stat != nullptr ? &stat->ChipOps.Effects : nullptr, Rand());
  d.Battle.bunkerHpRatio = MaxHP > 0.0f ? HP / MaxHP : 1.0f;
  d.Battle.selectCardCnt = stat != nullptr ? stat->GetSelectCardCnt() : 0;
  d.Battle.runTime = Hooks.Runtime ? Hooks.Runtime() : (BATTLEHOST() != nullptr ? BATTLEHOST()->Runtime() : m_Runtime);
  if (stat != nullptr) {
    const ChipEffects& fx = stat->ChipOps.Effects;
    OMap* map = Map();
    // The map is asked only for the records that are on.
    if (map != nullptr && fx.ALL_ATK_PER_UP_NEAR_BUNKER_ENEMY_CNT.Use)
      d.Battle.enemiesNearBunker =
          static_cast<int>(map->GetPlayEnemys<BattleObjBase>(GameValue::Get_Near_BunkerDis(), true, false).size());
    if (map != nullptr && fx.ALL_ATK_PER_UP_PLAY_SPECIAL_ENEMY.Use) d.Battle.specialEnemyInPlay = map->IsPlaySpecialEnemys();
    if (map != nullptr && fx.ALL_ATK_PER_UP_UNIT_CNT.Use) d.Battle.unitCnt = map->UnitCnt(PlayerPos);
  }
  if (const BattleInfo::PlayerInfo* p = PlayerRecord()) {
    // Adds up the counters of all kinds: 3, 2 and 1 make 6.
    for (int k : p->PlayData.KillCnt) d.TotalKills += k;
  }
  return d;
}

float OBunker::Calc_Def(float dmg) const {
  float extra = 0.0f;
  if (StatMng_Player* stat = Stat()) {
    const ChipPer& low = stat->ChipOps.Effects.DEF_PER_UP_BUNKER_HP20;
    // Strictly below a fifth: with MaxHP 1000 the bonus counts at 199 HP and not at 200.
    if (low.Use && MaxHP > 0.0f && HP / MaxHP < 0.2f) extra = low.Per;
  }
  return m_Stats.Calc_Def(dmg, extra);
}

int OBunker::CalcLastDmg(float damage, int atkno, OEnemy* enemy) {
  BattleObjBase* e = enemy;
  const BunkerHitTarget facts = TargetFacts(e);
  return ClampToInt(Damage().CalcLastDmg(damage, atkno, e != nullptr ? &facts : nullptr));
}

int OBunker::GetMaxCriDmg(int atk, OEnemy* enemy) {
  (void)enemy;
  return ClampToInt(Damage().GetMaxCriDmg(static_cast<AtkName>(atk)));
}

bool OBunker::Roll(float p, AtkName atk) {
  return GameValue::CheckProb_Log(Rand(), p, 100, true, static_cast<int>(atk), fmt::format("bunker {}", static_cast<int>(atk)));
}

// --- damage taken --------------------------------------------------------------------------------

void OBunker::Vibrate(int ms) {
  if (m_Device != nullptr) m_Device->Vibrate(ms);
}

bool OBunker::OnDamage(BattleObjBase* atk, BattleObjBase* hitatk, int atkno, float damage, bool isCri,
                       bool UseHitEff) {
  (void)atkno, (void)isCri;
  OMap* map = Map();
  if (!BattlePlaying() || map == nullptr) return false;
  StatMng_Player* stat = Stat();
  BattleObjBase* shown = hitatk != nullptr ? hitatk : atk;
  // Judged by the attacker and not by the object that hit, so a boss's projectile counts as a boss
  // hit too.
  const bool bossHit = atk != nullptr && atk->Type == BattleObjType::Enemy && TargetFacts(atk).Grade == EEnemyGrade::Boss;
  if (stat != nullptr) {
    ChipEffects& fx = stat->ChipOps.Effects;
    // The order matters: during immunity the hit ends here and UseReflection isn't called.
    if (fx.IsImmunity()) return false;
    if (fx.UseReflection()) {
      // A missing or dead attacker gets nothing back, but the hit is still blocked. With main
      // attack power 200 and Per 0.5 the attacker takes 100.
      if (atk != nullptr && !atk->IsDie())
        atk->OnDamage(this, -1, stat->GetPower(0, 0) * fx.IMMUNITY_CNT_REFLECTION_DMG50.Per, false, true);
      return false;
    }
  }
  // Boss hits can't be dodged, and at a chance of 0 no random number is drawn.
  if (!Math::CheckBelowZero(ShieldDodge) && !bossHit &&
      GameValue::CheckProb_Log(Rand(), ShieldDodge, 100, true, 6, "쉴드 스킬 회피")) {
    if (shown != nullptr) map->Play_DamageEff(shown->GetOffsetPosition(), OMap::NumName::Immune);
    return false;
  }
  const float dis = Calc_Def(damage);
  if (Math::CheckBelowZero(dis)) return false;
  // Below 1 counts as dead, not 0: 10.5 HP less 10 leaves 0.5 and destroys the bunker. Remembering
  // the state before the hit keeps later hits from vibrating or calling Dead again.
  const bool wasDead = HP < 1.0f;
  HP -= dis;
  if (!wasDead) {
    if (HP < 1.0f) Vibrate(VIBRATE_DEAD_MS);
    else if (bossHit) Vibrate(VIBRATE_BOSS_HIT_MS);
  }
  int stageLV = 0;
  if (Hooks.StageLV) stageLV = Hooks.StageLV();
  else if (const BattleHost* battle = BATTLEHOST()) stageLV = battle->StageLV().value_or(0);
  // Only ever set here, so one dip under the ratio is enough; SetData clears it for the next
  // battle.
  if (MaxHP > 0.0f && HP / MaxHP < GameValue::DUNGEON_BUFF_HPKEEP_RATIO && stageLV < GameValue::DUNGEON_BUFF_HPKEEP_LV)
    IsHPHalfDown = true;
  if (shown != nullptr) map->Play_DamageEff(shown->GetOffsetPosition(), -static_cast<double>(dis), true, false, 0.0f, -1.0f);
  if (UseHitEff && shown != nullptr) PlayHit(shown->GetPosition());
  SetHPGauge();
  if (HP >= 1.0f) {
    if (stat != nullptr) {
      // Asked only when the bunker survives, with the HP left after the hit.
      if (const int waves = stat->ChipOps.Effects.UseShieldWave(MaxHP, HP); waves > 0) Start_Shield_Wave(waves);
    }
    return true;
  }
  // A bunker already dead reports its death once.
  if (!wasDead) Dead();
  return true;
}

void OBunker::Dead() {
  engine::Log::Info("[Battle] bunker {} destroyed", PlayerPos);
  // The hook takes the place of the result screen, so whoever sets it has to end the battle.
  if (Hooks.OnDead) {
    Hooks.OnDead(this);
    return;
  }
  if (BattleHost* battle = BATTLEHOST()) battle->EnterResult();
}

// --- gauges and feedback -------------------------------------------------------------------------

void OBunker::Recovery_AddHP(float add) {
  BattleObjBase::Recovery_AddHP(add);
  SetHPGauge();
}

void OBunker::SetHPGauge() {
  m_GaugeRate = MaxHP > 0.0f ? HP / MaxHP : 0.0f;
  // The fraction is cut off, so 0.5 HP reads 0, which agrees with the limit of 1 HP for being
  // alive.
  m_GaugeText = fmt::format("{} / {}", static_cast<int64_t>(std::max(HP, 0.0f)), MaxHP);
  if (HPGaugeCB) HPGaugeCB(m_GaugeRate, m_GaugeText);
}

void OBunker::HitEffInit() {
  if (HitParticle) HitParticle->Clear();
}

void OBunker::PlayHit(engine::Vec3 pos) {
  if (!HitParticle) return;
  const engine::Vec3 o = GetOffsetPosition();
  const float a = Math::GetAngle_Z(o, pos);
  // Degrees to radians, for turning the offset towards the hit: with offset (1, 0) and a hit at 90
  // degrees the spark sits at (0, 1) from the centre.
  const float r = a * 0.017453292f;
  const engine::Vec3 off{HitPosOffset.x * std::cos(r) - HitPosOffset.y * std::sin(r),
                         HitPosOffset.x * std::sin(r) + HitPosOffset.y * std::cos(r), HitPosOffset.z};
  engine::render::EmitParams p;
  p.position = o + off;
  p.rotation = -r;
  HitParticle->Emit(p, 1);
}

void OBunker::PlayShieldOn() {
  if (!ShieldOn) return;
  StartRoutine(IE_ShieldOn());
}

engine::Routine OBunker::IE_ShieldOn() {
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  // Checked again after each wait, because the object can disappear while the routine is
  // suspended.
  if (ShieldOn) ShieldOn->SetActive(true);
  co_await engine::WaitRealSeconds{SHIELD_ON_TIME};
  if (ShieldOn) ShieldOn->SetActive(false);
}
