#include "server/rules/energy_settle.h"

#include <optional>

#include "server/energy_recharge.h"
#include "server/player_store.h"
#include "tables/tool_data.h"

namespace bunker_server {

bool SettleEnergy(PlayerStore& store, const ToolData* tables, std::int64_t user, std::int64_t now) {
  const TItemInfoData* rec = tables ? tables->Get_TItemInfo(static_cast<int>(kItemEnergy)) : nullptr;
  const std::int64_t held = store.ItemCount(user, kItemEnergy);
  const std::optional<std::int64_t> since = store.ItemTime(user, kItemEnergy);
  // The client's own rule, with the same table values: one unit per interval up to the cap, the
  // time already run towards the next unit kept; at or above the cap the count waits from now.
  std::int64_t interval = 0, max = 0;
  if (rec != nullptr && rec->Type == EItemType::Energy) {
    interval = std::int64_t{rec->Value[1]} * 60'000;
    max = rec->Value[0];
  }
  const RechargeState settled = Recharge({held, since.value_or(now)}, interval, max, now);
  if (settled.cnt != held && !store.AddItem(user, kItemEnergy, settled.cnt - held)) return false;
  return since == settled.time || store.SetItemTime(user, kItemEnergy, settled.time);
}

}  // namespace bunker_server
