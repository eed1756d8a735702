// The patrol's times on the player state: when patrol time started counting, the hours carried
// towards the next chip chest, the cap and the alarm.
#include <algorithm>
#include <cmath>

#include "tables/item_tables.h"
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

int64_t UserInfo::GetPatrolMaxTime() const {
  double boost = 0.0;
  if (m_tdata != nullptr) {
    for (const TItemInfoData* rec : m_tdata->Get_TItemInfos()) {
      if (rec == nullptr || rec->Type != EItemType::AutoRewardTime) continue;
      const auto it = DIC_Item.find(rec->Idx);
      const auto* timed = it != DIC_Item.end() ? dynamic_cast<const UItem_Time*>(it->second) : nullptr;
      if (timed != nullptr && timed->GetRemainTime(-1) > 0.0) boost += rec->Value[0] / 100.0;
    }
  }
  return (kDefaultPatrolMaxHours + static_cast<int64_t>(std::trunc(8.0 * boost))) * kPatrolHourMs;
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
