/*
 * Lists the cash shop's goods as packs made from a template and closes itself after a pack reports
 * result 0. SetData wraps the caller's end callback and rebuilds the list; a purchase result
 * returns through BuyResultCB. Every close from here passes the _closing guard.
 */
#include "ui/boxes/msg_cash_shop.h"

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tables/tool_data.h"
#include "ui/lobby/main_play.h"
#include "ui/shop/item_shop_item.h"
#include "ui/shop/lobby_timedeal_diapack.h"
#include "user/user_info.h"

void Msg_CashShop::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  // Reset on each opening; otherwise a box used again could not close.
  _closing = false;
  // Once the opener has heard of the close, a cash package may be offered.
  PopupEndCB end = [cb = std::move(cb)](int result, PopupBase* box) {
    if (cb) cb(result, box);
    if (UserInfo* user = ManagerLocator::USER()) user->CheckCashPackageOnShopClose(&Lobby_Timedeal_DiaPack::ShowCashPackage);
  };
  MsgBoxBase::SetData(pos, popup, std::move(end), std::move(aobjValue));
  const ToolData* td = TDATA();
  MainMng* main = MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  // The box is already open at this point; without tables or templates it just gets no title or
  // new packs.
  if (td == nullptr || templates == nullptr) return;
  SetMsg(GameValue::GetUIString(*td, 500034), "");
  TDatas = td->GetShopGroupInfos(EShopGroupType::Cash);
  for (Item_Shop_Item_Cash* item : Items) {
    // Detached first, so the old packs no longer sit under the panel when the new ones load.
    item->GetObject()->SetParent(nullptr, false);
    item->GetObject()->Destroy();
  }
  Items.clear();
  const engine::Ref<Msg_CashShop> self(this);
  for (const TShopInfoData* row : TDatas) {
    engine::Object* made = templates->Load(Template, LoadPanel != nullptr ? LoadPanel : GetObject());
    auto* item = made != nullptr ? made->GetComponent<Item_Shop_Item_Cash>() : nullptr;
    if (item == nullptr) {
      engine::Log::Warn("[Shop] no gem pack template \"{}\"", Template);
      // All rows use the same template, so one failure ends the loop.
      break;
    }
    made->SetName("Good" + std::to_string(row->m_Idx));
    item->SetData(*row, [self](int result, Item_Shop_Item_Cash* pack) {
      if (self != nullptr) self->BuyResultCB(result, pack);
    });
    Items.push_back(item);
  }
}

void Msg_CashShop::BuyResultCB(int result, Item_Shop_Item_Cash* item) {
  (void)item;
  // Any other result leaves the shop open.
  if (result == 0) Close(0);
}

void Msg_CashShop::OnClick_GoShop() {
  Close(0);
  UIMng* ui = POPUP();
  // The cast gives null when the main UI is not the lobby, and then the box only closes.
  if (auto* lobby = ui != nullptr ? dynamic_cast<MAIN_Play*>(ui->GetMainUI()) : nullptr) lobby->OnClick_Shop();
}

void Msg_CashShop::Close(int result) {
  // A second close is ignored until SetData runs again.
  if (_closing) return;
  _closing = true;
  MsgBoxBase::Close(result);
}
