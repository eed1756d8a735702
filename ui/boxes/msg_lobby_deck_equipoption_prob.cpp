/*
 * Fills four lists about an equipment piece's option lines: the odds of the line count, the change
 * rules, the range of a value rise and the odds of each option. SetData computes all four into
 * member vectors first and then binds each to its scroll list through SetScroll, whose callbacks
 * read those vectors later. Row texts come from the UI string table through GetStr, with built-in
 * text as the fallback. The change rules are constants, while the other lists depend on the item's
 * tier or on its draw table.
 */
#include "ui/boxes/msg_lobby_deck_equipoption_prob.h"

#include <any>

#include "battle/values/reward_values.h"
#include "core/net/web_config.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "tables/item_tables.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "ui/hero/hero_lists.h"
#include "ui/boxes/msg_lobby_deck_chip_boxes.h"
#include "user/user_info.h"
#include "user/util/number_format.h"
#include "user/util/utile_class_text.h"

namespace {
// One line of the change rules: the UI string key, the text used when the table lacks that key,
// and the odds as a fraction of 1.
struct Rule {
  int key;
  const char* fallback;
  double share;
};
// The change rules as the game states them (by the line's state: complete or not, locked or not).
constexpr Rule kRules[] = {
    {170053, "미완성 · 미잠금 : 종류 변경", 0.5},
    {170054, "미완성 · 미잠금 : 수치 상승", 0.5},
    {170055, "완성 · 미잠금 : 종류 변경", 1.0},
    {170056, "미완성 · 잠금 : 수치 상승", 1.0},
};
}  // namespace

std::string Msg_Lobby_Deck_EquipOption_Prob::GetStr(const ToolData& td, int key, const std::string& fallback,
                                                    const std::vector<std::string>& args) {
  FormatArgs values;
  for (const std::string& a : args) values.emplace_back(a);
  // The table's text wins whenever the key exists. Otherwise the fallback is formatted with the
  // same arguments, so "옵션 {0}개" with "2" gives "옵션 2개"; with no arguments it is returned
  // unformatted.
  if (key > 0 && td.IsExistString(ToolData::StringTable::UI, key)) return td.GetString(key, values);
  return values.empty() ? fallback : Utile_Class_Text::StringFormat(fallback, values);
}

Msg_Lobby_Deck_EquipOption_Prob::Rows Msg_Lobby_Deck_EquipOption_Prob::CountRows(const ToolData& td, const TItemInfoData& item) {
  const TEquipTierData* tier = td.Get_TEquipTierInfo(item.Value[2]);
  // Extra_Prob is the chance of a second line, and the remainder is the chance of one: 0.25 gives
  // 0.75 for one line and 0.25 for two. A missing tier counts as 0, so both rows still appear.
  const double extra = tier != nullptr ? static_cast<double>(tier->Extra_Prob) : 0.0;
  return {{GetStr(td, kUiLineCount, "옵션 {0}개", {"1"}), NumberFormat::Format(1.0 - extra, "0.##%")},
          {GetStr(td, kUiLineCount, "옵션 {0}개", {"2"}), NumberFormat::Format(extra, "0.##%")}};
}

Msg_Lobby_Deck_EquipOption_Prob::Rows Msg_Lobby_Deck_EquipOption_Prob::SystemRows(const ToolData& td) {
  Rows rows;
  for (const Rule& r : kRules) rows.emplace_back(GetStr(td, r.key, r.fallback), NumberFormat::Format(r.share, "0.##%"));
  return rows;
}

Msg_Lobby_Deck_EquipOption_Prob::Rows Msg_Lobby_Deck_EquipOption_Prob::ValueRows(const ToolData& td, const TItemInfoData& item) {
  const TEquipTierData* tier = td.Get_TEquipTierInfo(item.Value[2]);
  // Without a tier there is no range to state, so this list stays empty, unlike the count rows.
  if (tier == nullptr) return {};
  // The fractions are scaled by 100 by hand because the percent sign is already part of the range
  // text: 0.05 becomes "5".
  const std::string low = NumberFormat::Format(static_cast<double>(tier->GrowMin) * 100.0, "0.##");
  const std::string high = NumberFormat::Format(static_cast<double>(tier->GrowMax) * 100.0, "0.##");
  return {{GetStr(td, kUiValueRise, "수치 상승"), GetStr(td, kUiValueRange, "최대치의 {0}~{1}%", {low, high})}};
}

