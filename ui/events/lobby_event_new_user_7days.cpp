/*
 * Drives the seven-day event page from the event handed over in the popup arguments. SetData
 * splits the player's missions into lists by day and a mileage list, then works out which tabs are
 * locked or badged; SetUI draws the premium offer, the tabs, the chosen day's rows and the track
 * from that state. Rows report clicks through callbacks that first test a reference to the page.
 * The claims and the purchase end in Redraw, which reloads the missions before drawing, since the
 * lists hold raw mission pointers. CurrentTab is -1 until a day is chosen, which changes how tab
 * states and the starting tab are found.
 */
#include "ui/events/lobby_event_new_user_7days.h"

#include <algorithm>
#include <any>
#include <set>

#include "core/managers/ui_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "tables/mission_tables.h"
#include "tables/tool_data.h"
#include "ui/events/event_rows.h"
#include "ui/items/item_content.h"
#include "ui/items/item_info.h"
#include "ui/items/item_price.h"
#include "ui/items/item_sources.h"
#include "ui/shop/lobby_timedeal_diapack.h"
#include "user/game_value_user_lookups.h"
#include "user/records/event_kinds.h"
#include "user/user_info.h"

namespace {

constexpr int kTextBought = 500140;

/// A mission's table record field, 0 without a record.
int DayOf(const UMission* m) {
  const TMissionInfoData* t = m != nullptr ? m->TData() : nullptr;
  return t != nullptr ? t->m_Day : 0;
}

}  // namespace

// The arguments are read here before they are moved on to PopupBase::SetData at the end. The
// pointer form of any_cast gives null on another type instead of throwing, so a wrong or absent
// argument leaves TEvent null and the page without missions.
void Lobby_Event_NewUser7Days::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  TEvent = nullptr;
  if (!aobjValue.empty())
    if (const auto* e = std::any_cast<const SEvent_Base*>(&aobjValue[0]))
      TEvent = dynamic_cast<const Event_SevenDayMission*>(*e);
  // Has to come before CheckTabState, which decides locks and badges from the Missions lists
  // filled here.
  LoadMissions();
  // The days of the event's day missions in the mission table, in table order.
  TabKeys.clear();
  // Each day is kept once, at its first place in the table: rows with days 1, 1, 2, 1, 3 give the
  // tabs 1, 2, 3.
  if (const ToolData* td = TDATA())
    for (const TMissionInfoData* t : td->Get_TMissionInfos(EMissionMode::SevenDay))
      if (t != nullptr && std::find(TabKeys.begin(), TabKeys.end(), t->m_Day) == TabKeys.end()) TabKeys.push_back(t->m_Day);
  TabState.clear();
  // Reset before the first SetUI, so that GetTabPos looks for a waiting reward instead of holding
  // on to the day of an earlier opening.
  CurrentTab = -1;
  CheckTabState(-1);
  if (TEvent != nullptr) {
    if (Title != nullptr) Title->text = TEvent->GetName();
    if (Desc != nullptr) Desc->text = TEvent->GetDesc();
    if (TopBG != nullptr) TopBG->sprite = "UI/SevenDayMission/BG_" + TEvent->UIKey;
  }
  // Once the opener has heard of the close, the cash package may be offered from the event's
  // seventh day on.
  PopupEndCB end = [cb = std::move(cb)](int result, PopupBase* page) {
    const auto* self = dynamic_cast<Lobby_Event_NewUser7Days*>(page);
    // Read before the opener's callback runs, so nothing that callback does to the missions
    // changes the day passed on below. A page of another type, or none, counts as day 0.
    const int day = self != nullptr ? self->GetOpenDay() : 0;
    if (cb) cb(result, page);
    if (UserInfo* user = ManagerLocator::USER())
      user->CheckCashPackageOnSevenDayClose(day, &Lobby_Timedeal_DiaPack::ShowCashPackage);
  };
  PopupBase::SetData(pos, popup, std::move(end), std::move(aobjValue));
}

// Rebuilds both lists from the player's missions of this event. A day without missions gets no
// entry in Missions at all, which is what CheckTabState and SelectTab test for. Without a user or
// an event both lists stay empty.
void Lobby_Event_NewUser7Days::LoadMissions() {
  Missions.clear();
  MileageMission.clear();
  UserInfo* user = USER();
  if (user == nullptr || TEvent == nullptr) return;
  for (UMission* m : user->GetMissions(TEvent->EUID)) {
    const TMissionInfoData* t = m->TData();
    if (t == nullptr) continue;
    if (t->m_Mode == EMissionMode::SevenDay) Missions[t->m_Day].push_back(m);
    if (t->m_Mode == EMissionMode::SevenDay_Mileage) MileageMission.push_back(m);
  }
  // The taken flags come from the event by mission index, whatever the track's order.
  user->MileageState_Sync(*TEvent);
  // RefreshMileage takes the fill from the last element, so the mission this sort puts at the end
  // decides how far the bar reaches.
  GameValue::MileageListSort(MileageMission);
}

