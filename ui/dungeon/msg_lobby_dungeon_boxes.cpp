/*
 * Runs two dungeon message boxes: one shows the current buffs and swaps them through an advert
 * purchase, the other sells extra tries. Both draw from the player's record in SetUI and buy
 * through UserInfo::BuyItem, with _sending blocking a second press until the reply. The buff box
 * stays open and redraws after a refresh, while the tries box closes once the purchase succeeds.
 */
#include "ui/dungeon/msg_lobby_dungeon_boxes.h"

#include "battle/values/game_value.h"
#include "core/managers/content_notices.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "ui/items/item_info.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"

void Msg_Lobby_Dungeon_Buff::SetUI() {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user != nullptr && td != nullptr) {
    const std::vector<int32_t>& buffs = user->GetDungeonStage().Buffs;
    for (std::size_t i = 0; i < Cards.size(); ++i) {
      Item_Dungeon_BuffCard* card = Cards[i];
      if (card == nullptr) continue;
      // Card i shows buff i. With three cards and two buffs the third finds no row and is hidden,
      // as is a card whose buff id has no table row.
      const TBuffOptionInfoData* row = i < buffs.size() ? td->Get_TBuffOptionInfo(buffs[i]) : nullptr;
      ItemLook::Show(card->GetObject(), row != nullptr);
      if (row != nullptr) card->SetData(*row, static_cast<int>(i));
    }
    if (RefreshItem != nullptr && RefreshItem->Icon != nullptr) {
      if (const auto icon = GameValue::GetPriceIcon(*td, EPriceType::ADs, 0, false)) RefreshItem->Icon->sprite = *icon;
    }
    const ShopBuyInfo& refresh = user->GetBuyInfo(static_cast<int32_t>(EShopIdx::Dungeon_BuffRefresh_ADs));
    ItemLook::Show(RefreshBtn, !refresh.IsMaxBuy(*user));
  }
  MsgBoxBase::SetUI();
}

// Works in two steps: the purchase, then a fresh read of the dungeon's state, since the cards are
// drawn from the stored buffs. _sending stays set across both, so no second refresh can start
// between them.
void Msg_Lobby_Dungeon_Buff::OnClick_Refresh() {
  UserInfo* user = USER();
  if (user == nullptr || _sending || IsClosing()) return;
  _sending = true;
  const engine::Ref<Msg_Lobby_Dungeon_Buff> self(this);
  user->BuyItem(static_cast<int32_t>(EShopIdx::Dungeon_BuffRefresh_ADs), [self](int result) {
    if (!self) return;
    WebMng* web = ManagerLocator::WEB();
    if (result != EResultCode::SUCCESS || web == nullptr) {
      self->_sending = false;
      return;
    }
    // The result code is not looked at: the box redraws from whatever the record holds, unless it
    // is already closing.
    web->SEND_REQ_DUNGEON_INFO([self](int32_t) {
      if (!self) return;
      self->_sending = false;
      if (!self->IsClosing()) self->SetUI();
    }, true);
  });
}

void Msg_Lobby_Dungeon_BuyCount::SetUI() {
  UserInfo* user = USER();
  if (user != nullptr) {
    constexpr auto kRow = static_cast<int32_t>(EShopIdx::Dungeon_BuyCnt_Cash);
    if (Price != nullptr) Price->SetPrice(kRow, Item_Price::PriceFormat::Auto);
    ShopBuyInfo& info = user->GetBuyInfo(kRow);
    const TShopInfoData* row = info.TData(*user);
    if (BuyBtn != nullptr && row != nullptr) {
      // The price depends on how many were already bought. Holding exactly the price keeps the
      // button enabled; one less disables it.
      const int32_t price = row->m_Price.GetPrice(info.GetBuyCnt(*user), 1);
      BuyBtn->SetDisable(user->GetItemCnt(row->m_Price.Value) < price);
    }
  }
  MsgBoxBase::SetUI();
}

void Msg_Lobby_Dungeon_BuyCount::OnClick_Buy() {
  UserInfo* user = USER();
  if (user == nullptr || _sending || IsClosing()) return;
  _sending = true;
  const engine::Ref<Msg_Lobby_Dungeon_BuyCount> self(this);
  user->BuyItem(static_cast<int32_t>(EShopIdx::Dungeon_BuyCnt_Cash), [self](int result) {
    if (!self) return;
    // Cleared before the result is checked, so a refused purchase leaves the box open for another
    // try.
    self->_sending = false;
    if (result != EResultCode::SUCCESS) return;
    if (MainMng* main = ManagerLocator::MAIN()) main->Notices().Check_Alram(EContentType::Dungeon);
    if (UIMng* ui = ManagerLocator::POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, kMsgBought);
    self->Close(0);
  });
}
