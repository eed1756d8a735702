// The bunker's offence: the main volley, side shots, follow-ups of a main hit, steam mode and
// the shield waves.
#include <algorithm>
#include <memory>

#include "battle/bunker/o_bunker.h"
#include "tables/card_tables.h"
#include "battle/effects/o_eff.h"
#include "battle/effects/o_eff_gauges.h"
#include "battle/effects/o_eff_move.h"
#include "battle/effects/o_eff_timer.h"
#include "battle/map/o_map.h"
#include "battle/values/game_value.h"
#include "battle/values/stat_mng.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "user/util/utile_class_math.h"

namespace {
using Math = Utile_Class_Math;
using Volley = std::shared_ptr<OBunker::VolleyGroups>;

/// The volley's state of a follow-up type still at 0, or null.
int* OpenGroup(OEff* eff, int type) {
  // A bullet launched without a volley record, such as a side or split bullet, yields null here,
  // as does a type the loadout has not granted. The returned pointer leads into the record shared
  // by the whole volley, so a caller that raises it closes that follow-up for the sibling bullets
  // too.
  if (eff == nullptr) return nullptr;
  std::optional<Volley> v = eff->GetValueAs<Volley>(OBunker::BUNKER_VALUE_KEY_VOLLEY);
  if (!v || !*v) return nullptr;
  int* state = (*v)->Get(type);
  return state != nullptr && *state == 0 ? state : nullptr;
}

// Dead enemies are refused as well, so a second bullet that touches an already killed target does
// nothing to it and does not reach the piercing check.
bool LiveEnemy(const BattleObjBase* t) { return t != nullptr && t->Type == BattleObjType::Enemy && !t->IsDie(); }

// The trail takes its scale through its own setter, so both calls are needed for a smaller bullet
// to have a matching trail.
void ScaleBullet(OEff* eff, float scale) {
  eff->GetObject()->SetLocalScale({scale, scale, scale});
  if (auto* trail = dynamic_cast<OEff_Atk_Trail*>(eff)) trail->SetTrailScale(scale);
}
}  // namespace

EEffName OBunker::GetAtkEffName() const { return IsSteamPack() ? EEffName::Bunker_Atk_Steam : EEffName::Bunker_Atk; }

// Fires n parallel bullets from the muzzle, then the side shots, and last counts the volley toward
// steam mode. Without a map nothing is fired and the volley is not counted.
void OBunker::Start_Atk_Main(float deltitime, float totaltime, float angle) {
  OMap* map = Map();
  if (map == nullptr) return;
  SND_Play(EObjSndMode::Atk);
  StartMuzzleEff();
  const int n = m_Stats.GetCnt(AtkName::Main, 1);
  const engine::Vec3 dir = Math::AngleToDir(angle);
  const engine::Vec3 side = Math::AngleToDir(angle - 90.0f);
  const engine::Vec3 P = AtkEff ? AtkEff->GetObject()->Position() : GetOffsetPosition();
  const float speed = m_Stats.GetSpeed(AtkName::Main);
  const int pierce = m_Stats.GetPiercing(AtkName::Main);
  const int refl = m_Stats.GetReflection(AtkName::Main);
  const bool steam = IsSteamPack();
  // The handler is chosen at launch, so a bullet fired in steam mode still hits as a steam bullet
  // if the mode ends while it is in flight.
  const OEff::TriggerCallback handler = steam ? OEff::TriggerCallback([this](OEff* e, BattleObjBase* t) { OnTrigger_Steam(e, t); })
                                              : OEff::TriggerCallback([this](OEff* e, BattleObjBase* t) { OnTrigger_Main(e, t); });
  // One record per granted follow-up, shared by the volley's bullets: each fires once a volley.
  auto volley = std::make_shared<VolleyGroups>();
  // Types that are not in use get no entry, and OpenGroup then reports them as closed. ZhaoYun and
  // ZhugeLiang are absent because their checks do not use the volley record and may succeed on
  // several hits of one volley.
  for (AtkName a : {AtkName::Split, AtkName::Unit_GuanYu, AtkName::Explosion}) {
    if (IsUseSubAtk(a)) volley->state[static_cast<int>(a)] = 0;
  }
  // Centres the row on the line of fire: it starts (n - 1) * 0.25 to one side and each bullet
  // moves 0.5 back across. With n = 3 the sideways offsets are -0.5, 0 and 0.5; with n = 1 the
  // offset is 0.
  engine::Vec3 Q = P + dir * (GameValue::REF_DIS_SCALE * 0.2f) - side * (static_cast<float>(n - 1) * 0.25f);
  for (int i = 0; i < n; ++i) {
    OEff* eff = map->Load_Eff(steam ? EEffName::Bunker_Atk_Steam : EEffName::Bunker_Atk, GetElement(), 0);
    if (eff != nullptr) {
      ScaleBullet(eff, 1.0f);
      eff->Speed = speed;
      eff->Piercing = pierce;
      // Keeps the launch value apart from the Piercing field, so that Check_Split can give it to
      // the split bullets.
      eff->SetValue(BUNKER_VALUE_KEY_PIERCING, pierce);
      eff->SetReflection(refl);
      eff->SetPosition(Q);
      if (auto* move = dynamic_cast<OEff_Move*>(eff)) move->SetMoveType_Angle(angle);
      eff->TriggerCB = handler;
      for (const auto& [type, state] : volley->state) eff->SetGroupInfo(OEff::GroupInfo(type, state));
      eff->SetValue(BUNKER_VALUE_KEY_VOLLEY, volley);
      eff->OnPlay(deltitime, totaltime);
    }
    // Advances even when a bullet failed to load, so the others keep their places in the row.
    Q = Q + side * 0.5f;
  }
  Start_SideAtk(deltitime, totaltime, angle, handler);
  // Must come after the side shots: it may switch steam mode, and Start_SideAtk asks for the
  // current mode when it picks its effect. Called earlier, it could give one volley two kinds of
  // bullet.
  CheckSteamPack(1);
}

