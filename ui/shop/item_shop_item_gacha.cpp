/*
 * Turns the rows of one draw box into a single shop entry and runs its purchases. SetData sorts
 * the rows, picks one per way of paying and listens for changes of the price items; SetUI then
 * draws the advert, single and multi buttons from those picks. A click chooses its row again from
 * what the user holds, sends the buy, and BuyEnd shows the rewards and redraws. TShop is shared
 * state: SetUI moves it to the row last priced, and the draw effect takes its box value from
 * there. Update touches nothing but the advert count-down, which runs while TimerIdx is set.
 */
#include "ui/shop/item_shop_item_gacha.h"

#include <algorithm>
#include <cstdio>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_config.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "tables/item_tables.h"
#include "tables/tool_data.h"
#include "user/records/shop_buy_info.h"
#include "user/user_info.h"
#include "user/util/utile_class_text.h"

// Works on the caller's vector in place: afterwards it holds no nulls and is in display order,
// which is what lets SetData and SetUI take AllList.front() as the leading row. Rows that fit no
// mode stay in the vector and still count towards the total of buys. Example: a key row of order
// 1, a coin row of order 2 and a second key row of order 3 give Key for the first and Goods for
// the second, while the third gets no entry.
std::map<Item_Shop_Item_Gacha::PriceMode, const TShopInfoData*> Item_Shop_Item_Gacha::SetTDatas(std::vector<const TShopInfoData*>& rows,
                                                                                                const ToolData& td) {
  std::erase(rows, nullptr);
  std::stable_sort(rows.begin(), rows.end(), [](const TShopInfoData* a, const TShopInfoData* b) {
    return a->m_SortingOrder != b->m_SortingOrder ? a->m_SortingOrder < b->m_SortingOrder : a->m_Idx < b->m_Idx;
  });
  std::map<PriceMode, const TShopInfoData*> modes;
  for (const TShopInfoData* row : rows) {
    PriceMode mode = PriceMode::None;
    const PriceInfo& price = row->m_Price;
    // An item price below 1, or one whose item is not in the tables, leaves the mode at None, so
    // the row cannot be picked for a button.
    if (price.Type == EPriceType::Item && price.Cnt >= 1) {
      if (const TItemInfoData* item = td.Get_TItemInfo(price.Value))
        mode = item->Type == EItemType::Coin || item->Type == EItemType::Cash ? PriceMode::Goods : PriceMode::Key;
    } else if (price.Type == EPriceType::ADs) {
      mode = PriceMode::ADs;
    }
    if (mode != PriceMode::None) modes.emplace(mode, row);  // the first of a mode wins
  }
  return modes;
}

// For a positive cycle the result runs from 1 to the cycle. With a cycle of 10, 23 buys leave 10 -
// 3 = 7, and 20 buys leave 10, not 0, because the next cycle has already begun. The early return
// keeps a cycle of 0 away from the modulo.
int64_t Item_Shop_Item_Gacha::CycleLeft(int64_t totalBuys, int32_t cycle) {
  if (cycle == 0) return -totalBuys;
  return cycle - totalBuys % cycle;
}

int32_t Item_Shop_Item_Gacha::PackSize() const {
  const WebMng* web = WEB();
  return web != nullptr ? web->GetConfigValue_int(WebConfig::GACHA_MULTIBUY_PACK_SIZE) : 0;
}

// Without the tables nothing changes and the entry keeps its former rows. An empty list clears the
// row pointers, and SetUI then returns before drawing.
void Item_Shop_Item_Gacha::SetData(const std::vector<const TShopInfoData*>& rows) {
  const ToolData* td = TDATA();
  if (td == nullptr) return;
  AllList = rows;
  DIC_TDatas = SetTDatas(AllList, *td);
  TShop = AllList.empty() ? nullptr : AllList.front();
  TData = TShop;
  TStart = TShop;
  // A price item's change redraws the entry; each item is listened to once however often it fills.
  Unsubscribe();
  if (MainMng* main = MAIN()) {
    const engine::Ref<Item_Shop_Item_Gacha> self(this);
    for (const auto& [mode, row] : DIC_TDatas) {
      if (row->m_Price.Type == EPriceType::ADs) continue;
      const int key = ShopPriceItemIdx(row->m_Price);
      // Two modes may be priced in the same item; a second listener for it would redraw the entry
      // twice per change.
      if (std::any_of(m_ResListeners.begin(), m_ResListeners.end(), [key](const auto& l) { return l.first == key; })) continue;
      m_ResListeners.emplace_back(key, main->Notices().Add_ResChangeAction(key, [self](int64_t, int64_t, bool) {
        if (self != nullptr) self->SetUI();
      }));
    }
  }
  SetUI();
}

