/*
 * Runs one enemy from set-up to removal. SetData and Init prepare a use and OnPlay starts the
 * state machine; Proc then steps buffs, abilities, animation and the current state's routine every
 * frame. Idle picks walking or attacking by range, OnAtk deals the attack, and OnAniEnd leads back
 * to Idle. Hits pass through a chain of OnDamage forms down to DamageHP. A lethal one goes on to
 * OnDeath, which splits the enemy, removes it and reports the kill, in that order.
 */
#include "battle/enemies/o_enemy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "battle/enemies/enemy_context.h"
#include "battle/enemies/enemy_rules.h"
#include "battle/values/game_value.h"
#include "battle/values/stat_mng_enemy.h"
#include "engine/anim/animator_component.h"
#include "engine/core/log.h"
#include "user/util/utile_class_math.h"

using engine::Vec3;
using M = Utile_Class_Math;

OEnemy::OEnemy() = default;
OEnemy::~OEnemy() = default;

// =============================================================================================
// Set-up
// =============================================================================================

void OEnemy::SetData(const Args& args) {
  BattleObjBase::SetData(args);
  State = EState::None;
  // The object is reused, so the records of the last use are dropped first; a set-up without
  // arguments would otherwise keep them.
  TEnemy = nullptr;
  TOp = nullptr;
  if (!args.empty()) {
    // any_cast wants the exact type: a pointer to a non-const record does not match, and TEnemy
    // would stay null.
    if (const auto* p = std::any_cast<const TEnemyInfoData*>(&args[0])) TEnemy = *p;
  }
  if (args.size() > 1) {
    if (const auto* p = std::any_cast<const TStageInfoData::EnemyRoundOP*>(&args[1])) TOp = *p;
  }
  ValueInit();
  if (args.size() > 2) {
    if (const auto* p = std::any_cast<std::shared_ptr<SplitGroup>>(&args[2]); p != nullptr && *p)
      SetValue(ENEMY_VALUE_KEY_SPLIT_GROUP, *p);
  }
  // Init must come after the split group is stored, because size and hit points read it: a split
  // child gets half the HP base and 0.6 of the size.
  Init();
  UsePosScale();
}

void OEnemy::Init() {
  // Idx comes first: Stat looks the kind up by it, and size, hit points and reach below all ask
  // Stat.
  Idx = TEnemy ? TEnemy->Idx : 0;
  RemoveAllBuff();
  BaseScale = GetSize();
  GetObject()->SetLocalScale(Vec3::One() * BaseScale);
  HP = MaxHP = GetStatHP();
  // Step 10 is full health, so the first hit reaction comes when HP falls to nine tenths of MaxHP
  // or less.
  HitHPStep = 10;
  Atk_DIS = GetAtk_DIS(0.0f, 0.0f);
  MoveDir = 1.0f;
  MoveModeValue = 0.0f;
  AtkDelay.Init(0.0f);
  HitDelay.Init(0.0f);
  PlayDelay.Init(0.0f);
  MoveProc = nullptr;
  StateProc = nullptr;
  // Abilities.
  ShieldInit();
  StealthInit();
  AreaHealInit();
  SummonInit();
  ImmuneBuffInit();
  HideColorInit();
  IsHideColor = false;
  // The elite's HP gauge stays with the enemy object across reuse.
  HPUICB = nullptr;
  // Other grades leave with an empty HPUICB, and their HP changes then refresh no gauge.
  if (TEnemy && TEnemy->Grade == EEnemyGrade::Elite) {
    enemy_context::AttachHpGauge(*this, HpGauge, HPUICB);
    if (HPUICB) HPUICB(*this);
  }
}

void OEnemy::OnPlay() {
  if (HPUICB) HPUICB(*this);
  // The walk routine must be chosen before the state machine runs, since StateChange copies
  // MoveProc when the enemy starts to move.
  SetMoveProc(TEnemy ? TEnemy->MoveMode : EEnemyMoveMode::Normal);
  ActiveShield();
  BattleObjBase::OnPlay();
  StateChange(EState::StartIdle, 0.0f);
}