void OBunker::StartMuzzleEff() {
  OMap* map = Map();
  if (map == nullptr) return;
  OEff* eff = map->Load_Eff(IsSteamPack() ? EEffName::Bunker_Muzzle_Steam : EEffName::Bunker_Muzzle, GetElement(), 0);
  if (eff == nullptr) return;
  eff->SetCastingTime(0.3f);
  // The light is attached to the muzzle so that it follows it; without a muzzle sprite it stays
  // unparented and gets no position here.
  if (AtkEff) {
    eff->GetObject()->SetParent(AtkEff->GetObject(), false);
    eff->SetPosition(AtkEff->GetObject()->Position());
  }
  eff->GetObject()->SetRotation(GetCannonAngle());
  eff->GetObject()->SetLocalScale({1, 1, 1});
  eff->TriggerCB = nullptr;
  eff->OnPlay();
}

// Fires two smaller bullets 15 degrees to either side of the main angle, so a main angle of 40
// gives 25 and 55. Speed and reflection come from the main attack, piercing from the side attack's
// own stat plus one.
void OBunker::Start_SideAtk(float deltitime, float totaltime, float mainangle,
                            const std::function<void(OEff*, BattleObjBase*)>& cb) {
  OMap* map = Map();
  if (map == nullptr || !IsUseSubAtk(AtkName::SideAtk)) return;
  const float speed = m_Stats.GetSpeed(AtkName::Main);
  const int pierce = m_Stats.GetPiercing(AtkName::SideAtk) + 1;
  const int refl = m_Stats.GetReflection(AtkName::Main);
  const engine::Vec3 P = AtkEff ? AtkEff->GetObject()->Position() : GetOffsetPosition();
  for (float a : {mainangle - 15.0f, mainangle + 15.0f}) {
    OEff* eff = map->Load_Eff(GetAtkEffName(), GetElement(), 0);
    if (eff == nullptr) continue;
    ScaleBullet(eff, GameValue::BUNKER_SUB_BULLET_SCALE);
    eff->Speed = speed;
    eff->Piercing = pierce;
    eff->SetReflection(refl);
    eff->SetPosition(P + Math::AngleToDir(a) * (GameValue::REF_DIS_SCALE * 0.1f));
    if (auto* move = dynamic_cast<OEff_Move*>(eff)) move->SetMoveType_Angle(a);
    eff->TriggerCB = cb;
    // OnTrigger_Main looks for this key to apply the side damage factor and to skip every
    // follow-up.
    eff->SetValue(BUNKER_VALUE_KEY_SIDE_ATK, true);
    eff->OnPlay(deltitime, totaltime);
  }
}