// Clears the list even when the manager is no longer valid, so a stale listener id can't be
// removed twice or mistaken for a live one.
void Item_Shop_Item_Gacha::Unsubscribe() {
  if (MainMng::IsValid()) {
    for (const auto& [key, id] : m_ResListeners) MainMng::Instance().Notices().Remove_ResChangeAction(key, id);
  }
  m_ResListeners.clear();
}

void Item_Shop_Item_Gacha::OnDestroy() {
  Unsubscribe();
  Item_Shop_Item_Base::OnDestroy();
}

// Chosen afresh on each call, so the single and the multi button can differ: with 7 keys and a
// pack size of 10, the single draw pays in keys and the multi draw in goods. Null means the draw
// can't be paid for: too few keys and no goods row.
const TShopInfoData* Item_Shop_Item_Gacha::GetShopInfo(bool multi) const {
  const UserInfo* user = USER();
  const auto key = DIC_TDatas.find(PriceMode::Key);
  const int64_t need = multi ? PackSize() : 1;
  // Keys are counted in draws, not in the price amount.
  if (key != DIC_TDatas.end() && user != nullptr && user->GetItemCnt(key->second->m_Price.Value) >= need) return key->second;
  const auto goods = DIC_TDatas.find(PriceMode::Goods);
  return goods != DIC_TDatas.end() ? goods->second : nullptr;
}

