/*
 * Drives two kinds of popup row that share one way of drawing and buying a chip socket. Each row
 * gathers its widgets into a ChipSocketLook, and Show picks one of three looks from the user's
 * current records: closed with a price, open and empty, or open with a chip. Purchases and the
 * take-off go to the server and touch the row only when the answer arrives, through a Ref that is
 * tested first because the row may be gone by then.
 */
#include "ui/deck/item_deck_chip_rows.h"

#include <vector>

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "tables/item_tables.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "ui/items/item_info.h"
#include "ui/tutorial/tuto_check.h"
#include "user/records/u_bunker.h"
#include "user/records/u_deck_views.h"
#include "user/records/u_item.h"
#include "user/user_info.h"

namespace {
constexpr int kTextSocketPrice = 2009;
constexpr int kMsgBought = 51;
constexpr int kTitleNotice = 53;
}  // namespace

bool ChipSocketRows::Show(const ChipSocketLook& look, EEquipType pos, int slot) {
  UserInfo* user = ObjMng::USER();
  const ToolData* td = ObjMng::TDATA();
  // False here means only that nothing was drawn; the parts keep their earlier look.
  if (user == nullptr || td == nullptr) return false;
  const UEquip& equip = user->GetEquip(pos);
  if (!UEquipSockets::IsOpenChip(equip, *user, slot)) {
    const TShopInfoData* row = td->GetShopInfo(UEquipSockets::GetChipSlotShopIdx(equip, slot));
    // A socket without a shop row shows a price of 0.
    if (look.PriceText != nullptr)
      look.PriceText->SetText(GameValue::GetUIString(*td, kTextSocketPrice, {row != nullptr ? row->m_Price.Cnt : 0}));
    ItemLook::Show(look.LockObj, true);
    ItemLook::Show(look.InfoObj, false);
    ItemLook::Show(look.NoEquipObj, false);
    return true;
  }
  const std::vector<int32_t>& chips = user->GetDeckInfo(-1).GetChips(pos);
  // A slot outside the chip list counts as empty: with three chips, slot 3 reads 0 and shows the
  // empty look.
  const int32_t chip = slot >= 0 && slot < static_cast<int>(chips.size()) ? chips[static_cast<std::size_t>(slot)] : 0;
  ItemLook::Show(look.LockObj, false);
  ItemLook::Show(look.NoEquipObj, chip <= 0);
  ItemLook::Show(look.InfoObj, chip > 0);
  if (chip <= 0) return false;
  if (look.Icon != nullptr) {
    look.Icon->SetData(user->GetItem(chip));
    look.Icon->ActiveAlram(false);
  }
  const TItemInfoData* record = td->Get_TItemInfo(chip);
  // An unknown chip clears the text, so the words of the chip shown before do not stay.
  if (look.Desc != nullptr) look.Desc->SetText(record != nullptr ? record->GetDesc(*td) : std::string());
  return false;
}

const std::string& ChipSocketRows::LockPicture(const std::vector<std::string>& images, bool locked) {
  // Static because the function answers a reference, which must outlive the call.
  static const std::string none;
  const std::size_t at = locked ? 1 : 0;
  return at < images.size() ? images[at] : none;
}

void ChipSocketRows::BuySocket(EEquipType pos, int slot, std::function<void()> done) {
  UserInfo* user = ObjMng::USER();
  if (user == nullptr) return;
  const int32_t shop = UEquipSockets::GetChipSlotShopIdx(user->GetEquip(pos), slot);
  // Without a shop row nothing is sent, and `done` does not run either.
  if (shop <= 0) return;
  user->BuyItem(shop, [done = std::move(done)](int code) {
    if (code == EResultCode::SUCCESS)
      if (UIMng* ui = ObjMng::POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, kTitleNotice, kMsgBought);
    if (done) done();
  });
}

// --- the chip-equip popup's socket -------------------------------------------------------------

void Item_Deck_ChipEquip_List::SetData(EEquipType pos, int idx, std::function<void(int)> cb) {
  _equipPos = pos;
  _idx = idx;
  ClickCB = std::move(cb);
  Refresh();
}

// The lock state is whatever Show last found, so a socket that opens elsewhere stays untappable
// until the next Refresh.
void Item_Deck_ChipEquip_List::Refresh() { _isLock = ChipSocketRows::Show(Look(), _equipPos, _idx); }

void Item_Deck_ChipEquip_List::OnClick_BG() {
  if (!_isLock && ClickCB) ClickCB(_idx);
}

void Item_Deck_ChipEquip_List::OnClick_SlotBuy() {
  TutoCheck* tuto = TUTO();
  // When the tutorial check answers true, the tap ends before any purchase.
  if (tuto != nullptr && tuto->TouchCheckLock(TutoTouchCheckType::Lobby_Deck_ChipEquip, {4})) return;
  const engine::Ref<Item_Deck_ChipEquip_List> self(this);
  ChipSocketRows::BuySocket(_equipPos, _idx, [self] {
    if (self) self->Refresh();
  });
}

// --- the equipment detail popup's row ----------------------------------------------------------

void Item_Deck_EquipDetail_List::SetData_Chip(EEquipType pos, int idx, std::function<void()> cb) {
  _pos = pos;
  _idx = idx;
  _CB = std::move(cb);
  ItemLook::Show(ChipStat, true);
  ItemLook::Show(EquipStat, false);
  // Refresh reads _pos and _idx, so it has to follow their assignment.
  Refresh();
}

// The position, index and callback of an earlier socket use stay as they were; a stat line reads
// none of them.
void Item_Deck_EquipDetail_List::SetData_Equip(const std::string& title, const std::string& value) {
  ItemLook::Show(ChipStat, false);
  ItemLook::Show(EquipStat, true);
  if (EquipTitle != nullptr) EquipTitle->SetText(title);
  if (EquipValue != nullptr) EquipValue->SetText(value);
}

void Item_Deck_EquipDetail_List::Refresh() { ChipSocketRows::Show(Look(), _pos, _idx); }

void Item_Deck_EquipDetail_List::OnClick_ChipUnEquip() {
  WebMng* web = WEB();
  UserInfo* user = USER();
  if (web == nullptr || user == nullptr) return;
  const engine::Ref<Item_Deck_EquipDetail_List> self(this);
  // Chip index 0 empties the socket.
  web->SEND_REQ_DECK_CHIP_SET(user->DeckIdx, _pos, _idx, 0, [self](int32_t code) {
    if (!self || code != EResultCode::SUCCESS) return;
    // The row switches to the empty look directly, without a Refresh; on a refusal it keeps
    // showing the chip.
    ItemLook::Show(self->InfoObj, false);
    ItemLook::Show(self->NoEquipObj, true);
    if (self->_CB) self->_CB();
    // This step uses nothing of the row, so it still works if the callback has just removed it.
    if (MainMng* main = MAIN()) main->Notices().Check_Alram(EContentType::MyItem_Chip);
  });
}

void Item_Deck_EquipDetail_List::OnClick_SlotUnlock() {
  const engine::Ref<Item_Deck_EquipDetail_List> self(this);
  // Only this row is redrawn after a purchase; _CB is not told.
  ChipSocketRows::BuySocket(_pos, _idx, [self] {
    if (self) self->Refresh();
  });
}
