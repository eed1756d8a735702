/*
 * Shows one equipment deal and follows it by its shop index. SetUI picks the deal and keeps its
 * index in `_deal`; the count-down and the buy look the record up again through that index instead
 * of holding a pointer to it. A `_deal` of 0 stops Update and OnClick_Buy, so it is cleared before
 * the screen closes.
 */
#include "ui/shop/lobby_timedeal_equippack.h"

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "tables/item_tables.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "user/records/u_time_deal_info.h"
#include "user/user_info.h"

namespace {

// Takes the first active deal in the user's list order; a missing list counts as no deal.
const UTimeDealInfo* FirstActiveEquipDeal(const UserInfo& user) {
  if (const auto* list = user.GetTimeDeals(EShopCondGroup::Equip))
    for (const UTimeDealInfo* deal : *list)
      if (deal->IsActive(user)) return deal;
  return nullptr;
}

}  // namespace

void Lobby_Timedeal_EquipPack::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  if (UserInfo* user = USER()) user->SetTimeDealEquipFirstDone();
  Lobby_Timedeal_Base::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Lobby_Timedeal_EquipPack::SetUI() {
  PopupBase::SetUI();
  const UserInfo* user = USER();
  const ToolData* td = TDATA();
  const UTimeDealInfo* deal = user != nullptr && td != nullptr ? FirstActiveEquipDeal(*user) : nullptr;
  if (deal == nullptr) {
    _deal = 0;
    _tshop = nullptr;
    Close(0);
    return;
  }
  _deal = deal->ShopIdx;
  SetShopUI(td->GetShopInfo(deal->ShopIdx));
  // The leading item: the first equipment among the rewards, else the first with an item row.
  const RewardInfo* main = nullptr;
  // The search stops at the first equipment. With rewards of a material, an equipment and another
  // equipment, `main` is first the material, then the second entry. It points into `_rewards`, so
  // it is valid only until the rewards are rebuilt.
  for (const RewardInfo& reward : _rewards) {
    const TItemInfoData* item = td->Get_TItemInfo(reward.Idx);
    if (item == nullptr) continue;
    if (item->Type == EItemType::Equip) {
      main = &reward;
      break;
    }
    if (main == nullptr) main = &reward;
  }
  SetMainUI(main);
  ResetSecond();
  SetTimeUI();
}

void Lobby_Timedeal_EquipPack::SetMainUI(const RewardInfo* main) {
  SetMainIcon(main);
  if (DescText == nullptr) return;
  const ToolData* td = TDATA();
  const TItemInfoData* item = main != nullptr && td != nullptr ? td->Get_TItemInfo(main->Idx) : nullptr;
  const auto line = item != nullptr ? _gradeDesc.find(item->Grade) : _gradeDesc.end();
  DescText->GetObject()->SetActive(line != _gradeDesc.end());
  // A found line implies an item, and an item implies tables, so `td` is not null here.
  if (line != _gradeDesc.end()) DescText->SetText(GameValue::GetUIString(*td, line->second));
}

void Lobby_Timedeal_EquipPack::SetTimeUI() {
  const UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr) return;
  const UTimeDealInfo* deal = user->GetTimeDeal(_deal);
  const int64_t now = user->ServerTimeMs();
  // The record is checked as well as the clock, so a deal that is gone or no longer active ends
  // the screen even with time left.
  if (deal == nullptr || deal->Etime - now <= 0 || !deal->IsActive(*user)) {
    OnTimeEnd();
    return;
  }
  if (IsNewSecond(now)) SetTimeText(GetRemainString(*td, (deal->Etime - now) / 1000));
}

void Lobby_Timedeal_EquipPack::Update() {
  if (_deal != 0) SetTimeUI();
}

void Lobby_Timedeal_EquipPack::OnTimeEnd() {
  _deal = 0;
  _tshop = nullptr;
  ShowTimeEndNotice();
  Close(0);
}

void Lobby_Timedeal_EquipPack::OnClick_Buy() {
  UserInfo* user = USER();
  if (_deal == 0 || user == nullptr) return;
  const UTimeDealInfo* deal = user->GetTimeDeal(_deal);
  if (deal == nullptr || !deal->IsActive(*user)) {
    OnTimeEnd();
    return;
  }
  const engine::Ref<Lobby_Timedeal_EquipPack> self(this);
  // Copied because `_deal` can be 0 by the time the result arrives, for instance after the window
  // ended.
  const int32_t idx = _deal;
  user->BuyItem(idx, [self, idx](int result) {
    if (result != 0) return;
    // Recorded before the screen is checked, so a purchase counts even if the screen is gone by
    // then.
    if (UserInfo* u = ManagerLocator::USER()) u->BuyTimeDeal(idx);
    if (!self) return;
    self->_deal = 0;
    self->_tshop = nullptr;
    self->Close(1);
  });
}
