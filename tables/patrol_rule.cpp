/*
 * Works out what a patrol pays and how much a reward could give at most. Stage progress and held
 * boosts go into Facts, and DefaultReward runs them through the rule list, using GetOneHourCnt for
 * hourly items and GachaChestItem for chip boxes. Separately, AddMostOf starts a recursion in
 * which MostOf resolves a reward and MostOfDraw a prize group, each calling the other until plain
 * items remain. The functions keep no state between calls besides the constant rule lists, so
 * carried hours and progress come from the caller.
 */
#include "tables/patrol_rule.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/log.h"
#include "tables/item_tables.h"
#include "tables/shop_tables.h"
#include "tables/stage_tables.h"
#include "tables/tool_data.h"

namespace patrol_rule {

int64_t Rule::GetOneHourCnt(int32_t normalNo, int32_t eliteNo, double percent) const {
  // Dividing before multiplying counts completed steps only, and an interval below 1 skips the
  // division altogether. With the Coin default rule, stages 5 and 2 give 7 / 2 = 3 steps, a bonus
  // of 3.
  const int64_t bonus =
      StageInterval >= 1 ? (static_cast<int64_t>(normalNo) + eliteNo) / StageInterval * IntervalValue : 0;
  if (percent <= 0.0) return DefaultValue + bonus;
  // Whole hundredths, halves to even (the default rounding mode), then truncating divisions.
  const auto d = static_cast<int64_t>(std::nearbyint(percent * 100.0));
  // Base and progress bonus are cut separately, so merging the terms would change results. For
  // base 8, bonus 3 and percent 0.3 this gives 11 + 0 + 2 = 13, whereas 30 % of 11 cut once would
  // give 14.
  return DefaultValue + bonus + bonus * d / 100 + static_cast<int64_t>(DefaultValue) * d / 100;
}

// Values follow the field order of Rule: item, base, stage step, amount per step, hours per unit.
// The list order is also the order of the rewards in DefaultReward.
const std::vector<Rule>& DefaultRules() {
  static const std::vector<Rule> rules{
      {EItemIdx::Coin, 8, 2, 1, 1},
      {EItemIdx::RandomKit, 2, 8, 1, 1},
      {EItemIdx::BaseKit, 1, 0, 0, 1},
      {EItemIdx::Random_Chip_Chest, 1, 0, 0, 4},
  };
  return rules;
}

const std::vector<Rule>& FastRules() {
  static const std::vector<Rule> rules{
      {EItemIdx::Coin, 150, 5, 4, 1},
      {EItemIdx::RandomKit, 45, 10, 3, 1},
      {EItemIdx::BaseKit, 5, 0, 0, 1},
      {EItemIdx::Exp, 15, 0, 0, 1},
  };
  return rules;
}

namespace {

/// Items whose hourly amount takes the patrol bonus.
bool TakesBonus(EItemIdx idx) { return idx == EItemIdx::Coin || idx == EItemIdx::RandomKit; }

/// Deepest nesting of kits and draws followed when bounding a reward.
constexpr int kMaxDepth = 8;

// On overflow the largest value is returned, so a huge count remains an upper bound instead of
// wrapping around.
int64_t SatMul(int64_t a, int64_t b) {
  int64_t out = 0;
  if (__builtin_mul_overflow(a, b, &out)) return std::numeric_limits<int64_t>::max();
  return out;
}

void SatAdd(int64_t& into, int64_t add) {
  if (__builtin_add_overflow(into, add, &into)) into = std::numeric_limits<int64_t>::max();
}

using Most = std::map<int32_t, int64_t>;

// Declared ahead because MostOfDraw and MostOf call each other.
bool MostOf(const ToolData& td, ERewardType type, int32_t idx, int64_t cnt, int32_t lv, int depth, Most& out);

/// The most one draw of group `group` gives, each prize's count replaced by `cnt` when above 0.
bool MostOfDraw(const ToolData& td, int32_t group, int64_t cnt, int32_t lv, int depth, Most& out) {
  const TGachaGroupData* g = td.Get_TGachaGroup(group);
  if (g == nullptr) return false;
  Most one;
  for (const TGachaData* row : g->Get_GachaDataList(lv)) {
    Most prize;
    if (!MostOf(td, row->m_Info.Type, row->m_Info.Idx, cnt > 0 ? cnt : row->m_Info.Cnt, lv, depth + 1, prize))
      return false;
    // One draw yields one prize, so the prizes are compared per item, not added. Prizes of 3 A, 5
    // A and 2 B give A 5 and B 2.
    for (const auto& [i, n] : prize) one[i] = std::max(one[i], n);
  }
  for (const auto& [i, n] : one) SatAdd(out[i], n);
  return true;
}

bool MostOf(const ToolData& td, ERewardType type, int32_t idx, int64_t cnt, int32_t lv, int depth, Most& out) {
  // Zero succeeds before any lookup, so even an unknown index passes with it, while a negative
  // count fails the whole reward.
  if (cnt < 0) return false;
  // A kit that can hold a kit again is followed this deep; what lies below (a chance of one in
  // the prize weights to the ninth power) is not counted.
  if (cnt == 0 || depth > kMaxDepth) return true;
  switch (type) {
    case ERewardType::Item: {
      const TItemInfoData* item = td.Get_TItemInfo(idx);
      if (item == nullptr) return false;
      // Each of the cnt boxes is drawn separately with the prizes' own counts, hence the 0 and the
      // later multiplication. A prize of 5 from 3 boxes counts as 15.
      if (item->Type == EItemType::Gacha) {
        Most one;
        if (!MostOfDraw(td, item->Value[0], 0, lv, depth, one)) return false;
        for (const auto& [i, n] : one) SatAdd(out[i], SatMul(n, cnt));
        return true;
      }
      // Here cnt replaces the prize's count instead of multiplying it: a prize of 5 with cnt 3
      // counts as 3.
      if (item->Type == EItemType::Random) return MostOfDraw(td, item->Value[0], cnt, lv, depth, out);
      SatAdd(out[idx], cnt);
      // An item that changes on receipt may arrive as what it changes into.
      if (item->Change) return MostOf(td, ERewardType::Item, item->Change->Idx, cnt, lv, depth + 1, out);
      return true;
    }
    case ERewardType::Gacha: {
      Most one;
      if (!MostOfDraw(td, idx, 0, lv, depth, one)) return false;
      for (const auto& [i, n] : one) SatAdd(out[i], SatMul(n, cnt));
      return true;
    }
    case ERewardType::Random: return MostOfDraw(td, idx, cnt, lv, depth, out);
    case ERewardType::Package: {
      const TPackageGroupData* pkg = td.Get_TPackageInfo(idx);
      if (pkg == nullptr) return false;
      // A package grants all its lines, so their amounts add up in out. A failing line leaves the
      // earlier ones already added.
      for (const RewardInfo& line : pkg->Reward)
        if (!MostOf(td, line.Type, line.Idx, SatMul(line.Cnt, cnt), lv, depth + 1, out)) return false;
      return true;
    }
    case ERewardType::Shop: {
      const TShopInfoData* row = td.GetShopInfo(idx);
      if (row == nullptr) return false;
      return MostOf(td, row->Reward.Type, row->Reward.Idx, SatMul(row->Reward.Cnt, cnt), lv, depth + 1, out);
    }
    default: return false;
  }
}

/// The first prize of a group, or null.
const TGachaData* FirstPrize(const ToolData& td, int32_t group) {
  const TGachaGroupData* g = td.Get_TGachaGroup(group);
  return g != nullptr && !g->m_Datas.empty() ? g->m_Datas.front() : nullptr;
}

/// The kind of an item, or nothing.
std::optional<EItemType> KindOf(const ToolData& td, int32_t idx) {
  // An empty result equals no kind, so callers can compare it directly and an unknown item simply
  // does not match.
  const TItemInfoData* item = td.Get_TItemInfo(idx);
  if (item == nullptr) return std::nullopt;
  return item->Type;
}

}  // namespace

int64_t MaxTimeMs(double boost) {
  // Only whole extra hours count: a boost of 0.3 gives 2.4, cut to 2, so the cap is 10 hours.
  return (kDefaultMaxHours + static_cast<int64_t>(std::trunc(8.0 * boost))) * kHourMs;
}

double HeldValueSum(const ToolData& td, EItemType type, const std::function<bool(int32_t idx)>& held) {
  double sum = 0.0;
  for (const TItemInfoData* rec : td.Get_TItemInfos())
    if (rec != nullptr && rec->Type == type && held(rec->Idx)) sum += rec->Value[0] / 100.0;
  return sum;
}

const TStageInfoData* PlayStage(const ToolData& td, EContentType content, int32_t clearIdx) {
  if (clearIdx != 0) {
    if (const TStageInfoData* cleared = td.Get_TStageInfo(clearIdx)) {
      // The last stage of the chain stays playable once cleared.
      if (cleared->Next == 0) return cleared;
      const TStageInfoData* next = td.Get_TStageInfo(cleared->Next);
      // A next stage that is not found leaves the player on the cleared one. An unknown clearIdx
      // instead falls through to the content's first stage.
      return next != nullptr ? next : cleared;
    }
  }
  return td.Get_TStageInfo(td.FirstStageIdx(content));
}

int32_t Progress(const ToolData& td, EContentType content, int32_t clearIdx) {
  if (clearIdx != 0)
    if (const TStageInfoData* cleared = td.Get_TStageInfo(clearIdx)) return cleared->StageNo;
  // Without a usable cleared stage this yields the first stage's number, so a new player's
  // progress is usually not 0.
  const TStageInfoData* play = PlayStage(td, content, clearIdx);
  return play != nullptr ? play->StageNo : 0;
}

int32_t GachaChestItem(const ToolData& td, const TStageInfoData* stage, EItemType itemType) {
  if (stage == nullptr) return 0;
  // Chip boxes are sought among Gacha items and other chests among Random items. The first fitting
  // skip reward wins, judged by the first prize of its group alone.
  const EItemType wanted = itemType == EItemType::Chip ? EItemType::Gacha : EItemType::Random;
  for (const RewardInfo& rew : stage->SkipRewards) {
    const TItemInfoData* item = td.Get_TItemInfo(rew.Idx);
    if (item == nullptr || item->Type != wanted) continue;
    const TGachaData* first = FirstPrize(td, item->Value[0]);
    if (first == nullptr) continue;
    if (itemType == EItemType::Chip) {
      // A chip box opens a group whose first prize is a box of chips.
      const TItemInfoData* inner = td.Get_TItemInfo(first->m_Info.Idx);
      const TGachaData* innerFirst = inner != nullptr ? FirstPrize(td, inner->Value[0]) : nullptr;
      if (innerFirst != nullptr && KindOf(td, innerFirst->m_Info.Idx) == EItemType::Chip) return rew.Idx;
    } else if (KindOf(td, first->m_Info.Idx) == itemType) {
      return rew.Idx;
    }
  }
  return 0;
}

int32_t ChipStackAfter(int32_t hours, int32_t stack, int32_t interval) {
  if (interval == 0) return hours + stack;
  if (interval < 0) return 0;
  // Keeps what the division in DefaultReward leaves over: 5 hours with 2 carried at interval 4 pay
  // one chest and carry 3. Both must be given the same old stack.
  return (hours + stack) % interval;
}

std::vector<RewardInfo> DefaultReward(const ToolData& td, const Facts& f) {
  std::vector<RewardInfo> out;
  // Carried chip hours alone pay nothing; at least one new hour is needed.
  if (f.hours <= 0) return out;
  const auto item = [](int32_t idx, int64_t cnt) {
    RewardInfo r;
    r.Type = ERewardType::Item;
    r.Idx = idx;
    // Amounts are computed in 64 bits but stored in 32, so they are limited here rather than cut
    // off.
    r.Cnt = static_cast<int32_t>(std::clamp<int64_t>(cnt, 0, std::numeric_limits<int32_t>::max()));
    return r;
  };
  for (const Rule& rule : DefaultRules()) {
    const EItemIdx key = rule.Idx;
    const bool chest = key == EItemIdx::Random_Chip_Chest;
    int64_t count = f.hours;
    if (chest) count = rule.GetHourInterval > 0 ? (static_cast<int64_t>(f.hours) + f.chipStack) / rule.GetHourInterval : 0;
    if (count <= 0) continue;
    if (!chest) {
      const double percent = TakesBonus(key) ? f.bonus : 0.0;
      out.push_back(item(static_cast<int32_t>(key), count * rule.GetOneHourCnt(f.normalNo, f.eliteNo, percent)));
      continue;
    }
    // Once elite is cleared, half the chests, rounded down, come from the elite stage: 5 chests
    // split into 3 normal and 2 elite.
    const int64_t elite = f.eliteCleared ? count / 2 : 0;
    const std::pair<const TStageInfoData*, int64_t> parts[] = {{f.normalPlay, count - elite}, {f.elitePlay, elite}};
    for (const auto& [stage, n] : parts) {
      if (n <= 0) continue;
      const int32_t box = GachaChestItem(td, stage, EItemType::Chip);
      // A stage naming no chip box gives none rather than an entry of no item.
      if (box == 0) {
        engine::Log::Warn("[Patrol] no chip box among the skip rewards of stage {}", stage != nullptr ? stage->Idx : 0);
        continue;
      }
      out.push_back(item(box, n));
    }
  }
  return out;
}

bool AddMostOf(const ToolData& td, const RewardInfo& reward, int32_t lv, std::map<int32_t, int64_t>& out) {
  // Adds to what out already holds, so several rewards can be summed in one map. After false, out
  // may contain a partial sum and should not be used as a bound.
  return MostOf(td, reward.Type, reward.Idx, reward.Cnt, lv, 0, out);
}

}  // namespace patrol_rule
