/*
 * Lists the running deals as tabs and shows the selected one. RefreshDeals rebuilds `_deals`,
 * `_select` is an index into that list, and the tabs are a pool matched to it by position.
 * SetSelectUI draws the chosen deal and starts its count-down through SetTimeUI. When a listed
 * deal ends, SetTimeUI hands over to OnTimeEnd, which relists and selects again, so these methods
 * can call each other in a circle; it ends because RefreshDeals keeps only deals with time left.
 */
#include "ui/shop/lobby_timedeal_limitpack.h"

#include <algorithm>

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/data/templates.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "user/records/u_time_deal_info.h"
#include "user/user_info.h"

namespace {

constexpr engine::ui::Color kTabSelected{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::ui::Color kTabOther{0.55f, 0.55f, 0.55f, 1.0f};

}  // namespace

int64_t Lobby_Timedeal_LimitPack::GetRemainMilli(const UserInfo& user, const UTimeDealInfo& deal, int64_t now) {
  if (deal.IsUnseen(user)) {
    const ToolData* td = TDATA();
    const TShopConditionData* row = td != nullptr ? deal.ConditionData(td) : nullptr;
    // A sale length of 30 minutes gives 30 * 60,000 = 1,800,000 ms. The widening to 64 bits comes
    // before the product, and a missing row counts as no time left.
    return row != nullptr ? int64_t{row->m_SellMin} * 60'000 : 0;
  }
  return deal.Etime - now;
}

void Lobby_Timedeal_LimitPack::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  // A negative index makes SetUI choose a tab afresh; it is reset before the base class takes
  // over.
  _select = -1;
  Lobby_Timedeal_Base::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

void Lobby_Timedeal_LimitPack::RefreshDeals() {
  _deals.clear();
  const UserInfo* user = USER();
  if (user == nullptr) return;
  const int64_t now = user->ServerTimeMs();
  bool hasBreak = false;
  for (EShopCondGroup group : TAB_GROUPS) {
    const auto* list = user->GetTimeDeals(group);
    if (list == nullptr) continue;
    std::vector<int32_t> listed;
    // Only deals with time left are listed, so an ended deal can never be selected again (an
    // unseen deal of no sale length would otherwise end the screen over and over).
    for (const UTimeDealInfo* deal : *list)
      if (deal->IsActive(*user) && GetRemainMilli(*user, *deal, now) > 0) listed.push_back(deal->ShopIdx);
    // Sorting is within the group only, so the tabs keep the order of TAB_GROUPS with rising shop
    // indices inside each group.
    std::sort(listed.begin(), listed.end());
    hasBreak = hasBreak || (group == EShopCondGroup::Break && !listed.empty());
    _deals.insert(_deals.end(), listed.begin(), listed.end());
  }
  if (!hasBreak) return;
  const ToolData* td = TDATA();
  // With 5 limited, 12 refine and 30 break, the list 5, 12, 30 becomes 5, 30. This waits until the
  // loop is done because the break group is listed last. An index without a condition row stays.
  std::erase_if(_deals, [&](int32_t idx) {
    const TShopConditionData* row = td != nullptr ? td->GetShopCondition(idx) : nullptr;
    return row != nullptr && (row->m_Group == EShopCondGroup::Refine || row->m_Group == EShopCondGroup::RefineSpecial);
  });
}

void Lobby_Timedeal_LimitPack::SetUI() {
  PopupBase::SetUI();
  RefreshDeals();
  UserInfo* user = USER();
  if (_deals.empty() || user == nullptr) {
    _tshop = nullptr;
    Close(0);
    return;
  }
  if (_select < 0) {
    // The search for a new deal has to run before the loop below marks the listed deals as seen.
    // If none is new, the first tab is taken.
    const auto first = std::find_if(_deals.begin(), _deals.end(),
                                    [&](int32_t idx) { return user->IsNewTimeDeal(user->GetTimeDeal(idx)); });
    _select = first != _deals.end() ? static_cast<int>(first - _deals.begin()) : 0;
  }
  if (_select >= static_cast<int>(_deals.size())) _select = 0;
  // This covers every listed deal; SeenTimeDeal, a separate call in SetSelectUI, is made only for
  // the selected one.
  for (int32_t idx : _deals) user->SetTimeDealSeen(user->GetTimeDeal(idx));
  SetTabUI();
  SetSelectUI();
}

void Lobby_Timedeal_LimitPack::SetTabUI() {
  MainMng* main = MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  if (templates == nullptr || TabPanel == nullptr) return;
  const engine::Ref<Lobby_Timedeal_LimitPack> self(this);
  // Tabs are only added, never removed. If the template fails to load, the screen goes on with the
  // tabs it has.
  while (_tabs.size() < _deals.size()) {
    engine::Object* made = templates->Load(TabTemplate, TabPanel);
    if (made == nullptr) {
      engine::Log::Warn("[TimeDeal] no tab \"{}\"", TabTemplate);
      break;
    }
    // The listener keeps the tab's position, not a deal, so the same tab serves whichever deal
    // stands at that place after a relisting.
    const int offset = static_cast<int>(_tabs.size());
    made->SetName("Tab" + std::to_string(offset + 1));
    if (auto* button = made->GetComponent<engine::ui::Button>()) {
      button->onClick.AddListener([self, offset] {
        if (self) self->OnClick_Tab(offset);
      });
    }
    _tabs.emplace_back(made);
  }
  // The whole pool is visited, so tabs beyond the end of `_deals` are hidden here.
  for (std::size_t i = 0; i < _tabs.size(); ++i) Scroll_TabItemChange(static_cast<int>(i), _tabs[i].Get());
}

void Lobby_Timedeal_LimitPack::Scroll_TabItemChange(int offset, engine::Object* tab) {
  if (tab == nullptr) return;
  const bool inRange = offset >= 0 && offset < static_cast<int>(_deals.size());
  tab->SetActive(inRange);
  const UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (!inRange || user == nullptr || td == nullptr) return;
  const UTimeDealInfo* deal = user->GetTimeDeal(_deals[offset]);
  const TShopInfoData* row = td->GetShopInfo(_deals[offset]);
  const int64_t left = deal != nullptr ? GetRemainMilli(*user, *deal, user->ServerTimeMs()) : 0;
  if (engine::Object* label = tab->Find("Label")) {
    if (auto* text = label->GetComponent<engine::ui::Text>()) {
      text->SetText((row != nullptr ? row->GetName(*td) : std::string()) + "\n" +
                    GetRemainString(*td, std::max<int64_t>(0, left / 1000)));
    }
    if (auto* rect = label->GetComponent<engine::ui::RectTransform>()) rect->SetSizeDelta(TabLabelSize);
  }
  if (auto* image = tab->GetComponent<engine::ui::Image>()) {
    if (!ButtonImage.empty()) image->sprite = ButtonImage;
    image->color = offset == _select ? kTabSelected : kTabOther;
  }
}

void Lobby_Timedeal_LimitPack::OnClick_Tab(int index) {
  if (index < 0 || index >= static_cast<int>(_deals.size()) || index == _select) return;
  _select = index;
  SetSelectUI();
}

void Lobby_Timedeal_LimitPack::SetSelectUI() {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr || _select < 0 || _select >= static_cast<int>(_deals.size())) return;
  const int32_t idx = _deals[_select];
  // Fills `_rewards`, from which the main icon below is taken.
  SetShopUI(td->GetShopInfo(idx));
  SetMainIcon(_rewards.empty() ? nullptr : &_rewards.front());
  SetTabUI();
  // Comes before SetTimeUI so that the count-down reads the deal's state after this call. The tabs
  // drawn above may still carry the earlier time, but ResetSecond makes SetTimeUI draw them again
  // unless a deal has ended.
  user->SeenTimeDeal(idx);
  ResetSecond();
  SetTimeUI();
}

