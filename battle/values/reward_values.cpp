/*
 * Turns reward lists into merged copies, opens packages, maps a slot and grade to a configured
 * draw, and works out sale prices. The merging functions build new lists and leave their input
 * untouched. The draw look-ups share one path: check the slot and grade, compute a key inside that
 * feature's block of the configuration, then let Gacha turn the number found there into a reward.
 * Nothing is remembered between calls, so they can be made in any order.
 */
#include "battle/values/reward_values.h"

#include <algorithm>
#include <map>

#include "tables/tool_data.h"
#include "battle/values/game_value.h"

RewardInfo RewardRules::Clone(const RewardInfo& r) {
  RewardInfo c;
  c.Type = r.Type;
  c.Idx = r.Idx;
  c.Cnt = r.Cnt;
  c.SEQ = r.SEQ;
  c.Options = r.Options;
  // Copying the pointer alone would leave both rewards sharing one change, and editing the copy
  // would alter the source. The recursion gives every link of the chain its own object.
  if (r.Change) c.Change = std::make_shared<RewardInfo>(Clone(*r.Change));
  return c;
}

// Opens one level only: a package listed inside another package comes back still packed.
std::vector<RewardInfo> RewardRules::GetUnPackRewardInfoList(const ToolData& td, const RewardInfo& reward) {
  if (reward.Type == ERewardType::Package) {
    // A package the table lacks stays the reward it is instead of unpacking into nothing.
    if (const TPackageGroupData* pkg = td.Get_TPackageInfo(reward.Idx)) return pkg->Reward;
  }
  return {reward};
}

std::vector<RewardInfo> RewardRules::Sum(const std::vector<RewardInfo>& list) {
  // The map sorts by enum value, so the first-met order of the types has to be kept separately.
  std::vector<ERewardType> order;
  std::map<ERewardType, std::vector<RewardInfo>> byType;
  for (const RewardInfo& r : list) {
    auto [it, added] = byType.try_emplace(r.Type);
    if (added) order.push_back(r.Type);
    auto& bucket = it->second;
    // A reward with a change skips the search, and the search skips entries with a change, so
    // neither side can absorb the other. Otherwise equal Idx and SEQ add up: counts 5 and 3 become
    // one entry of 8, keeping the first one's options.
    if (!r.Change) {
      auto same = std::find_if(bucket.begin(), bucket.end(),
                               [&](const RewardInfo& e) { return e.Idx == r.Idx && e.SEQ == r.SEQ && !e.Change; });
      if (same != bucket.end()) {
        same->Cnt += r.Cnt;
        continue;
      }
    }
    bucket.push_back(Clone(r));
  }
  std::vector<RewardInfo> out;
  for (ERewardType t : order) {
    for (RewardInfo& r : byType[t]) out.push_back(std::move(r));
  }
  return out;
}

std::vector<RewardInfo> RewardRules::SumAll(const std::vector<RewardInfo>& list) {
  std::vector<RewardInfo> out;
  for (const RewardInfo& r : list) {
    const RewardInfo& e = r.Change ? *r.Change : r;
    // Empty and negative counts are dropped here, whereas Sum keeps them.
    if (e.Cnt <= 0) continue;
    // Stackable rewards merge on type and Idx, and their entry carries no options. An item with a
    // positive SEQ takes the other branch and keeps its SEQ and options.
    if (e.SEQ <= 0) {
      auto same = std::find_if(out.begin(), out.end(),
                               [&](const RewardInfo& o) { return o.SEQ <= 0 && o.Type == e.Type && o.Idx == e.Idx; });
      if (same != out.end()) {
        same->Cnt += e.Cnt;
        continue;
      }
      RewardInfo n;
      n.Type = e.Type;
      n.Idx = e.Idx;
      n.Cnt = e.Cnt;
      out.push_back(std::move(n));
    } else {
      RewardInfo n;
      n.Type = e.Type;
      n.Idx = e.Idx;
      n.Cnt = e.Cnt;
      n.SEQ = e.SEQ;
      n.Options = e.Options;
      out.push_back(std::move(n));
    }
  }
  return out;
}

namespace {
std::optional<RewardInfo> Gacha(const RewardRules::ConfigFn& config, int key) {
  const int64_t value = config ? config(key) : 0;
  // The range is checked in 64 bits before the narrowing cast. An absent key reads as 0 and so
  // also means no draw.
  if (value <= 0 || value > INT32_MAX) return std::nullopt;
  RewardInfo r;
  r.Type = ERewardType::Gacha;
  r.Idx = static_cast<int32_t>(value);
  r.Cnt = 1;
  return r;
}
// These range checks depend on the declared order of the enums; a value inserted inside the range
// would be accepted and would shift the keys computed below.
bool SlotOk(EEquipType pos) { return pos >= EEquipType::Shield && pos <= EEquipType::Booster; }
bool GradeOk(EGrade g) { return g >= EGrade::Normal && g <= EGrade::Transcend; }
}  // namespace

std::optional<RewardInfo> RewardRules::GetMixRewardInfo(const ConfigFn& config, EEquipType pos, EGrade grade) {
  if (!SlotOk(pos) || !GradeOk(grade)) return std::nullopt;
  // Each slot owns seven consecutive keys: slot 2 with grade 4 reads 20 + 7 + 4 = 31.
  return Gacha(config, 20 + 7 * (static_cast<int>(pos) - 1) + static_cast<int>(grade));
}

std::optional<RewardInfo> RewardRules::GetOptionGachaInfo(const ConfigFn& config, EEquipType pos, EGrade grade) {
  if (!SlotOk(pos) || !GradeOk(grade)) return std::nullopt;
  // Same layout as the mixing keys in a later block: slot 3 with grade 2 reads 62 + 14 + 2 = 78.
  return Gacha(config, 62 + 7 * (static_cast<int>(pos) - 1) + static_cast<int>(grade));
}

std::optional<RewardInfo> RewardRules::GetChipChangeGachaInfo(const ConfigFn& config, EEquipType pos, EGrade grade) {
  if (!SlotOk(pos) || grade < EGrade::Legend || grade > EGrade::Transcend) return std::nullopt;
  // Only three grades have keys here, counted from grade 4: slot 2 with grade 5 reads 104 + 3 + 1
  // = 108.
  return Gacha(config, 104 + 3 * (static_cast<int>(pos) - 1) + (static_cast<int>(grade) - 4));
}

int64_t RewardRules::GetChipChangeCntInfo(const ConfigFn& config, EGrade grade) {
  // The reader is called directly here and not through Gacha, so its emptiness has to be tested in
  // this condition.
  if (grade < EGrade::Legend || grade > EGrade::Transcend || !config) return 0;
  return config(122 + static_cast<int>(grade) - 4);
}

int32_t PriceRules::GetPrice(const PriceInfo& p, int32_t buycnt, int32_t addcnt) { return p.GetPrice(buycnt, addcnt); }

int32_t PriceRules::GetSalePrice(const PriceInfo& p, int32_t buycnt) {
  // Held in 64 bits so that multiplying by the percentage cannot overflow a 32-bit price.
  const int64_t price = GetPrice(p, buycnt, 1);
  // Dividing by 500 takes the percentage and counts whole fives in one step. A price of 333 at
  // Sale 70 gives 23310 / 500 = 46, then 46 * 5 = 230.
  return static_cast<int32_t>((price * p.Sale) / 500 * 5);
}

int32_t PriceRules::GetItemIdx(const PriceInfo& p) { return p.Type == EPriceType::Item ? p.Value : GameValue::ITEM_COIN; }
