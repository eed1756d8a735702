/*
 * Runs the popup that shows one chip and puts it into a socket of its equipment position. SetData
 * takes the chip's item index and the deck page, and SetUI fills the popup from that index. Both
 * the equip button and the socket rows end in EquipChip, which sends the request only while
 * _isTryEquip is set; a successful reply closes the popup with the socket number as its result.
 * Locking a chip or changing its options keeps the popup open and updates the deck page behind it.
 */
#include "ui/deck/lobby_deck_chipequip.h"

#include <algorithm>
#include <any>

#include "battle/values/game_value.h"
#include "core/managers/ui_mng.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "tables/item_tables.h"
#include "tables/tool_data.h"
#include "ui/deck/item_deck_chip_rows.h"
#include "ui/deck/item_main_play_lobby_deck.h"
#include "ui/hero/hero_lists.h"
#include "ui/items/item_detail.h"
#include "ui/items/item_info.h"
#include "ui/tutorial/tuto_check.h"
#include "user/records/u_bunker.h"
#include "user/records/u_deck_views.h"
#include "user/records/u_item.h"
#include "user/user_info.h"

// The arguments are positional: the item index as int32_t, then a reference to the deck page. A
// missing entry or one of another type leaves the default, index 0 or no page. They must be read
// before the base call, which takes the argument list by move.
void Lobby_Deck_ChipEquip::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  _itemIdx = 0;
  _mainItemUI = {};
  _isTryEquip = false;
  _sending = false;
  if (!aobjValue.empty())
    if (const auto* idx = std::any_cast<int32_t>(&aobjValue[0])) _itemIdx = *idx;
  if (aobjValue.size() > 1)
    if (const auto* page = std::any_cast<engine::Ref<Item_MAIN_Play_Lobby_Deck>>(&aobjValue[1])) _mainItemUI = *page;
  ChangeEquip(false);
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
  // Filled and named: the tutorial can point into it.
  if (TutoCheck* tuto = TUTO(); tuto != nullptr && tuto->IsTuto(TutoKind::EquipChip, 2)) tuto->Next();
}

void Lobby_Deck_ChipEquip::SetUI() {
  const ToolData* td = TDATA();
  UserInfo* user = USER();
  const TItemInfoData* record = td != nullptr ? td->Get_TItemInfo(_itemIdx) : nullptr;
  if (user == nullptr || record == nullptr) {
    PopupBase::SetUI();
    return;
  }
  const UItem& chip = user->GetItem(_itemIdx);
  if (Lock != nullptr) Lock->SetSprite(LockImage(chip.IsLock));
  if (Icon != nullptr) {
    Icon->SetData(chip);
    Icon->ActiveAlram(false);
  }
  if (Title != nullptr) Title->SetText(record->GetName(*td));
  if (Desc != nullptr) Desc->SetText(record->GetDesc(*td));
  if (GradeBG != nullptr) {
    const Color c = GameValue::GetItemGradeColor(*td, record->Grade);
    GradeBG->color = {c.r, c.g, c.b, c.a};
  }
  if (Grade != nullptr) Grade->SetText(GameValue::GetItemGradeString(*td, record->Grade));

  // Value[1] of the chip's record selects its options, while Value[0] below is the equipment
  // position it fits.
  const std::vector<OptionInfo>& options = td->GetItemOptions(record->Value[1]);
  _unitList = ChipApplyUnits(options);
  // Only the first option decides this: no options at all, or a Unit of -1 there, counts as
  // applying to everyone, so the text replaces the unit list.
  const bool everyone = options.empty() || options.front().Unit == -1;
  ItemLook::Show(NoUnitText, everyone);
  if (everyone) _unitList.clear();
  if (Scroll != nullptr) {
    // A list bound by an earlier chip still has views to clear. On a first showing the other
    // branch binds it instead, with zero entries when the chip applies to everyone.
    if (everyone && _listBound) {
      Scroll->ResetItemPanel();
      Scroll->SetItemCount(0);
    } else {
      const engine::Ref<Lobby_Deck_ChipEquip> self(this);
      BindHeroList(*Scroll, UnitTemplate, static_cast<int>(_unitList.size()),
                   [self](ScrollRect_ViewItemController::RefreshMode, engine::Object* view, int offset) -> engine::Object* {
                     return self ? self->Scroll_ItemChange(view, offset) : nullptr;
                   },
                   _listBound);
    }
    Scroll->InitPosition(0);
  }
  ItemLook::Show(OptionChangeBtn, record->Grade > EGrade::Epic);
  const auto pos = static_cast<EEquipType>(record->Value[0]);
  const engine::Ref<Lobby_Deck_ChipEquip> self(this);
  // Each row gets its own index as socket number and reports it back on a click; EquipChip ignores
  // that click until equip mode is on.
  for (std::size_t i = 0; i < EquipList.size(); ++i)
    if (EquipList[i] != nullptr)
      EquipList[i]->SetData(pos, static_cast<int>(i), [self](int slot) {
        if (self) self->EquipChip(slot);
      });
  PopupBase::SetUI();
}

