/*
 * Turns chip data into pairs of strings and shows them in a scrolling list shared by both boxes.
 * Each SetData builds its rows locally and passes them to SetRows, which stores them, binds the
 * list and scrolls to the top; the base SetData runs last because it takes over the callback and
 * arguments. The list then asks for rows by offset, and FillRow writes the pair to the element.
 * Missing tables or user data give an empty list and do not stop the box from opening.
 */
#include "ui/boxes/msg_lobby_deck_chip_boxes.h"

#include <algorithm>
#include <any>

#include "battle/values/reward_values.h"
#include "core/net/web_config.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "tables/item_tables.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "ui/hero/hero_lists.h"
#include "ui/hero/item_option_rows.h"
#include "ui/items/item_info.h"
#include "user/user_info.h"
#include "user/util/number_format.h"

void Msg_Lobby_Deck_RowList::SetRows(std::vector<std::pair<std::string, std::string>> rows) {
  // The rows are stored before the Scroll check, so Rows() is right even without a list, and
  // before binding, because the callback reads m_Rows.
  m_Rows = std::move(rows);
  if (Scroll == nullptr) return;
  const engine::Ref<Msg_Lobby_Deck_RowList> self(this);
  BindHeroList(*Scroll, Template, static_cast<int>(m_Rows.size()),
               [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                 return self ? self->Scroll_ItemChange(view, offset) : nullptr;
               },
               m_Bound);
  Scroll->InitPosition(0);
}

// Static and given its rows by the caller, so boxes that do not derive from this class can use it
// too. With 3 rows, offsets 0 to 2 are shown; offset 3 hides the element and returns null.
engine::Object* Msg_Lobby_Deck_RowList::FillRow(const std::vector<std::pair<std::string, std::string>>& rows,
                                                engine::Object* view, int offset, int afterMinSize) {
  if (view == nullptr) return nullptr;
  const bool shown = offset >= 0 && offset < static_cast<int>(rows.size());
  ItemLook::Show(view, shown);
  if (!shown) return nullptr;
  view->SetName("Row" + std::to_string(offset));
  if (auto* row = view->GetComponent<Item_Before_AfterText>()) {
    // An afterMinSize of 0 leaves the element's own text style untouched.
    if (afterMinSize > 0) row->SetAfterStyle(afterMinSize, false);
    row->SetData(rows[static_cast<std::size_t>(offset)].first, rows[static_cast<std::size_t>(offset)].second);
  }
  return view;
}

engine::Object* Msg_Lobby_Deck_RowList::Scroll_ItemChange(engine::Object* view, int offset) {
  return FillRow(m_Rows, view, offset);
}

void Msg_Lobby_Deck_ChipOpChange_Prob::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  _totalProb = 0;
  const TItemInfoData* chip = nullptr;
  if (!aobjValue.empty())
    if (const auto* record = std::any_cast<const TItemInfoData*>(&aobjValue[0])) chip = *record;
  const ToolData* td = TDATA();
  WebMng* web = WEB();
  std::vector<std::pair<std::string, std::string>> rows;
  if (chip != nullptr && td != nullptr && web != nullptr) {
    const RewardRules::ConfigFn config = [web](int key) { return web->GetConfigValue_long(static_cast<WebConfig>(key)); };
    const std::optional<RewardInfo> table =
        RewardRules::GetChipChangeGachaInfo(config, static_cast<EEquipType>(chip->Value[0]), chip->Grade);
    const TGachaGroupData* group = table ? td->Get_TGachaGroup(table->Idx) : nullptr;
    // A chip without a draw table ends up with an empty list, so both loops below do nothing.
    const std::vector<const TGachaData*> list = group != nullptr ? group->Get_GachaDataList(0) : std::vector<const TGachaData*>{};
    for (const TGachaData* entry : list)
      if (entry != nullptr) _totalProb += static_cast<float>(entry->m_Prob);
    // A second pass is needed because a share depends on the full sum: weights 30 and 10 total 40
    // and give 0.75 and 0.25.
    for (const TGachaData* entry : list) {
      if (entry == nullptr) continue;
      const TItemInfoData* item = td->Get_TItemInfo(entry->m_Info.Idx);
      // A table that weighs nothing gives every entry 0 rather than a division by zero.
      const double share = _totalProb > 0 ? static_cast<double>(entry->m_Prob) / static_cast<double>(_totalProb) : 0.0;
      // An entry whose item record is missing keeps its row with an empty name, so the listed
      // shares still account for the whole table.
      rows.emplace_back(item != nullptr ? item->GetDesc(*td) : std::string(), NumberFormat::Format(share, "0.000#%"));
    }
  }
  SetRows(std::move(rows));
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Msg_Lobby_Deck_ChipStat::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  _chipList.clear();
  const ToolData* td = TDATA();
  UserInfo* user = USER();
  std::vector<std::pair<std::string, std::string>> rows;
  if (user != nullptr && td != nullptr) {
    const UDeck& deck = user->GetDeckInfo(-1);
    // Walking the types in number order fixes the order of the rows, whatever order the deck's
    // container has. Types without chips are skipped, as are chip values of 0 or less.
    for (int p = 1; p <= 6; ++p) {
      const auto it = deck.Chips.find(static_cast<EEquipType>(p));
      if (it == deck.Chips.end()) continue;
      for (const int32_t chip : it->second)
        if (chip > 0) _chipList.push_back(chip);
    }
    for (const int32_t chip : _chipList) {
      const TItemInfoData* record = td->Get_TItemInfo(chip);
      // An unknown chip still gets a row, with empty text, so row n always matches entry n of
      // _chipList. The right-hand text is left empty because the description holds the figures.
      rows.emplace_back(record != nullptr ? record->GetDesc(*td) : std::string(), std::string());
    }
  }
  SetRows(std::move(rows));
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}