void Item_Shop_Item_Gacha::SetUI() {
  const ToolData* td = TDATA();
  UserInfo* user = USER();
  if (td == nullptr || user == nullptr || AllList.empty()) return;
  // Back to the leading row first, since an earlier run left TShop on whichever row was priced
  // last, and name, description and cycle are read from it.
  TShop = AllList.front();
  std::vector<std::string> lines;
  {
    const std::string desc = TShop->GetDesc(*td);
    std::size_t start = 0;
    // Pushes a line before testing for the end, so even an empty description yields one line and
    // lines.front() below is valid. A carriage return before the break is dropped: "a\r\nb" gives
    // "a" and "b".
    for (std::size_t at = desc.find('\n'); ; at = desc.find('\n', start)) {
      std::string line = desc.substr(start, at == std::string::npos ? std::string::npos : at - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
      if (at == std::string::npos) break;
      start = at + 1;
    }
  }
  if (Name != nullptr) Name->SetText(TShop->GetName(*td));
  if (Desc != nullptr) Desc->SetText(lines.front());
  int64_t total = 0;
  // Buys are summed over all rows of the box, so draws paid in keys, in goods or by advert advance
  // the same cycle.
  for (const TShopInfoData* row : AllList) total += user->GetBuyInfo(row->m_Idx).TotalCnt;
  const int32_t cycle = TShop->m_Values[0];
  if (OpenDesc != nullptr) {
    ShopSetShown(OpenDesc->GetObject(), lines.size() > 1);
    // The second line of the description is a format string that receives the draws left.
    if (lines.size() > 1) OpenDesc->SetText(Utile_Class_Text::StringFormat(lines[1], {CycleLeft(total, cycle)}));
  }
  // The advert draw.
  const auto ad = DIC_TDatas.find(PriceMode::ADs);
  // Reset on each redraw, so Update stops counting unless the advert row turns out to be sold out
  // below.
  TimerIdx = 0;
  if (ADPrice != nullptr) ShopSetShown(ADPrice->GetObject(), ad != DIC_TDatas.end());
  if (ad != DIC_TDatas.end()) {
    const bool sold = user->GetBuyInfo(ad->second->m_Idx).IsSoldOut(*user);
    if (ADPrice != nullptr) {
      ADPrice->SetPrice(ad->second->m_Idx, Item_Price::PriceFormat::Price);
      if (auto* button = ADPrice->GetObject()->GetComponent<engine::ui::Button>()) button->interactable = !sold;
    }
    ShopSetShown(ADDisable, sold);
    if (sold && ADTimer != nullptr) {
      ShopSetShown(ADTimer->GetObject(), true);
      TimerIdx = ad->second->m_Idx;
    }
  }
  // Cover and price tag are opposites: the tag shows when a row can pay and the count is at least
  // 1, otherwise the cover does. The price is worked out from the buys already made and the number
  // of draws.
  const auto drawPrice = [&](Item_Price* widget, engine::Object* cover, bool multi, int32_t cnt) {
    const TShopInfoData* row = GetShopInfo(multi);
    ShopSetShown(cover, row == nullptr || cnt < 1);
    if (widget == nullptr) return;
    ShopSetShown(widget->GetObject(), row != nullptr && cnt >= 1);
    if (row == nullptr || cnt < 1) return;
    const int64_t price = row->m_Price.GetPrice(user->GetBuyInfo(row->m_Idx).GetBuyCnt(*user), cnt);
    widget->SetPrice(row->m_Price.Type, row->m_Price.Value, price, price, "#ff772b", "#9ae03b", Item_Price::PriceFormat::Price);
    // The multi draw is priced after the single one, so its row is the one that stays when both
    // tags are drawn.
    TShop = row;
  };
  drawPrice(OnePrice, OneDisable, false, 1);
  // No multi draw below one draw a pack.
  drawPrice(MultiPrice, MultiDisable, true, PackSize());
}

void Item_Shop_Item_Gacha::Update() {
  if (TimerIdx == 0 || ADTimer == nullptr) return;
  UserInfo* user = USER();
  if (user == nullptr) return;
  // The remaining time is in milliseconds and is held at 0 once it has run out. Example: 3725000
  // becomes 3725 seconds and shows as 01:02:05.
  const int64_t left = std::max<int64_t>(0, user->GetBuyInfo(TimerIdx).GetRemainingTime(*user)) / 1000;
  char text[16];
  std::snprintf(text, sizeof(text), "%02d:%02d:%02d", static_cast<int>(left / 3600 % 24), static_cast<int>(left / 60 % 60),
                static_cast<int>(left % 60));
  ADTimer->SetText(text);
}

void Item_Shop_Item_Gacha::OnClick_ADBuy() {
  UserInfo* user = USER();
  const auto ad = DIC_TDatas.find(PriceMode::ADs);
  if (user == nullptr || ad == DIC_TDatas.end()) return;
  const engine::Ref<Item_Shop_Item_Gacha> self(this);
  user->BuyItem_Gacha({{ad->second, 1}}, [self](int result, const std::vector<RewardInfo>& rewards) {
    if (self != nullptr) self->BuyEnd(result, rewards);
  });
}

// The row is looked up at the click instead of being taken from the last drawing, so it matches
// the keys held now. A count below 1 ends here, which covers a pack size that isn't configured; a
// pack size of 1 pays like a single draw.
void Item_Shop_Item_Gacha::PaidBuy(int32_t cnt) {
  UserInfo* user = USER();
  if (user == nullptr || cnt < 1) return;
  const TShopInfoData* row = GetShopInfo(cnt > 1);
  if (row == nullptr) return;
  if (!user->CheckPrice(user->GetBuyInfo(row->m_Idx), row->m_Price, cnt)) return;
  const engine::Ref<Item_Shop_Item_Gacha> self(this);
  user->BuyItem_Gacha({{row, cnt}}, [self](int result, const std::vector<RewardInfo>& rewards) {
    if (self != nullptr) self->BuyEnd(result, rewards);
  });
}

// Result 0 is the one that shows rewards. The redraw follows in both cases, and comes second
// because StartResultAction reads TShop, which SetUI may move to another row.
void Item_Shop_Item_Gacha::BuyEnd(int result, const std::vector<RewardInfo>& rewards) {
  if (result == 0) StartResultAction(rewards);
  SetUI();
}

void Item_Shop_Item_Gacha::StartResultAction(const std::vector<RewardInfo>& rewards) {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  ui->CloseLastPopup(PopupName::Result_RewardList_Gacha);  // a buy-again replaces the open list
  const engine::Ref<Item_Shop_Item_Gacha> self(this);
  // Holds its own copy of the rewards, because it may run from the effect's closing callback,
  // after the caller's reference has ended. Popup manager and entry are checked again at that
  // point for the same reason.
  const auto showResult = [self, rewards] {
    UIMng* popups = POPUP();
    if (popups == nullptr || self == nullptr) return;
    popups->Set_Popup(PopupName::Result_RewardList_Gacha,
                      [self](int, PopupBase*) {
                        if (self != nullptr) self->SetUI();
                      },
                      {std::any(rewards), std::any(self.Get())});
  };
  // The draw effect plays first where there is one; until then the list shows at once.
  const int32_t box = TShop != nullptr ? TShop->m_GroupValue : 0;
  if (ui->Set_Popup(PopupName::Gacha_Effect, [showResult](int, PopupBase*) { showResult(); }, {std::any(rewards), std::any(box)}) == nullptr)
    showResult();
}

// The box is handed the address of the user's buy record for the leading row, not a copy, so that
// record must stay in place while the box reads it.
void Item_Shop_Item_Gacha::OnClick_Info() {
  UIMng* ui = POPUP();
  UserInfo* user = USER();
  if (ui == nullptr || user == nullptr || AllList.empty()) return;
  if (ui->Set_MsgBox(PopupName::Msg_GachaInfo, {}, {std::any(&user->GetBuyInfo(AllList.front()->m_Idx))}) == nullptr)
    engine::Log::Info("[Shop] the draw information box is not there yet");
}
