/*
 * Turns the options in the stat manager into the figures the bunker fights with. Reads go through
 * GetStat or GetOnlyAtkStat as unit 0, and the compound figures then pass through
 * GameValue::Calc_Stat, which joins a base, a percentage and a flat option. Without a stat manager
 * the raw reads give 0, so callers need no null check of their own. The upgrade sums are separate:
 * the set-up writes them and GetUpgradeStat looks them up without the stat manager.
 */
#include "battle/bunker/bunker_stats.h"

#include <algorithm>

#include "battle/values/game_value.h"
#include "battle/values/stat_mng.h"
#include "engine/core/log.h"
#include "user/util/utile_class_math.h"

namespace {
constexpr int kBunkerUnit = 0;
constexpr int A(BunkerAtk atk) { return static_cast<int>(atk); }
}  // namespace

float BunkerStats::GetStat(int atk, EOptionType op) const {
  return m_Stat ? m_Stat->GetStat(kBunkerUnit, atk, op) : 0.0f;
}

float BunkerStats::GetOnlyAtkStat(BunkerAtk atk, EOptionType op) const {
  // Leaves out the player-wide and all-attack shares that GetStat adds, so GetCoolTime can lay the
  // steam modifiers over the main figures without counting the shared ones twice.
  return m_Stat ? m_Stat->GetUnitStat(kBunkerUnit, A(atk), op) : 0.0f;
}

float BunkerStats::GetUpgradeStat(EOptionType op) const {
  auto it = UpgradeStat.find(op);
  return it == UpgradeStat.end() ? 0.0f : it->second;
}

bool BunkerStats::IsUseSubAtk(BunkerAtk atk) const { return m_Stat && m_Stat->IsUseSubAtk(kBunkerUnit, A(atk)); }

EElement BunkerStats::GetElement() const { return m_Stat ? m_Stat->GetElement(kBunkerUnit) : EElement::None; }

float BunkerStats::GetPower(BunkerAtk atk) const { return m_Stat ? m_Stat->GetPower(kBunkerUnit, A(atk)) : 0.0f; }

float BunkerStats::Calc3(BunkerAtk atk, EOptionType b, EOptionType per, EOptionType add) const {
  return static_cast<float>(GameValue::Calc_Stat(GetStat(atk, b), GetStat(atk, per), GetStat(atk, add)));
}

float BunkerStats::GetStart(BunkerAtk atk) const {
  return Calc3(atk, EOptionType::StartBase, EOptionType::Start_Per, EOptionType::Start);
}
float BunkerStats::GetEnd(BunkerAtk atk) const {
  return Calc3(atk, EOptionType::EndBase, EOptionType::End_Per, EOptionType::End);
}
float BunkerStats::GetArea(BunkerAtk atk) const {
  return Calc3(atk, EOptionType::AreaBase, EOptionType::Area_Per, EOptionType::Area);
}
float BunkerStats::GetSpeed(BunkerAtk atk) const {
  return Calc3(atk, EOptionType::SpeedBase, EOptionType::Speed_Per, EOptionType::Speed);
}

float BunkerStats::GetAtk_DIS(BunkerAtk atk, float per, float add) const {
  // The extras join the stored options before Calc_Stat runs, so percentages add up instead of
  // multiplying: 0.2 stored and 0.1 passed count as 0.3.
  return static_cast<float>(GameValue::Calc_Stat(GetStat(atk, EOptionType::Atk_Dis_Base),
                                                 GetStat(atk, EOptionType::Atk_Dis_Per) + per,
                                                 GetStat(atk, EOptionType::Atk_Dis) + add));
}

int BunkerStats::GetCnt(BunkerAtk atk, int add) const {
  return add + Utile_Class_Math::RoundToint(GetStat(atk, EOptionType::Add));
}
int BunkerStats::GetPiercing(BunkerAtk atk) const {
  return Utile_Class_Math::RoundToint(GetStat(atk, EOptionType::Piercing));
}
int BunkerStats::GetReflection(BunkerAtk atk) const {
  return Utile_Class_Math::RoundToint(GetStat(atk, EOptionType::Reflection));
}

float BunkerStats::GetCoolTime(BunkerAtk atk, bool steam) const {
  double b = GetStat(atk, EOptionType::CoolTimeBase);
  double p = GetStat(atk, EOptionType::CoolTime_Per);
  double c = GetStat(atk, EOptionType::CoolTime);
  const double acc = GetStat(atk, EOptionType::CoolTime_Acc_Per);
  if (atk == BunkerAtk::Main && steam) {
    // The main attack's finished time becomes the base for the steam attack's own modifiers. The
    // acceleration read above stays that of the main attack.
    b = GameValue::Calc_Stat(b, p, c);
    p = GetOnlyAtkStat(BunkerAtk::Steam, EOptionType::CoolTime_Per);
    c = GetOnlyAtkStat(BunkerAtk::Steam, EOptionType::CoolTime);
  }
  // Acceleration divides the time: 1.0 turns 2 s into 1 s, while 3.0 would turn 0.3 s into 0.075
  // s, which the floor lifts to 0.1 s. At -1.0 the divisor would be 0, so 1 is used.
  double div = acc + 1.0;
  if (div < static_cast<double>(Utile_Class_Math::Epsilon)) {
    engine::Log::Warn("[Battle] bunker cool-time acceleration {} ignored", acc);
    div = 1.0;
  }
  const double t = GameValue::Calc_Stat(b, p, c) / div;
  return static_cast<float>(std::max(t, static_cast<double>(COOLTIME_MIN)));
}

float BunkerStats::GetStatHP() const {
  const double hp = GameValue::Calc_Stat(GetStat(0, EOptionType::HPBase), GetStat(0, EOptionType::HP_Per),
                                         GetStat(0, EOptionType::HP));
  // The buff multiplies the finished hit points, so 0.5 turns 1000 into 1500.
  return static_cast<float>((1.0 + GetStat(0, EOptionType::HP_Buff_Mul_Per)) * hp);
}

float BunkerStats::Calc_Def(float dmg, float extraPer) const {
  const double per = static_cast<double>(GetStat(0, EOptionType::Def_Per)) + extraPer;
  const double def = GetStat(0, EOptionType::Def);
  // Stopping at 0 here keeps the percentage from working on a negative rest: against 30 defence,
  // 100 damage leaves 70 and 20 leaves 0.
  const double left = std::max(0.0, static_cast<double>(dmg) - def);
  // The percentage is a reduction: a positive bonus takes its share off.
  return static_cast<float>(std::max(0.0, GameValue::Calc_Stat(left, -per, 0.0)));
}