// Offsets outside the unit list hide the view and return null: with three units, 0 to 2 are shown
// and 3 is hidden.
engine::Object* Lobby_Deck_ChipEquip::Scroll_ItemChange(engine::Object* view, int offset) {
  if (view == nullptr) return nullptr;
  const bool shown = offset >= 0 && offset < static_cast<int>(_unitList.size());
  ItemLook::Show(view, shown);
  if (!shown) return nullptr;
  view->SetName("Unit" + std::to_string(offset));
  if (auto* unit = view->GetComponent<Item_ApplyUnit_List>()) unit->SetData(_unitList[static_cast<std::size_t>(offset)]);
  return view;
}

const std::string& Lobby_Deck_ChipEquip::LockImage(bool locked) const { return ChipSocketRows::LockPicture(LockImg, locked); }

bool Lobby_Deck_ChipEquip::TutoLock(int btn) const {
  TutoCheck* tuto = TUTO();
  return tuto != nullptr && tuto->TouchCheckLock(TutoTouchCheckType::Lobby_Deck_ChipEquip, {btn});
}

// Picks the socket in three steps: an open socket holding a chip of the same group, then the first
// empty open socket, then the player's own choice. With sockets {empty, same group at a lower
// grade}, the chip goes to socket 1 although socket 0 is free.
void Lobby_Deck_ChipEquip::OnClick_Equip() {
  if (TutoLock(kBtnEquip)) return;
  const ToolData* td = TDATA();
  UserInfo* user = USER();
  const TItemInfoData* record = td != nullptr ? td->Get_TItemInfo(_itemIdx) : nullptr;
  if (user == nullptr || record == nullptr) return;
  const auto pos = static_cast<EEquipType>(record->Value[0]);
  const std::vector<int32_t> chips = user->GetDeckInfo(-1).GetChips(pos);
  const UEquip& equip = user->GetEquip(pos);
  const auto open = [&](std::size_t slot) { return UEquipSockets::IsOpenChip(equip, *user, static_cast<int>(slot)); };
  // A chip of the same group in an open socket is the only place it may go.
  for (std::size_t slot = 0; slot < chips.size(); ++slot) {
    if (chips[slot] <= 0 || !open(slot)) continue;
    const TItemInfoData* held = td->Get_TItemInfo(chips[slot]);
    if (held == nullptr || held->Group != record->Group) continue;
    // Only a strictly higher grade replaces the held chip; an equal or lower one gets the notice,
    // and neither case goes on to the empty sockets.
    if (held->Grade < record->Grade) {
      // Set directly rather than through ChangeEquip, so EquipChip accepts the call without
      // TryEquipObj being shown.
      _isTryEquip = true;
      EquipChip(static_cast<int>(slot));
    } else if (UIMng* ui = POPUP()) {
      ui->Set_MsgBox(PopupName::Msg_Notice, kMsgSameGroup);
    }
    return;
  }
  for (std::size_t slot = 0; slot < chips.size(); ++slot) {
    if (chips[slot] > 0 || !open(slot)) continue;
    _isTryEquip = true;
    EquipChip(static_cast<int>(slot));
    return;
  }
  // Every open socket holds a chip of another group, so equip mode starts and the next click on a
  // row names the socket to replace.
  ChangeEquip(true);
}

