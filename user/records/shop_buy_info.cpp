/*
 * Answers purchase questions about one shop row by handing the table row, the stored count and
 * last buy time, and the player's server clock and reset time to shop_buy_rule, so that count,
 * limit and timer are judged from the same inputs.
 */
#include "user/records/shop_buy_info.h"

#include "tables/shop_buy_rule.h"
#include "tables/tool_data.h"
#include "user/records/u_record_owner.h"

// Also null while the player state has no table data.
const TShopInfoData* ShopBuyInfo::TData(const URecordOwner& user) const {
  const ToolData* td = user.GetToolData();
  return td != nullptr ? td->GetShopInfo(Idx) : nullptr;
}

int32_t ShopBuyInfo::GetBuyCnt(const URecordOwner& user) const {
  return shop_buy_rule::CountedBuys(TData(user), {Cnt, BTime}, user.ServerTimeMs(), user.ServerResetMs());
}

bool ShopBuyInfo::IsMaxBuy(const URecordOwner& user) const {
  return shop_buy_rule::IsMaxBuy(TData(user), {Cnt, BTime}, user.ServerTimeMs(), user.ServerResetMs());
}

int64_t ShopBuyInfo::GetRemainingTime(const URecordOwner& user) const {
  return shop_buy_rule::RemainingTime(TData(user), {Cnt, BTime}, user.ServerTimeMs(), user.ServerResetMs());
}

std::string ShopBuyInfo::GetPID(const URecordOwner& user) const { return user.GetPID(Idx); }
