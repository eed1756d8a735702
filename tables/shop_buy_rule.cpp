/*
 * Works out from a shop row and a buy record which buys still count, whether the limit is reached
 * and how long the wait is; nothing is stored, so an expired period is recognised anew on each
 * call.
 */
#include "tables/shop_buy_rule.h"

#include <algorithm>

#include "tables/shop_tables.h"

namespace shop_buy_rule {

int32_t CountedBuys(const TShopInfoData* row, Record rec, int64_t now, int64_t resetMs) {
  // Type None means there is no period to run out, so cnt is taken as it stands.
  if (row != nullptr && row->LimitInitInfo.Type != ETimeInitType::None &&
      row->LimitInitInfo.GetRemainingTime(rec.btime, 1, now, resetMs) <= 0)
    return 0;
  return rec.cnt;
}

bool IsMaxBuy(const TShopInfoData* row, Record rec, int64_t now, int64_t resetMs) {
  return row != nullptr && row->Limit > 0 && CountedBuys(row, rec, now, resetMs) >= row->Limit;
}

int64_t RemainingTime(const TShopInfoData* row, Record rec, int64_t now, int64_t resetMs) {
  if (row == nullptr) return 0;
  const int64_t limit = row->LimitInitInfo.GetRemainingTime(rec.btime, 1, now, resetMs);
  if (row->LimitInitInfo.Type != ETimeInitType::None && limit <= 0) return 0;
  // At the limit the row opens again when the limit period ends.
  if (IsMaxBuy(row, rec, now, resetMs)) return limit;
  const int64_t rebuy = row->ReBuyInitInfo.GetRemainingTime(rec.btime, row->Limit, now, resetMs);
  // With 5000 ms of the period and 8000 ms of re-buy wait left the answer is 5000, since the end
  // of the period opens the row whatever the re-buy wait.
  return limit > 0 && rebuy > 0 ? std::min(limit, rebuy) : rebuy;
}

}  // namespace shop_buy_rule
