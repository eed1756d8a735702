// Buffs of battle objects and the forced movements built on the knock-back buff.
#include <algorithm>
#include <cmath>
#include <limits>

#include "tables/card_tables.h"
#include "tables/tool_data.h"
#include "battle/map/o_map.h"
#include "battle/units/battle_obj_base.h"
#include "battle/values/game_value.h"
#include "battle/values/stat_mng.h"
#include "engine/core/object.h"
#include "user/util/utile_class_math.h"

namespace {

bool BelowZero(float x) { return Utile_Class_Math::CheckBelowZero(x); }

float CalcStat(float base, float per, float add) { return static_cast<float>(GameValue::Calc_Stat(base, per, add)); }

/// Round half to even, as every option value used as a count.
int RoundEven(float v) { return static_cast<int>(std::nearbyint(static_cast<double>(v))); }

// Time given to knock-back records. Subtracting a frame's delta from a float this large leaves it
// unchanged, so such a record never expires through IsEnd and stays until RemoveBuff takes it out.
constexpr float kLargest = std::numeric_limits<float>::max();

}  // namespace

// --- BuffInfo ------------------------------------------------------------------------------------

bool BuffInfo::IsEnd() const { return UseTimer && BelowZero(Time); }

// Time counts down, and a tick falls due once it passes below TicCheck, which then moves one
// period lower. With Time 3 and Tic 1, SetBuff stores TicCheck 2; when Time reaches 1.9 the call
// returns true and TicCheck becomes 1. After a long frame that skips several periods, the
// remaining ticks come out one per later call.
bool BuffInfo::UpdateTime(float deltatime) {
  Time -= deltatime;
  if (Utile_Class_Math::CheckFloatZero(Tic)) return false;
  if (BelowZero(Time - TicCheck)) {
    TicCheck -= Tic;
    return true;
  }
  return false;
}

// --- applying ------------------------------------------------------------------------------------

BuffInfo* BattleObjBase::SetBuff(int idx, BattleObjBase* atk, BuffCallback ticcb, float prob_add, float time_per,
                                 float time_add, float tic_per, float tic_add, float valuebase, float value_per,
                                 float value_add, BuffCallback StackMaxCB) {
  const ToolData* td = TDATA();
  const TBuffInfoData* tdata = td != nullptr ? td->Get_TBuffInfo(idx) : nullptr;
  return SetBuff(tdata, atk, std::move(ticcb), prob_add, time_per, time_add, tic_per, tic_add, valuebase, value_per,
                 value_add, std::move(StackMaxCB));
}

