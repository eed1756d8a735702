/*
 * Draws the goods of the shop and sends their purchases. SetData keeps a row as TStart and TData,
 * CheckNextInfo moves TData past sold-out rows, and the virtual SetUI draws whatever TData then
 * points to; a successful buy repeats the last two steps. Limits and sold-out states are read from
 * the player's buy record at each redraw, so a widget shows a change once SetUI runs again. Popups
 * and buy requests answer later, so their callbacks hold an engine::Ref and test it before
 * touching the widget.
 */
#include "ui/shop/item_shop_item.h"

#include <algorithm>
#include <set>

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/settings.h"
#include "engine/ui/selectable.h"
#include "tables/item_tables.h"
#include "tables/tool_data.h"
#include "ui/boxes/msg_box_base.h"
#include "user/records/shop_buy_info.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"

namespace {

void SetShown(engine::Object* object, bool on) { ShopSetShown(object, on); }
// The null check has to come before GetObject; the check in ShopSetShown would be too late for a
// null component.
void SetShown(engine::Component* component, bool on) {
  if (component != nullptr) ShopSetShown(component->GetObject(), on);
}
// Removes "\r\n" pairs and puts no space in their place; a lone "\n" stays. The search restarts at
// the front, so a pair that forms when another is cut out goes too.
std::string RemoveLineBreaks(std::string text) {
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n")) text.erase(at, 2);
  return text;
}

}  // namespace

void ShopSetShown(engine::Object* object, bool on) {
  if (object != nullptr && object->ActiveSelf() != on) object->SetActive(on);
}

bool ShopHasFreeGood(UserInfo& user, const std::vector<const TShopInfoData*>& rows) {
  return std::any_of(rows.begin(), rows.end(), [&user](const TShopInfoData* row) {
    // Free means price type None here; an advert good does not count, and an empty list gives
    // false.
    return row != nullptr && row->m_Price.Type == EPriceType::None && !user.GetBuyInfo(row->m_Idx).IsSoldOut(user);
  });
}

int32_t ShopSalePrice(const PriceInfo& price, int32_t buyCnt) {
  const int64_t p = price.GetPrice(buyCnt, 1);
  // Dividing by 500 and multiplying by 5 takes the percentage and rounds down to a multiple of 5
  // in one go: price 1990 at Sale 70 gives 139300 / 500 = 278, then 1390. The product is formed in
  // 64 bits, so a large price does not overflow before the division.
  return static_cast<int32_t>((p * price.Sale) / 500 * 5);
}

int32_t ShopPriceItemIdx(const PriceInfo& price) {
  return price.Type == EPriceType::Item ? price.Value : static_cast<int32_t>(EItemIdx::Coin);
}

// --- the base ------------------------------------------------------------------------------------

ShopBuyInfo& Item_Shop_Item_Base::BuyInfo() const {
  UserInfo* user = USER();
  // Player and row are preconditions for the caller to check, as IsSoldOut does: an assert is
  // compiled out under NDEBUG.
  assert(user != nullptr && TData != nullptr && "Item_Shop_Item_Base::BuyInfo without player or row");
  return user->GetBuyInfo(TData->m_Idx);
}

bool Item_Shop_Item_Base::IsSoldOut() const {
  const UserInfo* user = USER();
  // Without a player or a row the good counts as not sold out.
  return user != nullptr && TData != nullptr && BuyInfo().IsSoldOut(*user);
}

void Item_Shop_Item_Base::SetData(const TShopInfoData& row) {
  // Only the address is kept, so the row must outlive the widget. TStart stays at the head of the
  // chain while TData moves along it.
  TData = &row;
  TStart = &row;
  CheckNextInfo();
  SetUI();
}

void Item_Shop_Item_Base::SetUI() {
  SetSaleUI();
  SetBonusUI();
}