// =============================================================================================
// Stats
// =============================================================================================

const StatMng_Enemy* OEnemy::Stat() const { return enemy_context::GetEnemyStat(*this, Idx); }

namespace {
// Stands in when no stat manager can be had, so the formulas need no null case. It is built once
// for kind -1, shared, and must stay unloaded.
const StatMng_Enemy& EmptyStat() {
  static const StatMng_Enemy empty(-1);
  return empty;
}
}  // namespace

double OEnemy::GetPower() const {
  const StatMng_Enemy* s = Stat();
  return enemy_rules::Power(s ? *s : EmptyStat(), enemy_rules::RoundOp::From(TOp), GetSplitGroup() != nullptr);
}

float OEnemy::GetStatHP() const {
  const StatMng_Enemy* s = Stat();
  // Hit points are a float: above 16,777,216 not every whole number can be held.
  return static_cast<float>(
      enemy_rules::StatHP(s ? *s : EmptyStat(), enemy_rules::RoundOp::From(TOp), GetSplitGroup() != nullptr));
}

float OEnemy::GetSize() const {
  const StatMng_Enemy* s = Stat();
  return enemy_rules::Size(s ? *s : EmptyStat(), GetSplitGroup() != nullptr);
}

float OEnemy::GetAtk_DIS(float per, float add) const {
  const StatMng_Enemy* s = Stat();
  return enemy_rules::AtkDis(s ? *s : EmptyStat(), per, add);
}

// An enemy has one reach, so the attack number and the bunker flag change nothing.
float OEnemy::GetAtk_DIS(int /*atk*/, float per, float add, bool /*isaddbunker*/) const { return GetAtk_DIS(per, add); }

// Only the size of the record's second direction value counts: -1.5 and 1.5 both give speed 1.5.
float OEnemy::GetMoveSpeed() const { return TEnemy ? std::fabs(TEnemy->Dir[1]) : 0.0f; }

EElement OEnemy::GetElement() const { return TEnemy ? TEnemy->Ele : EElement::None; }

// For a split child the answer is right only after Remove has lowered the group's count. The last
// child then sees 0 and gives 1; asked earlier it would see 1 and give 0.
int OEnemy::GetExp() const {
  const auto group = GetSplitGroup();
  const StatMng_Enemy* s = Stat();
  return enemy_rules::Exp(GetBoolValue(ENEMY_VALUE_KEY_SUMMON), group != nullptr, group ? group->Cnt : 0,
                          s != nullptr && s->SPLIT.IsUse());
}

// A remainder below one point counts as dead, so an enemy at 0.4 HP does not live on behind a
// gauge that looks empty.
bool OEnemy::IsDie() const { return HP < 1.0f || State == EState::Die; }

// With isstealth true, hidden enemies can be targeted too.
bool OEnemy::IsSearchTarget(bool isstealth) const {
  if (!IsPlay || IsDie()) return false;
  if (isstealth) return true;
  return !StealthMark;  // GetBoolValue(ENEMY_VALUE_KEY_STEALTH), kept by SetValue and ValueInit
}

// =============================================================================================
// Frame step
// =============================================================================================

