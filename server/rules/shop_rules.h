#pragma once
// The shop: the player's buy records, a buy of one row, a multi-buy of draw rows and the product
// ids of the store rows. Prices, limits and re-buy waits come from the server's own tables and
// records, and a limit is counted in the same write as the grant, so a request sent twice pays
// once.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "server/rules/rule_row.h"

class TShopInfoData;
struct PriceInfo;
class ToolData;

namespace bunker_server {

/// The buy record of one shop row (the server's shop_buys table).
struct ShopBuy {
  std::int64_t shop_idx = 0;
  std::int64_t cnt = 0;        ///< buys in the current limit period (the gem-energy row: buys left)
  std::int64_t btime = 0;      ///< the moment of the last buy, server milliseconds; 0 never bought
  std::int64_t total_cnt = 0;  ///< buys over the account's life
  bool operator==(const ShopBuy&) const = default;
};

/// The area's rows: "payment.php" "shop", "shopbuy", "shopgbuy", "pidlist".
std::span<const RuleRow> ShopRules();

/// The buy records as the client reads them, [[idx, cnt, btime, total, total], ...] (the life
/// total at position 3, and at 4 for draw rows), with the gem-energy row's buys left brought up
/// to today's reset. Read `buys` inside the answer's transaction with `ShopBuysOf`.
void PackShopBuys(Packer& pk, const std::vector<ShopBuy>& buys);

/// The player's buy records for an answer at `now`, the gem-energy row (when the tables have it)
/// included with its buys left for today. Call inside a Read or Write.
std::vector<ShopBuy> ShopBuysOf(const RuleContext& ctx, std::int64_t now);

class PlayerStore;

/// The store purchases the player has made (users.iap_count); 0 on a failed read. Call inside a
/// Read or Write.
std::int64_t StorePurchases(PlayerStore& store, std::int64_t user);

/// Outcomes of BookPaidBuy.
inline constexpr std::int64_t kBookDone = 1;
inline constexpr std::int64_t kBookAtLimit = 2;     ///< at the row's limit or waiting to be bought again
inline constexpr std::int64_t kBookPriceShort = 3;  ///< the price cannot be paid

/// Books one buy of `row` at `now` inside the caller's write, after its limit and re-buy wait,
/// paying an item price: `row`'s own, raised by its buys, when `priceRow` is `row`, else the base
/// count of `priceRow`, the row whose price it shares; the row's own reward is not granted. A kBook... outcome,
/// or nothing when a statement failed.
std::optional<std::int64_t> BookPaidBuy(const RuleContext& ctx, const TShopInfoData& row, const TShopInfoData& priceRow,
                                        std::int64_t now);

/// Books one buy of `row` at `now` inside the caller's write, after its limit and re-buy wait,
/// paying an item `price` for `cnt` pieces priced after the row's counted buys plus `buysAfter`
/// (the client prices some buys after booking them). A kBook... outcome, or nothing when a
/// statement failed.
std::optional<std::int64_t> BookBuyAt(const RuleContext& ctx, const TShopInfoData& row, const PriceInfo& price,
                                      std::int32_t cnt, std::int32_t buysAfter, std::int64_t now);

}  // namespace bunker_server
