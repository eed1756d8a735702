#pragma once
// The buy rules of one shop row that the client and the stand-in server share, so that both
// count a limit period, a re-buy wait and a price alike: the counted buys of a record, whether
// the row is at its limit, and how long until it can be bought again.
#include <cstdint>

class TShopInfoData;

namespace shop_buy_rule {

/// A record's counters as both sides keep them: buys in the period and the last buy's moment.
struct Record {
  int32_t cnt = 0;    ///< buys in the current limit period (row 43: buys left)
  int64_t btime = 0;  ///< server ms of the last buy; 0 when never bought
};

/// The buys that count at `now`: 0 once the row's limit period has passed, else `cnt`.
/// `resetMs` is the daily reset's offset after UTC midnight.
int32_t CountedBuys(const TShopInfoData* row, Record rec, int64_t now, int64_t resetMs);
/// The row has a limit above 0 and the counted buys reach it.
bool IsMaxBuy(const TShopInfoData* row, Record rec, int64_t now, int64_t resetMs);
/// Milliseconds until the row can be bought again; 0 when it can (and for a missing row).
int64_t RemainingTime(const TShopInfoData* row, Record rec, int64_t now, int64_t resetMs);

}  // namespace shop_buy_rule
