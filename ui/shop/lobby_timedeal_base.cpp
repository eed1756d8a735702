/*
 * Draws one shop row as a deal screen and supplies the steps its subclasses build on. SetShopUI
 * stores the row in `_tshop`, then SetRewardUI unpacks its rewards into `_rewards` and fills a
 * pool of cells, so both members are current once SetShopUI returns. The count-down is split in
 * two: IsNewSecond tells whether a redraw is due and GetRemainString makes the text. A touched
 * reward goes through ItemDescCB, which can close the screen with the detail box's result.
 */
#include "ui/shop/lobby_timedeal_base.h"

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
#include "ui/items/item_sources.h"

namespace {

// The search starts again from the front after each cut, so a pair that forms when its neighbours
// join is cut too; a lone line feed stays.
std::string WithoutLineBreaks(std::string text) {
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n")) text.erase(at, 2);
  return text;
}

EItemType RewardItemType(const ToolData& td, const RewardInfo& reward) {
  const TItemInfoData* item = td.Get_TItemInfo(reward.Idx);
  return item != nullptr ? item->Type : EItemType::Etc;
}

}  // namespace

std::string Lobby_Timedeal_Base::GetRemainString(const ToolData& td, int64_t seconds) {
  if (seconds < 0) seconds = 0;
  // 93784 seconds leave 93784 % 86400 = 7384, which gives "02:03:04"; the whole day, 93784 / 86400
  // = 1, goes into the day text below.
  const std::string clock = fmt::format("{:02}:{:02}:{:02}", seconds % 86400 / 3600, seconds % 3600 / 60, seconds % 60);
  if (seconds < 86400) return clock;
  return GameValue::GetUIString(td, DAY_TIME_STRING, {seconds / 86400, clock});
}

void Lobby_Timedeal_Base::SetShopUI(const TShopInfoData* row) {
  // Must be set before SetRewardUI runs, which takes the row from this member.
  _tshop = row;
  const ToolData* td = TDATA();
  if (TitleText != nullptr) TitleText->SetText(row != nullptr && td != nullptr ? row->GetName(*td) : std::string());
  if (row != nullptr && Price != nullptr) Price->SetPrice(row->m_Idx, Item_Price::PriceFormat::Auto);
  const bool onSale = row != nullptr && row->m_Price.Sale > 0;
  if (SaleMark != nullptr) SaleMark->SetActive(onSale);
  if (SaleText != nullptr) {
    SaleText->SetText(onSale && td != nullptr ? WithoutLineBreaks(GameValue::GetUIString(*td, VALUE_BAND_STRING, {row->m_Price.Sale}))
                                              : std::string());
  }
  SetRewardUI();
}

void Lobby_Timedeal_Base::SetRewardUI() {
  const ToolData* td = TDATA();
  MainMng* main = MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  _rewards = td != nullptr && _tshop != nullptr ? RewardRules::GetUnPackRewardInfoList(*td, _tshop->Reward)
                                                : std::vector<RewardInfo>{};
  // Cells are reused from row to row. Hiding them first keeps those beyond the new reward count
  // out of sight.
  for (engine::Ref<engine::Object>& cell : _cells)
    if (cell) cell->SetActive(false);
  if (RewardPanel != nullptr) RewardPanel->SetActive(!_rewards.empty());
  if (templates == nullptr || RewardPanel == nullptr) return;
  const engine::Ref<Lobby_Timedeal_Base> self(this);
  for (std::size_t i = 0; i < _rewards.size(); ++i) {
    // Each earlier pass left a cell for its index, so `i` is at most the pool's size here and one
    // new cell is enough for `_cells[i]` to exist.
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
    // `td` needs no check here: without tables `_rewards` is empty and the loop body does not run.
    info->SetData(RewardItemType(*td, _rewards[i]));
    info->SetReward(_rewards[i], EViewChangeMode::None, [self](const RewardInfo& reward) {
      if (self) self->ItemDescCB(reward);
    });
  }
}

void Lobby_Timedeal_Base::SetMainIcon(const RewardInfo* reward) {
  if (MainIcon == nullptr) return;
  const ToolData* td = TDATA();
  MainIcon->GetObject()->SetActive(reward != nullptr && td != nullptr);
  if (reward == nullptr || td == nullptr) return;
  MainIcon->SetData(RewardItemType(*td, *reward));
  MainIcon->SetReward(*reward, EViewChangeMode::None, {});
}

void Lobby_Timedeal_Base::ItemDescCB(const RewardInfo& reward) {
  UIMng* ui = POPUP();
  if (ui == nullptr) return;
  const engine::Ref<Lobby_Timedeal_Base> self(this);
  ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, [self](int result, PopupBase*) {
    if (!self || result <= 0) return;
    // The screen closes with the box's result before the jump starts; a result of 0 or less leaves
    // it open.
    self->Close(result);
    GameValue::SourceDefaultCB(result, self.Get());
  }, {std::any(reward), std::any(false)});
}

bool Lobby_Timedeal_Base::IsNewSecond(int64_t nowMs) {
  const int64_t sec = nowMs / 1000;
  // Whole seconds are compared: 1999 ms and 2000 ms count as 1 and 2, while 2000 ms and 2999 ms
  // are both 2.
  if (sec == _lastSec) return false;
  _lastSec = sec;
  return true;
}

void Lobby_Timedeal_Base::SetTimeText(const std::string& text) {
  if (TimeText != nullptr) TimeText->SetText(text);
}

void Lobby_Timedeal_Base::ShowTimeEndNotice() {
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Notice, TIME_END_MSG);
}