// --- hits -----------------------------------------------------------------------------------------

void OBunker::SteamCountOnKill(BattleObjBase* enemy, int cnt) {
  StatMng_Player* stat = Stat();
  if (stat == nullptr || enemy == nullptr) return;
  const ChipPer& rec = stat->ChipOps.Effects.BUNKER_STEAM_CNT_ENEMY_DIE;
  // Kills shorten only the wait for steam mode; while it runs they add nothing, so they cannot use
  // it up. The gain is rounded: Per = 1.6 with cnt = 1 adds 2 steps.
  if (rec.Use && enemy->IsDie() && !IsSteamPack()) CheckSteamPack(Math::RoundToint(rec.Per * static_cast<float>(cnt)));
}

// Shared hit handler of main and side bullets, in and out of steam mode. The target is registered
// as passed first, then damage is worked out and dealt, and follow-ups run only when OnDamage
// accepts the hit.
void OBunker::OnTrigger_Main(OEff* eff, BattleObjBase* target, bool IsSteam) {
  if (!LiveEnemy(target) || eff == nullptr) return;
  eff->SetPassTarget(target, 0.0f);
  const bool side = eff->HasValue(BUNKER_VALUE_KEY_SIDE_ATK);
  // A side bullet deals a base share plus the side attack's own bonus: a base of 0.5 and a bonus
  // of 0.2 would give 0.7 of a main hit.
  const float mul = side ? GameValue::BUNKER_SIDE_ATK_DMG + m_Stats.GetOnlyAtkStat(AtkName::SideAtk, EOptionType::Atk_Per)
                         : 1.0f;
  const BunkerHitTarget facts = TargetFacts(target);
  const BunkerDamage dmg = Damage();
  const bool isCri = dmg.CheckCri(&facts, AtkName::Main, IsSteam, 0.0f);
  const int64_t damage = dmg.GetDamage_Main(&facts, isCri, IsSteam, mul);
  if (target->OnDamage(this, eff, 0, static_cast<float>(damage), isCri, true)) {
    SteamCountOnKill(target, 1);
    if (!side) {
      // The hit may have killed the target, and the checks differ on that: knock-back, stop and
      // ZhugeLiang need a living enemy, ZhaoYun needs a dead one, and the explosion, split and
      // GuanYu accept both.
      Start_Explosion(eff, target);
      Check_Split(eff, target, IsSteam);
      Check_Unit_GuanYu(eff, target, IsSteam);
      Check_Main_NuckBack(eff, target, IsSteam);
      Check_Main_Stop(target, false);
      Check_Unit_ZhaoYun(target);
      Check_Unit_ZhugeLiang(target);
    }
  }
  // Comes last because the follow-ups still read the bullet's rotation, speed and stored values.
  // It also runs when OnDamage refused the hit.
  eff->CheckPiercing();
}

void OBunker::Start_Explosion(OEff* eff, BattleObjBase* enemy) {
  OMap* map = Map();
  if (map == nullptr || enemy == nullptr || !IsUseSubAtk(AtkName::Explosion)) return;
  int* state = OpenGroup(eff, static_cast<int>(AtkName::Explosion));
  // A failed roll leaves the state at 0, so a later hit of the same volley can roll again. Once a
  // roll succeeds the explosion is spent for the volley, even if its effect then fails to load.
  if (state == nullptr || !Roll(m_Stats.GetStart(AtkName::Explosion), AtkName::Explosion)) return;
  *state += 1;
  OEff* ex = map->Load_Eff(EEffName::Bunker_Explosion, GetElement(), 0);
  if (ex == nullptr) return;
  ex->SetCastingTime(2.0f);
  ex->SetPosition(enemy->GetOffsetPosition());
  const float s = m_Stats.GetArea(AtkName::Explosion);
  ex->GetObject()->SetLocalScale({s, s, s});
  ex->TriggerCB = [this](OEff* e, BattleObjBase* t) { OnTrigger_Explosion(e, t); };
  ex->OnPlay();
}

