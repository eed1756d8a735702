#pragma once
// The gold and silver memberships: a one-month good that adds days to the membership's daily item,
// a lifetime good at the regular price and one at a lower price for players whose month runs, and
// a daily claim only a member may take. Timed items are granted as days added to their end.
#include <cstdint>
#include <optional>

class PlayerStore;
class ToolData;
struct TShopInfoData;

namespace bunker_server {

struct RuleContext;

/// Adds `n` of item `idx` to the player: a timed item's count is its end time (milliseconds), to
/// which `n` days are added from its running end or, once it has run out, from `now`.
bool StoreGrantedItem(PlayerStore& store, const ToolData* tables, std::int64_t user, std::int64_t idx,
                      std::int64_t n, std::int64_t now);

/// Whether a membership good may not be bought at `now`: a daily claim without a running or
/// lifetime membership, a lifetime good once either lifetime good is owned, the lower lifetime
/// price without a running month. Nothing for other rows; nothing also when a read failed
/// (`failed` set, the caller fails the write).
bool MembershipRefused(const RuleContext& ctx, const TShopInfoData& row, std::int64_t now, bool& failed);

}  // namespace bunker_server