void OEnemy::Proc(float deltatime, float /*runtime*/) {
  float speed = 1.0f;
  // Buffs come first because their ticks may kill; the IsDie test below then stops the rest of the
  // frame. The call also lowers speed from 1, for example to 0.7 under a Slow of 0.3.
  const bool mayAct = Buff_Proc(deltatime, speed);
  if (HitDelay.IsPlay()) HitDelay.Update(-deltatime);
  if (IsDie()) {
    AniUpdate(speed * deltatime);
    return;
  }
  const StatMng_Enemy* stat = Stat();
  // Most kinds have none of the abilities: their steps are only called for the kinds that do.
  if (stat != nullptr) {
    // Abilities run on the plain frame time and ahead of the mayAct test, so a slowed, frozen or
    // stopped enemy keeps using them at full pace.
    if (stat->SHIELD.IsUse()) Proc_Shield(stat, deltatime);
    if (stat->STEALTH.IsUse()) Proc_Stealth(stat, deltatime);
    if (stat->AREAHEAL.IsUse()) Proc_AreaHeal(stat, deltatime);
    if (stat->SUMMON.IsUse()) Proc_Summon(stat, deltatime);
  }
  if (ImmuneEffDelay.IsPlay()) Proc_ImmuneBuff(deltatime);
  // The look is touched only in the frame where the stealth mark and the shown colour differ.
  if (StealthMark != IsHideColor) Proc_HideColor();
  if (!IsPlay) return;  // an ability may have ended this enemy (a summon that removed it)
  if (!mayAct) {
    // A buff that forbids acting has also set speed to 0, so the animation holds its pose.
    AniUpdate(speed * deltatime);
    return;
  }
  // The start states ignore slowing, skipped frames and IsEnemyPlay, so an enemy finishes its
  // entry even while enemies may not act.
  if (State == EState::StartIdle || State == EState::Start) {
    if (StateProc) (this->*StateProc)(deltatime);
    AniUpdate(deltatime);
    return;
  }
  if (State == EState::Hit) {
    // The state's routine is not called during a hit reaction: the end of the animation brings the
    // enemy back to Idle through OnAniEnd. A running PlayDelay still counts down.
    if (PlayDelay.IsUse()) PlayDelay.Update(-deltatime);
    AniUpdate(deltatime);
    return;
  }
  float step = speed * deltatime;
  AniUpdate(step);
  if (!IsPlay || IsDie()) return;  // an attack event may have ended it
  if (SkipProc > 0) {
    if (State == EState::Move) {
      // Skipped frames hold back only a walk that is still short of its range. With SkipProc at 3
      // such an enemy loses three steps, while one at range or in another state merely uses the
      // count up.
      const bool atEnd = IsMoveEnd();
      --SkipProc;
      if (!atEnd) return;
    } else {
      --SkipProc;
    }
  }
  // What Update returns takes the place of the frame time, and a step that CheckBelowZero rejects
  // keeps the routine from running this frame.
  if (PlayDelay.IsUse()) step = speed * PlayDelay.Update(-deltatime);
  if (enemy_context::IsEnemyPlay(*this) && !M::CheckBelowZero(step) && StateProc) (this->*StateProc)(step);
}

