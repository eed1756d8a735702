/*
 * Grants items and decides whether a membership good may be sold, both resting on one convention:
 * a timed item's stored count is its end time in milliseconds. StoreGrantedItem moves that end,
 * and MembershipRefused compares it with the current time to see whether a month is running.
 * Lifetime ownership comes from the life totals in shop_buys, so the check has to run before the
 * buy is booked.
 */
#include "server/rules/shop_membership.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "server/player_store.h"
#include "server/rules/rule_context.h"
#include "server/sql.h"
#include "tables/item_kinds.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"

namespace bunker_server {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;

/// One membership's goods and its daily item, whose end time is the running month.
struct Membership {
  int oneMonth;
  int forever;
  int foreverSale;
  int daily;
  std::int64_t dailyItem;
};

constexpr Membership kMemberships[] = {
    {50000, 50002, 50006, 50004, 19},  // gold
    {50001, 50003, 50007, 50005, 23},  // silver
};

const Membership* MembershipOf(int idx) {
  for (const Membership& m : kMemberships)
    if (idx == m.oneMonth || idx == m.forever || idx == m.foreverSale || idx == m.daily) return &m;
  return nullptr;
}

/// Every buy ever made of a row (0 when never bought); nothing when the read failed.
std::optional<std::int64_t> TotalBuys(PlayerStore& store, std::int64_t user, int idx) {
  std::int64_t total = 0;
  if (!store.Statement("SELECT total_cnt FROM shop_buys WHERE user_no = ?1 AND shop_idx = ?2", {user, std::int64_t{idx}},
                       [&](const SqlStatement& st) { total = st.Int(0); }))
    return std::nullopt;
  return total;
}

}  // namespace

bool StoreGrantedItem(PlayerStore& store, const ToolData* tables, std::int64_t user, std::int64_t idx, std::int64_t n,
                      std::int64_t now) {
  const TItemInfoData* rec = tables != nullptr && idx >= 0 && idx <= std::numeric_limits<int>::max()
                                 ? tables->Get_TItemInfo(static_cast<int>(idx))
                                 : nullptr;
  // Without tables or a known row the item is treated as untimed, and `n` is added as a plain
  // count.
  if (rec == nullptr || !IsTimedItemType(rec->Type)) return store.AddItem(user, idx, n);
  const std::int64_t end = store.ItemCount(user, idx);
  const std::int64_t from = std::max(end, now);
  // AddItem takes a difference, so the old end is subtracted. With 2 days left and n = 30 the end
  // moves 30 days, to 32 from now; once expired, it becomes now + 30 days.
  return store.AddItem(user, idx, from + n * kDayMs - end);
}

bool MembershipRefused(const RuleContext& ctx, const TShopInfoData& row, std::int64_t now, bool& failed) {
  const Membership* m = MembershipOf(row.m_Idx);
  // The one-month good always passes, as a repeat buy just extends the end.
  if (m == nullptr || row.m_Idx == m->oneMonth) return false;
  const std::optional<std::int64_t> forever = TotalBuys(ctx.store, ctx.user, m->forever);
  const std::optional<std::int64_t> sale = TotalBuys(ctx.store, ctx.user, m->foreverSale);
  // False here does not mean allowed: the caller must check `failed` too.
  if (!forever || !sale) {
    failed = true;
    return false;
  }
  const bool lifetime = *forever > 0 || *sale > 0;
  const bool running = ctx.store.ItemCount(ctx.user, m->dailyItem) > now;
  bool refused = false;
  // For silver, 50005 needs a lifetime good or a running month, while 50007 needs a running month
  // and no lifetime good.
  if (row.m_Idx == m->daily)
    refused = !lifetime && !running;
  else
    refused = lifetime || (row.m_Idx == m->foreverSale && !running);
  if (refused)
    engine::Log::Info("[Server] player {}: membership good {} refused (lifetime {}, month running {})", ctx.user, row.m_Idx,
                      lifetime, running);
  return refused;
}

}  // namespace bunker_server
