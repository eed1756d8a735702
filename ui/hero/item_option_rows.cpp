/*
 * Fills small rows from table records and the player's state, and reports taps through callbacks.
 * In the tappable rows SetData stores the subject and the callback that OnClick later uses, so a
 * tap before SetData does nothing. The skill rows and the deck row hold pointers, not copies, so
 * the records and the deck passed in must outlive the row. Text and icon pointers are tested
 * before use, so a template that leaves one out still gets the rest filled.
 */
#include "ui/hero/item_option_rows.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "tables/game_value_base.h"
#include "tables/item_tables.h"
#include "tables/skin_tables.h"
#include "tables/tool_data.h"
#include "tables/upgrade_tables.h"
#include "ui/deck/item_bunker_equip_slot.h"
#include "ui/items/item_content.h"
#include "ui/items/item_info.h"
#include "ui/items/item_widgets.h"
#include "user/user_info.h"

namespace {
constexpr int kUiLevelShort = 3003;  // "Lv.{0}"
constexpr int kUiEquip = 28;
constexpr int kUiUnEquip = 29;
constexpr int kUiLevel = 3009;  // "Lv.{0}" of a level row
}  // namespace

// --- Item_Before_AfterText -------------------------------------------------------------------------

void Item_Before_AfterText::SetData(const std::string& before, const std::string& after, const std::string& afterColor) {
  if (_before != nullptr) _before->SetText(before);
  if (_after == nullptr) return;
  // The colour is added as rich text around the string: code FF0000 gives an opening tag with
  // #FF0000. An empty code adds no tag, so the label's own colour applies.
  _after->SetText(afterColor.empty() ? after : "<color=#" + afterColor + ">" + after + "</color>");
}

void Item_Before_AfterText::SetAfterStyle(int minSize, bool wrap) {
  if (_after == nullptr) return;
  _after->fontSizeMin = minSize;
  _after->wrap = wrap;
}

// --- Item_SkinSkill_Icon ---------------------------------------------------------------------------

void Item_SkinSkill_Icon::SetData(const TItemOptionInfoData& record, const std::string& icon, int lv,
                                  std::function<void(const TItemOptionInfoData&)> cb) {
  _data = &record;
  _cb = std::move(cb);
  // An empty name leaves the sprite as it is, so a reused row keeps its previous picture.
  if (Icon != nullptr && !icon.empty()) Icon->SetSprite(icon);
  const ToolData* td = TDATA();
  if (Lv != nullptr && td != nullptr) Lv->SetText(td->GetString(kUiLevelShort, {lv}));
}

void Item_SkinSkill_Icon::ActiveEquip(bool active) { ItemLook::Show(Equip, active); }

void Item_SkinSkill_Icon::OnClick() {
  if (_cb && _data != nullptr) _cb(*_data);
}

// --- Item_SkinSkill_List ---------------------------------------------------------------------------

void Item_SkinSkill_List::SetData(const TSkinInfoData& skin, const TItemOptionInfoData& record, const std::string& icon,
                                  int lv, ClickCB cb) {
  _data = &record;
  _cb = std::move(cb);
  // Passing no callback clears any the icon held, so the icon's own OnClick does nothing and this
  // row's OnClick does the reporting.
  if (Icon != nullptr) Icon->SetData(record, icon, lv);
  const ToolData* td = TDATA();
  if (Desc != nullptr && td != nullptr) Desc->SetText(skin.GetOptionDesc(*td, record, lv));
}

// Independent of SetCurrentEquip: this one changes the button, the other the icon's mark. SetData
// touches neither, so a caller sets both after filling the row.
void Item_SkinSkill_List::SetBtnState(bool isEquip) {
  if (Btn == nullptr) return;
  engine::render::Sprite bg;
  bg.name = isEquip ? _equipImage : _unEquipImage;
  Btn->SetBG(bg);
  const ToolData* td = TDATA();
  if (td != nullptr) Btn->SetLabel(td->GetString(isEquip ? kUiEquip : kUiUnEquip));
}

void Item_SkinSkill_List::SetCurrentEquip(bool isEquip) {
  if (Icon != nullptr) Icon->ActiveEquip(isEquip);
}

void Item_SkinSkill_List::OnClick() {
  // The row passes itself along, so the handler can restyle exactly the row that was tapped.
  if (_cb && _data != nullptr) _cb(*_data, *this);
}