// Handles each enemy the blast touches. The upgrade's critical bonus is passed in here, whereas
// main hits pass 0. Kills made by the blast do not feed the steam counter, unlike main and split
// kills.
void OBunker::OnTrigger_Explosion(OEff* eff, BattleObjBase* target) {
  if (!LiveEnemy(target)) return;
  const BunkerHitTarget facts = TargetFacts(target);
  const BunkerDamage dmg = Damage();
  const bool isCri = dmg.CheckCri(&facts, AtkName::Explosion, false, GetUpgradeStat(EOptionType::Cri));
  EElement ele = EElement::None;
  const double damage = dmg.GetDamage_Explosion(&facts, isCri, ele);
  target->OnDamage(this, eff, static_cast<int>(AtkName::Explosion), static_cast<float>(damage), isCri, true);
}

void OBunker::Check_Split(OEff* eff, BattleObjBase* enemy, bool IsSteam) {
  OMap* map = Map();
  if (map == nullptr || enemy == nullptr || !IsUseSubAtk(AtkName::Split)) return;
  int* state = OpenGroup(eff, static_cast<int>(AtkName::Split));
  // There is no chance roll: the first main bullet of the volley to land a hit splits, and the
  // others do not.
  if (state == nullptr) return;
  *state = 1;
  // Split bullets leave at right angles to the bullet's rotation. At a rotation of 30 the shot
  // goes to 120, and in steam mode a second one goes the opposite way, to 300.
  const float a = eff->GetObject()->Rotation() + 90.0f;
  const engine::Vec3 pos = enemy->GetOffsetPosition();
  const float speed = eff->Speed;
  // Uses the count stored at launch, not the bullet's current Piercing field; the main stat serves
  // only when the key is missing.
  const int pierce = eff->GetValueAs<int>(BUNKER_VALUE_KEY_PIERCING).value_or(m_Stats.GetPiercing(AtkName::Main));
  const int refl = m_Stats.GetReflection(AtkName::Split);
  const int shots = IsSteam ? 2 : 1;
  for (int i = 0; i < shots; ++i) {
    OEff* b = map->Load_Eff(IsSteam ? EEffName::Bunker_Atk_Steam : EEffName::Bunker_Atk, GetElement(), 0);
    if (b == nullptr) continue;
    const float angle = a + 180.0f * static_cast<float>(i);
    ScaleBullet(b, GameValue::BUNKER_SUB_BULLET_SCALE);
    b->Speed = speed;
    b->Piercing = pierce;
    b->SetReflection(refl);
    b->SetPosition(pos);
    if (auto* move = dynamic_cast<OEff_Move*>(b)) move->SetMoveType_Angle(angle);
    b->TriggerCB = [this](OEff* e, BattleObjBase* t) { OnTrigger_Split(e, t); };
    b->SetPassTarget(enemy, 0.0f);  // never the enemy that split it
    b->OnPlay();
  }
}

// Damage is that of a plain main hit, without the steam bonus even when a steam bullet split, but
// it is reported under the Split number. No follow-ups start from here, so split bullets never
// split again.
void OBunker::OnTrigger_Split(OEff* eff, BattleObjBase* target) {
  if (!LiveEnemy(target) || eff == nullptr) return;
  eff->SetPassTarget(target, 0.0f);
  const BunkerHitTarget facts = TargetFacts(target);
  const BunkerDamage dmg = Damage();
  const bool isCri = dmg.CheckCri(&facts, AtkName::Main, false, 0.0f);
  const int64_t damage = dmg.GetDamage_Main(&facts, isCri, false, 1.0f);
  if (target->OnDamage(this, eff, static_cast<int>(AtkName::Split), static_cast<float>(damage), isCri, true))
    SteamCountOnKill(target, 1);
  eff->CheckPiercing();
}

void OBunker::Check_Main_NuckBack(OEff* eff, BattleObjBase* target, bool IsSteam) {
  StatMng_Player* stat = Stat();
  // Elite enemies are never knocked back, and neither is a target this hit has just killed.
  if (stat == nullptr || !LiveEnemy(target) || TargetFacts(target).Grade == EEnemyGrade::Elite) return;
  const TBuffInfoData* buff = stat->GetBuff(0, static_cast<int>(AtkName::Main), EBuffType::NuckBack);
  if (buff == nullptr) return;
  // Steam bullets add the steam attack's own share to the main attack's value, for the chance and
  // both strengths alike.
  auto read = [&](EOptionType op) {
    float v = GetStat(AtkName::Main, op);
    if (IsSteam) v += m_Stats.GetOnlyAtkStat(AtkName::Steam, op);
    return v;
  };
  const float prob = read(EOptionType::NuckBack_Prob);
  const float value = read(EOptionType::NuckBack);
  const float per = read(EOptionType::NuckBack_Per);
  // The direction is set only when a buff came back, and follows the bullet's up axis, so the
  // enemy is pushed along the bullet's heading and not away from the bunker.
  if (target->SetBuff(buff, this, {}, prob, 0, 0, 0, 0, 0, per, value) != nullptr && eff != nullptr)
    target->SetNuckBackDir(eff->GetObject()->Up());
}

