/*
 * Runs the cash package screen from the user's package state. SetUI takes the end time and the
 * row, and Update then checks the window each time it runs for as long as `_tshop` is set. A null
 * `_tshop` therefore means the screen is finished, and each path that closes it clears the member
 * first.
 */
#include "ui/shop/lobby_timedeal_diapack.h"

#include "core/managers/main_mng.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "ui/lobby/lobby_side_links.h"
#include "user/user_info.h"

void Lobby_Timedeal_DiaPack::SetUI() {
  PopupBase::SetUI();
  UserInfo* user = USER();
  if (user == nullptr || TDATA() == nullptr || !user->IsCashPackageActive()) {
    _tshop = nullptr;
    Close(0);
    return;
  }
  _etime = user->GetCashPackageEndTime();
  SetShopUI(user->GetCashPackageTarget());
  // `_rewards` is rebuilt by SetShopUI, so the icon has to come after it.
  SetMainIcon(_rewards.empty() ? nullptr : &_rewards.front());
  ResetSecond();
  SetTimeUI();
}

void Lobby_Timedeal_DiaPack::SetTimeUI() {
  const UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr) return;
  const int64_t now = user->ServerTimeMs();
  if (_etime - now <= 0 || !user->IsCashPackageActive()) {
    OnTimeEnd();
    return;
  }
  if (IsNewSecond(now)) SetTimeText(GetRemainString(*td, (_etime - now) / 1000));
}

void Lobby_Timedeal_DiaPack::Update() {
  if (_tshop != nullptr) SetTimeUI();
}

void Lobby_Timedeal_DiaPack::OnTimeEnd() {
  // Cleared first, so a later Update cannot raise the notice a second time.
  _tshop = nullptr;
  ShowTimeEndNotice();
  Close(0);
}

void Lobby_Timedeal_DiaPack::OnClick_Buy() {
  UserInfo* user = USER();
  if (_tshop == nullptr || user == nullptr) return;
  if (!user->IsCashPackageActive()) {
    OnTimeEnd();
    return;
  }
  const engine::Ref<Lobby_Timedeal_DiaPack> self(this);
  user->BuyItem(_tshop->m_Idx, [self](int result) {
    // Filling again shows the package now on offer, or closes the screen if none is active.
    if (result == 0 && self) self->SetUI();
  });
}

void Lobby_Timedeal_DiaPack::ShowCashPackage() {
  LobbySideLinks links;
  links.OpenTimeDealPopup(EContentType::CashPackage, {});
}