int Lobby_Event_NewUser7Days::GetOpenDay() const {
  int day = 0;
  for (const auto& [d, list] : Missions)
    for (const UMission* m : list) day = std::max(day, DayOf(m));
  for (const UMission* m : MileageMission) day = std::max(day, DayOf(m));
  return day;
}

// With -1 it calls itself for each day in TabKeys; with a real day it updates that one entry and
// leaves the others as they were. A day that is locked returns before the badge is worked out, so
// readers have to test IsLock before IsAlram, as GetTabPos does.
void Lobby_Event_NewUser7Days::CheckTabState(int day) {
  if (day == -1) {
    for (int d : TabKeys) CheckTabState(d);
    return;
  }
  Item_NewUser7Day_DayTab::StateInfo& state = TabState[day];
  const auto it = Missions.find(day);
  // A missing list locks the day by itself. With day missions for 1 to 3 only, day 4 stays locked
  // even if a mileage mission raises GetOpenDay to 7.
  if (it == Missions.end() || it->second.empty() || day > GetOpenDay()) {
    state.IsLock = true;
    return;
  }
  state.IsLock = false;
  // The badge means a reward to collect: at least one mission is complete but not yet ended.
  state.IsAlram = std::any_of(it->second.begin(), it->second.end(), [](const UMission* m) { return m->IS_Complete() && !m->IsEnd(); });
}

const Item_NewUser7Day_DayTab::StateInfo* Lobby_Event_NewUser7Days::GetTabState(int day) const {
  const auto it = TabState.find(day);
  return it == TabState.end() ? nullptr : &it->second;
}

// Gives an index into TabKeys, not a day. Before a choice it is the first unlocked tab with a
// badge: for days 1, 2, 3 with a badge on day 2 only, the result is 1. Later it is the place of
// CurrentTab. It falls back to 0, also for an empty TabKeys, so callers check for that before
// indexing.
int Lobby_Event_NewUser7Days::GetTabPos() const {
  for (std::size_t i = 0; i < TabKeys.size(); ++i) {
    const Item_NewUser7Day_DayTab::StateInfo* s = GetTabState(TabKeys[i]);
    if (CurrentTab == -1 ? (s != nullptr && !s->IsLock && s->IsAlram) : TabKeys[i] == CurrentTab) return static_cast<int>(i);
  }
  return 0;
}

bool Lobby_Event_NewUser7Days::IsPremiumBought() const {
  UserInfo* user = USER();
  return TEvent != nullptr && user != nullptr && user->GetBuyInfo(TEvent->PremiumShopIdx).GetBuyCnt(*user) > 0;
}

void Lobby_Event_NewUser7Days::SetUI() {
  PopupBase::SetUI();
  // Leaves early without an event, because the premium part below reads TEvent directly.
  if (TEvent == nullptr) return;
  const ToolData* td = TDATA();
  if (Premium != nullptr) {
    if (!IsPremiumBought()) {
      Premium->SetPrice(TEvent->PremiumShopIdx, Item_Price::PriceFormat::Auto);
      if (PremiumBtn != nullptr) PremiumBtn->SetBtnInteractable(true);
    } else {
      Premium->SetPrice(EPriceType::None, 0, td != nullptr ? td->GetString(kTextBought) : std::string());
      if (PremiumBtn != nullptr) PremiumBtn->SetBtnInteractable(false);
    }
  }
  SetTabUI();
  RefreshMileage();
}

// The order matters: the state is updated first because GetTabPos reads it, and the tabs are drawn
// last because their highlight compares with the CurrentTab that SelectTab sets. On the first draw
// CurrentTab is -1, so all the tab states are worked out; after that only the chosen day's is.
void Lobby_Event_NewUser7Days::SetTabUI() {
  CheckTabState(CurrentTab);
  if (!TabKeys.empty()) SelectTab(TabKeys[static_cast<std::size_t>(GetTabPos())]);
  RefreshTabs();
}

void Lobby_Event_NewUser7Days::RefreshTabs() {
  const std::vector<engine::Object*> rows = EventRows::Load(DayTabPanel, DayTabTemplate, TabKeys.size(), "Day");
  const engine::Ref<Lobby_Event_NewUser7Days> self(this);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto* tab = rows[i]->GetComponent<Item_NewUser7Day_DayTab>();
    if (tab == nullptr) continue;
    const int day = TabKeys[i];
    // The tab gets the address of its entry in TabState. Map entries don't move when others are
    // added, so it holds until SetData clears the map.
    tab->SetData(day, day == CurrentTab, &TabState[day], [self](int d) {
      if (self) self->TabCleckCB(d);
    });
    tab->SetUI();
  }
}