// Walks forward from the current TData, not from TStart, so after a buy it goes on from the good
// just shown. With 10 leading to 11 and 11 to 12, a sold-out 10 and an open 11 leave TData at 11.
void Item_Shop_Item_Base::CheckNextInfo() {
  const ToolData* td = TDATA();
  const UserInfo* user = USER();
  if (td == nullptr || user == nullptr || TData == nullptr) return;
  // The starting row counts as seen, so a row that links to itself or back to an earlier one ends
  // the loop instead of running forever.
  std::set<int> seen{TData->m_Idx};
  bool endOfChain = false;
  while (IsSoldOut()) {
    // A next index of 0 or less is the normal end of a chain and is not logged; a positive one
    // that finds no row, or a row already passed, is.
    const TShopInfoData* next = TData->m_NextIdx > 0 ? td->GetShopInfo(TData->m_NextIdx) : nullptr;
    if (next == nullptr || !seen.insert(next->m_Idx).second) {
      // The chain ends here, at a missing row or at one it already passed.
      if (TData->m_NextIdx > 0)
        engine::Log::Warn("[Shop] the chain of shop row {} stops at row {}", TStart->m_Idx, TData->m_NextIdx);
      endOfChain = true;
      break;
    }
    TData = next;
  }
  // Being sold out is not enough to go back to the head: the last row must also have reached its
  // buy limit. Otherwise TData stays on that last row.
  if (endOfChain && BuyInfo().IsMaxBuy(*user)) TData = TStart;
}

void Item_Shop_Item_Base::OnClick_RewardInfo(const RewardInfo& reward) {
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, {}, {std::any(reward), std::any(false)});
}

const TItemInfoData* Item_Shop_Item_Base::GetSkinBox() const {
  const ToolData* td = TDATA();
  if (td == nullptr || TData == nullptr || TData->Reward.Type != ERewardType::Item) return nullptr;
  const TItemInfoData* item = td->Get_TItemInfo(TData->Reward.Idx);
  // A non-null result also proves that the tables and TData are set. GetSkinBoxPick and
  // GetViewReward rely on this when they dereference them without a check of their own.
  return item != nullptr && item->Type == EItemType::Select ? item : nullptr;
}

std::string Item_Shop_Item_Base::GetSkinBoxPickKey(int64_t userNo, int32_t shopIdx) {
  // User and shop row are both in the key, so two players on one device, or two goods with the
  // same box, keep separate picks: user 42 and row 1001 give "42_SkinBoxPick_1001". Changing the
  // format would orphan the picks already stored.
  return std::to_string(userNo) + "_SkinBoxPick_" + std::to_string(shopIdx);
}

namespace {
const TGachaData* SkinBoxRow(const ToolData& td, const TItemInfoData& box, int32_t pick) {
  const TGachaGroupData* group = td.Get_TGachaGroup(box.Value[0]);
  if (group == nullptr) return nullptr;
  for (const TGachaData* row : group->m_Datas) {
    // A pick is the Idx of the reward itself, not a position in the draw group.
    if (row != nullptr && row->m_Info.Idx == pick) return row;
  }
  return nullptr;
}
}  // namespace

int32_t Item_Shop_Item_Base::GetSkinBoxPick() const {
  const TItemInfoData* box = GetSkinBox();
  const MainMng* main = MAIN();
  const UserInfo* user = USER();
  if (box == nullptr || main == nullptr || user == nullptr || main->GetSettings() == nullptr) return 0;
  const int32_t pick = main->GetSettings()->GetInt(GetSkinBoxPickKey(user->UserNo, TData->m_Idx), 0);
  if (pick <= 0) return 0;
  return SkinBoxRow(*TDATA(), *box, pick) != nullptr ? pick : 0;  // a stale pick counts as none
}

