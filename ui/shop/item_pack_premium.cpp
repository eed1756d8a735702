/*
 * Draws a membership pack from the shop and item tables and the player's purchases, and turns its
 * two buttons into either a purchase or the daily claim. SetData keeps the page and ends in SetUI,
 * which picks the contents, daily rewards, prices and the claiming button, _currentBtn. Update
 * then keeps that button's label as a countdown or the claim text. Clicks pass the mailbox check
 * and go to StartBuy, whose answer draws again through SetUI. The gold and silver classes supply
 * the good numbers and extend SetData and SetUI, calling the base first.
 */
#include "ui/shop/item_pack_premium.h"

#include <utility>

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/log.h"
#include "tables/item_tables.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "ui/items/item_sources.h"
#include "ui/shop/lobby_battle_premium.h"
#include "user/records/shop_buy_info.h"
#include "user/user_info.h"
#include "user/util/utile_class.h"

namespace {
constexpr int kUiClaim = 44;
constexpr int kUiNoticeTitle = 53;
constexpr int kUiRegularPrice = 500088;
constexpr int kUiSilverNickname = 500113;
constexpr int kUiGoldNickname = 500114;
constexpr int kMsgRewardInMail = 100;

const TShopInfoData* ShopRow(int idx) {
  const ToolData* td = ObjMng::TDATA();
  return td != nullptr ? td->GetShopInfo(idx) : nullptr;
}
}  // namespace

// --- one right -----------------------------------------------------------------------------------

void Item_Pack_ItemList::SetData(const TItemInfoData& item) {
  if (_image != nullptr && !item.Icon.empty()) _image->SetSprite(item.Icon);
  if (const ToolData* td = TDATA(); td != nullptr && _name != nullptr) _name->text = item.GetName(*td);
}

// --- the pack ------------------------------------------------------------------------------------

void Item_Pack_PremiumPackBase::SetData(Lobby_Battle_Premium* page) {
  _premiumPopup = page;
  const ToolData* td = TDATA();
  const TShopInfoData* row = ShopRow(OneMonthIdx());
  if (Title != nullptr) Title->text = row != nullptr && td != nullptr ? row->GetName(*td) : std::string();
  // Old listeners go first, so a repeated SetData does not stack them. The derived classes add
  // theirs after this call; added earlier, they would be removed here.
  if (LeftArrow != nullptr) LeftArrow->onClick.RemoveAllListeners();
  if (RightArrow != nullptr) RightArrow->onClick.RemoveAllListeners();
  SetUI();
}

void Item_Pack_PremiumPackBase::SetActive(bool active) {
  if (GetObject() != nullptr && GetObject()->ActiveSelf() != active) GetObject()->SetActive(active);
}

bool Item_Pack_PremiumPackBase::IsForeverOwned() const {
  UserInfo* user = USER();
  if (user == nullptr) return false;
  // The lifetime membership is sold under two goods, regular and reduced, and either counts: for
  // gold, a purchase of 50002 or of 50006.
  return user->GetBuyInfo(ForeverIdx()).GetBuyCnt(*user) > 0 || user->GetBuyInfo(ForeverSaleIdx()).GetBuyCnt(*user) > 0;
}

double Item_Pack_PremiumPackBase::OneMonthRemainMs() const {
  const UserInfo* user = USER();
  // A missing item, or one that is not timed, makes the cast null, which reads as no month
  // running.
  const auto* timed = user != nullptr ? dynamic_cast<const UItem_Time*>(user->FindItem(DailyItemIdx())) : nullptr;
  return timed != nullptr ? timed->GetRemainTime(-1) : 0.0;
}

