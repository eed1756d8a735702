/*
 * Drives two popup pages that work on the equipment position chosen through their base. The
 * upgrade page sets the table row of the present level beside that of the next to show level,
 * power and price. Its single and all-position upgrades both note the deck power, hand the work to
 * UserInfo and end in ActionEndCB, which reports the power gained or opens the details of an item
 * that runs short. The ascend page displays the worn piece and enables its button by grade and
 * tier value.
 */
#include "ui/deck/item_lobby_deck_equip_upgrade.h"

#include <any>

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/object.h"
#include "tables/item_tables.h"
#include "tables/tool_data.h"
#include "tables/upgrade_tables.h"
#include "ui/items/item_sources.h"
#include "ui/lobby/item_top_hud.h"
#include "user/records/u_deck_views.h"
#include "user/user_info.h"

// --- Item_Lobby_Deck_Equip_Upgrade ------------------------------------------------------------

void Item_Lobby_Deck_Equip_Upgrade::SetData(Lobby_Deck_Upgrade* popup) {
  const engine::Ref<Item_Lobby_Deck_Equip_Upgrade> self(this);
  for (const auto& [pos, slot] : Equip) {
    if (slot == nullptr) continue;
    // Each callback keeps its own copy of the position, so a click still names the right slot
    // after the loop is over.
    const EEquipType p = pos;
    slot->SetData(p, [self, p] {
      if (self) self->OnClick_EquipItem(p);
    });
  }
  Item_Lobby_Deck_UpgradeBase::SetData(popup);
}

void Item_Lobby_Deck_Equip_Upgrade::SetHudList() {
  Item_Lobby_Deck_UpgradeBase::SetHudList();
  if (_hudController == nullptr) return;
  _hudController->Active_Hud(ETopHud::ITEM_COIN, _deckPopup);
  _hudController->Active_Hud(ETopHud::ITEM_CASH, nullptr);
}

void Item_Lobby_Deck_Equip_Upgrade::OnClick_EquipItem(EEquipType type) {
  if (!MoveSelection(type, Equip)) return;
  if (SelectItem != nullptr) SelectItem->SetData(type);
  SetUI();
}

void Item_Lobby_Deck_Equip_Upgrade::SetUI() {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr || _currentType == EEquipType::None) return;
  // The level is read by position and not from the worn piece, so the page also works for a
  // position whose slot is empty.
  const int lv = user->GetEquip(_currentType).LV;
  if (SelectItem != nullptr) SelectItem->SetUI();
  // All slots are redrawn, not just the selected one, because an upgrade of all positions can
  // change several levels at once.
  for (const auto& [pos, slot] : Equip)
    if (slot != nullptr) slot->SetUI();
  const int max = td->Get_MaxLV_Equip(_currentType);
  // At the maximum there is no next level to compare with, so prices and comparison rows are
  // hidden and the method ends. With a maximum of 10, level 9 still shows 9 against 10, while
  // level 10 shows neither.
  const bool below = lv < max;
  for (Item_Price* price : PriceInfo)
    if (price != nullptr) price->GetObject()->SetActive(below);
  for (Item_Before_AfterText* row : UpgradeInfo)
    if (row != nullptr) row->GetObject()->SetActive(below);
  if (!below) return;
  // The price of a step is stored in the row of the level it starts from; the next row supplies
  // only the new level and power.
  const TUpgrade_EquipData* cur = td->Get_TUpgrade_Equip(_currentType, lv);
  const TUpgrade_EquipData* next = td->Get_TUpgrade_Equip(_currentType, lv + 1);
  if (cur == nullptr || next == nullptr) return;
  if (!UpgradeInfo.empty() && UpgradeInfo[0] != nullptr)
    UpgradeInfo[0]->SetData(GameValue::GetUIString(*td, kUiLevel, {cur->LV}), GameValue::GetUIString(*td, kUiLevel, {next->LV}));
  if (UpgradeInfo.size() > 1 && UpgradeInfo[1] != nullptr)
    UpgradeInfo[1]->SetData(GameValue::GetUIString(*td, kUiPower, {cur->Power}),
                            GameValue::GetUIString(*td, kUiPower, {next->Power}));
  for (std::size_t i = 0; i < PriceInfo.size(); ++i) {
    if (PriceInfo[i] == nullptr) continue;
    // The rows were all switched on above, so those without a price must be switched off again:
    // with three price fields and two prices, the third is hidden.
    if (i < cur->Price.size()) PriceInfo[i]->SetData(cur->Price[i]);
    else PriceInfo[i]->GetObject()->SetActive(false);
  }
}

int64_t Item_Lobby_Deck_Equip_Upgrade::DeckPower() const {
  UserInfo* user = USER();
  // Worked out afresh on each call, which lets the same method give the power before and after an
  // upgrade.
  return user != nullptr ? UDeckPower::GetDeckPower(user->GetDeckInfo(-1), *user) : 0;
}