void Item_Shop_Item_Base::OpenSkinBoxPick(std::function<void(int32_t)> cb) {
  const TItemInfoData* box = GetSkinBox();
  UIMng* ui = POPUP();
  // Returns without calling cb, so callers check GetSkinBox first.
  if (box == nullptr) return;
  const engine::Ref<Item_Shop_Item_Base> self(this);
  // The pick box writes the reward it settled on into `select` and closes with 1.
  auto select = std::make_shared<int32_t>(0);
  MsgBoxBase* opened =
      ui != nullptr ? ui->Set_MsgBox(PopupName::Msg_LuckyDraw_CeilPick,
                                     [self, cb, select](int result, PopupBase*) {
                                       // Any result but 1 is a cancel, even if a reward was
                                       // already written into select.
                                       const int32_t pick = result == 1 ? *select : 0;
                                       // The pick is stored before cb runs, because cb may redraw
                                       // the widget and that reads the pick back from the
                                       // settings. If the widget is gone or storing fails, cb
                                       // still gets the pick.
                                       if (pick > 0 && self != nullptr && self->TData != nullptr) {
                                         MainMng* main = MAIN();
                                         const UserInfo* user = USER();
                                         if (main != nullptr && main->GetSettings() != nullptr && user != nullptr) {
                                           main->GetSettings()->SetInt(GetSkinBoxPickKey(user->UserNo, self->TData->m_Idx), pick);
                                           if (!main->GetSettings()->Flush()) engine::Log::Warn("[Shop] the skin-box pick could not be stored");
                                         }
                                       }
                                       if (cb) cb(pick > 0 ? pick : 0);
                                     },
                                     {std::any(box), std::any(GetSkinBoxPick()), std::any(select)})
                    : nullptr;
  // With no popup there is no close event, so cb is told 0 here and the caller is not left
  // waiting.
  if (opened == nullptr) {
    engine::Log::Warn("[Shop] the skin-box pick cannot open: nothing is bought");
    if (cb) cb(0);
  }
}

RewardInfo Item_Shop_Item_Base::GetViewReward() const {
  const int32_t pick = GetSkinBoxPick();
  if (pick > 0) {
    // Dereferencing the box is sound because a pick above 0 is returned only when GetSkinBox found
    // one.
    if (const TGachaData* row = SkinBoxRow(*TDATA(), *GetSkinBox(), pick)) return row->m_Info;
  }
  return TData != nullptr ? TData->Reward : RewardInfo{};
}

void Item_Shop_Item_Base::OnClick() {
  UserInfo* user = USER();
  if (user == nullptr || TData == nullptr) return;
  // The pick is asked for when the good is a skin box, none is stored yet and CheckPrice accepts
  // the price. In other cases the tap goes straight to Buy, with 0 when there is no pick.
  if (GetSkinBox() != nullptr && GetSkinBoxPick() <= 0 && user->CheckPrice(TData->m_Price)) {
    const engine::Ref<Item_Shop_Item_Base> self(this);
    OpenSkinBoxPick([self](int32_t pick) {
      if (self == nullptr) return;
      // Redrawn even after a cancel, but a pick of 0 buys nothing.
      self->SetUI();
      if (pick > 0) self->Buy(pick);
    });
    return;
  }
  Buy(GetSkinBoxPick());
}

void Item_Shop_Item_Base::Buy(int32_t pick) {
  UserInfo* user = USER();
  const WebMng* web = WEB();
  if (user == nullptr || TData == nullptr) return;
  // One buy per tap: while a request is on its way the button does nothing.
  if (web != nullptr && web->IsNetConnect()) return;
  const engine::Ref<Item_Shop_Item_Base> self(this);
  user->BuyItem(BuyInfo(), [self](int result) {
    // Result 0 is success; any other leaves row and drawing as they were.
    if (self == nullptr || result != 0) return;
    // The chain moves before the redraw, since SetUI draws TData and the buy may just have sold
    // that row out.
    self->CheckNextInfo();
    self->SetUI();
  }, pick);
}

// --- coins and other goods -----------------------------------------------------------------------