void Lobby_Deck_ChipEquip::EquipChip(int slot) {
  if (!_isTryEquip || _sending) return;
  WebMng* web = WEB();
  UserInfo* user = USER();
  const TItemInfoData* record = ItemLook::Record(_itemIdx);
  if (web == nullptr || user == nullptr || record == nullptr) return;
  TutoCheck* tuto = TUTO();
  if (tuto != nullptr && tuto->IsTuto(TutoKind::EquipChip, 3)) tuto->TutoEndCall({});
  // Blocks a second request until the reply arrives. The reply clears it before looking at the
  // code, so a failed equip leaves the popup open for another try.
  _sending = true;
  const engine::Ref<Lobby_Deck_ChipEquip> self(this);
  web->SEND_REQ_DECK_CHIP_SET(user->DeckIdx, static_cast<EEquipType>(record->Value[0]), slot, _itemIdx,
                              [self, slot](int32_t code) {
                                if (!self) return;
                                self->_sending = false;
                                if (code != EResultCode::SUCCESS) return;
                                if (TutoCheck* t = TUTO(); t != nullptr && t->IsTuto(TutoKind::EquipChip, 3)) t->Next();
                                if (UserInfo* u = USER()) u->CheckMission(EMissionType::Equip_Chip, 0, 0, 0, 1);
                                self->Close(slot);
                              });
}

void Lobby_Deck_ChipEquip::OnClick_CancelEquip() {
  if (TutoLock(kBtnCancel)) return;
  ChangeEquip(false);
}

// Keeps the flag and the visible equip-mode object in step. The flag also decides in Close whether
// a socket number gets through.
void Lobby_Deck_ChipEquip::ChangeEquip(bool flag) {
  _isTryEquip = flag;
  ItemLook::Show(TryEquipObj, flag);
}

void Lobby_Deck_ChipEquip::OnClick_Lock() {
  if (TutoLock(kBtnLock)) return;
  WebMng* web = WEB();
  UserInfo* user = USER();
  if (web == nullptr || user == nullptr || _itemIdx <= 0) return;
  const engine::Ref<Lobby_Deck_ChipEquip> self(this);
  // The reply code is not examined: the picture is redrawn from the item as the user data now
  // holds it, for whichever chip the popup shows by then.
  web->SEND_REQ_ITEM_LOCK(user->GetItem(_itemIdx), [self](int32_t) {
    UserInfo* u = USER();
    if (!self || u == nullptr) return;
    if (self->Lock != nullptr) self->Lock->SetSprite(self->LockImage(u->GetItem(self->_itemIdx).IsLock));
    if (Item_MAIN_Play_Lobby_Deck* page = self->_mainItemUI.Get()) page->ScrollRefresh();
  });
}

void Lobby_Deck_ChipEquip::OnClick_ChangeChip() {
  if (TutoLock(kBtnOptionChange)) return;
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  const engine::Ref<Lobby_Deck_ChipEquip> self(this);
  // Declared as std::function because std::any keeps the exact type; a bare lambda would be stored
  // under its own closure type.
  std::function<void(const UItem&)> changed = [self](const UItem& chip) {
    if (self) self->ChipChangeSetUI(chip);
  };
  ui->Set_Popup(PopupName::Lobby_Deck_ChipOptionChange, [](int, PopupBase*) {}, {std::any(_itemIdx), std::any(changed)});
}

// The index must change first, since SetUI reads the chip through it. The page then rebuilds its
// list before the selection, so that the highlight is looked up among the new entries.
void Lobby_Deck_ChipEquip::ChipChangeSetUI(const UItem& chip) {
  _itemIdx = chip.Idx;
  SetUI();
  if (Item_MAIN_Play_Lobby_Deck* page = _mainItemUI.Get()) {
    page->ItemScrollSetData();
    page->SelectChipChange(chip);
  }
}

void Lobby_Deck_ChipEquip::OnClick_Close() {
  if (TutoLock(kBtnClose)) return;
  Close(-1);
}

// Outside equip mode any result becomes -1: Close(2) reports 2 with the flag set and -1 without
// it.
void Lobby_Deck_ChipEquip::Close(int result) { PopupBase::Close(_isTryEquip ? result : -1); }
