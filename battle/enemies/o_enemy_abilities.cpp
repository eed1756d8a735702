// The enemy's special abilities: shield charges, the stealth area and the hide look, the area
// heal, summoning, splitting on death and buff immunity.
#include <algorithm>
#include <cmath>

#include "battle/enemies/enemy_context.h"
#include "battle/enemies/o_enemy.h"
#include "battle/values/stat_mng_enemy.h"
#include "engine/core/log.h"
#include "user/util/utile_class_math.h"

using engine::Vec3;
using M = Utile_Class_Math;


// =============================================================================================
// Shield
// =============================================================================================

void OEnemy::ShieldInfo::End(OEnemy& owner) {
  // The effect goes before its handle is reset, since the handle is the only way left to reach it.
  enemy_context::RemoveEff(owner, Eff);
  Eff.Reset();
  Active.Init(0.0f);
  CoolTime.Init(0.0f);
  Cnt = 0;
}

void OEnemy::ActiveShield() {
  const StatMng_Enemy* s = Stat();
  if (s == nullptr || !s->SHIELD.IsUse()) return;
  // Ending the old shield first zeroes the used charges and drops its effect, so a refresh gives
  // full charges and never leaves two looks. It also clears the refresh clock, which is why that
  // clock is set only afterwards.
  Shield.End(*this);
  Shield.CoolTime.Init(s->SHIELD.CoolTime);
  Shield.Eff = enemy_context::AttachEff(*this, EEffName::Monster_Shield, Vec3::One());
  SetShieldRemain(s->SHIELD.Cnt, s->SHIELD.Cnt);
}

void OEnemy::SetShieldRemain(int remain, int max) { enemy_context::SetShieldRemain(Shield.Eff, remain, max); }

// True means the shield takes this hit. A charge pays for a whole window, not for one hit: with
// Cnt 3, the first hit uses one charge, shows 2 of 3 and opens the window, and further hits inside
// it cost nothing. Once three windows have been opened and the last has closed, it returns false.
bool OEnemy::Check_Shield() {
  const StatMng_Enemy* s = Stat();
  if (s == nullptr || !s->SHIELD.IsUse()) return false;
  if (Shield.Active.IsPlay()) return true;
  if (Shield.Cnt >= s->SHIELD.Cnt) return false;
  Shield.Cnt += 1;
  Shield.Active.Init(s->SHIELD.ActiveTime);
  SetShieldRemain(s->SHIELD.Cnt - Shield.Cnt, s->SHIELD.Cnt);
  StartShieldHit();
  return true;
}

void OEnemy::StartShieldHit() {
  ShowWord(enemy_context::kNumNameDefense);
  PlayTimedEff(EEffName::Monster_Shield_Hit, EElement::None, 1.0f, GetOffsetPosition(), GetObject()->LocalScale());
}

// Runs the open window first and hands only the time left over from it to the refresh clock, so
// that clock stands still while the shield is blocking.
void OEnemy::Proc_Shield(const StatMng_Enemy* s, float delta) {
  if (s == nullptr || !s->SHIELD.IsUse()) return;
  float left = delta;
  if (Shield.Active.IsPlay()) {
    left = Shield.Active.Update(-delta);
    if (M::CheckBelowZero(left)) return;
  }
  // Tested after the window, so the look stays until the last charge's window has closed. The
  // return comes before the refresh clock, so a shield with no charges left is not renewed from
  // here.
  if (Shield.Cnt >= s->SHIELD.Cnt) {
    enemy_context::RemoveEff(*this, Shield.Eff);
    Shield.Eff.Reset();
    return;
  }
  if (Shield.CoolTime.IsUse()) {
    Shield.CoolTime.Update(-left);
    if (Shield.CoolTime.IsEnd()) ActiveShield();
  }
}

// =============================================================================================
// Stealth area and hide look
// =============================================================================================

void OEnemy::StealthAreaInfo::End(OEnemy& owner) {
  enemy_context::RemoveEff(owner, Eff);
  Eff.Reset();
  Active.Init(0.0f);
  CoolTime.Init(0.0f);
}

