#pragma once
// The time deals on the server: the window the client chose for a deal is kept once it fits the
// server's own tables and configuration, sent back with the user information, and a deal row is
// sold only inside its sale window.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "server/rules/rule_row.h"

class TShopInfoData;

namespace bunker_server {

class PlayerStore;
struct RuleContext;

/// One kept window (the server's time_deals table).
struct TimeDealWindow {
  std::int64_t shop_idx = 0;
  std::int64_t stime = 0;
  std::int64_t etime = 0;
  std::int64_t rest = 0;
};

/// The area's rows: "user.php" "timedealtrigger".
std::span<const RuleRow> TimeDealRules();

/// The switches and minutes of the time deals the configuration answer carries.
void AddTimeDealConfig(std::map<std::string, std::string>& config);

/// The player's windows in shop-row order. Call inside a Read or Write.
std::vector<TimeDealWindow> TimeDealsOf(PlayerStore& store, std::int64_t user);

/// The user information's time deals, [failed stages, refines, [[row, start, end, [0, rest]], ...]]:
/// the counters stay on the client and come back 0.
void PackTimeDeals(Packer& pk, const std::vector<TimeDealWindow>& deals);

/// Whether `row` may be sold at `now`: a row that is no time deal always may; a deal row (one
/// with an offer condition) only inside its own sale window, a cash-package row only while a
/// window of its chain runs. Call inside the buy's Write.
bool TimeDealOnSale(const RuleContext& ctx, const TShopInfoData& row, std::int64_t now);

}  // namespace bunker_server