void Item_Lobby_Deck_Equip_Upgrade::OnClick_Upgrade() {
  UserInfo* user = USER();
  if (user == nullptr || _currentType == EEquipType::None) return;
  // Taken before the request, since the levels may have changed by the time ActionEndCB runs and
  // the old power could no longer be computed.
  _beforePower = DeckPower();
  const engine::Ref<Item_Lobby_Deck_Equip_Upgrade> self(this);
  user->Equip_LVUP(_currentType, [self](int result) {
    if (self) self->ActionEndCB(result);
  });
}

void Item_Lobby_Deck_Equip_Upgrade::OnClick_AllUpgrade() {
  // No position is needed here, unlike in OnClick_Upgrade, because the request covers them all.
  UserInfo* user = USER();
  if (user == nullptr) return;
  _beforePower = DeckPower();
  const engine::Ref<Item_Lobby_Deck_Equip_Upgrade> self(this);
  user->Equip_LVUP_All([self](int result) {
    if (self) self->ActionEndCB(result);
  });
}

void Item_Lobby_Deck_Equip_Upgrade::ActionEndCB(int result) {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  UIMng* ui = POPUP();
  if (user == nullptr || td == nullptr) return;
  if (result == 0) {
    // DeckPower is called only now, with the new levels in place, and is shown against the value
    // noted at the click.
    if (ui != nullptr) ui->Set_MsgBox(PopupName::Msg_Notice_Value_Change, {}, {std::any(_beforePower), std::any(DeckPower())});
  } else if (result == UserInfo::ERROR_EQUIP_LV_ITEM && _currentType != EEquipType::None) {
    // Looks for the cause in the price of the selected position, also when the request was for all
    // positions.
    if (const TUpgrade_EquipData* cur = td->Get_TUpgrade_Equip(_currentType, user->GetEquip(_currentType).LV)) {
      for (const ::PriceInfo& price : cur->Price) {
        // Only the first item that falls short is shown. If 100 of one item are due with 500 held,
        // and 20 of another with 5 held, the details open for the second.
        if (user->GetItemCnt(price.Value) >= price.Cnt) continue;
        if (ui != nullptr) {
          // The answer to the message may come after the popup is gone, so the callback holds a
          // Ref and tests it before passing the popup on.
          const engine::Ref<Lobby_Deck_Upgrade> owner(_deckPopup);
          ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, [owner](int r, PopupBase*) {
            if (owner) GameValue::SourceDefaultCB(r, owner.Get());
          }, {std::any(price), std::any(true)});
        }
        return;
      }
    }
  }
  // Reached after a success and after failures for which no short item was found; the alarm and
  // the page are then brought up to date with the user's present state.
  if (MainMng* main = MAIN()) main->Notices().Check_Alram(EContentType::Equip_Upgrade);
  SetUI();
}

// --- Item_Lobby_Deck_Equip_Ascend -------------------------------------------------------------

bool Item_Lobby_Deck_Equip_Ascend::CanAscend(const TItemInfoData& record) {
  // Both limits are inclusive: a Legend piece with 6 passes, while a Legend piece with 5 or a
  // lower grade with 6 does not.
  return static_cast<int>(record.Grade) >= static_cast<int>(EGrade::Legend) && record.Value[2] >= 6;
}

void Item_Lobby_Deck_Equip_Ascend::SetData(Lobby_Deck_Upgrade* popup) {
  // Fills _equipDictionary, which MoveSelection needs, and yields the deck that SetUI reads;
  // without a deck the page is not set up.
  _deck = BindPieceSlots(Equip, _equipDictionary);
  if (_deck == nullptr) return;
  Item_Lobby_Deck_UpgradeBase::SetData(popup);
}

void Item_Lobby_Deck_Equip_Ascend::OnClick_EquipItem(EEquipType type) {
  if (!MoveSelection(type, _equipDictionary)) return;
  UserInfo* user = USER();
  if (SelectItem != nullptr && user != nullptr && _deck != nullptr) SelectItem->SetData(*_deck, user->GetEquip(type));
  SetUI();
}

void Item_Lobby_Deck_Equip_Ascend::SetUI() {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr || _deck == nullptr || _currentType == EEquipType::None) return;
  const TItemInfoData* record = td->Get_TItemInfo(_deck->GetEquipment(_currentType).first);
  // A position without a table record clears the title, so the text of the piece selected before
  // does not stay.
  if (SelectTitle != nullptr) SelectTitle->SetText(record != nullptr ? record->GetDesc(*td) : std::string());
  if (SelectItem != nullptr) SelectItem->SetData(*_deck, user->GetEquip(_currentType));
  // The missing record is tested first, because CanAscend takes a reference; an empty position
  // therefore leaves the button disabled.
  if (AscendBtn != nullptr) AscendBtn->SetDisable(record == nullptr || !CanAscend(*record), false);
}

void Item_Lobby_Deck_Equip_Ascend::OnClick_Desc() {
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_DetailDesc, kMsgDescTitle, kMsgDescText);
}
