/*
 * Fills a popup with the name and level of a hero, or of the bunker for index 0, and one loaded
 * row per card rank. SetData does the work in one pass and hands the arguments to the base popup
 * last, after it has read them and built the rows.
 */
#include "ui/hero/lobby_unit_allcardinfo.h"

#include <any>

#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "ui/hero/item_unit_card_info_list.h"
#include "ui/items/item_info.h"
#include "user/user_info.h"

void Lobby_Unit_AllCardInfo::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  // Stays 0, the bunker, when the argument is absent or holds a type other than int32_t, as
  // any_cast then yields null.
  int unit = 0;
  if (!aobjValue.empty())
    if (const auto* idx = std::any_cast<int32_t>(&aobjValue[0])) unit = *idx;
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  MainMng* main = MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  OnClick_BuffBG();
  if (user != nullptr && td != nullptr) {
    const int lv = unit != 0 ? user->GetUnitLV(unit) : user->Bunker.LV;
    const TUnitInfoData* info = td->Get_TUnitInfo(unit);
    if (UnitName != nullptr) UnitName->SetText(td->GetString(kUiNameLevel, {info != nullptr ? info->GetName(*td) : std::string(), lv}));
    const int top = td->Get_UnitCardMaxRank(unit);
    // Ranks are inclusive: a top rank of 3 gives four rows, Rank0 to Rank3.
    for (int rank = 0; rank <= top && templates != nullptr; ++rank) {
      engine::Object* object = templates->Load(ListObj, ListParent != nullptr ? ListParent : GetObject());
      auto* row = object != nullptr ? object->GetComponent<Item_Unit_CardInfo_List>() : nullptr;
      if (row == nullptr) {
        engine::Log::Error("[Unit] the card rank row \"{}\" is missing", ListObj);
        // Later ranks would use the same ListObj, so the loop stops at the first failure.
        break;
      }
      object->SetName("Rank" + std::to_string(rank));
      row->SetData(unit, rank);
      m_Rows.push_back(row);
    }
  }
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Lobby_Unit_AllCardInfo::OnClick_BuffBG() {
  ItemLook::Show(BuffDescBG, false);
  ItemLook::Show(BuffDescTrm, false);
}
