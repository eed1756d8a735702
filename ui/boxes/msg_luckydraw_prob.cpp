/*
 * Lists the prizes of a lucky draw's group with their shares. SetData resolves the event, takes
 * its group, has Shares compute and sort the list, and makes one row per entry in that order.
 * GetList and GetRows expose the results.
 */
#include "ui/boxes/msg_luckydraw_prob.h"

#include <algorithm>

#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tables/game_value_luckydraw.h"
#include "tables/item_tables.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "ui/boxes/msg_luckydraw_intro.h"
#include "ui/boxes/msg_luckydraw_rows.h"
#include "ui/items/item_info.h"
#include "user/records/event_luckydraw.h"

namespace {

constexpr const char* kRow = "Item/LuckyDraw/Item_LuckyDraw_Prob_List";

}  // namespace

void Item_LuckyDraw_Prob_List::SetData(const GachaShare& share) {
  const ToolData* td = TDATA();
  std::string name;
  // Only item rewards are looked up by index; for another type the name stays empty and the row
  // text carries just the count.
  if (td != nullptr && share.reward.Type == ERewardType::Item)
    if (const TItemInfoData* item = td->Get_TItemInfo(share.reward.Idx)) name = item->GetName(*td);
  if (NameText != nullptr && td != nullptr)
    NameText->SetText(GameValue::GetLuckyDrawString(*td, GameValue::LUCKYDRAW_STR_PROB_ROW, "{0} x{1}",
                                                    {name, std::to_string(share.reward.Cnt)}));
  if (PercentText != nullptr) PercentText->SetText(FormatShare4(share.share));
  if (Icon != nullptr) Icon->sprite = ItemLook::RewardIcon(share.reward);
}

std::vector<GachaShare> Msg_LuckyDraw_Prob::Shares(const ToolData& td, const TGachaGroupData& group) {
  std::vector<GachaShare> out = GachaPrizeShares(td, group);
  // Ascending share puts the rarest first: 0.5, 0.1, 0.4 becomes 0.1, 0.4, 0.5. The sort must be
  // stable for equal shares to keep their order.
  std::stable_sort(out.begin(), out.end(), [](const GachaShare& a, const GachaShare& b) { return a.share < b.share; });
  return out;
}

void Msg_LuckyDraw_Prob::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  const Event_LuckyDraw* evt = Msg_LuckyDraw_Intro::EventArg(aobjValue);
  const ToolData* td = TDATA();
  const TGachaGroupData* group = evt != nullptr ? evt->GetGachaGroup() : nullptr;
  // Without an event, group or tables the list is empty, and the box still opens without rows.
  _list = group != nullptr && td != nullptr ? Shares(*td, *group) : std::vector<GachaShare>{};
  for (const GachaShare& s : _list) {
    auto* row = MakeListRow<Item_LuckyDraw_Prob_List>(MAIN(), kRow, Content);
    // Leaves only the loop, so the base setup and the title below still happen.
    if (row == nullptr) break;
    row->SetData(s);
    m_Rows.push_back(row);
  }
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
  if (m_Title != nullptr && evt != nullptr) m_Title->SetText(evt->GetName());
}