// A day without missions is ignored and the earlier choice stays. The list is sorted in place
// before the rows are filled, so row i shows element i; this relies on Load returning no more rows
// than the count it was given.
void Lobby_Event_NewUser7Days::SelectTab(int day) {
  const auto it = Missions.find(day);
  if (it == Missions.end()) return;
  CurrentTab = day;
  GameValue::MissionListSort(it->second);
  const std::vector<engine::Object*> rows = EventRows::Load(MissionPanel, MissionTemplate, it->second.size(), "Mission");
  const engine::Ref<Lobby_Event_NewUser7Days> self(this);
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (auto* row = rows[i]->GetComponent<Item_NewUser7Day_List>())
      row->SetData(*it->second[i], [self](const UMission& m, Item_NewUser7Day_List::Btn b) {
        if (self) self->Mission_CleckCB(m, b);
      });
}

// Two straight pieces that meet at the first milestone, p = d. With 4 milestones and an offset of
// 0.1, d is 0.25: progress 0.125 gives 0.0875, 0.25 gives 0.175 from either piece, 0.5 gives 0.45,
// and 1 gives a full bar. A large offset can push the result below zero, hence the final clamp.
float Lobby_Event_NewUser7Days::GetFill(float per, std::size_t milestones, float offset) {
  // A track without milestones has nothing to fill (and no share to divide by).
  if (milestones == 0) return 0.0f;
  const float p = std::clamp(per, 0.0f, 1.0f);
  const float d = 1.0f / static_cast<float>(milestones);
  const float b = offset;
  const float fill = p < d ? p / d * (d - (b - b * d)) : p - (b - p * b);
  return std::clamp(fill, 0.0f, 1.0f);
}

void Lobby_Event_NewUser7Days::RefreshMileage() {
  const std::vector<engine::Object*> rows = EventRows::Load(MileagePanel, MileageTemplate, MileageMission.size(), "Mileage");
  const engine::Ref<Lobby_Event_NewUser7Days> self(this);
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (auto* row = rows[i]->GetComponent<Item_NewUser7Day_Mileage>())
      row->SetData(*MileageMission[i], TEvent->PremiumShopIdx, [self](const UMission& m, int column) {
        if (self) self->OnClick_MileageReward(m, column);
      });
  if (MileageFill != nullptr)
    MileageFill->fillAmount =
        GetFill(MileageMission.empty() ? 0.0f : MileageMission.back()->GetPer(), MileageMission.size(), FillOffset);
}

// The callback can run long after the request, so it tests that the page still exists and isn't
// closing. The result code is ignored: a refused request redraws the page too.
std::function<void(int)> Lobby_Event_NewUser7Days::Redraw() {
  const engine::Ref<Lobby_Event_NewUser7Days> self(this);
  return [self](int) {
    if (!self || self->IsClosing()) return;
    self->LoadMissions();
    self->SetUI();
  };
}

// The tabs are redrawn even when SelectTab ignored the day; the highlight then stays on the
// earlier one.
void Lobby_Event_NewUser7Days::TabCleckCB(int day) {
  SelectTab(day);
  RefreshTabs();
}

void Lobby_Event_NewUser7Days::Mission_CleckCB(const UMission& mission, Item_NewUser7Day_List::Btn button) {
  if (button == Item_NewUser7Day_List::Btn::Get) {
    if (WebMng* web = WEB()) {
      const std::function<void(int)> redraw = Redraw();
      web->SEND_REQ_MISSIONREWARD({&mission}, 0, [redraw](int32_t code) { redraw(code); });
    }
    return;
  }
  const TMissionInfoData* t = mission.TData();
  // For any button but Get, the page closes with the mission's table index as the result, and only
  // if the mission names a content to go to.
  if (t != nullptr && t->GoMoveContent() != EContentType::None) Close(t->m_Idx);
}

// Columns count from 1 and the received flags and rewards from 0, so column 2, the premium one, is
// flag 1 and Rewards[1]. A reward that can be taken is claimed; otherwise the click shows that
// reward's item details.
void Lobby_Event_NewUser7Days::OnClick_MileageReward(const UMission& mission, int column) {
  const bool blocked = (column == 2 && !IsPremiumBought()) || mission.IsReceived(column - 1) || !mission.IS_Complete();
  if (!blocked) {
    if (WebMng* web = WEB()) {
      const std::function<void(int)> redraw = Redraw();
      web->SEND_REQ_EVENTREWARD(TEvent->EUID, mission.Idx, column, [redraw](int32_t code) { redraw(code); });
    }
    return;
  }
  const TMissionInfoData* t = mission.TData();
  UIMng* ui = POPUP();
  if (t == nullptr || ui == nullptr || column < 1 || column > static_cast<int>(t->Rewards.size())) return;
  const engine::Ref<PopupBase> self(this);
  ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, [self](int result, PopupBase*) {
    GameValue::SourceDefaultCB(result, self.Get());
  }, {t->Rewards[static_cast<std::size_t>(column - 1)], false});
}

void Lobby_Event_NewUser7Days::OnClick_PremiumBuy() {
  UserInfo* user = USER();
  // Tests the purchase again, apart from the button state that SetUI sets. On the reply Redraw
  // runs SetUI, which switches the price to the bought text.
  if (user == nullptr || TEvent == nullptr || IsPremiumBought()) return;
  user->BuyItem(TEvent->PremiumShopIdx, Redraw());
}