void Msg_Lobby_Deck_EquipOption_Prob::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  const TItemInfoData* item = nullptr;
  if (!aobjValue.empty())
    if (const auto* record = std::any_cast<const TItemInfoData*>(&aobjValue[0])) item = *record;
  const ToolData* td = TDATA();
  // All four lists are emptied first, so a missing item or missing tables cannot leave rows of the
  // previous piece on show.
  _cntList.clear();
  _systemList.clear();
  _valueList.clear();
  _optionList.clear();
  if (item != nullptr && td != nullptr) {
    _cntList = CountRows(*td, *item);
    _systemList = SystemRows(*td);
    _valueList = ValueRows(*td, *item);
    WebMng* web = WEB();
    UserInfo* user = USER();
    if (web != nullptr) {
      const RewardRules::ConfigFn config = [web](int key) { return web->GetConfigValue_long(static_cast<WebConfig>(key)); };
      const std::optional<RewardInfo> table =
          RewardRules::GetOptionGachaInfo(config, static_cast<EEquipType>(item->Value[0]), item->Grade);
      const TGachaGroupData* group = table ? td->Get_TGachaGroup(table->Idx) : nullptr;
      // Entries with a positive weight are collected and summed first, since each share needs the
      // complete total. The user's level goes into the table query, with 0 used when there is no
      // user.
      std::vector<const TGachaData*> kept;
      double total = 0;
      if (group != nullptr)
        for (const TGachaData* entry : group->Get_GachaDataList(user != nullptr ? user->LV : 0))
          if (entry != nullptr && entry->m_Prob > 0) {
            kept.push_back(entry);
            total += static_cast<double>(entry->m_Prob);
          }
      for (const TGachaData* entry : kept) {
        const TItemOptionInfoData* option = td->GetItemOptionInfo(entry->m_Info.Idx);
        // An option without a record is dropped after its weight was counted, so the others keep
        // their true odds: with weights 1, 1 and 2 and the last one missing, the rows show 0.25
        // each.
        if (option == nullptr) continue;
        const double share = total > 0 ? static_cast<double>(entry->m_Prob) / total : 0.0;
        _optionList.emplace_back(option->GetDesc(*td, FormatArgs{}), NumberFormat::Format(share, "0.0000%"));
      }
    }
  }
  SetScroll(ChangeCntScroll, _cntList, _cntBound, false);
  SetScroll(ChangeSystemScroll, _systemList, _systemBound, false);
  // The value list alone asks for the smaller, unwrapped right-hand text, because its range
  // sentence is longer than a percentage.
  SetScroll(ChangeValueScroll, _valueList, _valueBound, true);
  SetScroll(ChangeOptionScroll, _optionList, _optionBound, false);
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Msg_Lobby_Deck_EquipOption_Prob::SetScroll(ScrollRect_ViewItemController* scroll, const Rows& rows, bool& bound,
                                                bool valueStyle) {
  if (scroll == nullptr) return;
  const engine::Ref<Msg_Lobby_Deck_EquipOption_Prob> self(this);
  // The callback keeps this address and reads the rows whenever an element is filled, so callers
  // must pass a member vector and never a temporary. Refilling the member is fine, since the
  // vector object itself stays in place.
  const Rows* list = &rows;
  BindHeroList(*scroll, Template, static_cast<int>(rows.size()),
               [self, list, valueStyle](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                 return self ? Msg_Lobby_Deck_RowList::FillRow(*list, view, offset, valueStyle ? self->_valueAfterMinSize : 0) : nullptr;
               },
               bound);
  // Back to the first row, so a reopened box does not keep the old scroll position.
  scroll->InitPosition(0);
}