void Item_Shop_Item_Coin::SetUI() {
  const ToolData* td = TDATA();
  const UserInfo* user = USER();
  if (td == nullptr || user == nullptr || TData == nullptr) return;
  if (Name != nullptr) Name->SetText(TData->GetName(*td));
  if (Desc != nullptr) Desc->SetText(TData->GetDesc(*td));
  const bool sold = IsSoldOut();
  // An advert good uses the free tag as well, but the red dot below is kept for price type None.
  const bool free = TData->m_Price.Type == EPriceType::None || TData->m_Price.Type == EPriceType::ADs;
  SetShown(FreePrice, free);
  SetShown(Price, !free);
  if (Item_Price* shown = free ? FreePrice : Price) shown->SetPrice(TData->m_Idx, Item_Price::PriceFormat::Price);
  SetShown(SoldOut, sold);
  SetShown(Alram, TData->m_Price.Type == EPriceType::None && !sold);
  if (Cnt != nullptr) Cnt->SetText(std::to_string(TData->Reward.Cnt));
  // Shows what is left and the total: Limit 5 with 2 bought passes 3 and 5. A Limit of 0 or less
  // hides the text.
  if (LimitCnt != nullptr) {
    if (TData->Limit > 0)
      LimitCnt->SetText(GameValue::GetUIString(*td, 500044, {TData->Limit - BuyInfo().GetBuyCnt(*user), TData->Limit}));
    SetShown(LimitCnt, TData->Limit > 0);
  }
  SetSaleUI();
  SetBonusUI();
}

void Item_Shop_Item_Coin::SetSaleUI() {
  const ToolData* td = TDATA();
  const UserInfo* user = USER();
  if (td == nullptr || user == nullptr || TData == nullptr) return;
  // Goods sold out hide their sale; the kinds below keep it.
  const bool keepWhenSold = dynamic_cast<Item_Shop_Item_Limit*>(this) != nullptr || dynamic_cast<Item_Shop_Item_Normal*>(this) != nullptr ||
                            dynamic_cast<Item_Shop_Item_ClearPkg*>(this) != nullptr;
  // At the same Sale above 0, a sold-out coin or gem good loses its decoration while a sold-out
  // limit, plain or stage-clear good keeps it.
  const bool onSale = TData->m_Price.Sale > 0 && (keepWhenSold || !IsSoldOut());
  for (engine::Object* deco : SaleActive_) SetShown(deco, onSale);
  // The decoration was switched off above, so the label and price can keep their old text.
  if (!onSale) return;
  if (SaleText_ != nullptr) SaleText_->SetText(RemoveLineBreaks(GameValue::GetUIString(*td, SaleStringIdx_, {TData->m_Price.Sale})));
  // The count bought so far goes in, as the price of the next buy can depend on it.
  if (SalePrice_ != nullptr) SalePrice_->SetText(std::to_string(ShopSalePrice(TData->m_Price, BuyInfo().GetBuyCnt(*user))));
}

// --- limits --------------------------------------------------------------------------------------

void Item_Shop_Item_Limit::SetUI() {
  const ToolData* td = TDATA();
  const UserInfo* user = USER();
  if (td == nullptr || user == nullptr || TData == nullptr) return;
  const bool sold = IsSoldOut();
  // One price tag whatever the price.
  SetShown(FreePrice, false);
  SetShown(Price, true);
  if (Name != nullptr) Name->SetText(TData->GetName(*td));
  // Takes the count of the picked reward once a skin box has a pick, else that of the row's
  // reward.
  if (Cnt != nullptr) Cnt->SetText("x" + std::to_string(GetViewReward().Cnt));
  if (LimitCnt != nullptr) {
    LimitCnt->SetText(GameValue::GetUIString(*td, 500043, {TData->Limit - BuyInfo().GetBuyCnt(*user), TData->Limit}));
    SetShown(LimitCnt, true);
  }
  SetShown(SoldOut, sold);
  SetShown(Alram, TData->m_Price.Type == EPriceType::None && !sold);
  // The mark asks for a pick, so it goes once one is stored or the good is sold out.
  SetShown(Plus, GetSkinBox() != nullptr && !sold && GetSkinBoxPick() <= 0);
  if (Price != nullptr) Price->SetPrice(TData->m_Idx, Item_Price::PriceFormat::Price);
  if (PriceBtn != nullptr) PriceBtn->interactable = !sold;
  SetShown(PriceSoldOut, sold);
  SetSaleUI();
  SetBonusUI();
}

void Item_Shop_Item_Limit::SetSaleUI() { Item_Shop_Item_Coin::SetSaleUI(); }

