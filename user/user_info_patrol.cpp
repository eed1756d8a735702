// The patrol's times on the player state: when patrol time started counting, the hours carried
// towards the next chip chest, the cap and the alarm.
#include <algorithm>
#include <climits>
#include <cmath>

#include "tables/item_tables.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "engine/core/log.h"
#include "user/user_info.h"
#include "user/util/enum_names.h"

bool UserInfo::READ_RES_PATROLINFO(const MsgPackNode& res) {
  constexpr std::string_view ctx = "PATROLINFO";
  if (res.GetType() != MsgPackType::Array) {
    engine::Log::Warn("[User] {}: expected an array, got {}", ctx, EnumToName(res.GetType()));
    return false;
  }
  // Read into locals first: a broken entry keeps both values as they were.
  int64_t start = 0;
  int32_t chips = 0;
  if (res.Length() > 0 && !res.ReadItem(0, start, ctx)) return false;
  if (res.Length() > 1 && !res.ReadItem(1, chips, ctx)) return false;
  if (start < 0 || chips < 0) {
    engine::Log::Warn("[User] {}: negative start time {} or chip hours {}", ctx, start, chips);
    return false;
  }
  RecentPatrolTime = start;
  PatrolChipStack = chips;
  return true;
}

int64_t UserInfo::GetPatrolTime() const { return ServerTimeMs() - RecentPatrolTime; }

namespace {

/// Whether the player holds timed item `idx` with time left.
bool HoldsTimed(const std::map<int32_t, UItem*>& items, int32_t idx) {
  const auto it = items.find(idx);
  const auto* timed = it != items.end() ? dynamic_cast<const UItem_Time*>(it->second) : nullptr;
  return timed != nullptr && timed->GetRemainTime(-1) > 0.0;
}

RewardInfo ItemReward(int32_t idx, int64_t cnt) {
  RewardInfo r;
  r.Type = ERewardType::Item;
  r.Idx = idx;
  r.Cnt = static_cast<int32_t>(std::clamp<int64_t>(cnt, 0, INT32_MAX));
  return r;
}

}  // namespace

int64_t UserInfo::GetPatrolMaxTime() const {
  if (m_tdata == nullptr) return patrol_rule::MaxTimeMs(0.0);
  return patrol_rule::MaxTimeMs(patrol_rule::HeldValueSum(*m_tdata, EItemType::AutoRewardTime,
                                                          [this](int32_t idx) { return HoldsTimed(DIC_Item, idx); }));
}

int UserInfo::GetPatrolMaxStack() const { return static_cast<int>(GetPatrolMaxTime() / kPatrolHourMs); }

int UserInfo::GetPatrolStack(int64_t miliTime) const {
  // A start time ahead of the server clock (clock skew) gathers nothing rather than a negative count.
  const int64_t hours = std::max<int64_t>(0, miliTime / kPatrolHourMs);
  return static_cast<int>(std::min<int64_t>(hours, GetPatrolMaxStack()));
}

bool UserInfo::IsPatrolAlram() const {
  // A patrol never started (no start time) has gathered nothing, however far the clock runs.
  if (RecentPatrolTime <= 0) return false;
  const int64_t max = GetPatrolMaxTime();
  const bool full = std::min(GetPatrolTime(), max) / kPatrolHourMs == max / kPatrolHourMs;
  return full && !IsPatrolLocked();
}

bool UserInfo::IsPatrolLocked() const { return m_hooks.IsLockContent && m_hooks.IsLockContent(EContentType::Patrol); }

std::vector<RewardInfo> UserInfo::GetPatrolReward() {
  if (m_tdata == nullptr) return {};
  const ToolData& td = *m_tdata;
  const UStage& normal = GetStage(EContentType::Stage_Normal);
  const UStage& elite = GetStage(EContentType::Stage_Elite);
  patrol_rule::Facts f;
  f.hours = GetPatrolStack(GetPatrolTime());
  f.chipStack = PatrolChipStack;
  f.normalNo = patrol_rule::Progress(td, EContentType::Stage_Normal, normal.Clear);
  f.eliteNo = patrol_rule::Progress(td, EContentType::Stage_Elite, elite.Clear);
  f.eliteCleared = elite.Clear != 0;
  f.bonus = patrol_rule::HeldValueSum(td, EItemType::AutoReward, [this](int32_t idx) { return HoldsTimed(DIC_Item, idx); });
  f.normalPlay = normal.GetPlayStage();
  f.elitePlay = elite.GetPlayStage();
  return patrol_rule::DefaultReward(td, f);
}

RewardInfo UserInfo::GetPatrolGachaReward(EContentType type, EItemType itemType, int32_t cnt) {
  const int32_t box =
      m_tdata != nullptr ? patrol_rule::GachaChestItem(*m_tdata, GetStage(type).GetPlayStage(), itemType) : 0;
  return ItemReward(box, cnt);
}

std::vector<RewardInfo> UserInfo::GetFastPatrolReward() {
  std::vector<RewardInfo> out;
  if (m_tdata == nullptr) return out;
  const int32_t normalNo = patrol_rule::Progress(*m_tdata, EContentType::Stage_Normal, GetStage(EContentType::Stage_Normal).Clear);
  const int32_t eliteNo = patrol_rule::Progress(*m_tdata, EContentType::Stage_Elite, GetStage(EContentType::Stage_Elite).Clear);
  for (const UPatrolItem& rule : patrol_rule::FastRules())
    out.push_back(ItemReward(static_cast<int32_t>(rule.Idx), rule.GetOneHourCnt(normalNo, eliteNo, 0.0)));
  return out;
}

ShopBuyInfo& UserInfo::GetPatrolBuyInfo() {
  if (HoldsTimed(DIC_Item, static_cast<int32_t>(EItemIdx::InfinityPatrol)))
    return GetBuyInfo(static_cast<int32_t>(EShopIdx::FastPatrol_SilverPakcage));
  ShopBuyInfo& paid = GetBuyInfo(static_cast<int32_t>(EShopIdx::FastPatrol));
  if (!paid.IsMaxBuy(*this)) return paid;
  const TShopInfoData* row = paid.TData(*this);
  // A used-up row without a next one stays the one shown (at its limit).
  return row != nullptr && row->m_NextIdx > 0 ? GetBuyInfo(row->m_NextIdx) : paid;
}