void OBunker::Check_Main_Stop(BattleObjBase* target, bool IsSteam) {
  (void)IsSteam;
  StatMng_Player* stat = Stat();
  if (stat == nullptr || !LiveEnemy(target)) return;
  // The buff record comes from the chip effects, not from GetBuff as for knock-back; without such
  // a chip there is no stop effect. Chance and duration are still read from the main attack's
  // stats.
  const TBuffInfoData* buff = stat->ChipOps.Effects.BUNKER_ATK_MAIN_STOP.Buff;
  if (buff == nullptr) return;
  target->SetBuff(buff, this, {}, GetStat(AtkName::Main, EOptionType::Stop_Prob),
                  GetStat(AtkName::Main, EOptionType::Stop_Time_Per), GetStat(AtkName::Main, EOptionType::Stop_Time));
}

namespace {
/// The player's hero of that number when it is on the map.
BattleObjBase* Hero(OMap* map, int pos, int unit) {
  if (map == nullptr) return nullptr;
  BattleObjBase* h = map->GetUnitObj(pos, unit);
  // The index is compared again, so an object standing at that position under another unit number
  // does not count as the hero.
  return h != nullptr && h->GetUnitIdx() == unit ? h : nullptr;
}
}  // namespace

void OBunker::Check_Unit_GuanYu(OEff* eff, BattleObjBase* target, bool IsSteam) {
  if (target == nullptr || !IsUseSubAtk(AtkName::Unit_GuanYu) || !Hooks.GuanYu_Rupture) return;
  int* state = OpenGroup(eff, static_cast<int>(AtkName::Unit_GuanYu));
  BattleObjBase* hero = Hero(Map(), PlayerPos, 5);
  // Checked before the roll, so a missing hero neither draws from the battle's generator nor
  // closes the volley's record.
  if (state == nullptr || hero == nullptr) return;
  // Steam bullets double the chance: a start value of 0.3 becomes 0.6.
  const float p = m_Stats.GetStart(AtkName::Unit_GuanYu) * (IsSteam ? 2.0f : 1.0f);
  if (!Roll(p, AtkName::Unit_GuanYu)) return;
  *state += 1;
  Hooks.GuanYu_Rupture(hero, target->GetOffsetPosition());
  ++m_TeamUpCnt[1];
}

// Fires on a killing hit only. It has no volley record, so each kill by a main bullet rolls anew.
void OBunker::Check_Unit_ZhaoYun(BattleObjBase* target) {
  if (target == nullptr || !target->IsDie() || !IsUseSubAtk(AtkName::Unit_ZhaoYun) || !Hooks.ZhaoYun_Sub) return;
  BattleObjBase* hero = Hero(Map(), PlayerPos, 3);
  if (hero == nullptr || !Roll(m_Stats.GetStart(AtkName::Unit_ZhaoYun), AtkName::Unit_ZhaoYun)) return;
  Hooks.ZhaoYun_Sub(hero, target->GetOffsetPosition());
  ++m_TeamUpCnt[0];
}

// Weakens the attack of an enemy that survived the hit. Two chances apply in turn: the start roll
// here, then AtkDown_Prob, which is handed to SetBuff.
void OBunker::Check_Unit_ZhugeLiang(BattleObjBase* target) {
  StatMng_Player* stat = Stat();
  if (stat == nullptr || !LiveEnemy(target) || !IsUseSubAtk(AtkName::Unit_ZhugeLiang)) return;
  if (Hero(Map(), PlayerPos, 2) == nullptr) return;
  if (!Roll(m_Stats.GetStart(AtkName::Unit_ZhugeLiang), AtkName::Unit_ZhugeLiang)) return;
  const TBuffInfoData* buff = stat->GetBuff(0, static_cast<int>(AtkName::Unit_ZhugeLiang), EBuffType::AtkDown);
  if (buff == nullptr) return;
  auto s = [this](EOptionType op) { return GetStat(AtkName::Unit_ZhugeLiang, op); };
  target->SetBuff(buff, this, {}, s(EOptionType::AtkDown_Prob), s(EOptionType::AtkDown_Time_Per),
                  s(EOptionType::AtkDown_Time), 0, 0, 0, s(EOptionType::AtkDown_Per), s(EOptionType::AtkDown));
  ++m_TeamUpCnt[2];
}

