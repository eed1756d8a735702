/*
 * Fills the day tabs, mission rows and mileage milestones, and turns touches into calls of the
 * callbacks given to SetData. The tab states and mission records are held by plain pointer, so
 * they must stay alive until the row is given new data or is no longer drawn or touched. Mission
 * rows and milestones draw themselves within SetData; a tab is drawn by a separate call.
 */
#include "ui/events/item_new_user_7day.h"

#include <utility>

#include "tables/mission_tables.h"
#include "tables/tool_data.h"
#include "ui/items/item_content.h"
#include "ui/items/item_icons.h"
#include "ui/items/item_info.h"
#include "user/records/u_mission.h"

namespace {
constexpr int kTextDay = 500120;
constexpr const char* kDone = "#7542C5";
constexpr const char* kOpen = "#626482";
}  // namespace

// --- day tab -----------------------------------------------------------------------------------------

void Item_NewUser7Day_DayTab::SetData(int day, bool select, const StateInfo* state, std::function<void(int)> cb) {
  Day = day;
  IsSelect = select;
  State = state;
  OnClickCB = std::move(cb);
}

void Item_NewUser7Day_DayTab::SetUI() {
  if (const ToolData* td = TDATA(); td != nullptr && Label != nullptr) Label->text = td->GetString(kTextDay, {Day});
  // Without a state the tab shows neither alarm nor lock, and OnClick lets the touch through.
  ItemLook::Show(Alram, State != nullptr && State->IsAlram);
  ItemLook::Show(Off, !IsSelect);
  ItemLook::Show(On, IsSelect);
  ItemLook::Show(Lock, State != nullptr && State->IsLock);
}

void Item_NewUser7Day_DayTab::OnClick() {
  if (State != nullptr && State->IsLock) return;
  if (OnClickCB) OnClickCB(Day);
}

// --- mission row ---------------------------------------------------------------------------------------

void Item_NewUser7Day_List::SetData(const UMission& mission, std::function<void(const UMission&, Btn)> cb) {
  Info = &mission;
  OnClickCB = std::move(cb);
  SetUI();
}

void Item_NewUser7Day_List::SetUI() {
  const ToolData* td = TDATA();
  const TMissionInfoData* t = Info != nullptr ? Info->TData() : nullptr;
  if (t == nullptr || td == nullptr) return;
  if (Icon != nullptr && !t->Rewards.empty()) Icon->SetData(t->Rewards.front(), false, false);
  if (Desc != nullptr) Desc->text = Info->GetDesc();
  if (Cnt != nullptr) Cnt->text = std::to_string(Info->GetCnt()) + "/" + std::to_string(t->m_Cnt);
  if (Gauge != nullptr) Gauge->fillAmount = Info->GetPer();
  // An ended mission shows the mark and neither button; the early return keeps the code below from
  // showing one again.
  if (Info->IsEnd()) {
    ItemLook::Show(Complete, true);
    if (State != nullptr) ItemLook::Show(State->GetObject(), false);
    if (Move != nullptr) ItemLook::Show(Move->GetObject(), false);
    if (BG != nullptr) engine::ui::Color::Parse(kDone, BG->color);
    return;
  }
  const bool complete = Info->IS_Complete();
  ItemLook::Show(Complete, false);
  // A complete mission gets a full bar whatever GetPer returned.
  if (complete && Gauge != nullptr) Gauge->fillAmount = 1.0f;
  if (State != nullptr) ItemLook::Show(State->GetObject(), complete);
  if (Move != nullptr) ItemLook::Show(Move->GetObject(), !complete);
  if (BG != nullptr) engine::ui::Color::Parse(complete ? kDone : kOpen, BG->color);
}

void Item_NewUser7Day_List::OnClick_State() {
  // The mission is asked again at the press, since its record may have changed after the row was
  // drawn.
  if (Info != nullptr && Info->IsReceivable() && OnClickCB) OnClickCB(*Info, Btn::Get);
}

void Item_NewUser7Day_List::OnClick_Move() {
  // The same condition under which SetUI shows this button.
  if (Info != nullptr && !Info->IsEnd() && !Info->IS_Complete() && OnClickCB) OnClickCB(*Info, Btn::Move);
}

// --- mileage milestone ---------------------------------------------------------------------------------

void Item_NewUser7Day_Mileage::SetData(const UMission& mission, int premiumShopIdx, std::function<void(const UMission&, int)> cb) {
  _mission = &mission;
  _cb = std::move(cb);
  // The press callback is stored in the reward items, so it tests the Ref before using the row.
  const engine::Ref<Item_NewUser7Day_Mileage> self(this);
  auto press = [self](int reward) {
    if (self) self->OnClick_Reward(reward);
  };
  if (Default != nullptr) Default->SetData(mission, 1, 0, press);
  // The premium reward alone receives a shop index; the free one above gets 0.
  if (Premium != nullptr) Premium->SetData(mission, 2, premiumShopIdx, press);
  const TMissionInfoData* t = mission.TData();
  if (Cnt != nullptr) Cnt->text = t != nullptr ? std::to_string(t->m_Cnt) : std::string();
}

void Item_NewUser7Day_Mileage::OnClick_Reward(int reward) {
  if (_cb && _mission != nullptr) _cb(*_mission, reward);
}
