#include "user/records/shop_buy_info.h"

#include <algorithm>

#include "tables/tool_data.h"
#include "user/records/u_record_owner.h"

const TShopInfoData* ShopBuyInfo::TData(const URecordOwner& user) const {
  const ToolData* td = user.GetToolData();
  return td != nullptr ? td->GetShopInfo(Idx) : nullptr;
}

int32_t ShopBuyInfo::GetBuyCnt(const URecordOwner& user) const {
  const TShopInfoData* row = TData(user);
  if (row != nullptr && row->LimitInitInfo.Type != ETimeInitType::None &&
      row->LimitInitInfo.GetRemainingTime(BTime, 1, user.ServerTimeMs(), user.ServerResetMs()) <= 0)
    return 0;
  return Cnt;
}

bool ShopBuyInfo::IsMaxBuy(const URecordOwner& user) const {
  const TShopInfoData* row = TData(user);
  return row != nullptr && row->Limit > 0 && GetBuyCnt(user) >= row->Limit;
}

int64_t ShopBuyInfo::GetRemainingTime(const URecordOwner& user) const {
  const TShopInfoData* row = TData(user);
  if (row == nullptr) return 0;
  const int64_t now = user.ServerTimeMs();
  const int64_t reset = user.ServerResetMs();
  const int64_t limit = row->LimitInitInfo.GetRemainingTime(BTime, 1, now, reset);
  if (row->LimitInitInfo.Type != ETimeInitType::None && limit <= 0) return 0;
  // At the limit the row opens again when the limit period ends.
  if (IsMaxBuy(user)) return limit;
  const int64_t rebuy = row->ReBuyInitInfo.GetRemainingTime(BTime, row->Limit, now, reset);
  return limit > 0 && rebuy > 0 ? std::min(limit, rebuy) : rebuy;
}

std::string ShopBuyInfo::GetPID(const URecordOwner& user) const { return user.GetPID(Idx); }
