/*
 * Sorts a page's shop rows by group, shows the group of the chosen sub-tab and drives the page's
 * count-down. SetData fills the groups but leaves them hidden; SetUI must follow to pick a tab and
 * switch its group on, and a tab click comes back through the same SetUI. On each Update the page
 * asks TimerCB for the milliseconds left: the base page answers 0, while the limit page measures
 * from a reset time fixed in its SetUI. The skip toggle is separate and keeps its state in the
 * settings.
 */
#include "ui/shop/item_shop_menu.h"

#include <chrono>

#include "battle/values/game_value.h"
#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/settings.h"
#include "engine/ui/rect_transform.h"
#include "tables/tool_data.h"
#include "ui/items/item_content.h"
#include "ui/shop/item_shop_group.h"
#include "ui/shop/item_shop_item.h"
#include "user/records/shop_buy_info.h"
#include "user/user_info.h"
#include "user/util/utile_class.h"
#include "user/util/utile_class_time.h"

namespace {
constexpr int64_t kDay = 86400000;
constexpr int kUiTimerLead = 500042;
constexpr int kSysHMS = 14;
constexpr int kSysDHM = 15;
}  // namespace

// Starts from a clean page: old rows are dropped, the selection is cleared and the group widgets
// are hidden, so a group that lost its rows doesn't linger. Tabs are visible just for groups that
// have rows.
void Item_Shop_Menu_Base::SetData(const std::vector<const TShopInfoData*>& rows) {
  DIC_TDatas.clear();
  for (const TShopInfoData* row : rows) {
    if (row != nullptr) DIC_TDatas[row->m_Group].push_back(row);
  }
  SelectTab = EShopGroupType::None;
  for (auto& [group, widget] : Group) {
    if (widget == nullptr) continue;
    widget->GetObject()->SetActive(false);
    const auto found = DIC_TDatas.find(group);
    if (found != DIC_TDatas.end()) widget->SetData(group, found->second);
  }
  const ToolData* td = TDATA();
  for (auto& [group, tab] : Tab) {
    if (tab == nullptr) continue;
    tab->GetObject()->SetActive(DIC_TDatas.contains(group));
    if (td != nullptr) tab->SetLabel(GameValue::GetShopGroupTypeName(*td, group));
    const engine::Ref<Item_Shop_Menu_Base> self(this);
    tab->SetClickCB([self](int value) {
      if (self != nullptr) self->OnClick_Tab(value);
    }, static_cast<int>(group));
  }
  // A count-down of 0 keeps the timer hidden. A derived page sets its own callback after calling
  // this method, or it would be overwritten here.
  TimerCB = [] { return int64_t{0}; };
}

void Item_Shop_Menu_Base::SetUI(EShopGroupType tab) {
  if (tab == EShopGroupType::None) tab = FirstTab;
  SelectTab = tab;
  // SelectTab is still None at this point when FirstTab is None too, and then every group that has
  // rows is on.
  const auto on = [this](EShopGroupType g) { return DIC_TDatas.contains(g) && (g == SelectTab || SelectTab == EShopGroupType::None); };
  for (const auto& [group, widget] : Tab) SetTabUI(group, on(group));
  for (const auto& [group, widget] : Group) SetGroupUI(group, on(group));
  for (Item_Shop_Item_Base* item : FixedItems) {
    if (item != nullptr) item->SetUI();
  }
  if (Scroll != nullptr) {
    Scroll->StopMovement();
    if (Scroll->content != nullptr) Scroll->content->anchoredPosition.y = 0;
  }
}

// Groups without rows return early, so their tab stays hidden as SetData left it. The selected tab
// remains interactable and is marked through SetDisable; clicking it again has no effect because
// OnClick_Tab compares with SelectTab.
void Item_Shop_Menu_Base::SetTabUI(EShopGroupType group, bool active) {
  const auto found = Tab.find(group);
  if (found == Tab.end() || found->second == nullptr || !DIC_TDatas.contains(group)) return;
  Item_Content* tab = found->second;
  tab->GetObject()->SetActive(true);
  tab->SetBtnInteractable(true);
  tab->SetDisable(active);
  tab->ActiveAlram(IsAlram(group));
}