// Works in two passes. The first reads what the buffs do to speed and freedom to act and moves a
// knocked-back enemy; the second runs times and ticks and removes what has ended. Speed is only
// ever lowered, so the strongest effect wins whatever the order of the map. Returns false when the
// enemy must not act.
bool OEnemy::Buff_Proc(float deltatime, float& speed) {
  if (Buff.empty()) return true;
  bool mayAct = true;
  // The kinds present when the step began (a tick may add or remove buffs while we walk), kept on
  // the stack: one buff of each kind fits, and this runs for every buffed enemy every frame.
  // Nothing in the first pass adds or removes a buff (a knock-back only moves the enemy), so it
  // walks the map itself and notes the kinds on the way.
  std::array<EBuffType, 16> held;
  std::vector<EBuffType> spill;
  const bool onStack = Buff.size() <= held.size();
  if (!onStack) spill.reserve(Buff.size());
  std::size_t n = 0;
  for (auto& [kind, b] : Buff) {
    if (IsDie()) return false;
    if (onStack) {
      held[n++] = kind;
    } else {
      spill.push_back(kind);
    }
    switch (kind) {
      case EBuffType::NuckBack: {
        if (b.Args.size() >= 2) {
          // The two arguments are the velocity and the time so far, changed in place inside the
          // buff; they must be stored as exactly Vec3 and float or the push does nothing.
          auto* velocity = std::any_cast<Vec3>(&b.Args[0]);
          auto* elapsed = std::any_cast<float>(&b.Args[1]);
          if (velocity != nullptr && elapsed != nullptr) {
            const Vec3 pos = GetObject()->Position();
            SetPosition(pos + *velocity * (GameValue::NUCKBACK_SPEED_MULTI * GameValue::REF_DIS_SCALE * deltatime));
            *velocity *= 1.0f - std::clamp(GameValue::NUCKBACK_DECAY * deltatime, 0.0f, 1.0f);
            *elapsed += deltatime;
            // Both must hold, the minimum time and the low speed, so even a weak push lasts a
            // moment. The second pass then finds the buff with no time left.
            if (*elapsed >= GameValue::NUCKBACK_MIN_TIME && velocity->Length() < GameValue::NUCKBACK_MIN_SPEED)
              b.Time = 0.0f;
          }
        }
        // An enemy already at range is still pushed but goes on acting.
        if (State == EState::Move && !IsMoveEnd()) {
          speed = 0.0f;
          mayAct = false;
        }
        break;
      }
      case EBuffType::Slow:
        // Slow touches walking only, so attack animations keep their pace. The limit SLOW_MAX caps
        // how much speed one buff can take.
        if (State == EState::Move) speed = std::min(speed, 1.0f - std::min(b.Value, GameValue::SLOW_MAX));
        break;
      case EBuffType::Freezing:
        // Freezing holds a walking enemy only; Stop below holds it in any state.
        if (State == EState::Move) {
          speed = 0.0f;
          mayAct = false;
        }
        break;
      case EBuffType::Stop:
        speed = 0.0f;
        mayAct = false;
        break;
      default:
        break;
    }
  }
  const std::span<const EBuffType> kinds =
      onStack ? std::span<const EBuffType>(held.data(), n) : std::span<const EBuffType>(spill);
  for (EBuffType kind : kinds) {
    auto it = Buff.find(kind);
    if (it == Buff.end()) continue;
    BuffInfo& b = it->second;
    // UpdateTime runs for every buff, with or without a tick callback, and must stay first in this
    // condition or plain buffs would never run out.
    if (b.UpdateTime(deltatime) && b.TicCall) {
      b.TicCall(this, &b);
      it = Buff.find(kind);  // a tick may remove buffs
      if (it == Buff.end()) continue;
    }
    if (it->second.IsEnd()) RemoveBuff(kind);
  }
  return mayAct;
}

// =============================================================================================
// State machine
// =============================================================================================

void OEnemy::StateChange(EState state, float delay) {
  // Without a map nothing changes, neither the state nor its routine.
  if (Map() == nullptr) return;
  switch (state) {
    case EState::StartIdle:
      StateProc = &OEnemy::StartIdleProc;
      AnimChange(state);
      break;
    case EState::Start:
      StateProc = &OEnemy::StartProc;
      AnimChange(state);
      break;
    case EState::Move:
      StateProc = MoveProc;
      AnimChange(state);
      break;
    case EState::Atk:
      StateProc = &OEnemy::Atk;
      AnimChange(state);
      break;
    case EState::Hit:
      // Only a boss shows the hit reaction, never during its attack and not again before HIT_DELAY
      // has run out. The early return leaves state, routine and animation as they were.
      if (!TEnemy || TEnemy->Grade != EEnemyGrade::Boss || State == EState::Atk || HitDelay.IsPlay()) return;
      HitDelay.Init(HIT_DELAY);
      StateProc = &OEnemy::IdleProc;
      AnimChange(state);
      break;
    case EState::Die:
      if (State != EState::Die) {
        StateEnd(State);
        StateStart(EState::Die);
      }
      // Remove goes before AddExp because it lowers the split group's count, which GetExp reads.
      // The Die animation is not triggered here; the death effect that Remove plays is the visible
      // end.
      Remove();
      enemy_context::AddExp(*this);
      PlayDelay.Init(delay);
      return;
    // Only State changes here: the routine and the animation stay those of the state before.
    case EState::Revive:
      break;
    case EState::Idle:
    case EState::None:
      StateProc = &OEnemy::IdleProc;
      AnimChange(state);
      break;
  }
  // The cases above have already set routine and trigger, so asking for the current state again
  // restarts its animation without ending and starting the state.
  if (state != State) {
    StateEnd(State);
    StateStart(state);
  }
  // A hit reaction leaves a running wait alone; other states replace it with their own delay.
  if (state != EState::Hit) PlayDelay.Init(delay);
}

