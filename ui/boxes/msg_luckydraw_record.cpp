/*
 * Shows the recent winners of a lucky draw, filled in two steps. SetData sets the subtitle and the
 * base box, then sends a request; the answer calls SetList, which builds the rows from the Records
 * of the event found by m_EUID. Until then the box shows no rows of its own making.
 */
#include "ui/boxes/msg_luckydraw_record.h"

#include "core/managers/main_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tables/game_value_luckydraw.h"
#include "tables/item_tables.h"
#include "tables/tool_data.h"
#include "ui/boxes/msg_luckydraw_intro.h"
#include "ui/boxes/msg_luckydraw_rows.h"
#include "ui/items/item_info.h"
#include "user/user_info.h"
#include "user/util/utile_class_time.h"

namespace {

constexpr const char* kRow = "Item/LuckyDraw/Item_LuckyDraw_Record_List";
/// The UI text "Lv.{0}".
constexpr int kLevelText = 3003;

}  // namespace

void Item_LuckyDraw_Record_List::SetData(const Event_LuckyDraw::RecordData& record, int64_t now) {
  const ToolData* td = TDATA();
  if (td == nullptr) return;
  if (NickName != nullptr) {
    // A nickname is the player's own text: never read as markup.
    NickName->richText = false;
    NickName->SetText(record.NickName + " " + td->GetString(ToolData::StringTable::UI, kLevelText, {int64_t{record.LV}}));
  }
  // Both times are in milliseconds and the factor turns their difference into seconds: 90000
  // becomes 90.
  const double ago = static_cast<double>(now - record.Time) * 0.001;
  // The formatter gets its words through the callback, which looks up a text number in the System
  // table.
  const std::string time = Utile_Class_Time::GetTimeString(
      Utile_Class_Time::TimeStyle::Ago_Largest_units, ago,
      [td](int n) { return td->GetString(ToolData::StringTable::System, n); });
  if (Desc != nullptr)
    Desc->SetText(GameValue::GetLuckyDrawString(*td, GameValue::LUCKYDRAW_STR_RECORD_DESC, "{0}회 추첨 · {1}",
                                                {int64_t{record.DrawCnt}, time}));
  if (Icon != nullptr) Icon->sprite = ItemLook::RewardIcon(record.Reward);
  const TItemInfoData* item = td->Get_TItemInfo(record.Reward.Idx);
  if (ItemName != nullptr) ItemName->SetText(item != nullptr ? item->GetName(*td) : std::string());
}

void Msg_LuckyDraw_Record::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  const Event_LuckyDraw* evt = Msg_LuckyDraw_Intro::EventArg(aobjValue);
  // The id is kept rather than the pointer, because SetList runs later and looks the event up
  // afresh.
  m_EUID = evt != nullptr ? evt->EUID : 0;
  const ToolData* td = TDATA();
  if (SubTitle != nullptr && td != nullptr && evt != nullptr)
    SubTitle->SetText(GameValue::GetLuckyDrawString(*td, GameValue::LUCKYDRAW_STR_RECORD_SUBTITLE, "{0} · 최근 당첨",
                                                    {evt->GetName()}));
  // The base setup comes before the early return and the request, so the box opens even when
  // nothing can be asked.
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
  WebMng* web = WEB();
  if (evt == nullptr || web == nullptr) return;
  const engine::Ref<Msg_LuckyDraw_Record> self(this);
  // The result code is not looked at: after a failed request SetList shows whatever Records the
  // event holds.
  web->SEND_REQ_LUCKYDRAW_RECORD(*evt, [self](int32_t) {
    // An answer after the box closed has nowhere to go.
    if (self) self->SetList();
  });
}

void Msg_LuckyDraw_Record::SetList() {
  // The old rows go before the event is looked up, so a vanished event leaves an empty list
  // instead of stale winners.
  for (Item_LuckyDraw_Record_List* row : m_Rows)
    if (row != nullptr) row->GetObject()->Destroy();
  m_Rows.clear();
  UserInfo* user = USER();
  const auto* evt = user != nullptr ? dynamic_cast<const Event_LuckyDraw*>(user->GetEvent(m_EUID)) : nullptr;
  if (evt == nullptr || Content == nullptr) return;
  for (const Event_LuckyDraw::RecordData& r : evt->Records) {
    auto* row = MakeListRow<Item_LuckyDraw_Record_List>(MAIN(), kRow, Content);
    if (row == nullptr) return;
    // Ages are measured against the server's clock, so a wrong device clock does not distort them.
    row->SetData(r, user->ServerTimeMs());
    m_Rows.push_back(row);
  }
}