void Lobby_Timedeal_LimitPack::SetTimeUI() {
  const UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr || _deals.empty()) return;
  const int64_t now = user->ServerTimeMs();
  // Every listed deal is checked, not just the selected one, and before the once-a-second gate, so
  // an ended deal is dropped without waiting for the next redraw.
  for (int32_t idx : _deals) {
    const UTimeDealInfo* deal = user->GetTimeDeal(idx);
    if (deal == nullptr || !deal->IsActive(*user) || GetRemainMilli(*user, *deal, now) <= 0) {
      OnTimeEnd();
      return;
    }
  }
  if (!IsNewSecond(now) || _select < 0 || _select >= static_cast<int>(_deals.size())) return;
  // The loop above has returned if a record was missing, so this lookup can be dereferenced.
  const int64_t left = GetRemainMilli(*user, *user->GetTimeDeal(_deals[_select]), now);
  SetTimeText(GameValue::GetUIString(*td, MAIN_TIME_STRING, {GetRemainString(*td, left / 1000)}));
  SetTabUI();
}

void Lobby_Timedeal_LimitPack::Update() {
  if (!_deals.empty()) SetTimeUI();
}

void Lobby_Timedeal_LimitPack::OnTimeEnd() {
  const bool inRange = _select >= 0 && _select < static_cast<int>(_deals.size());
  // Taken before the relisting, because afterwards the same index can stand for another deal.
  const int32_t shown = inRange ? _deals[_select] : 0;
  RefreshDeals();
  // The player is told only when the deal on display is gone; another tab can vanish without a
  // notice.
  if (std::find(_deals.begin(), _deals.end(), shown) == _deals.end()) ShowTimeEndNotice();
  if (_deals.empty()) {
    _tshop = nullptr;
    SetTabUI();
    Close(0);
    return;
  }
  // With deals 5 and 12 and `_select` at 1, the end of 12 leaves one deal, so the selection goes
  // back to 0.
  if (_select >= static_cast<int>(_deals.size())) _select = 0;
  SetTabUI();
  SetSelectUI();
}

void Lobby_Timedeal_LimitPack::OnClick_Buy() {
  UserInfo* user = USER();
  if (_deals.empty() || user == nullptr || _select < 0 || _select >= static_cast<int>(_deals.size())) return;
  const int32_t idx = _deals[_select];
  const UTimeDealInfo* deal = user->GetTimeDeal(idx);
  if (deal == nullptr || !deal->IsActive(*user)) {
    OnTimeEnd();
    return;
  }
  const engine::Ref<Lobby_Timedeal_LimitPack> self(this);
  user->BuyItem(idx, [self, idx](int result) {
    if (result != 0) return;
    if (UserInfo* u = ManagerLocator::USER()) u->BuyTimeDeal(idx);
    // `_select` is kept, so SetUI stays at the same position, returns to the first tab if that is
    // past the end, and closes the screen if no deal is left.
    if (self) self->SetUI();
  });
}