void OEnemy::ShowStealthEnemys() {
  // The list is moved out first, so the loop walks its own copy and the member is already empty if
  // anything called from here touches it.
  auto hidden = std::move(StealthEnemys);
  StealthEnemys.clear();
  for (auto& h : hidden) {
    OEnemy* e = h.enemy.Get();
    if (e == nullptr) continue;
    // The notice is taken back before the mark changes; otherwise the enemy's later end would
    // still call this caster about an enemy it no longer hides.
    e->RemoveEndCB(h.endId);
    e->SetValue(ENEMY_VALUE_KEY_STEALTH, false);
  }
}

std::vector<OEnemy*> OEnemy::GetStealthEnemys() const {
  std::vector<OEnemy*> out;
  for (const auto& h : StealthEnemys)
    if (OEnemy* e = h.enemy.Get()) out.push_back(e);
  return out;
}

void OEnemy::StealthInit() {
  ShowStealthEnemys();
  StealthArea.End(*this);
  const StatMng_Enemy* s = Stat();
  // Must follow End, which zeroes this same clock. The full cool time therefore runs before the
  // first cast as well as between casts.
  StealthArea.CoolTime.Init(s ? s->STEALTH.CoolTime : 0.0f);
}

void OEnemy::ActiveStealth() {
  const StatMng_Enemy* s = Stat();
  if (s == nullptr) return;
  StealthArea.Active.Init(s->STEALTH.CastingTime);
  // The effect hangs on this enemy and takes on its scale, so the area is divided by the world
  // scale: area 3 at scale 1.5 gives a local scale of 2, again 3 on the map. The absolute value
  // handles a mirrored enemy, and the floor prevents a division by zero.
  const float worldScaleX = std::max(std::fabs(GetObject()->LossyScale().x), 0.0001f);
  StealthArea.Eff = enemy_context::AttachEff(*this, EEffName::Monster_Hide, Vec3::One() * (s->STEALTH.Area / worldScaleX));
}

// One cycle is cool-down, then casting, then StealthInit to start over. The part of the step that
// outlasts the cool-down goes to the casting clock: with 0.1 s of cool-down left and a step of
// 0.25 s, casting advances by 0.15 s.
void OEnemy::Proc_Stealth(const StatMng_Enemy* s, float delta) {
  if (s == nullptr || !s->STEALTH.IsUse()) return;
  float left = delta;
  if (StealthArea.CoolTime.IsPlay()) {
    left = StealthArea.CoolTime.Update(-delta);
    if (M::CheckBelowZero(left)) return;
  }
  if (!StealthArea.Active.IsPlay()) ActiveStealth();
  StealthArea.Active.Update(-left);
  // The hidden set is rebuilt on every casting step. Showing all of them first is what makes an
  // enemy that has walked out of the area visible again.
  ShowStealthEnemys();
  for (OEnemy* e : enemy_context::EnemiesAround(*this, GetOffsetPosition(), s->STEALTH.Area)) {
    if (e == nullptr || e->IsDie()) continue;
    const StatMng_Enemy* es = e->Stat();
    // Enemies with a stealth area of their own are not hidden, which also keeps this caster out of
    // its own list.
    if (es != nullptr && es->STEALTH.IsUse()) continue;
    if (e->TEnemy && e->TEnemy->Grade != EEnemyGrade::Normal) continue;
    HiddenEnemy h;
    h.enemy = engine::Ref<OEnemy>(e);
    // The callback holds a bare pointer to this caster, so endId must be kept: ShowStealthEnemys
    // needs it to remove the notice before the caster's use ends.
    h.endId = e->SetEndCB([this](BattleObjBase* obj) { StealthEnemyDie(obj); });
    StealthEnemys.push_back(std::move(h));
    e->SetValue(ENEMY_VALUE_KEY_STEALTH, true);
  }
  if (StealthArea.Active.IsEnd()) StealthInit();
}

void OEnemy::StealthEnemyDie(BattleObjBase* obj) {
  OEnemy* e = obj != nullptr ? obj->AsEnemy() : nullptr;
  if (e == nullptr) return;
  // The notice list is being run and then cleared by the ended enemy itself; only the mark and
  // this caster's list change here.
  e->SetValue(ENEMY_VALUE_KEY_STEALTH, false);
  // Also sweeps out entries whose enemy no longer exists.
  StealthEnemys.erase(std::remove_if(StealthEnemys.begin(), StealthEnemys.end(),
                                     [e](const HiddenEnemy& h) { return h.enemy.Get() == e || h.enemy.Get() == nullptr; }),
                      StealthEnemys.end());
}

