/*
 * Draws one option line of an equipment piece, either plain or as a comparison of its
 * BeforeOptions and CurrentOptions entries. SetData stores the piece and the line index and picks
 * the look; the other methods read those two fields. Both looks store the starting fill in _from,
 * from which SetGauge later moves the main gauge toward the fill of the second one.
 */
#include "ui/hero/item_deck_equip_option_list.h"

#include <algorithm>

#include "engine/core/object.h"
#include "tables/tool_data.h"
#include "ui/items/item_info.h"
#include "user/records/u_item.h"
#include "user/records/u_item_equip_options.h"

namespace {

std::string Fraction(const std::string& value, int max) { return value + "/" + std::to_string(max); }

void Fill(engine::ui::Image* gauge, float per) {
  if (gauge != nullptr) gauge->SetFillAmount(per);
}

}  // namespace

void Item_Deck_Equip_Option_List::SetData(const UItem_Equip& item, int optionIdx, bool isChangeMode, ClickCB cb) {
  _item = &item;
  _idx = optionIdx;
  _CB = std::move(cb);
  if (isChangeMode)
    SetChangeUI();
  else
    SetUI();
}

void Item_Deck_Equip_Option_List::SetUI() {
  const ToolData* td = TDATA();
  if (_item == nullptr || td == nullptr) return;
  // Switched on again because the same row may have been left disabled by the change look.
  if (Btn != nullptr) Btn->interactable = true;
  if (Title != nullptr) Title->SetText(EquipOptions::GetOptionName(*td, *_item, _idx));
  _from = EquipOptions::GetOptionPer(*td, *_item, _idx);
  Fill(Gauge, _from);
  ItemLook::Show(ChangeGauge != nullptr ? ChangeGauge->GetObject() : nullptr, false);
  const int max = EquipOptions::GetMaxOptionValue(*td, *_item);
  if (Value != nullptr) Value->SetText(Fraction(EquipOptions::GetOptionValueStr(*_item, _idx), max));
  ItemLook::Show(StarOn, EquipOptions::IsMaxOption(*td, *_item, _idx));
}

void Item_Deck_Equip_Option_List::SetChangeUI() {
  const ToolData* td = TDATA();
  if (_item == nullptr || td == nullptr) return;
  // No earlier entry means this line has nothing to compare, so it gets the plain look. The button
  // is disabled after SetUI because SetUI enables it.
  const auto before = _item->BeforeOptions.find(_idx);
  if (before == _item->BeforeOptions.end()) {
    SetUI();
    if (Btn != nullptr) Btn->interactable = false;
    return;
  }
  if (Btn != nullptr) Btn->interactable = false;
  const std::string c = td->GetString(kUiChangeColor);
  const auto now = _item->CurrentOptions.find(_idx);
  // In each entry `first` tells which option it is and `second` its value. From (5, 10) to (5, 12)
  // the title is a single name and the value rose; from (5, 10) to (7, 8) both names show, with
  // the old value.
  const bool changed = now == _item->CurrentOptions.end() || now->second.first != before->second.first;
  const std::string name = EquipOptions::GetOptionName(*td, *_item, _idx);
  if (Title != nullptr)
    Title->SetText(changed ? EquipOptions::GetBeforeOptionName(*td, *_item, _idx) + ">><color=#" + c + ">" + name + "</color>"
                           : name);
  _from = EquipOptions::GetBeforeOptionPer(*td, *_item, _idx);
  Fill(Gauge, _from);
  const int max = EquipOptions::GetMaxOptionValue(*td, *_item);
  const bool rose = now != _item->CurrentOptions.end() && now->second.second > before->second.second;
  ItemLook::Show(ChangeGauge != nullptr ? ChangeGauge->GetObject() : nullptr, rose);
  if (rose) {
    Fill(ChangeGauge, EquipOptions::GetOptionPer(*td, *_item, _idx));
    if (Value != nullptr)
      Value->SetText(Fraction("<color=#" + c + ">" + EquipOptions::GetOptionValueStr(*_item, _idx) + "</color>", max));
  } else if (Value != nullptr) {
    Value->SetText(Fraction(EquipOptions::GetBeforeOptionValueStr(*_item, _idx), max));
  }
  // The star follows the new fill, even when the value text still shows the old one.
  ItemLook::Show(StarOn, EquipOptions::GetOptionPer(*td, *_item, _idx) >= 1.0F);
}

void Item_Deck_Equip_Option_List::SetLock(bool isLock) {
  if (Lock != nullptr) Lock->SetSprite(isLock ? _lock : _open);
  if (Bg != nullptr) Bg->SetSprite(isLock ? _lockBg : _openBg);
}

// Puts the current name alone in the title, replacing the old and new pair that SetChangeUI may
// have written.
void Item_Deck_Equip_Option_List::SetName() {
  const ToolData* td = TDATA();
  if (Title != nullptr && td != nullptr && _item != nullptr) Title->SetText(EquipOptions::GetOptionName(*td, *_item, _idx));
}

// Does nothing while the second gauge is hidden, which is the case unless the value rose. With
// _from at 0.4 and the second gauge at 0.7, a step of 0.5 sets the main gauge to 0.55.
void Item_Deck_Equip_Option_List::SetGauge(float per) {
  if (ChangeGauge == nullptr || Gauge == nullptr || !ChangeGauge->GetObject()->ActiveSelf()) return;
  Gauge->SetFillAmount(_from + std::clamp(per, 0.0F, 1.0F) * (ChangeGauge->fillAmount - _from));
}

void Item_Deck_Equip_Option_List::OnClick() {
  if (_CB) _CB(*this, _idx);
}