void Item_Shop_Menu_Base::SetGroupUI(EShopGroupType group, bool active) {
  const auto found = Group.find(group);
  if (found == Group.end() || found->second == nullptr) return;
  found->second->GetObject()->SetActive(active);
  // Just the groups being shown are redrawn; a hidden one catches up when its tab is chosen.
  if (active) found->second->SetUI();
}

bool Item_Shop_Menu_Base::IsAlram(EShopGroupType group) const {
  UserInfo* user = USER();
  const auto found = DIC_TDatas.find(group);
  return user != nullptr && found != DIC_TDatas.end() && ShopHasFreeGood(*user, found->second);
}

// The flag passed in is ignored: it concerns the shop as a whole, so each tab's dot is worked out
// again from its own rows.
void Item_Shop_Menu_Base::SetAlram(bool) {
  for (const auto& [group, tab] : Tab) {
    if (group != EShopGroupType::None && tab != nullptr) tab->ActiveAlram(IsAlram(group));
  }
}

void Item_Shop_Menu_Base::OnClick_Tab(int group) {
  if (static_cast<EShopGroupType>(group) != SelectTab) SetUI(static_cast<EShopGroupType>(group));
}

// An id of 0 means not registered, which keeps a repeated enable from adding a second listener.
void Item_Shop_Menu_Base::OnEnable() {
  if (!MainMng::IsValid() || m_AlramId != 0) return;
  const engine::Ref<Item_Shop_Menu_Base> self(this);
  m_AlramId = MainMng::Instance().Notices().Add_AlramAction(EContentType::Menu_Shop, [self](bool on) {
    if (self != nullptr) self->SetAlram(on);
  });
}

void Item_Shop_Menu_Base::OnDisable() {
  if (MainMng::IsValid() && m_AlramId != 0) MainMng::Instance().Notices().Remove_AlramAction(EContentType::Menu_Shop, m_AlramId);
  // Cleared even when the manager is gone, so the next OnEnable can register again.
  m_AlramId = 0;
}

void Item_Shop_Menu_Base::Update() {
  if (TimerCB) SetTimerUI(TimerCB());
}

// Expects milliseconds and drops the part below a second. Example: 90061000 is 90061 seconds, or 1
// day, 1 hour, 1 minute and 1 second, and is shown as days, hours and minutes; 3599999 gives 0
// hours, 59 minutes and 59 seconds.
std::string Item_Shop_Menu_Base::TimerText(const ToolData& td, int64_t remain) {
  const int64_t sec = remain / 1000;
  const int64_t days = sec / 86400, hours = sec / 3600 % 24, minutes = sec / 60 % 60, seconds = sec % 60;
  const std::string span = days == 0 ? GameValue::GetSystemString(td, kSysHMS, {hours, minutes, seconds})
                                     : GameValue::GetSystemString(td, kSysDHM, {days, hours, minutes});
  return GameValue::GetUIString(td, kUiTimerLead) + " " + span;
}

void Item_Shop_Menu_Base::SetTimerUI(int64_t remain) {
  // Called on each Update, so the object is switched just when its state really differs.
  if (TimerActive != nullptr && TimerActive->ActiveSelf() != (remain > 0)) TimerActive->SetActive(remain > 0);
  const ToolData* td = TDATA();
  if (remain > 0 && TimerLabel != nullptr && td != nullptr) TimerLabel->SetText(TimerText(*td, remain));
}

// --- limits --------------------------------------------------------------------------------------

void Item_Shop_Menu_Limit::SetData(const std::vector<const TShopInfoData*>& rows) {
  // The base call comes first because it installs a callback of its own, which the next lines
  // replace.
  Item_Shop_Menu_Base::SetData(rows);
  const engine::Ref<Item_Shop_Menu_Limit> self(this);
  TimerCB = [self] { return self != nullptr ? self->Func_LimitTimer() : int64_t{0}; };
}

