/*
 * Computes the shield's figures from its level, its skill levels and the owner's tables. GetHp and
 * GetDef build on GetStat, which gives 0 while the content is locked or the tables are absent;
 * GetSkillBonus checks the tables but not the lock, so GetHp tests the lock itself.
 */
#include "user/records/u_shield.h"

#include "tables/tool_data.h"
#include "user/records/u_record_owner.h"

namespace {
bool Locked(const URecordOwner& user) {
  return user.GetToolData() == nullptr || user.IsLockContent(EContentType::HQ_Shield_Upgrade);
}
}  // namespace

int32_t UShield::GetSkillLv(int32_t idx) {
  auto [it, added] = SkillLv.try_emplace(idx, 1);
  (void)added;
  return it->second;
}

int32_t UShield::SkillLevelOrOne(int32_t idx) const {
  // Unlike GetSkillLv this stores nothing, which lets the const figures use it.
  auto it = SkillLv.find(idx);
  return it != SkillLv.end() && it->second > 1 ? it->second : 1;
}

int32_t UShield::GetStat(const URecordOwner& user, EOptionType type) const {
  if (Locked(user)) return 0;
  return user.GetToolData()->Get_Sum_ShieldUpgrade(LV, type);
}

int32_t UShield::GetSkillBonus(const URecordOwner& user) const {
  const ToolData* td = user.GetToolData();
  if (td == nullptr) return 0;
  int32_t bonus = 0;
  for (const TShieldSkillData* skill : td->Get_TShieldSkills()) {
    if (skill == nullptr || !skill->IsOpen(LV)) continue;
    const int32_t v = SkillLevelOrOne(skill->Idx);
    // Each level adds its own number: a skill at level 3 gives 6 and one at level 2 gives 3,
    // together 9 percent.
    bonus += v * (v + 1) / 2;
  }
  return bonus;
}

int64_t UShield::DivideBy100HalfEven(int64_t a) {
  int64_t q = a / 100;
  const int64_t r = a % 100;  // same sign as a
  // An exact half moves only an odd quotient: 250 stays at 2, 350 goes to 4 and -350 to -4.
  if (r > 50 || (r == 50 && (q % 2) != 0)) ++q;
  if (r < -50 || (r == -50 && (q % 2) != 0)) --q;
  return q;
}

int64_t UShield::GetHp(const URecordOwner& user) const {
  if (Locked(user)) return 0;
  // With an HP stat of 1000 and a bonus of 4 this is 104 x 1250 = 130000, hence 1300 hit points,
  // 50 of them from the bonus.
  const int64_t scaled = (int64_t{GetSkillBonus(user)} + 100) * (int64_t{GetStat(user, EOptionType::HP)} + DefaultAddHP);
  return DivideBy100HalfEven(scaled);
}

int64_t UShield::GetSkillBonusHp(const URecordOwner& user) const {
  if (Locked(user)) return 0;
  return GetHp(user) - GetStat(user, EOptionType::HP) - DefaultAddHP;
}

float UShield::GetDef(const URecordOwner& user) const {
  return static_cast<float>(GetStat(user, EOptionType::Def)) * (1.0f + GetSkillValue(user, DEF_SKILL_IDX) / 100.0f);
}

float UShield::GetSkillValue(const URecordOwner& user, int32_t idx) const {
  if (Locked(user)) return 0.0f;
  const TShieldSkillData* skill = user.GetToolData()->Get_TShieldSkill(idx);
  if (skill == nullptr || !skill->IsOpen(LV)) return 0.0f;
  return skill->GetValue(SkillLevelOrOne(idx));
}
