/*
 * Keeps one time-deal window per player and shop row, and decides from it whether a deal row can
 * be bought. The trigger handler takes a window the client proposes, checks the row against the
 * shop tables and the length against tables and configuration, then stores it in `time_deals`. The
 * user read lists and packs those windows, and the sale check reads them again at purchase time.
 * All times are milliseconds; configured and table lengths are minutes and are converted before
 * comparing.
 */
#include "server/rules/timedeal_rules.h"

#include <optional>
#include <set>

#include "engine/core/log.h"
#include "server/player_store.h"
#include "server/rules/rule_context.h"
#include "server/rules/rule_params.h"
#include "tables/shop_tables.h"
#include "tables/table_enums_shop.h"
#include "tables/tool_data.h"

namespace bunker_server {
namespace {

constexpr std::int64_t kMinuteMs = 60'000;
/// The head row of the cash-package chain.
constexpr int kCashPackageHead = 80101;
/// A waiting window: parked behind a higher deal of its track.
constexpr std::int64_t kWaitingMs = 3'153'600'000'000;
/// How far a window may start after the server's now (the client reads the server clock).
constexpr std::int64_t kStartSlackMs = 60'000;

/// Answers of "timedealtrigger".
constexpr std::int64_t kKept = 1;
constexpr std::int64_t kNoDeal = 2;
constexpr std::int64_t kBadWindow = 3;

// A missing key gives 0, which matches no window in `LengthAllowed`, because length 0 is settled
// there before any configured length is compared.
std::int64_t ConfigMinutes(const RuleContext& ctx, const char* key) { return ConfigInt(ctx.config, key).value_or(0) * kMinuteMs; }

/// Whether `idx` is a row of the cash-package chain (from its head, stopping at a missing or
/// repeated row).
bool InCashChain(const ToolData& td, std::int64_t idx) {
  std::set<int> seen;
  // The body advances `i` itself. A next index of 0 or below ends the chain, and the failed insert
  // of a row already seen stops a loop in the table.
  for (int i = kCashPackageHead; i > 0 && seen.insert(i).second;) {
    if (i == idx) return true;
    const TShopInfoData* row = td.GetShopInfo(i);
    if (row == nullptr) return false;
    i = row->m_NextIdx;
  }
  return false;
}

// Empty when the player has no window for the row. The upsert's conflict key allows one row per
// player and shop row, so the callback sets `out` at most once.
std::optional<TimeDealWindow> WindowOf(PlayerStore& store, std::int64_t user, std::int64_t shop) {
  std::optional<TimeDealWindow> out;
  store.Statement("SELECT stime, etime, rest FROM time_deals WHERE user_no = ?1 AND shop_idx = ?2", {user, shop},
                  [&](const SqlStatement& st) { out = TimeDealWindow{shop, st.Int(0), st.Int(1), st.Int(2)}; });
  return out;
}

/// The window lengths the server's tables and configuration allow for a deal row (a resting
/// record resent as it stands keeps its own).
bool LengthAllowed(const RuleContext& ctx, const TShopConditionData* cond, std::int64_t length, std::int64_t rest,
                   const std::optional<TimeDealWindow>& kept, std::int64_t start, std::int64_t end) {
  // An empty window is accepted for a deal that is not resting. With start equal to end it is
  // never on sale, so storing one closes the deal.
  if (length == 0) return rest == 0;
  if (kept && kept->stime == start && kept->etime == end) return true;
  // With the default of 720 minutes a rest must last exactly 43,200,000 ms.
  if (rest != 0) return length == ConfigMinutes(ctx, "REFINEPKG_REOPEN_WAIT_MIN");
  // The caller lets a row without a condition through only if it is in the cash chain, so this is
  // the chain's length: 180 minutes by default, or 10,800,000 ms.
  if (cond == nullptr) return length == ConfigMinutes(ctx, "GEMPKG_SELL_MIN");
  if (length == kWaitingMs) return true;
  // Equip deals take their length from the configuration, not from the row's own `m_SellMin`.
  if (cond->m_Group == EShopCondGroup::Equip) return length == ConfigMinutes(ctx, "EQUIPPKG_SELL_MIN");
  return length == cond->m_SellMin * kMinuteMs || (cond->m_UnseenMaxMin > 0 && length == cond->m_UnseenMaxMin * kMinuteMs);
}

/// "timedealtrigger": [user, row, start, end, rest] -> [1] kept, [2] no such deal, [3] a window
/// the server's tables do not give that deal.
RuleAnswer TimeDealTrigger(const RuleContext& ctx) {
  const std::optional<std::int64_t> shop = Int(ctx.data, 1);
  const std::optional<std::int64_t> start = Int(ctx.data, 2);
  const std::optional<std::int64_t> end = Int(ctx.data, 3);
  const std::optional<std::int64_t> rest = Int(ctx.data, 4);
  if (!shop || !start || !end || !rest) return Retcd(retcd::kErrorParam);
  if (ctx.tables == nullptr) return Outcome(kNoDeal);
  const TShopConditionData* cond = ctx.tables->GetShopCondition(static_cast<int>(*shop));
  if (ctx.tables->GetShopInfo(static_cast<int>(*shop)) == nullptr ||
      (cond == nullptr && !InCashChain(*ctx.tables, *shop)))
    return Outcome(kNoDeal);
  const std::int64_t now = ctx.Now();
  // Start may lie up to one minute ahead of the server's clock. End may equal start, which leaves
  // the zero length to `LengthAllowed`.
  if (*start < 0 || *end < *start || (*rest != 0 && *rest != 1) || *start > now + kStartSlackMs) {
    engine::Log::Info("[Server] player {}: time deal {} window {}..{} refused", ctx.user, *shop, *start, *end);
    return Outcome(kBadWindow);
  }
  std::int64_t answer = kKept;
  // The kept window is read in the same write that replaces it, so the comparison and the upsert
  // see one state.
  const bool ok = ctx.store.Write([&] {
    const std::optional<TimeDealWindow> kept = WindowOf(ctx.store, ctx.user, *shop);
    if (!LengthAllowed(ctx, cond, *end - *start, *rest, kept, *start, *end)) {
      answer = kBadWindow;
      // True here means the transaction worked, not that the window was kept. False would turn the
      // refusal into a database error; `answer` carries the result out.
      return true;
    }
    return ctx.store.Statement(
        "INSERT INTO time_deals(user_no, shop_idx, stime, etime, rest) VALUES(?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT(user_no, shop_idx) DO UPDATE SET stime = excluded.stime, etime = excluded.etime, rest = excluded.rest",
        {ctx.user, *shop, *start, *end, *rest});
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  if (answer != kKept)
    engine::Log::Info("[Server] player {}: time deal {} length {} not in the tables", ctx.user, *shop, *end - *start);
  return Outcome(answer);
}

constexpr RuleRow kRows[] = {
    {"user.php", "timedealtrigger", RuleAccess::Player, TimeDealTrigger},
};

}  // namespace

std::span<const RuleRow> TimeDealRules() { return kRows; }

void AddTimeDealConfig(std::map<std::string, std::string>& config) {
  // Inserting leaves a key that is already in the map unchanged, so values set earlier win over
  // these defaults.
  config.insert({
      {"LIMITPKG_ENABLE", "1"},
      {"GEMPKG_ENABLE", "1"},
      {"GEMPKG_SELL_MIN", "180"},
      {"GEMPKG_PROB", "30"},
      {"EQUIPPKG_ENABLE", "1"},
      {"EQUIPPKG_SELL_MIN", "60"},
      {"EQUIPPKG_REST_MIN", "120"},
      {"REFINEPKG_REOPEN_PROB", "40"},
      {"REFINEPKG_REOPEN_WAIT_MIN", "720"},
  });
}

std::vector<TimeDealWindow> TimeDealsOf(PlayerStore& store, std::int64_t user) {
  std::vector<TimeDealWindow> out;
  store.Statement("SELECT shop_idx, stime, etime, rest FROM time_deals WHERE user_no = ?1 ORDER BY shop_idx", {user},
                  [&](const SqlStatement& st) { out.push_back({st.Int(0), st.Int(1), st.Int(2), st.Int(3)}); });
  return out;
}

void PackTimeDeals(Packer& pk, const std::vector<TimeDealWindow>& deals) {
  pk.pack_array(3);
  pk.pack(0);
  pk.pack(0);
  pk.pack_array(static_cast<uint32_t>(deals.size()));
  // Each array size must match the values packed after it. A deal of row 80101 from 1000 to
  // 10801000 without rest goes out as [80101, 1000, 10801000, [0, 0]].
  for (const TimeDealWindow& d : deals) {
    pk.pack_array(4);
    pk.pack(d.shop_idx);
    pk.pack(d.stime);
    pk.pack(d.etime);
    pk.pack_array(2);
    pk.pack(0);
    pk.pack(d.rest);
  }
}

bool TimeDealOnSale(const RuleContext& ctx, const TShopInfoData& row, std::int64_t now) {
  if (ctx.tables == nullptr) return true;
  const TShopConditionData* cond = ctx.tables->GetShopCondition(row.m_Idx);
  if (cond != nullptr) {
    const std::optional<TimeDealWindow> w = WindowOf(ctx.store, ctx.user, row.m_Idx);
    // The end is exclusive: a window from 1,000,000 to 4,600,000 still sells at 4,599,999 but not
    // at 4,600,000. The length test keeps out a parked window, whose start may already have
    // passed.
    return w && w->rest == 0 && w->etime - w->stime < kWaitingMs && w->stime <= now && now < w->etime;
  }
  if (!InCashChain(*ctx.tables, row.m_Idx)) return true;
  std::set<int> seen;
  // One running window anywhere in the chain opens all of its rows, so the walk starts at the head
  // and not at the row being bought.
  for (int i = kCashPackageHead; i > 0 && seen.insert(i).second;) {
    const std::optional<TimeDealWindow> w = WindowOf(ctx.store, ctx.user, i);
    if (w && w->stime <= now && now < w->etime) return true;
    const TShopInfoData* r = ctx.tables->GetShopInfo(i);
    if (r == nullptr) break;
    i = r->m_NextIdx;
  }
  return false;
}

}  // namespace bunker_server