void Item_Pack_PremiumPackBase::SetUI() {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr) return;
  // The contents: the one-month good's package group, one right per line.
  m_DailyRewards.clear();
  const TShopInfoData* month = ShopRow(OneMonthIdx());
  const TPackageGroupData* contents =
      month != nullptr && month->Reward.Type == ERewardType::Package ? td->Get_TPackageInfo(month->Reward.Idx) : nullptr;
  if (contents == nullptr) engine::Log::Warn("[Premium] good {} names no package group", OneMonthIdx());
  for (std::size_t i = 0; i < ItemList.size(); ++i) {
    if (ItemList[i] == nullptr) continue;
    const TItemInfoData* item =
        contents != nullptr && i < contents->Reward.size() ? td->Get_TItemInfo(contents->Reward[i].Idx) : nullptr;
    ItemLook::Show(ItemList[i]->GetObject(), item != nullptr);
    if (item != nullptr) ItemList[i]->SetData(*item);
  }
  // The daily rewards: the group named by the last right's item.
  const TItemInfoData* last =
      contents != nullptr && !contents->Reward.empty() ? td->Get_TItemInfo(contents->Reward.back().Idx) : nullptr;
  // The order of the package matters: its last reward must be the item whose first value is the
  // daily group's number. If a link is missing, the list stays empty as cleared above and the
  // slots are hidden.
  if (const TPackageGroupData* daily = last != nullptr ? td->Get_TPackageInfo(last->Value[0]) : nullptr)
    m_DailyRewards = daily->Reward;
  const bool claimed = user->GetBuyInfo(DailyRewardIdx()).IsMaxBuy(*user);
  const engine::Ref<Item_Pack_PremiumPackBase> self(this);
  for (std::size_t i = 0; i < DailyRewards.size(); ++i) {
    if (DailyRewards[i] == nullptr) continue;
    const bool has = i < m_DailyRewards.size();
    ItemLook::Show(DailyRewards[i]->GetObject(), has);
    if (!has) continue;
    // A copy, because the next SetUI rebuilds m_DailyRewards while the click callback may still
    // need this reward.
    const RewardInfo reward = m_DailyRewards[i];
    DailyRewards[i]->SetData(reward, false, claimed, [self, reward](const TItemInfoData*) {
      if (self) self->ItemDescCB(reward);
    });
  }
  // The buttons by the membership held.
  const double remain = OneMonthRemainMs();
  // Lifetime is tested before the month, so a player holding both claims on the lifetime button.
  if (IsForeverOwned()) {
    _currentBtn = ForeverBtn;
    if (OneMonthPrice != nullptr) ItemLook::Show(OneMonthPrice->GetObject(), false);
    ItemLook::Show(ForeverRemain, true);
    ItemLook::Show(ForeverDeco, false);
    if (ForeverDefaultPrice != nullptr) ItemLook::Show(ForeverDefaultPrice->GetObject(), false);
  } else if (remain > 0) {
    _currentBtn = OneMonthBtn;
    // The month's button claims while the month runs: its price tag goes.
    if (OneMonthPrice != nullptr) ItemLook::Show(OneMonthPrice->GetObject(), false);
    // The reduced good is priced here because OnClick_Forever buys that same good while a month
    // runs; the two choices must stay in step.
    if (ForeverPrice != nullptr) ForeverPrice->SetPrice(ForeverSaleIdx(), Item_Price::PriceFormat::Auto);
    if (ForeverDefaultPrice != nullptr) {
      // The regular lifetime price: the store's text for a store good, else its in-game price.
      bool icon = true;
      const std::string regular = ForeverPrice != nullptr ? ForeverPrice->GetFormatString(user->GetBuyInfo(ForeverIdx()), icon,
                                                                                         Item_Price::PriceFormat::Auto,
                                                                                         Item_Price::EndFormat::None)
                                                          : std::string();
      ItemLook::Show(ForeverDefaultPrice->GetObject(), true);
      ForeverDefaultPrice->text = GameValue::GetUIString(*td, kUiRegularPrice, {regular});
    }
    if (OneMonthRemain != nullptr) {
      ItemLook::Show(OneMonthRemain->GetObject(), true);
      // The time left is in milliseconds and the formatter takes seconds: 90,000 becomes 90.
      OneMonthRemain->text = Utile_Class_Time::GetTimeString(Utile_Class_Time::TimeStyle::Left_Largest_units, remain * 0.001,
                                                             [td](int n) { return td->GetString(ToolData::StringTable::System, n); });
    }
    ItemLook::Show(OneMonthDeco, false);
  } else {
    if (OneMonthPrice != nullptr) {
      ItemLook::Show(OneMonthPrice->GetObject(), true);
      OneMonthPrice->SetPrice(OneMonthIdx(), Item_Price::PriceFormat::Auto);
    }
    if (ForeverPrice != nullptr) ForeverPrice->SetPrice(ForeverIdx(), Item_Price::PriceFormat::Auto);
  }
  if (MainMng* main = MAIN()) main->Notices().Check_Alram(Content());
  // Update uses -1 for claimable and 0 or more for a countdown, so -2 matches neither and forces
  // the label to be written, which is needed when _currentBtn has just changed.
  m_ShownSecond = -2;
  Update();
}

void Item_Pack_PremiumPackBase::Update() {
  if (_currentBtn == nullptr || GetObject() == nullptr || !GetObject()->ActiveInHierarchy()) return;
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr) return;
  const int64_t remaining = user->GetBuyInfo(DailyRewardIdx()).GetRemainingTime(*user);
  // Whole seconds, so the label changes once a second: 61,500 and 61,400 ms both give 61. The last
  // 500 ms give 0, still a countdown, while -1 marks the claim.
  const int64_t second = remaining <= 0 ? -1 : remaining / 1000;
  if (second == m_ShownSecond) return;
  m_ShownSecond = second;
  if (remaining <= 0) {
    _currentBtn->SetLabel(GameValue::GetUIString(*td, kUiClaim));
    _currentBtn->SetDisable(false, false);
    return;
  }
  const Utile_Class* utile = UTILE();
  _currentBtn->SetLabel(utile != nullptr ? utile->GetTimeString(Utile_Class_Time::TimeStyle::hh_mm_ss, static_cast<double>(second))
                                         : std::string());
  _currentBtn->SetDisable(true, false);
}

