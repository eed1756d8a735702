#include "ui/shop/lobby_timedeal_diapack.h"

#include <fmt/format.h>

#include "battle/values/game_value.h"
#include "battle/values/reward_values.h"
#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/templates.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "ui/items/item_info.h"
#include "ui/items/item_price.h"
#include "user/user_info.h"

namespace {

std::string WithoutLineBreaks(std::string text) {
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n")) text.erase(at, 2);
  return text;
}

}  // namespace

void Lobby_Timedeal_DiaPack::SetUI() {
  PopupBase::SetUI();
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr || !user->IsCashPackageActive()) {
    _tshop = nullptr;
    Close(0);
    return;
  }
  _tshop = user->GetCashPackageTarget();
  _etime = user->GetCashPackageEndTime();
  if (TitleText != nullptr) TitleText->SetText(_tshop->GetName(*td));
  if (Price != nullptr) Price->SetPrice(_tshop->m_Idx, Item_Price::PriceFormat::Auto);
  if (SaleMark != nullptr) SaleMark->SetActive(_tshop->m_Price.Sale > 0);
  if (SaleText != nullptr) {
    SaleText->SetText(WithoutLineBreaks(GameValue::GetUIString(*td, VALUE_BAND_STRING, {_tshop->m_Price.Sale})));
  }
  SetRewardUI();
  _lastSec = -1;
  SetTimeUI();
}

void Lobby_Timedeal_DiaPack::SetRewardUI() {
  const ToolData* td = TDATA();
  MainMng* main = MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  _rewards = td != nullptr && _tshop != nullptr ? RewardRules::GetUnPackRewardInfoList(*td, _tshop->Reward)
                                                : std::vector<RewardInfo>{};
  for (engine::Ref<engine::Object>& cell : _cells)
    if (cell) cell->SetActive(false);
  if (RewardPanel != nullptr) RewardPanel->SetActive(!_rewards.empty());
  if (templates == nullptr || RewardPanel == nullptr) return;
  for (std::size_t i = 0; i < _rewards.size(); ++i) {
    if (i >= _cells.size()) {
      engine::Object* made = templates->Load(RewardTemplate, RewardPanel);
      if (made == nullptr) {
        engine::Log::Warn("[TimeDeal] no reward cell \"{}\"", RewardTemplate);
        return;
      }
      made->SetName("Reward" + std::to_string(i + 1));
      _cells.emplace_back(made);
    }
    engine::Object* cell = _cells[i].Get();
    auto* info = cell != nullptr ? cell->GetComponent<Item_Info_Reward>() : nullptr;
    if (info == nullptr) continue;
    cell->SetActive(true);
    const TItemInfoData* item = td->Get_TItemInfo(_rewards[i].Idx);
    info->SetData(item != nullptr ? item->Type : EItemType::Etc);
    info->SetReward(_rewards[i], EViewChangeMode::None, {});
  }
}

std::string Lobby_Timedeal_DiaPack::GetRemainString(const ToolData& td, int64_t seconds) {
  if (seconds < 0) seconds = 0;
  const std::string clock = fmt::format("{:02}:{:02}:{:02}", seconds % 86400 / 3600, seconds % 3600 / 60, seconds % 60);
  if (seconds < 86400) return clock;
  return GameValue::GetUIString(td, DAY_TIME_STRING, {seconds / 86400, clock});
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
  const int64_t sec = now / 1000;
  if (sec == _lastSec) return;
  _lastSec = sec;
  if (TimeText != nullptr) TimeText->SetText(GetRemainString(*td, (_etime - now) / 1000));
}

void Lobby_Timedeal_DiaPack::Update() {
  if (_tshop != nullptr) SetTimeUI();
}

void Lobby_Timedeal_DiaPack::OnTimeEnd() {
  _tshop = nullptr;
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, TIME_END_MSG);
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
    if (result == 0 && self) self->SetUI();
  });
}