int OBunker::TeamUpCnt(AtkName atk) const {
  // Slots are counted from Unit_ZhaoYun: 0 for ZhaoYun, 1 for GuanYu, 2 for ZhugeLiang. The checks
  // above write to these slots by fixed index, so the enum order must stay in step with them. Any
  // other attack gives 0.
  const int i = static_cast<int>(atk) - static_cast<int>(AtkName::Unit_ZhaoYun);
  return i >= 0 && i < 3 ? m_TeamUpCnt[static_cast<std::size_t>(i)] : 0;
}

// --- steam mode -----------------------------------------------------------------------------------

void OBunker::SteamPackInit() {
  Steam.Cnt = 0;
  Steam.IsPlay = false;
  if (SteamEff) SteamEff->SetActive(false);
  if (OEff_Bunker_Steam_Gauge* g = SteamGauge.Get()) g->Remove();
  SteamGauge.Reset();
}

bool OBunker::IsSteamPack() const { return IsUseSubAtk(AtkName::Steam) && Steam.IsPlay; }

// The limit depends on the mode: outside steam mode it is the number of steps needed to start it,
// inside it the number of steps it lasts.
int OBunker::GetSteamMaxCnt() const {
  return Math::RoundToint(IsSteamPack() ? m_Stats.GetEnd(AtkName::Steam) : m_Stats.GetStart(AtkName::Steam));
}

// One counter serves both phases: it fills until steam mode starts, then fills again until it
// ends. Each volley adds 1, and kills and cards may add more.
void OBunker::CheckSteamPack(int add) {
  if (!IsUseSubAtk(AtkName::Steam)) return;
  Steam.Cnt += add;
  // Read before the switch below, so m is the limit of the phase that is ending and the right
  // amount to subtract.
  const int m = GetSteamMaxCnt();
  if (Steam.Cnt < m) {
    // The gauge exists only during steam mode and shows what is left: 2 of 8 steps used gives
    // 0.75.
    if (OEff_Bunker_Steam_Gauge* g = SteamGauge.Get()) g->SetAmount(1.0f - static_cast<float>(Steam.Cnt) / static_cast<float>(m));
    return;
  }
  Steam.IsPlay = !Steam.IsPlay;
  if (SteamEff) SteamEff->SetActive(Steam.IsPlay);
  // Surplus steps carry over. With a limit of 10, a count of 9 plus 3 starts steam mode with 2
  // steps already used. A call switches at most once, whatever the surplus.
  Steam.Cnt -= m;
  if (Steam.IsPlay) {
    // Has to follow the switch and the subtraction, since the gauge reads the new phase's limit
    // and the carried count.
    StartSteamGauge();
  } else {
    if (OEff_Bunker_Steam_Gauge* g = SteamGauge.Get()) g->Remove();
    SteamGauge.Reset();
  }
}

void OBunker::StartSteamGauge() {
  OMap* map = Map();
  if (map == nullptr) return;
  if (!SteamGauge) {
    OEff* eff = map->Load_Eff(EEffName::Bunker_Steam_Gauge, GetElement(), 0);
    auto* gauge = dynamic_cast<OEff_Bunker_Steam_Gauge*>(eff);
    if (gauge == nullptr) {
      // An effect of another class cannot serve as the gauge, so it is removed instead of being
      // left on the map.
      if (eff != nullptr) eff->Remove();
      return;
    }
    gauge->GetObject()->SetParent(GetObject(), false);
    const engine::Vec3 o = GetOffsetPosition();
    // Without a body sprite an empty rectangle at the offset position stands in, which puts the
    // gauge at that height instead of at the sprite's top edge.
    const engine::render::Rect b = imgBunker ? imgBunker->Bounds() : engine::render::Rect{o.x, o.y, 0.0f, 0.0f};
    const float top = b.y + b.height;
    gauge->SetPosition({o.x, top, o.z});
    gauge->GetObject()->SetLocalScale({1, 1, 1});
    gauge->OnPlay();
    SteamGauge = engine::Ref<OEff_Bunker_Steam_Gauge>(gauge);
  }
  const int m = GetSteamMaxCnt();
  SteamGauge->SetAmount(m > 0 ? 1.0f - static_cast<float>(Steam.Cnt) / static_cast<float>(m) : 1.0f);
}