void Item_Shop_Item_Limit::OnClick_RewardInfo(const RewardInfo& reward) {
  // For a skin box still on sale, a tap on the reward opens the pick instead of the details. This
  // is also how a stored pick can be changed, since OnClick no longer asks once there is one.
  // Nothing is bought here; the widget is just redrawn.
  if (GetSkinBox() == nullptr || IsSoldOut()) {
    Item_Shop_Item_Base::OnClick_RewardInfo(reward);
    return;
  }
  const engine::Ref<Item_Shop_Item_Limit> self(this);
  OpenSkinBoxPick([self](int32_t) {
    if (self != nullptr) self->SetUI();
  });
}

// --- plain goods ---------------------------------------------------------------------------------

void Item_Shop_Item_Normal::SetUI() {
  const ToolData* td = TDATA();
  if (td == nullptr || USER() == nullptr || TData == nullptr) return;
  SetSaleUI();
  SetBonusUI();
  SetShown(FreePrice, false);
  SetShown(Price, true);
  if (Name != nullptr) Name->SetText(TData->GetName(*td));
  if (Desc != nullptr) Desc->SetText(TData->GetDesc(*td));
  if (Cnt != nullptr) Cnt->SetText(std::to_string(TData->Reward.Cnt));
  if (Price != nullptr) Price->SetPrice(TData->m_Idx, Item_Price::PriceFormat::Auto);
  SetShown(SoldOut, IsSoldOut());
  // The red dot stays off here even for a good with price type None, unlike in
  // Item_Shop_Item_Coin.
  SetShown(Alram, false);
}

void Item_Shop_Item_Normal::SetSaleUI() { Item_Shop_Item_Coin::SetSaleUI(); }

// --- gems ----------------------------------------------------------------------------------------

void Item_Shop_Item_Cash::SetData(const TShopInfoData& row, std::function<void(int, Item_Shop_Item_Cash*)> cb) {
  // This is an overload, not an override: a caller with just a row, such as
  // Item_Shop_Group::SetItems, reaches the base version and leaves CB as it is. That is why
  // OnClick tests CB before calling it.
  CB = std::move(cb);
  Item_Shop_Item_Base::SetData(row);
}

void Item_Shop_Item_Cash::SetUI() {
  const ToolData* td = TDATA();
  const UserInfo* user = USER();
  if (td == nullptr || user == nullptr || TData == nullptr) return;
  SetShown(FreePrice, false);
  SetShown(Price, true);
  if (Name != nullptr) Name->SetText(TData->GetName(*td));
  if (Desc != nullptr) Desc->SetText(TData->GetDesc(*td));
  if (Price != nullptr) Price->SetPrice(TData->m_Idx, Item_Price::PriceFormat::Price);
  SetShown(SoldOut, IsSoldOut());
  if (Cnt != nullptr) Cnt->SetText(std::to_string(TData->Reward.Cnt));
  if (LimitCnt != nullptr) {
    if (TData->Limit > 0)
      LimitCnt->SetText(GameValue::GetUIString(*td, 500044, {TData->Limit - BuyInfo().GetBuyCnt(*user), TData->Limit}));
    SetShown(LimitCnt, TData->Limit > 0);
  }
  SetSaleUI();
  SetBonusUI();
}

void Item_Shop_Item_Cash::SetBonusUI() {
  const UserInfo* user = USER();
  if (user == nullptr || TData == nullptr) return;
  const bool bonus = user->IsOnePlusOne(BuyInfo());
  SetShown(BonusDesc, bonus);
  if (BonusAmount != nullptr) {
    // The bonus repeats the reward count, so a pack of 500 shows "+500".
    if (bonus) BonusAmount->SetText("+" + std::to_string(TData->Reward.Cnt));
    SetShown(BonusAmount, bonus);
  }
}

// Replaces the base tap without the skin-box step, so the pick sent is 0. It needs its own check
// for a running request because it does not go through Buy.
void Item_Shop_Item_Cash::OnClick() {
  UserInfo* user = USER();
  const WebMng* web = WEB();
  if (user == nullptr || TData == nullptr || (web != nullptr && web->IsNetConnect())) return;
  const engine::Ref<Item_Shop_Item_Cash> self(this);
  user->BuyItem(BuyInfo(), [self](int result) {
    if (self == nullptr) return;
    // CB hears failures too, so it comes before the early return. It also runs before the chain
    // moves, while TData is still the row on display.
    if (self->CB) self->CB(result, self.Get());
    if (result != 0) return;
    self->CheckNextInfo();
    self->SetUI();
  }, 0);
}