void OEnemy::Proc_HideColor() {
  if (TEnemy && TEnemy->Grade == EEnemyGrade::Boss) return;
  // Only a change against the look already shown fires a trigger. A caster clears and sets the
  // mark again within one step, and comparing here keeps that from restarting the animation.
  const bool hide = StealthMark;
  if (hide != IsHideColor) {
    IsHideColor = hide;
    SetHideLook(hide);
  }
}

void OEnemy::SetHideLook(bool hide) {
  auto* anim = Anim.Get();
  if (anim == nullptr) return;
  anim->SetTrigger(hide ? "Hide" : "Idle");
}

void OEnemy::HideColorInit() {
  if (IsHideColor) SetHideLook(false);
  IsHideColor = false;
}

// =============================================================================================
// Area heal
// =============================================================================================

void OEnemy::AreaHealInit() {
  AreaHeal.Use = false;
  AreaHeal.CoolTime.Init(0.0f);
}

void OEnemy::Proc_AreaHeal(const StatMng_Enemy* s, float delta) {
  if (s == nullptr || !s->AREAHEAL.IsUse()) return;
  if (AreaHeal.CoolTime.IsPlay() && M::CheckBelowZero(AreaHeal.CoolTime.Update(-delta))) return;
  if (AreaHeal.Use) return;
  // An enemy still on its way in (a boss's entrance) heals once it stands: the heal's pause
  // would otherwise cut the entrance short and leave it untargetable.
  if (State == EState::StartIdle || State == EState::Start) return;
  // Start is a share of MaxHP: with 0.5 and a MaxHP of 200, the heal waits until HP is 100 or
  // less. The MaxHP test guards the division.
  if (MaxHP <= 0.0f || HP / MaxHP > s->AREAHEAL.Start) return;
  // The casting time only pauses this enemy; the others are healed at once, in this same step.
  StateChange(EState::Idle, s->AREAHEAL.CastingTime);
  for (OEnemy* e : enemy_context::EnemiesAround(*this, GetObject()->Position(), s->AREAHEAL.Area)) {
    if (e == nullptr || e == this || e->IsDie()) continue;
    // The amount follows the healed enemy's own MaxHP, not the caster's: 0.1 on a MaxHP of 500
    // adds 50.
    e->Recovery_AddHP(e->MaxHP * s->AREAHEAL.Heal);
  }
  // A cool time that passes this test marks a one-time heal: Use then blocks further heals until
  // AreaHealInit clears it.
  if (M::CheckBelowZero(s->AREAHEAL.CoolTime))
    AreaHeal.Use = true;
  else
    AreaHeal.CoolTime.Init(s->AREAHEAL.CoolTime);
}

// =============================================================================================
// Summon
// =============================================================================================

void OEnemy::SummonInit() {
  const StatMng_Enemy* s = Stat();
  Summon.Init(s ? s->SUMMON.CoolTime : 0.0f);
}

void OEnemy::Proc_Summon(const StatMng_Enemy* s, float delta) {
  if (s == nullptr || !s->SUMMON.IsUse()) return;
  if (Summon.IsPlay() && M::CheckBelowZero(Summon.Update(-delta))) return;
  const int idx = s->SUMMON.GetEnemy(Rand());
  // No kind was drawn. The clock is not restarted, so the next step draws again.
  if (idx < 0) return;
  const TEnemyInfoData* kind = enemy_context::EnemyInfo(*this, idx);
  if (kind == nullptr) {
    // A kind the enemy table lacks summons nothing; the clock restarts as after a summon.
    engine::Log::Warn("OEnemy: summon of kind {} skipped, it is not in the enemy table", idx);
  } else {
    Summon_Enemy(kind);
  }
  SummonInit();
}

OEnemy* OEnemy::Summon_Enemy(const TEnemyInfoData* tenemy) {
  if (tenemy == nullptr) return nullptr;
  const float angle = Rand().Range(0.0f, 360.0f);
  const float dis = Rand().Range(1.0f, 2.0f);
  const Vec3 at = GetObject()->Position() + M::AngleToDir(angle) * dis;
  // The newcomer shares this enemy's round multipliers. It gets no split group, so it can still
  // split when it dies.
  OEnemy* e = enemy_context::LoadEnemy(*this, tenemy, TOp, at, nullptr);
  if (e == nullptr) return nullptr;
  // Set between loading and OnPlay, so the mark is already there when play starts.
  e->SetValue(ENEMY_VALUE_KEY_SUMMON, true);
  e->OnPlay();
  e->PlayTimedEff(EEffName::Monster_Summon, EElement::None, 1.0f, e->GetOffsetPosition(), e->GetObject()->LocalScale());
  return e;
}