// A steam card starts the mode at once. It relies on IsUseSubAtk already being true, so the card's
// options must be in the stats before this call. A running steam mode is left alone.
void OBunker::OnSelectCard_SteamPack(const TCardInfoData& card) {
  const bool steamCard = std::any_of(card.Options.begin(), card.Options.end(), [](const OptionInfo& op) {
    return op.Type == EOptionType::Use_Sub && op.Unit == 0 && Math::RoundToint(op.Value) == 1;
  });
  if (!steamCard || !IsUseSubAtk(AtkName::Steam) || Steam.IsPlay) return;
  // Adds exactly the missing steps: with a limit of 10 and a count of 4 it adds 6, which starts
  // steam mode with a count of 0.
  CheckSteamPack(std::max(0, GetSteamMaxCnt() - Steam.Cnt));
}

// --- shield waves ---------------------------------------------------------------------------------

void OBunker::Start_Shield_Wave(int cnt) {
  OMap* map = Map();
  if (map == nullptr) return;
  const float area = m_Stats.GetArea(AtkName::Shield_Wave);
  const float speed = m_Stats.GetSpeed(AtkName::Shield_Wave);
  // Area and speed are captured once, so all waves of one call share them even if the stats change
  // in between. The map and the bunker's position are looked up again when each wave starts.
  auto wave = [this, area, speed]() {
    OMap* m = Map();
    OEff* eff = m != nullptr ? m->Load_Eff(EEffName::Bunker_Shield_Wave, EElement::None, 0) : nullptr;
    if (eff == nullptr) return;
    eff->Speed = speed;
    if (auto* w = dynamic_cast<OEff_Bunker_Shield_Wave*>(eff)) w->SetMaxArea(area);
    eff->TriggerCB = [this](OEff* e, BattleObjBase* t) { OnTrigger_Shield_Wave(e, t); };
    eff->SetPosition(GetPosition());
    eff->OnPlay();
  };
  // The first wave starts immediately and the rest wait on timers set together: cnt = 3 gives
  // waves at 0, 0.5 and 1.0 seconds. A count of 0 or less starts none.
  for (int i = 0; i < cnt; ++i) {
    if (i == 0) {
      wave();
      continue;
    }
    OEff* timer = map->Load_Eff(EEffName::Timer, EElement::None, 0);
    if (timer == nullptr) continue;
    timer->SetPosition(GetPosition());
    if (auto* t = dynamic_cast<OEff_Timer*>(timer)) t->SetTime(0.5f * static_cast<float>(i));
    else timer->SetCastingTime(0.5f * static_cast<float>(i));
    // The timer's callback holds its own copy of wave, because the local one is gone by the time
    // the timer ends.
    timer->SetEndCB([wave](BattleObjBase*) { wave(); });
    timer->OnPlay();
  }
}

// Shield waves never land critical hits.
void OBunker::OnTrigger_Shield_Wave(OEff* eff, BattleObjBase* target) {
  if (!LiveEnemy(target) || eff == nullptr) return;
  eff->SetPassTarget(target, 0.0f);
  const BunkerHitTarget facts = TargetFacts(target);
  const double damage = Damage().GetDamage_Shield_Wave(&facts);
  if (target->OnDamage(this, eff, static_cast<int>(AtkName::Shield_Wave), static_cast<float>(damage), false, true)) {
    StatMng_Player* stat = Stat();
    const ChipPer* rec = stat != nullptr ? &stat->ChipOps.Effects.m_COOLTIME_DOWN_BUNKER_SHIELD_WAVE_ENEMY_DIE : nullptr;
    // The ratio is passed negated, so a Per of 0.1 tells the heroes -0.1. Each enemy killed by the
    // wave triggers this separately.
    if (rec != nullptr && rec->Use && target->IsDie() && Hooks.AddHeroCoolTimeRatio) Hooks.AddHeroCoolTimeRatio(-rec->Per);
  }
  eff->CheckPiercing();
}
