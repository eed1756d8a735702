/*
 * Derives the name marks from the player's purchases, mailbox and items at the moment of the call.
 * Nothing is cached, so a caller has to ask again after any of these change.
 */
#include "user/user_name_marks.h"

#include "tables/shop_tables.h"
#include "tables/table_enums_items.h"
#include "user/records/u_item.h"
#include "user/user_info.h"

namespace {
// The lifetime gold membership, at full price and on sale, and the item a gold month runs on.
constexpr int kGoldForever = 50002;
constexpr int kGoldForeverSale = 50006;
constexpr int kGoldMonthItem = static_cast<int>(EItemIdx::GoldPackage_Daily);
}  // namespace

NameMarks OwnNameMarks(UserInfo& user) {
  NameMarks marks;
  bool bought = false;
  bool waiting = false;
  for (const int idx : {kGoldForever, kGoldForeverSale}) {
    const ShopBuyInfo& buy = user.GetBuyInfo(idx);
    if (buy.GetBuyCnt(user) > 0) bought = true;
    const TShopInfoData* row = buy.TData(user);
    // One waiting reward of either product withholds the lifetime mark, even if the other product
    // was bought and its reward collected.
    if (row != nullptr && row->IsPostReward() && user.IsContainRewPost(row->Reward)) waiting = true;
  }
  marks.goldForever = bought && !waiting;
  if (!marks.goldForever) {
    // The cast gives null both for a missing item and for one that is not timed.
    const auto* month = dynamic_cast<const UItem_Time*>(user.FindItem(kGoldMonthItem));
    marks.gold = month != nullptr && month->GetRemainTime(-1) > 0;
  }
  return marks;
}