void Item_Shop_Menu_Limit::SetUI(EShopGroupType tab) {
  Item_Shop_Menu_Base::SetUI(tab);
  const Utile_Class* utile = UTILE();
  // Uses SelectTab, not the argument: the base call has already turned None into the page's first
  // tab. Tab clicks reach this override as well, so the target time follows the group shown.
  initTime = utile != nullptr ? CalculTime(SelectTab, static_cast<int64_t>(utile->Get_ServerTime_Milli()), utile->Get_ResetTIme_Millisec()) : 0;
}

// Gives 0 when there is nothing to count down to. Once the target time has passed the result is
// zero or negative, and SetTimerUI hides the timer for both.
int64_t Item_Shop_Menu_Limit::Func_LimitTimer() const {
  const Utile_Class* utile = UTILE();
  if (SelectTab == EShopGroupType::None || !DIC_TDatas.contains(SelectTab) || initTime == 0 || utile == nullptr) return 0;
  return initTime - static_cast<int64_t>(utile->Get_ServerTime_Milli());
}

// Here r is the daily reset that opened the current game day, and r - resetOffset is that day's
// date without the offset. Weeks and months are therefore counted in game days: before the daily
// reset, a moment still belongs to the day before.
int64_t Item_Shop_Menu_Limit::CalculTime(EShopGroupType group, int64_t now, int64_t resetOffset) {
  const int64_t r = Utile_Class::ResetAtOrBefore(now, resetOffset);
  switch (group) {
    case EShopGroupType::DayLimit: return r + kDay;
    case EShopGroupType::WeekLimit: {
      int a = Utile_Class::GetNeedDays(r - resetOffset, 1);
      // On a Monday the distance is 0 and would give r, a reset that has already happened, so a
      // full week is taken. A distance of 5 gives r + 5 * 86400000.
      if (a == 0) a = 7;
      return r + a * kDay;
    }
    case EShopGroupType::MonthLimit: {
      using namespace std::chrono;
      const sys_days gameDay = floor<days>(sys_time<milliseconds>(milliseconds(r - resetOffset)));
      const year_month_day date{gameDay};
      // Goes to the first of the month before adding one, since adding a month to 31 January would
      // give a date that doesn't exist. Example: 15 December becomes 1 December, then 1 January of
      // the next year, and the offset is added back last.
      const year_month_day next = year_month_day{date.year() / date.month() / 1} + months{1};
      return duration_cast<milliseconds>(sys_days{next}.time_since_epoch()).count() + resetOffset;
    }
    default: return 0;
  }
}

// --- skip toggle ---------------------------------------------------------------------------------

void Item_Shop_Skip::SetKey(std::string key) {
  Key = std::move(key);
  SetUI();
}

// The empty key is tested before the settings, so a toggle without a key reads as on even when no
// settings are available. With a key, missing settings or a missing entry read as off.
bool Item_Shop_Skip::IsSkip() const {
  const MainMng* main = MAIN();
  if (Key.empty()) return true;
  return main != nullptr && main->GetSettings() != nullptr && main->GetSettings()->GetInt(Key, 0) == 1;
}

void Item_Shop_Skip::SetUI() {
  const bool on = IsSkip();
  if (!Active.empty() && Active[0] != nullptr) Active[0]->SetActive(on);
  if (Active.size() > 1 && Active[1] != nullptr) Active[1]->SetActive(!on);
}

// Flips the stored value between 0 and 1. Without a key there is nowhere to store it, so the click
// does nothing. A failed flush is logged and the toggle is still redrawn from the settings.
void Item_Shop_Skip::OnClick() {
  MainMng* main = MAIN();
  if (Key.empty() || main == nullptr || main->GetSettings() == nullptr) return;
  engine::Settings& settings = *main->GetSettings();
  settings.SetInt(Key, 1 - settings.GetInt(Key, 0));
  if (!settings.Flush()) engine::Log::Warn("[Shop] the skip setting could not be stored");
  SetUI();
}