void OEnemy::StateEnd(EState /*state*/) {}
void OEnemy::StateStart(EState state) { State = state; }

void OEnemy::AnimChange(EState state) {
  auto* anim = Anim.Get();
  if (anim == nullptr) return;
  switch (state) {
    case EState::StartIdle:
    case EState::Start:
    case EState::Idle:
    case EState::None: anim->SetTrigger("Idle"); break;
    case EState::Move: anim->SetTrigger("Move"); break;
    case EState::Atk: anim->SetTrigger("Atk"); break;
    case EState::Hit: anim->SetTrigger("Hit"); break;
    case EState::Die: anim->SetTrigger("Die"); break;
    case EState::Revive: anim->SetTrigger("Revive"); break;
  }
}

void OEnemy::AniUpdate(float deltatime) {
  // The clip moves only by the time Proc hands over, which is how slowing and stopping reach the
  // animation.
  if (auto* anim = Anim.Get()) anim->AdvanceBy(deltatime);
}

// The entry lasts until the first Proc that may act. Up to then OnDamage refuses hits, as the
// state is still StartIdle.
void OEnemy::StartIdleProc(float /*deltatime*/) { StateChange(EState::Idle, 0.0f); }
void OEnemy::StartProc(float /*deltatime*/) { StateChange(EState::Idle, 0.0f); }

void OEnemy::IdleProc(float deltatime) {
  if (IsMoveEnd()) {
    // The wait between attacks is counted only here, idle and at range, so time spent walking does
    // not shorten it.
    if (AtkDelay.IsUse() && M::CheckBelowZero(AtkDelay.Update(-deltatime))) return;
    StateChange(EState::Atk, 0.0f);
  } else {
    StateChange(EState::Move, 0.0f);
  }
}

// Nothing happens per frame: the damage comes from OnAtk, and the end of the animation closes the
// state.
void OEnemy::Atk(float /*deltatime*/) {}

void OEnemy::OnAniEnd() {
  // An animation can end after the enemy has died or left; going to Idle then would set a dead
  // enemy acting again.
  if (!IsPlay || IsDie()) return;
  // The wait starts after an attack only, so a boss coming out of a hit reaction keeps the wait it
  // had.
  if (State == EState::Atk && TEnemy) AtkDelay.Init(TEnemy->AtkDelay);
  StateChange(EState::Idle, 0.0f);
}

// =============================================================================================
// Attacks
// =============================================================================================

int64_t OEnemy::GetDamage_Main(BattleObjBase* /*atk*/, BattleObjBase* /*bunker*/) const {
  // GetBuff is not const; the cast is for reading only, and the buff must not be changed through
  // it.
  const BuffInfo* atkDown = const_cast<OEnemy*>(this)->GetBuff(EBuffType::AtkDown);
  return enemy_rules::AttackDamage(GetPower(), atkDown != nullptr, atkDown ? atkDown->Value : 0.0f);
}

void OEnemy::OnAtk() {
  // An enemy without power skips the whole attack, so an exploding kind stays on the map as well.
  if (M::CheckBelowZero(static_cast<float>(GetPower()))) return;
  // A shot that flies brings the damage with it. When none does, a far attacker falls through and
  // hits directly.
  if (Atk_Bullet()) return;
  if (BattleObjBase* bunker = BunkerObj()) {
    const double dmg = static_cast<double>(GetDamage_Main(this, bunker));
    enemy_context::HitBunker(*this, *bunker, this, static_cast<float>(dmg));
  }
  // The explosion comes last because it removes the enemy, and it happens even when there is no
  // bunker to hit.
  Atk_Explosion();
}