// Applies the buff or merges it into the stored record of the same kind. Null means that nothing
// changed: no table row, a dead owner, a failed roll, immunity, or a repeat too weak to matter. A
// non-null result points into Buff, so it must not be kept past RemoveBuff for that kind.
BuffInfo* BattleObjBase::SetBuff(const TBuffInfoData* tdata, BattleObjBase* atk, BuffCallback ticcb, float prob_add,
                                 float time_per, float time_add, float tic_per, float tic_add, float valuebase,
                                 float value_per, float value_add, BuffCallback StackMaxCB) {
  if (tdata == nullptr || IsDie()) return nullptr;
  const EBuffType K = tdata->Buff;
  const int idx = atk != nullptr ? atk->GetUnitIdx() : -1;

  // The roll comes before the immunity test, so an immune target still uses up a random draw.
  if (!GameValue::CheckProb_Log(Rand(), tdata->Prob + prob_add, 100, true, idx, "")) return nullptr;
  if (IsImmuneBuff(K, true)) return nullptr;

  float T = BelowZero(tdata->Time) ? 0.0f : CalcStat(tdata->Time, time_per, time_add);
  // The attacker's own options lengthen three kinds: a 2 s slow with a bonus of 0.5 lasts 3 s.
  // Without an attacker, a map or player stats the table time stands.
  if (T > 0.0f && atk != nullptr) {
    OMap* map = Map();
    const StatMng_Player* stat = map != nullptr ? map->GetPlayerStat(atk->PlayerPos) : nullptr;
    if (stat != nullptr) {
      if (K == EBuffType::Slow) T *= 1.0f + stat->GetStat(idx, EOptionType::Slow_Time_Mul_Per);
      else if (K == EBuffType::Stop) T *= 1.0f + stat->GetStat(idx, EOptionType::Stop_Time_Mul_Per);
      else if (K == EBuffType::Fire) T *= 1.0f + stat->GetStat(idx, EOptionType::Fire_Time_Mul_Per);
    }
  }
  const float V = CalcStat(tdata->Value[0], value_per, value_add);
  const float P = CalcStat(tdata->Tic, tic_per, tic_add);
  const bool U = T >= 0.0f;

  // The raw search also finds a record that has run out but is not yet removed, so that record is
  // renewed in place instead of being replaced.
  auto found = Buff.find(K);
  if (found != Buff.end()) {
    BuffInfo& b = found->second;
    // An untimed record is handed back as it is; a repeat changes neither its value nor its owner.
    if (!b.UseTimer) return &b;
    bool general = true;
    if (K == EBuffType::Slow) {
      // Value[1] picks the slow rule. At zero or less, only a stronger slow replaces value and
      // time, even if the new time is shorter. Above zero, each repeat adds a step up to the cap
      // Value[2]: 0.25 plus 0.1 with a cap of 0.3 gives 0.3. A slow that fits neither case can
      // still extend the time in the default case below.
      if (tdata->Value[1] <= 0.0f) {
        if (V > b.Value) {
          b.Value = V;
          b.UseTimer = U;
          b.Time = T;
          return &b;
        }
      } else if (b.Value < tdata->Value[2]) {
        const float step = CalcStat(tdata->Value[1], value_per, value_add);
        b.UseTimer = U;
        b.Time = T;
        b.Value = std::min(tdata->Value[2], b.Value + step);
        return &b;
      }
    } else if (K == EBuffType::AtkDown) {
      // n is the stack limit. With n = 3 the first application creates stack 1, the second makes
      // 2, and the third makes 3 and fires StackMaxCB. The callback cannot fire again while the
      // stack stays full, because later repeats skip this branch.
      const int n = RoundEven(tdata->Value[1]);
      if (n > 0 && b.Stack < static_cast<float>(n)) {
        b.UseTimer = U;
        b.Time = T;
        b.Value += V;
        b.Stack += 1.0f;
        if (b.Stack >= static_cast<float>(n) && StackMaxCB) StackMaxCB(this, &b);
        return &b;
      }
      if (n <= 0 && V > b.Value) {
        b.Value = V;
        b.UseTimer = U;
        b.Time = T;
        b.Stack = 1.0f;
        return &b;
      }
      // A full stack, or a weaker repeat when stacking is off, only lifts the remaining time to
      // this minimum and never shortens it.
      if (b.Time < GameValue::ATKDOWN_REFRESH_TIME) {
        b.Time = GameValue::ATKDOWN_REFRESH_TIME;
        return &b;
      }
    }
    if (general) {
      switch (K) {
        case EBuffType::NuckBack:
          b.Value = V;
          if (b.Args.size() < 3) b.Args.resize(3);
          // A repeated knock-back restarts the motion: new velocity and zero elapsed time, while
          // the start position in Args[2] is kept.
          b.Args[0] = NuckBackVelocity(V);
          b.Args[1] = 0.0f;
          b.UnitNo = idx;
          return &b;
        case EBuffType::AtkDown:
        case EBuffType::Fire:
          return nullptr;
        default: {
          bool changed = false;
          if (T > b.Time) {
            b.Time = T;
            changed = true;
          }
          // Slow is left out because its strength follows the rules above; here it can only gain
          // time.
          if (K != EBuffType::Slow && V > b.Value) {
            b.Value = V;
            changed = true;
          }
          if (!changed) return nullptr;
          b.UnitNo = idx;
          return &b;
        }
      }
    }
  }

  BuffInfo nb;
  nb.Stack = 1.0f;
  nb.UseTimer = U;
  nb.Time = T;
  nb.Tic = P;
  nb.Type = K;
  nb.TicCheck = T - P;
  nb.Value = V;
  nb.TicCall = std::move(ticcb);
  nb.UnitNo = idx;
  if (K == EBuffType::Fire) {
    nb.Args = {valuebase, tdata->Value[1], tdata->Value[2]};
  } else if (K == EBuffType::NuckBack) {
    // Replaces the table time, since a knock-back is not ended by its timer.
    nb.Time = kLargest;
    nb.Args = {NuckBackVelocity(V), 0.0f, GetPosition()};
  }
  // nb is moved from here, so later steps must work on stored, which refers to the record inside
  // Buff.
  BuffInfo& stored = Buff[K] = std::move(nb);
  if (K == EBuffType::Stop) {
    if (OMap* map = Map()) {
      // The mark is made only with a new record; a refresh keeps the one already showing. If no
      // effect can be loaded, the stop still applies without a mark.
      if (BattleObjBase* eff = map->Load_EffObj(EEffName::Buff_Stop, GetElement(), idx)) {
        eff->GetObject()->SetParent(GetObject(), true);
        eff->SetPosition(GetOffsetPosition() + engine::Vec3{0.0f, GetBodySize().y / 2.0f, 0.0f});
        eff->GetObject()->SetLocalScale(engine::Vec3::One());
        eff->OnPlay();
        stored.Eff = eff;
      }
    }
  }
  ShowBuffName(K);
  return &stored;
}