// =============================================================================================
// Split on death
// =============================================================================================

bool OEnemy::Check_Split() {
  // Belonging to a group means this enemy is itself a split child, so splitting stops after one
  // generation.
  if (GetSplitGroup() != nullptr) return false;
  const StatMng_Enemy* s = Stat();
  if (s == nullptr || !s->SPLIT.IsUse()) return false;
  const int n = s->SPLIT.GetCnt();
  auto group = std::make_shared<SplitGroup>();
  group->Cnt = n;
  const BattleObjBase* bunker = BunkerObj();
  const Vec3 pos = GetObject()->Position();
  const float base = bunker ? M::GetAngle_Z(pos, bunker->GetOffsetPosition()) : 0.0f;
  // Angles start from the direction to the bunker. Two children stand on either side of that line,
  // at base + 90 and base + 270; four stand on the diagonals, at base + 45, 135, 225 and 315. The
  // n < 3 case also keeps a count of 0 away from the division.
  float angle = n < 3 ? base + 90.0f : base + 45.0f;
  const float step = n < 3 ? 180.0f : 360.0f / static_cast<float>(n);
  const bool summoned = GetBoolValue(ENEMY_VALUE_KEY_SUMMON);
  // The angle advances in the loop header, so a skipped child leaves its place empty and the
  // others keep theirs.
  for (int p = 0; p < n; ++p, angle += step) {
    const int kind = s->SPLIT.GetIdx(p);
    const TEnemyInfoData* tenemy = kind >= 0 ? enemy_context::EnemyInfo(*this, kind) : nullptr;
    if (tenemy == nullptr) {
      // A child kind the enemy table lacks is skipped; the group counts only real children, so
      // the last real child still gives the experience.
      engine::Log::Warn("OEnemy: split child of kind {} skipped, it is not in the enemy table", kind);
      group->Cnt -= 1;
      continue;
    }
    const Vec3 at = pos + M::AngleToDir(angle) * 0.8f;
    OEnemy* child = enemy_context::LoadEnemy(*this, tenemy, TOp, at, group);
    if (child == nullptr) {
      group->Cnt -= 1;
      continue;
    }
    // Children of a summoned enemy count as summoned too.
    if (summoned) child->SetValue(ENEMY_VALUE_KEY_SUMMON, true);
    child->OnPlay();
    child->PlayTimedEff(EEffName::Monster_Split, EElement::None, 1.0f, child->GetOffsetPosition(),
                        child->GetObject()->LocalScale());
  }
  return true;
}

// =============================================================================================
// Buff immunity
// =============================================================================================

bool OEnemy::IsImmuneBuff(EBuffType type) const {
  const StatMng_Enemy* s = Stat();
  return s != nullptr && s->IMMUNEBUFF.IsUse(type);
}

bool OEnemy::IsImmuneBuff(EBuffType type, bool effPlay) {
  // For a boss, knock-back and stop are refused whatever its table says, and become a hit reaction
  // instead. This overload can therefore change the state, while the one taking only the type is a
  // pure query.
  if (TEnemy && TEnemy->Grade == EEnemyGrade::Boss && (type == EBuffType::NuckBack || type == EBuffType::Stop)) {
    StateChange(EState::Hit, 0.0f);
    return true;
  }
  const bool r = IsImmuneBuff(type);
  if (!r || !effPlay) return r;
  // Limits the word and effect to once a second when buffs arrive in quick succession; the buff is
  // refused either way.
  if (!ImmuneEffDelay.IsPlay()) {
    ImmuneEffDelay.Init(1.0f);
    StartInnumeEff();
  }
  return true;
}

void OEnemy::StartInnumeEff() {
  ShowWord(enemy_context::kNumNameImmune);
  enemy_context::AttachTimedEff(*this, EEffName::Monster_Immune, 1.0f);
}

void OEnemy::Proc_ImmuneBuff(float delta) {
  // Without this countdown the immunity notice would show once and then stay suppressed.
  if (ImmuneEffDelay.IsPlay()) ImmuneEffDelay.Update(-delta);
}