bool OEnemy::Atk_Bullet() {
  if (!TEnemy || TEnemy->AtkType != EAtkType::Far || !(AtkBulletSpeed > 0.0f)) return false;
  BattleObjBase* bunker = BunkerObj();
  if (bunker == nullptr) return false;
  // The damage is worked out at launch, so an attack-down that comes while the shot flies does not
  // weaken it.
  const float damage = static_cast<float>(GetDamage_Main(this, bunker));
  return enemy_context::LaunchBullet(*this, *bunker, AtkBullet, AtkBulletSpeed, AtkBulletHit, damage);
}

void OEnemy::Atk_Explosion() {
  if (!TEnemy || TEnemy->AtkType != EAtkType::Explosion) return;
  PlayTimedEff(EEffName::Monster_Explosion, GetElement(), 2.0f, GetOffsetPosition(), GetObject()->LocalScale());
  // Leaves through Remove and not through the Die state, so an enemy that blows itself up reports
  // no kill and gives no experience.
  Remove();
}

// =============================================================================================
// Damage intake
// =============================================================================================

bool OEnemy::OnDamage(BattleObjBase* atk, BattleObjBase* hitatk, int atkno, float damage, bool isCri, bool UseHitEff) {
  // First of the chained forms: this one applies the defence-down buff and finds the element, the
  // next applies the element factor, the last takes the hit points. Calling a later form directly
  // leaves out the earlier factors.
  if (!enemy_context::IsBattlePlay(*this) || Map() == nullptr) return false;
  if (const BuffInfo* def = GetBuff(EBuffType::DefDown))
    damage = static_cast<float>(GameValue::Calc_Stat(damage, def->Value, 0.0));
  // The element is that of the object that struck, such as a shot, and the attacker's own only
  // when there is none.
  BattleObjBase* from = hitatk != nullptr ? hitatk : atk;
  const EElement ele = from != nullptr ? from->GetElement() : EElement::None;
  return OnDamage(atk, ele, atkno, damage, isCri, UseHitEff);
}

bool OEnemy::OnDamage(BattleObjBase* atk, EElement ele, int atkno, float damage, bool isCri, bool UseHitEff) {
  if (!enemy_context::IsBattlePlay(*this)) return false;
  damage = CalcEleDamage(atk, atk ? atk->GetUnitIdx() : -1, atkno, ele, GetElement(), damage);
  return OnDamage(atk, atkno, damage, isCri, UseHitEff);
}

float OEnemy::CalcEleDamage(BattleObjBase* atk, int atkunit, int atkno, EElement atkele, EElement defele,
                            float dmg) const {
  float chart = enemy_context::ElementChart(*this, atkele, defele);
  static constexpr EBuffType kEleBuff[] = {EBuffType::EleDMG_None, EBuffType::EleDMG_Wood, EBuffType::EleDMG_Earth,
                                           EBuffType::EleDMG_Water, EBuffType::EleDMG_Fire, EBuffType::EleDMG_Metal};
  const int e = static_cast<int>(atkele);
  // The tables follow the order of EElement from 0 to 5, so a new element needs its place in both.
  // Values outside 1 to 5 use the None entry.
  const EBuffType eleBuff = (e >= 1 && e <= 5) ? kEleBuff[e] : EBuffType::EleDMG_None;
  if (const BuffInfo* b = const_cast<OEnemy*>(this)->GetBuff(eleBuff)) chart *= b->Value;
  // The roll comes after the buff and before the bonus. Chart 0.5 with a buff of 1.2 gives 0.6; a
  // lucky roll lifts it to 1.0, and a bonus of 0.2 makes 100 damage 120. Without the luck it is
  // 80.
  chart = enemy_context::ElementDefIgnore(*this, atk, chart);
  static constexpr EOptionType kChart[] = {EOptionType::Element_None_Chart,  EOptionType::Element_Wood_Chart,
                                           EOptionType::Element_Earth_Chart, EOptionType::Element_Water_Chart,
                                           EOptionType::Element_Fire_Chart,  EOptionType::Element_Metal_Chart};
  const EOptionType chartKey = (e >= 1 && e <= 5) ? kChart[e] : EOptionType::Element_None_Chart;
  const float bonus = enemy_context::PlayerStat(*this, atk, atkunit, atkno, chartKey);
  return (chart + bonus) * dmg;
}

