/*
 * Builds the bunker's stat rows and the rows of its unlocked cards from the user's data and the
 * tables. SetData makes each row through AddRow and keeps it in m_Stats or m_Cards. The attack row
 * gets its value from BunkerDmg, which sums the deck's equipment and chip stats and feeds them to
 * the GameValue formulas; the other rows read the bunker's own option values.
 */
#include "ui/boxes/msg_training_upgrade_statinfo.h"

#include "battle/values/game_value.h"
#include "tables/game_value_base.h"
#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tables/card_tables.h"
#include "tables/tool_data.h"
#include "tables/unit_tables.h"
#include "ui/hero/item_option_rows.h"
#include "ui/items/item_info.h"
#include "user/user_info.h"
#include "user/util/number_format.h"

namespace {

/// Adds every stat of `from` into `into`, kind by kind.
void AddAtkTypeStats(OptionStats& into, const OptionStats& from) {
  // A kind or type that `into` does not hold yet is created at zero, so merging into an empty map
  // copies `from`.
  for (const auto& [kind, stats] : from)
    for (const auto& [type, value] : stats) into[kind][type] += value;
}

// The total of one option type over all kinds, 0 when no kind has it.
double Of(const OptionStats& stats, EOptionType type) {
  double sum = 0.0;
  for (const auto& [kind, values] : stats)
    if (const auto it = values.find(type); it != values.end()) sum += it->second;
  return sum;
}

}  // namespace

double Msg_Training_Upgrade_StatInfo::BunkerDmg(UserInfo& user, const ToolData& td) {
  const UDeck& deck = user.GetDeckInfo(-1);
  OptionStats equip;
  // Both deck queries go into one map, so each Of below covers the two of them together.
  AddAtkTypeStats(equip, deck.GetEquipStats(user, -1, true, true, EElement::End));
  AddAtkTypeStats(equip, deck.GetEquipStats(user, 0, true, false, EElement::End));
  OptionStats chips;
  AddAtkTypeStats(chips, deck.GetChipStats(user, -1, EElement::End));
  AddAtkTypeStats(chips, deck.GetChipStats(user, 0, EElement::End));
  // Calc_Stat takes the base, the share and the flat amount, in this order; the chip power below
  // follows the same pattern with its own option types.
  const double power = GameValue::Calc_Stat(Of(equip, EOptionType::PowerBase), Of(equip, EOptionType::Power_Per), Of(equip, EOptionType::Power));
  const double chipPower =
      GameValue::Calc_Stat(Of(chips, EOptionType::ChipPowerBase), Of(chips, EOptionType::ChipPower_Per), Of(chips, EOptionType::ChipPower));
  // Both powers are narrowed to float before they are added, so digits beyond float precision are
  // lost at this point.
  const double base = static_cast<float>(power) + static_cast<float>(chipPower) + GameValue::USER_BASE_POWER;
  const TUnitStatData* stat = td.Get_TUnitStat(0);
  // Without the stat entry the multiplier is 1 and leaves the attack unscaled.
  const double multiplier = stat != nullptr ? stat->GetStat(-1, EOptionType::Mulavalue, 1) : 1.0;
  // The share has three sources, the bunker's level options being the third; the flat attack below
  // has only equipment and chips.
  const double per = Of(equip, EOptionType::Atk_Per) + Of(chips, EOptionType::Atk_Per) +
                     user.Get_Bunker_OptionValue(user.Bunker.LV, 0, EOptionType::Atk_Per);
  const double add = Of(equip, EOptionType::Atk) + Of(chips, EOptionType::Atk);
  return GameValue::Calc_Atk(base, multiplier, per, add);
}

Item_Before_AfterText* Msg_Training_Upgrade_StatInfo::AddRow(engine::Object* parent) {
  MainMng* main = MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  // With no parent given, the row hangs directly under the box.
  engine::Object* object = templates != nullptr ? templates->Load(RowTemplate, parent != nullptr ? parent : GetObject()) : nullptr;
  auto* row = object != nullptr ? object->GetComponent<Item_Before_AfterText>() : nullptr;
  // A missing template and a template without the row component both end here, and the caller gets
  // null.
  if (row == nullptr) engine::Log::Error("[Training] the stat row \"{}\" is missing", RowTemplate);
  return row;
}

void Msg_Training_Upgrade_StatInfo::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user != nullptr && td != nullptr) {
    if (const TUnitStatData* stat = td->Get_TUnitStat(0))
      for (const TUnitShowStatData& show : stat->GetShowStatListInfo()) {
        Item_Before_AfterText* row = AddRow(StatusParent);
        // The rows share one template, so after one failure the next would fail too and only
        // repeat the error.
        if (row == nullptr) break;
        // The attack is a computed value with two decimals; any other stat is the option value at
        // the bunker's current level, in the common option format.
        const std::string value =
            show.OP == EOptionType::Calc_Atk
                ? NumberFormat::Format(BunkerDmg(*user, *td), "F2")
                : GameValue::GetSkinOptionFormat(static_cast<double>(user->Get_Bunker_OptionValue(user->Bunker.LV, show.Atk, show.OP)));
        row->SetData(show.GetName(*td), value);
        m_Stats.push_back(row);
      }
    std::vector<const TCardInfoData*> unlocked;
    // At bunker level 3, cards of level 2 and 3 are listed, while those of level 1 and 4 are not.
    for (const TCardInfoData* card : td->Get_TCardInfos(0, false))
      if (card != nullptr && card->LV > 1 && card->LV <= user->Bunker.LV) unlocked.push_back(card);
    // The heading and the list hide together when no card qualifies, so no heading stands over an
    // empty list.
    ItemLook::Show(StatText != nullptr ? StatText->GetObject() : nullptr, !unlocked.empty());
    ItemLook::Show(StatEffectParent, !unlocked.empty());
    for (const TCardInfoData* card : unlocked) {
      Item_Before_AfterText* row = AddRow(StatEffectParent);
      if (row == nullptr) break;
      // One line across the row: the pair's second text stays empty.
      if (row->_before != nullptr) row->_before->wrap = false;
      // The empty second argument leaves the row with the card's text alone.
      row->SetData(td->GetString(kUiCardUnlocked, {card->GetName(*td)}), {});
      m_Cards.push_back(row);
    }
  }
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}
