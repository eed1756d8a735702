/*
 * Switches between two buttons by the player's store purchase count: one leads to the shop, the
 * other claims the reward of the offer row passed at opening. SetData stores the row and a copy of
 * its reward, SetUI chooses the button, and a claim goes through the user's BuyItem, whose
 * callback closes the box or redraws it. A missing row counts as sold out, so the claim stops
 * before it would read one.
 */
#include "ui/dungeon/msg_lobby_first_pay.h"

#include <any>
#include <utility>

#include "core/managers/ui_mng.h"
#include "core/net/result_codes.h"
#include "tables/shop_tables.h"
#include "ui/items/item_info.h"
#include "ui/lobby/main_play.h"
#include "user/user_info.h"

void Msg_Lobby_FirstPay::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  // The pointer form of any_cast gives null for another stored type, so the caller must pass
  // exactly a const TShopInfoData*.
  const auto* row = aobjValue.empty() ? nullptr : std::any_cast<const TShopInfoData*>(&aobjValue[0]);
  TData = row != nullptr ? *row : nullptr;
  _reward = TData != nullptr ? TData->Reward : RewardInfo{};
  const engine::Ref<Msg_Lobby_FirstPay> self(this);
  if (item != nullptr) {
    ItemLook::Show(item->GetObject(), TData != nullptr);
    if (TData != nullptr)
      item->SetData(&_reward, true, Item_Item_Icon::CntFormat::X, [self](const RewardInfo& reward) {
        if (self) self->OnClick_RewardInfo(reward);
      });
  }
  // Comes last because it moves the arguments away, and row points into them.
  MsgBoxBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

bool Msg_Lobby_FirstPay::HasIAPPurchase() const {
  const UserInfo* user = USER();
  return user != nullptr && user->iap_count > 0;
}

bool Msg_Lobby_FirstPay::IsSoldOut() const {
  UserInfo* user = USER();
  return user == nullptr || TData == nullptr || user->GetBuyInfo(TData->m_Idx).IsSoldOut(*user);
}

void Msg_Lobby_FirstPay::SetUI() {
  const bool bought = HasIAPPurchase();
  if (Btn != nullptr) ItemLook::Show(Btn->GetObject(), !bought);
  if (ReceiveBtn != nullptr) {
    ItemLook::Show(ReceiveBtn->GetObject(), bought);
    ReceiveBtn->SetBtnInteractable(!IsSoldOut());
  }
  MsgBoxBase::SetUI();
}

void Msg_Lobby_FirstPay::OnClick_GoShop() {
  if (IsClosing()) return;
  Close(0);
  if (UIMng* ui = POPUP())
    if (auto* lobby = dynamic_cast<MAIN_Play*>(ui->GetMainUI())) lobby->StateChange(MAIN_Play::MenuItem::Shop);
}

void Msg_Lobby_FirstPay::OnClick_Receive() {
  UserInfo* user = USER();
  if (user == nullptr || _sending || IsClosing()) return;
  if (IsSoldOut()) {
    Close(0);
    return;
  }
  if (!HasIAPPurchase()) {
    OnClick_GoShop();
    return;
  }
  // Set before the request so that a second press is ignored; the callback clears it first, which
  // lets a failed claim be tried again.
  _sending = true;
  const engine::Ref<Msg_Lobby_FirstPay> self(this);
  user->BuyItem(user->GetBuyInfo(TData->m_Idx), [self](int result) {
    if (!self) return;
    self->_sending = false;
    if (result == EResultCode::SUCCESS) {
      self->Close(0);
      return;
    }
    if (!self->IsClosing()) self->SetUI();
  }, 0);
}

void Msg_Lobby_FirstPay::OnClick_RewardInfo(const RewardInfo& reward) {
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, {}, {reward, false});
}