bool OEnemy::OnDamage(BattleObjBase* atk, int atkno, float damage, bool isCri, bool UseHitEff) {
  if (!enemy_context::IsBattlePlay(*this)) return false;
  if (State == EState::None || State == EState::StartIdle || State == EState::Start) return false;
  if (IsDie()) return false;
  // The shield is asked after the other refusals, so a hit they turn away never reaches it.
  if (Check_Shield()) return false;
  const int64_t amount = atk != nullptr ? atk->CalcLastDmg(damage, atkno, this) : enemy_rules::RoundDamage(damage);
  const Vec3 hitPos = GetOffsetPosition() + GetRandompos();
  DamageHP(static_cast<float>(amount), hitPos, isCri);
  // The whole amount is recorded, not only the hit points it took: 500 against an enemy with 20 HP
  // left counts as 500.
  if (atk != nullptr) enemy_context::AddDamageRecord(*this, *atk, amount);
  if (IsDie()) {
    // The chip options run while the enemy is still in play with its buffs; OnDeath removes both.
    enemy_context::ChipOnEnemyDie(*this, atk);
    OnDeath(atk);
  } else {
    if (UseHitEff) StartHitEff(hitPos);
    enemy_context::ChipOnEnemyHit(*this, atk, atkno, isCri, amount);
  }
  return true;
}

void OEnemy::DamageHP(float damage, Vec3 hitpos, bool IsCri) {
  BattleObjBase::DamageHP(damage, hitpos, IsCri);
  // Damage is shown as a negative number and healing, in Recovery_AddHP, as a positive one.
  ShowNumber(hitpos, -static_cast<double>(damage), IsCri);
  if (HPUICB) HPUICB(*this);
  if (TEnemy && (TEnemy->Grade == EEnemyGrade::Elite || TEnemy->Grade == EEnemyGrade::Boss)) {
    const int step = enemy_rules::HitHPStep(HP, MaxHP);
    if (step < HitHPStep) {
      // The step only ever falls during a use, so healing back over a tenth does not bring its
      // reaction again. It is used up even when StateChange refuses the hit. With MaxHP 1000,
      // going from 950 to 890 moves it from 10 to 9.
      HitHPStep = step;
      StateChange(EState::Hit, 0.0f);
    }
  }
}

void OEnemy::Recovery_AddHP(float add) {
  BattleObjBase::Recovery_AddHP(add);
  ShowNumber(GetOffsetPosition() + GetRandompos(), add, false);
  if (HPUICB) HPUICB(*this);
}

void OEnemy::StartHitEff(Vec3 pos) { PlayTimedEff(EEffName::Monster_Hit, EElement::None, 1.0f, pos, Vec3::One()); }

// =============================================================================================
// Forced movement
// =============================================================================================

void OEnemy::SetSkipProc(int cnt) {
  // A boss never loses frames to skipped processing.
  if (TEnemy && TEnemy->Grade == EEnemyGrade::Boss) return;
  BattleObjBase::SetSkipProc(cnt);
}

void OEnemy::Set_Pull(Vec3 pos, float Dis, float slidespeed) {
  if (TEnemy && TEnemy->Grade == EEnemyGrade::Boss) return;
  // Being immune to knock-back also covers pulls, as Set_Push below does for pushes.
  if (IsImmuneBuff(EBuffType::NuckBack, true)) return;
  BattleObjBase::Set_Pull(pos, Dis, slidespeed);
}

void OEnemy::Set_Push(Vec3 pos, float Dis) {
  if (IsImmuneBuff(EBuffType::NuckBack, true)) return;
  BattleObjBase::Set_Push(pos, Dis);
}