// --- look-ups ------------------------------------------------------------------------------------

bool BattleObjBase::IsBuff(EBuffType buff) const {
  auto it = Buff.find(buff);
  return it != Buff.end() && !it->second.IsEnd();
}

BuffInfo* BattleObjBase::GetBuff(EBuffType buff) {
  auto it = Buff.find(buff);
  if (it == Buff.end() || it->second.IsEnd()) return nullptr;
  return &it->second;
}

void BattleObjBase::RemoveBuff(EBuffType type) {
  auto it = Buff.find(type);
  if (it == Buff.end()) return;
  // The reference is copied out first because erase destroys the record that holds it. Remove then
  // runs with the buff already gone from Buff.
  engine::Ref<BattleObjBase> eff = it->second.Eff;
  Buff.erase(it);
  if (BattleObjBase* e = eff.Get()) e->Remove();
}

void BattleObjBase::RemoveAllBuff() {
  // Kinds are collected first because RemoveBuff erases from Buff, which would invalidate the
  // iterator of a loop running over it.
  std::vector<EBuffType> kinds;
  kinds.reserve(Buff.size());
  for (const auto& [k, b] : Buff) kinds.push_back(k);
  for (EBuffType k : kinds) RemoveBuff(k);
}

// Counts kinds, not stacks: an attack-down with three stacks is still one record.
int BattleObjBase::GetDbuffCnt() const {
  int n = 0;
  for (const auto& [k, b] : Buff) {
    if (GameValue::IsDBuff(k)) ++n;
  }
  return n;
}

// --- pop-up --------------------------------------------------------------------------------------

void BattleObjBase::ShowBuffName(EBuffType type) {
  OMap* map = Map();
  if (map == nullptr) return;
  OMap::NumName name;
  switch (type) {
    case EBuffType::NuckBack: name = OMap::NumName::Knockback; break;
    case EBuffType::AtkDown: name = OMap::NumName::Disintegrate; break;
    case EBuffType::Slow: name = OMap::NumName::Slow; break;
    case EBuffType::DefDown: name = OMap::NumName::Vulnerable; break;
    case EBuffType::Stop: name = OMap::NumName::Stun; break;
    case EBuffType::Fire: name = OMap::NumName::Ignite; break;
    case EBuffType::Freezing: name = OMap::NumName::Freeze; break;
    default: return;
  }
  map->Play_DamageEff(GetOffsetPosition() + engine::Vec3{0.0f, GetBodySize().y / 2.0f + 1.0f, 0.0f}, name, 0.0f,
                      -1.0f);
}

// --- forced movement -----------------------------------------------------------------------------

engine::Vec3 BattleObjBase::NuckBackVelocity(float v) const {
  engine::Vec3 from;
  if (OMap* map = Map()) {
    if (BattleObjBase* bunker = map->GetBunkerObj(0)) from = bunker->GetOffsetPosition();
  }
  const engine::Vec3 d = Utile_Class_Math::GetDir(GetPosition(), from);
  return {d.x * v, d.y * v, 0.0f};
}

