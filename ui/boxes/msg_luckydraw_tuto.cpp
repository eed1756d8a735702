/*
 * Fills the guide's pictures and texts from the event in the first argument, then hands everything
 * on to the base box. Only the event's EUID is kept, so the drop-rate button looks the event up
 * again when it is clicked and does nothing if it is no longer found. Without an event or the
 * tables, the laid-out pictures and texts stay.
 */
#include "ui/boxes/msg_luckydraw_tuto.h"

#include <string>

#include "core/managers/ui_mng.h"
#include "tables/game_value_luckydraw.h"
#include "tables/item_tables.h"
#include "tables/tool_data.h"
#include "ui/boxes/msg_luckydraw_intro.h"
#include "ui/luckydraw/luckydraw_shared.h"
#include "user/records/event_luckydraw.h"
#include "user/user_info.h"

void Msg_LuckyDraw_Tuto::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  const Event_LuckyDraw* evt = Msg_LuckyDraw_Intro::EventArg(aobjValue);
  m_EUID = evt != nullptr ? evt->EUID : 0;
  const ToolData* td = TDATA();
  if (evt != nullptr && td != nullptr) {
    // A slot past the event's items, or an item the tables do not know, yields an empty name.
    const auto itemName = [&](std::size_t slot) {
      const TItemInfoData* item = slot < evt->Items.size() ? td->Get_TItemInfo(evt->Items[slot]) : nullptr;
      return item != nullptr ? item->GetName(*td) : std::string();
    };
    for (std::size_t j = 0; j < Imgs.size(); ++j)
      LuckyDrawUi::SetPicture(Imgs[j], "UI/LuckyDraw/" + evt->UIKey + "_Tuto_" + std::to_string(j));
    for (std::size_t j = 0; j < Texts.size() && j < GameValue::LUCKYDRAW_STR_TUTO.size(); ++j) {
      if (Texts[j] == nullptr) continue;
      // Step 3 names the event's second item (slot 1), the other steps its first (slot 0).
      const std::string name = itemName(j == 3 ? 1 : 0);
      // The first and last steps keep their laid-out text without a currency to name.
      if (name.empty() && (j == 0 || j == 3)) continue;
      const GameValue::LuckyDrawText& t = GameValue::LUCKYDRAW_STR_TUTO[j];
      Texts[j]->SetText(GameValue::GetLuckyDrawString(*td, t.idx, t.fallback, {name}));
    }
  }
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Msg_LuckyDraw_Tuto::OnClick_Prob() {
  UIMng* ui = POPUP();
  const UserInfo* user = USER();
  const SEvent_Base* evt = user != nullptr ? user->GetEvent(m_EUID) : nullptr;
  if (ui != nullptr && evt != nullptr) ui->Set_MsgBox(PopupName::Msg_LuckyDraw_Prob, {}, {evt});
}