// --- Item_Deck_EffectStar_Prob ---------------------------------------------------------------------

void Item_Deck_EffectStar_Prob::SetData(int star, std::function<void(int)> cb) {
  _starCnt = star;
  _cb = std::move(cb);
  // Star 0 still draws one unlit star instead of an empty strip, while OnClick reports the
  // unchanged 0; star 3 draws three, all lit.
  if (_star != nullptr) _star->SetData(std::max(star, 1), star);
}

void Item_Deck_EffectStar_Prob::OnClick() {
  if (_cb) _cb(_starCnt);
}

// --- Item_Deck_Upgrade_BaseItem --------------------------------------------------------------------

void Item_Deck_Option_BaseItem::SetData(UDeck& deck, const UEquip& equip, std::function<void()> cb) {
  _deck = &deck;
  // The equip record is copied but the deck is referenced, so a later SetUI picks up a piece
  // changed in the deck at the same position.
  _data = equip;
  _CB = std::move(cb);
  SetUI();
}

void Item_Deck_Option_BaseItem::SetUI() {
  const ToolData* td = TDATA();
  if (_deck == nullptr || td == nullptr) return;
  // The deck's piece, or the position's base piece when it sets none.
  const TItemInfoData* record = td->Get_TItemInfo(_deck->GetEquipment(_data.Pos).first);
  if (Item != nullptr && record != nullptr) {
    Item->SetData(*record, false);
    Item->ActiveCnt(false);
  }
  if (Name != nullptr) Name->SetText(record != nullptr ? record->GetDesc(*td) : std::string());
  FillChipSockets(Chips, *_deck, _data);
}

void Item_Deck_Option_BaseItem::SelectActive(bool active) { ItemLook::Show(Select, active); }

void Item_Deck_Option_BaseItem::OnClick() {
  if (_CB) _CB();
}

void Item_Deck_Upgrade_BaseItem::SetData(EEquipType type, std::function<void()> cb) {
  _equip = type;
  _CB = std::move(cb);
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user != nullptr && td != nullptr) {
    // The item the deck in use sets for the type, else the type's base item.
    const UDeck& deck = user->GetDeckInfo(-1);
    int itemIdx = GameValue::GetBaseEquipItemIdx(static_cast<int>(type));
    // An entry whose first is 0 counts as unset and leaves the base item chosen above; find avoids
    // adding an entry to the deck.
    if (const auto it = deck.Equip.find(type); it != deck.Equip.end() && it->second.first > 0) itemIdx = it->second.first;
    if (Icon != nullptr) {
      Icon->SetData(user->GetItem(itemIdx));
      Icon->ActiveAlram(false);
    }
    const TItemInfoData* record = td->Get_TItemInfo(itemIdx);
    if (Name != nullptr) Name->SetText(record != nullptr ? record->GetDesc(*td) : std::string());
  }
  SetUI();
}

// Refreshes the level and the dot only, which is enough after a level change; a different item
// needs SetData again.
void Item_Deck_Upgrade_BaseItem::SetUI() {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr) return;
  const auto equip = user->Bunker.Equip.find(_equip);
  // The level is stored per equipment type in the bunker, not per piece in the deck, so swapping
  // the piece keeps it. A type without an entry is level 0.
  const int lv = equip != user->Bunker.Equip.end() ? equip->second.LV : 0;
  if (LV != nullptr) LV->SetText(td->GetString(kUiLevel, {lv}));
  if (Dot == nullptr) return;
  const TUpgrade_EquipData* row = td->Get_TUpgrade_Equip(_equip, lv);
  const bool below = lv < td->Get_MaxLV_Equip(_equip);
  // Prices come from the current level's row. A missing row never lights the dot, but a row with
  // no prices does, since all_of is true for an empty list. With a single price of 100, holding
  // 100 is enough and 99 is not.
  const bool held = row != nullptr && std::all_of(row->Price.begin(), row->Price.end(), [&](const PriceInfo& price) {
                      return user->GetItem(price.Value).GetCnt() >= price.Cnt;
                    });
  ItemLook::Show(Dot, below && held);
}

void Item_Deck_Upgrade_BaseItem::SelectActive(bool active) { ItemLook::Show(Select, active); }

void Item_Deck_Upgrade_BaseItem::OnClick() {
  if (_CB) _CB();
}