// Turns a running knock-back without changing its speed: velocity (3, 4, 0) turned to (0, 2)
// becomes (0, 5, 0). A direction with almost no x or y length is ignored.
void BattleObjBase::SetNuckBackDir(engine::Vec3 dir) {
  BuffInfo* b = GetBuff(EBuffType::NuckBack);
  if (b == nullptr || b->Args.empty()) return;
  const float len = engine::Vec2{dir.x, dir.y}.Length();
  engine::Vec2 n = len > 0.00001f ? engine::Vec2{dir.x / len, dir.y / len} : engine::Vec2{};
  if (n.SqrLength() < 0.0000000001f) return;
  // The pointer form of any_cast yields null instead of throwing when the slot is empty or holds
  // another type.
  const engine::Vec3* v = std::any_cast<engine::Vec3>(&b->Args[0]);
  const float speed = v != nullptr ? v->Length() : 0.0f;
  b->Args[0] = engine::Vec3{n.x * speed, n.y * speed, 0.0f};
}

void BattleObjBase::Set_Pull(engine::Vec3 pos, float Dis, float slidespeed) {
  if (BelowZero(Dis)) return;
  OMap* map = Map();
  if (map == nullptr || !map->IsInArea(GetPosition())) return;
  const engine::Vec3 p = GetPosition();
  // Without a slide speed the object jumps at once, by at most Dis: a point 10 away with Dis 4
  // moves it 4, while a point 3 away is reached exactly.
  if (BelowZero(slidespeed)) {
    SetSkipProc(1);
    const engine::Vec3 e = pos - p;
    const float len = e.Length();
    engine::Vec3 dest = pos;
    if (len > 0.0f && len > Dis) dest = p + e / len * Dis;
    SetPosition(dest);
    return;
  }
  const engine::Vec2 d2{pos.x - p.x, pos.y - p.y};
  const float l2 = d2.Length();
  const engine::Vec2 n = l2 > 0.00001f ? d2 / l2 : engine::Vec2{};
  const float s = slidespeed / (GameValue::NUCKBACK_SPEED_MULTI * GameValue::REF_DIS_SCALE);
  const engine::Vec3 vel{n.x * s, n.y * s, 0.0f};
  // A slide borrows the knock-back record, so it takes over any knock-back in progress. It goes
  // around SetBuff, and therefore has no chance roll, immunity test or name pop-up.
  auto it = Buff.find(EBuffType::NuckBack);
  if (it != Buff.end()) {
    BuffInfo& b = it->second;
    if (b.Args.size() < 3) b.Args.resize(3);
    b.Args[0] = vel;
    b.Args[1] = 0.0f;
    return;
  }
  BuffInfo nb;
  nb.Stack = 1.0f;
  nb.UseTimer = true;
  nb.Time = kLargest;
  nb.Type = EBuffType::NuckBack;
  nb.Args = {vel, 0.0f, p};
  Buff[EBuffType::NuckBack] = std::move(nb);
}

// An instant shift that stores no buff; the knock-back name is only shown. The start effect must
// play before SetPosition, as both effects read the current position.
void BattleObjBase::Set_Push(engine::Vec3 pos, float Dis) {
  if (BelowZero(Dis)) return;
  const engine::Vec3 d = Utile_Class_Math::GetDir(GetPosition(), pos);
  PlayPushEff(EEffName::Push_Teleport_Start, GetPosition());
  SetPosition(GetPosition() + d * Dis);
  PlayPushEff(EEffName::Push_Teleport_End, GetPosition());
  ShowBuffName(EBuffType::NuckBack);
}

void BattleObjBase::PlayPushEff(EEffName name, engine::Vec3 pos) {
  OMap* map = Map();
  if (map == nullptr) return;
  BattleObjBase* eff = map->Load_EffObj(name, EElement::None, GetUnitIdx());
  if (eff == nullptr) return;
  // The timed effect's life (OEff_Timer.SetTime) is its own business; a 0.5 s delayed removal
  // gives the same end for any effect kind.
  eff->SetPosition(pos);
  eff->GetObject()->SetLocalScale(engine::Vec3::One());
  eff->OnPlay();
  // No buff holds this effect, unlike the stop mark, so it has to schedule its own removal. The
  // lambda receives the object as an argument and captures nothing.
  eff->SetDelayedCall(0.5f, [](BattleObjBase* o) { o->Remove(); });
}