// --- stage-clear packages ------------------------------------------------------------------------

int Item_Shop_Item_ClearPkg::ClearedStage() const {
  UserInfo* user = USER();
  return user != nullptr ? user->GetStage(EContentType::Stage_Normal).GetClearStageNo() : 0;
}

std::string Item_Shop_Item_ClearPkg::GetStageErrorMsg() const {
  const ToolData* td = TDATA();
  // The message names the stage in m_Values[0], the one needed to buy.
  return td != nullptr && TData != nullptr ? td->GetString(ToolData::StringTable::MsgBox, 3, {TData->m_Values[0]}) : std::string();
}

void Item_Shop_Item_ClearPkg::SetUI() {
  const ToolData* td = TDATA();
  const UserInfo* user = USER();
  if (td == nullptr || user == nullptr || TData == nullptr) return;
  // Two stages matter: m_Values[1] to be listed and m_Values[0] to be bought. With 20 in [0] and
  // 10 in [1], a player at stage 5 sees nothing, at 12 the condition text, and from 20 on the
  // price.
  const int cleared = ClearedStage();
  SetShown(FreePrice, false);
  if (Name != nullptr) Name->SetText(TData->GetName(*td));
  if (LimitCnt != nullptr) LimitCnt->SetText(GameValue::GetUIString(*td, 500043, {TData->Limit - BuyInfo().GetBuyCnt(*user), TData->Limit}));
  if (Price != nullptr) Price->SetPrice(TData->m_Idx, Item_Price::PriceFormat::Auto);
  if (Condition != nullptr) {
    Condition->SetText(GetStageErrorMsg());
    SetShown(Condition, cleared < TData->m_Values[0]);
    SetShown(PriceObj, cleared >= TData->m_Values[0]);
  }
  SetSaleUI();
  SetBonusUI();
  // The widget hides its own object. Item_Shop_Group_ClearPkg::SetUI reads this flag after
  // redrawing its widgets, and since it redraws hidden ones as well, a package can appear once the
  // stage is reached.
  SetShown(GetObject(), cleared >= TData->m_Values[1] && !IsSoldOut());
}

void Item_Shop_Item_ClearPkg::SetSaleUI() { Item_Shop_Item_Coin::SetSaleUI(); }

void Item_Shop_Item_ClearPkg::OnClick_ClearPkg() {
  if (TData == nullptr) return;
  // Below the buying stage a tap shows the notice and sends no purchase.
  if (ClearedStage() >= TData->m_Values[0]) {
    OnClick();
    return;
  }
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, GetStageErrorMsg());
}

// --- the premium banner -------------------------------------------------------------------------

void Item_Shop_Item_VVip::SetUI() {
  SetSaleUI();
  SetBonusUI();
  MainMng* main = MAIN();
  const UserInfo* user = USER();
  // A player without the item and an item that is not a UItem_Time both give null, which counts as
  // no running package. Time left of 0 or less counts the same.
  const auto* daily = user != nullptr ? dynamic_cast<const UItem_Time*>(user->FindItem(static_cast<int32_t>(EItemIdx::GoldPackage_Daily)))
                                      : nullptr;
  const bool shown = main != nullptr && !main->Notices().IsLockContent(EContentType::Premium, false) &&
                     (daily == nullptr || daily->GetTime() <= 0);
  // Needs no row: TData plays no part in whether the banner shows. Without a MainMng it is hidden.
  ShopSetShown(GetObject(), shown);
}

void Item_Shop_Item_VVip::OnClick_VVIP() {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  const engine::Ref<Item_Shop_Item_VVip> self(this);
  ui->Set_Popup(PopupName::Lobby_Battle_Premium, [self](int, PopupBase*) {
    // Redrawn whatever the result, since a daily gold package may be running by the time the page
    // closes and the banner then has to go.
    if (self) self->SetUI();
  }, {EContentType::GoldPackage});
}