// =============================================================================================
// Death and removal
// =============================================================================================

void OEnemy::OnDeath(BattleObjBase* /*atk*/) {
  // Whatever the last hit left over is cleared, so IsDie holds from here on.
  HP = 0.0f;
  ShieldInit();
  // The split is settled while the enemy is still in play, before the state change below removes
  // it.
  Check_Split();
  StateChange(EState::Die, 0.0f);
}

void OEnemy::Remove() {
  // The death look, the buffs, the stealth area and the split count belong to one use: a second
  // removal of the same use (the map queues it once anyway) changes none of them again.
  if (IsPlay) {
    const EEnemyGrade grade = TEnemy ? TEnemy->Grade : EEnemyGrade::Normal;
    const Vec3 scale = GetObject()->LocalScale();
    if (grade == EEnemyGrade::Boss)
      PlayTimedEff(EEffName::Boss_Death, EElement::None, 1.0f, GetOffsetPosition(), scale * 9.0f);
    else
      PlayTimedEff(EEffName::Monster_Death, EElement::None, 0.4f, GetOffsetPosition(),
                   scale * (grade == EEnemyGrade::Elite ? 1.5f : 1.0f));
    RemoveAllBuff();
    StealthInit();
    // Each child lowers the shared count once, and the one that brings it to 0 is the child whose
    // kill gives experience.
    if (auto group = GetSplitGroup()) group->Cnt -= 1;
  }
  BattleObjBase::Remove();
}

// =============================================================================================
// Marks
// =============================================================================================

const std::any* OEnemy::GetValue(int key) const {
  auto it = Values.find(key);
  return it == Values.end() ? nullptr : &it->second;
}

// An empty value erases the mark. A value of another type than the one held is ignored, so a mark
// must be erased before it can change type.
void OEnemy::SetValue(int key, std::any value) {
  auto it = Values.find(key);
  if (it == Values.end()) {
    if (value.has_value()) Values.emplace(key, std::move(value));
  } else if (!value.has_value()) {
    Values.erase(it);
  } else if (it->second.type() == value.type()) {
    it->second = std::move(value);
  }
  // The copy spares IsSearchTarget and Proc a map lookup and a cast. It is read back from the map,
  // so a refused value does not change it.
  if (key == ENEMY_VALUE_KEY_STEALTH) StealthMark = GetBoolValue(key);
}

// A missing mark and one that holds no bool both read as false.
bool OEnemy::GetBoolValue(int key) const {
  const std::any* v = GetValue(key);
  if (v == nullptr) return false;
  const bool* b = std::any_cast<bool>(v);
  return b != nullptr && *b;
}

// The returned pointer shares ownership, so the group lives on while a caller uses it, even if the
// mark is erased meanwhile.
std::shared_ptr<OEnemy::SplitGroup> OEnemy::GetSplitGroup() const {
  const std::any* v = GetValue(ENEMY_VALUE_KEY_SPLIT_GROUP);
  if (v == nullptr) return nullptr;
  const auto* g = std::any_cast<std::shared_ptr<SplitGroup>>(v);
  return g ? *g : nullptr;
}

// =============================================================================================
// Helpers
// =============================================================================================

BattleObjBase* OEnemy::PlayTimedEff(EEffName name, EElement ele, float time, Vec3 pos, Vec3 scale) {
  return enemy_context::PlayTimedEff(*this, name, ele, time, pos, scale);
}

void OEnemy::ShowNumber(Vec3 pos, double value, bool isCri) { enemy_context::ShowNumber(*this, pos, value, isCri); }

void OEnemy::ShowWord(int numName) {
  // The word floats half the enemy's scale above its aim point: with a scale of 3 that is 1.5
  // higher.
  const Vec3 pos = GetOffsetPosition() + Vec3{0.0f, GetObject()->LocalScale().y * 0.5f, 0.0f};
  enemy_context::ShowWord(*this, pos, numName);
}
