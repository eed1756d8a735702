/*
 * Reads a hero index from the first argument, looks up the cards of that hero's current level and
 * places a face for each under the box's parent, before the base class takes over all the
 * arguments.
 */
#include "ui/boxes/msg_unlock_card.h"

#include <any>

#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tables/card_tables.h"
#include "tables/tool_data.h"
#include "ui/hero/item_unit_card_info.h"
#include "user/user_info.h"

void Msg_Unlock_Card::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  int unit = 0;
  if (!aobjValue.empty())
    if (const auto* idx = std::any_cast<int32_t>(&aobjValue[0])) unit = *idx;
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  MainMng* main = MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  if (user != nullptr && td != nullptr && templates != nullptr) {
    // Index 0 stands for the bunker, and a missing argument or one of another type also ends up
    // here as 0.
    const int lv = unit != 0 ? user->GetUnitLV(unit) : user->Bunker.LV;
    for (const TCardInfoData* card : td->Get_TCardInfos_LV(unit, lv, false)) {
      if (card == nullptr) continue;
      Item_Unit_CardInfo_CardList* face = MakeCardFace(*templates, Cards, *card, _parent != nullptr ? _parent : GetObject());
      if (face == nullptr) continue;
      face->SetData(*card);
      m_Faces.push_back(face);
    }
  }
  // The arguments are moved out here, so the index must be read before this call.
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}