bool Item_Pack_PremiumPackBase::IsContainsMail() {
  UserInfo* user = USER();
  if (user == nullptr) return false;
  bool held = false;
  for (const int idx : {OneMonthIdx(), ForeverIdx(), ForeverSaleIdx()})
    if (const TShopInfoData* row = ShopRow(idx); row != nullptr && user->IsContainRewPost(row->Reward)) held = true;
  if (!held) return false;
  UIMng* ui = POPUP();
  const ToolData* td = TDATA();
  if (ui != nullptr && td != nullptr) {
    ui->Set_MsgBox(PopupName::Msg_Notice, GameValue::GetUIString(*td, kUiNoticeTitle),
                   td->GetString(ToolData::StringTable::MsgBox, kMsgRewardInMail));
    ui->Set_Popup(PopupName::Lobby_Setting, {}, {EContentType::Mail});
  }
  // True even when the popups could not be shown, so the purchase stays blocked.
  return true;
}

void Item_Pack_PremiumPackBase::StartBuy(int idx, bool redrawOnFailure) {
  UserInfo* user = USER();
  if (user == nullptr) return;
  const engine::Ref<Item_Pack_PremiumPackBase> self(this);
  user->BuyItem(idx, [self, redrawOnFailure](int code) {
    // A refused daily claim leaves the display as it is; a membership purchase passes true and
    // draws again even when refused. The pack may have gone before the answer, hence the test of
    // self.
    if (self && (code == 0 || redrawOnFailure)) self->SetUI();
  });
}

void Item_Pack_PremiumPackBase::GetDailyReward() {
  UserInfo* user = USER();
  // The mailbox test stands last because it opens popups: once the claim is used up, the method
  // returns before reaching it.
  if (user == nullptr || user->GetBuyInfo(DailyRewardIdx()).IsMaxBuy(*user) || IsContainsMail()) return;
  StartBuy(DailyRewardIdx(), false);
}

void Item_Pack_PremiumPackBase::OnClick_OneMonth() {
  // A running month turns this button into the claim, so a second month cannot be started from
  // here until the first ends.
  if (OneMonthRemainMs() > 0) {
    GetDailyReward();
    return;
  }
  if (IsContainsMail()) return;
  StartBuy(OneMonthIdx(), true);
}

void Item_Pack_PremiumPackBase::OnClick_Forever() {
  if (IsForeverOwned()) {
    GetDailyReward();
    return;
  }
  if (IsContainsMail()) return;
  // For silver, a running month makes this buy 50007, otherwise 50003.
  StartBuy(OneMonthRemainMs() > 0 ? ForeverSaleIdx() : ForeverIdx(), true);
}

void Item_Pack_PremiumPackBase::ItemDescCB(const RewardInfo& reward) {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  const engine::Ref<Lobby_Battle_Premium> page(_premiumPopup);
  // The box answers after this call has returned, so the page is held by reference and fetched
  // only then.
  ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, [page](int result, PopupBase*) {
    GameValue::SourceDefaultCB(result, page.Get());
  }, {reward, false});
}

// --- the two packs -------------------------------------------------------------------------------

void Item_Pack_GoldPackage::SetData(Lobby_Battle_Premium* page) {
  Item_Pack_PremiumPackBase::SetData(page);
  const engine::Ref<Lobby_Battle_Premium> ref(page);
  if (RightArrow != nullptr)
    RightArrow->onClick.AddListener([ref] {
      if (ref) ref->StateChange(EContentType::SilverPackage);
    });
  const ToolData* td = TDATA();
  if (td == nullptr) return;
  if (_goldNickname != nullptr)
    _goldNickname->text = GameValue::GetUIString(*td, kUiGoldNickname, {GameValue::GetNameGradientAsset(ENicknameColor::Gold)});
  if (_silverNickname != nullptr)
    _silverNickname->text =
        GameValue::GetUIString(*td, kUiSilverNickname, {GameValue::GetNameGradientAsset(ENicknameColor::Silver)});
}

void Item_Pack_GoldPackage::SetUI() {
  Item_Pack_PremiumPackBase::SetUI();
  ItemLook::Show(_foreverMerit, !IsForeverOwned());
  // _currentBtn is read after the base SetUI because that is where it is chosen; it is still null
  // before any membership was found.
  if (_currentBtn != nullptr) _currentBtn->SetAlram(EContentType::GoldPackage, false);
}

void Item_Pack_SilverPackage::SetData(Lobby_Battle_Premium* page) {
  Item_Pack_PremiumPackBase::SetData(page);
  const engine::Ref<Lobby_Battle_Premium> ref(page);
  // The silver pack binds only the left arrow and the gold pack only the right, so the two lead to
  // each other.
  if (LeftArrow != nullptr)
    LeftArrow->onClick.AddListener([ref] {
      if (ref) ref->StateChange(EContentType::GoldPackage);
    });
}

void Item_Pack_SilverPackage::SetUI() {
  Item_Pack_PremiumPackBase::SetUI();
  if (_currentBtn != nullptr) _currentBtn->SetAlram(EContentType::SilverPackage, false);
}
