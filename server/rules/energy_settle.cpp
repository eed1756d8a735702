#include "server/rules/energy_settle.h"

#include <optional>

#include "server/energy_recharge.h"
#include "server/player_store.h"
#include "tables/tool_data.h"

namespace bunker_server {

namespace {

struct EnergyNow {
  std::int64_t held = 0;
  std::optional<std::int64_t> since;
  std::int64_t max = 0;
  RechargeState settled;
};

EnergyNow ReadEnergy(PlayerStore& store, const ToolData* tables, std::int64_t user, std::int64_t now) {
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
  return {held, since, max, Recharge({held, since.value_or(now)}, interval, max, now)};
}

}  // namespace

bool SettleEnergy(PlayerStore& store, const ToolData* tables, std::int64_t user, std::int64_t now) {
  const EnergyNow e = ReadEnergy(store, tables, user, now);
  if (e.settled.cnt != e.held && !store.AddItem(user, kItemEnergy, e.settled.cnt - e.held)) return false;
  return e.since == e.settled.time || store.SetItemTime(user, kItemEnergy, e.settled.time);
}

std::optional<RechargeState> EnergyWithoutWrite(PlayerStore& store, const ToolData* tables, std::int64_t user,
                                                std::int64_t now) {
  const EnergyNow e = ReadEnergy(store, tables, user, now);
  if (e.settled.cnt != e.held || !e.since) return std::nullopt;
  // A full stack waits from whenever it is next read: its stored moment can stay as it is.
  if (e.since != e.settled.time && !(e.max > 0 && e.held >= e.max)) return std::nullopt;
  return e.settled;
}

}  // namespace bunker_server
