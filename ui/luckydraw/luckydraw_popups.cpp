/*
 * Fills the two popups opened from the lucky draw page: the shop, for coin packages or exchange
 * goods, and the list of day missions. The shop is filled once from its arguments. The mission
 * window keeps only the event's id and rebuilds its rows in Refresh, which runs on opening and
 * again when a reward request calls back. Each row draws its own mission and sends its own claim,
 * while OnClick_AllReceive sends the ready ones together.
 */
#include "ui/luckydraw/luckydraw_popups.h"

#include <algorithm>
#include <any>

#include "core/net/web_mng.h"
#include "engine/core/object.h"
#include "tables/game_value_luckydraw.h"
#include "tables/mission_tables.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "ui/boxes/msg_luckydraw_intro.h"
#include "ui/events/event_rows.h"
#include "ui/items/item_sources.h"
#include "ui/luckydraw/lobby_event_luckydraw.h"
#include "ui/luckydraw/luckydraw_shared.h"
#include "ui/shop/item_shop_item.h"
#include "user/records/event_luckydraw.h"
#include "user/user_info.h"

namespace {

// Wraps the argument at this position in a list of its own, so the intro box's reader can be used
// wherever the event stands. A list that is too short gives null.
const Event_LuckyDraw* EventAt(const PopupArgs& args, std::size_t at) {
  if (args.size() <= at) return nullptr;
  PopupArgs one{args[at]};
  return Msg_LuckyDraw_Intro::EventArg(one);
}

// Works on its own copy, leaving the event's name unchanged; "A\nB" becomes "A B" in the shop
// title.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

}  // namespace

void LuckyDraw_Shop::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  // Coin is what a missing or differently typed first argument leaves in place.
  auto kind = Lobby_Event_LuckyDraw::LuckyDrawShop::Coin;
  if (!aobjValue.empty())
    if (const auto* k = std::any_cast<Lobby_Event_LuckyDraw::LuckyDrawShop>(&aobjValue[0])) kind = *k;
  const Event_LuckyDraw* evt = EventAt(aobjValue, 1);
  PopupBase* caller = nullptr;
  if (aobjValue.size() > 2)
    if (const auto* p = std::any_cast<PopupBase*>(&aobjValue[2])) caller = *p;
  const bool exchange = kind == Lobby_Event_LuckyDraw::LuckyDrawShop::Exchange;
  const ToolData* td = TDATA();
  // Without an event the list is empty, so the popup opens with no goods.
  shopList = evt == nullptr ? std::vector<const TShopInfoData*>{} : exchange ? evt->GetChangeShopItems() : evt->GetLuckShopItems();
  if (Title != nullptr && td != nullptr && evt != nullptr)
    Title->SetText(exchange ? GameValue::GetLuckyDrawString(*td, GameValue::LUCKYDRAW_STR_EXCHANGE_TITLE, "교환 상점")
                            : GameValue::GetLuckyDrawString(*td, GameValue::LUCKYDRAW_STR_COINSHOP_TITLE, "{0} 패키지",
                                                            {OneLine(evt->GetName())}));
  if (CoinRoot != nullptr) CoinRoot->SetActive(!exchange);
  if (ExchangeRoot != nullptr) ExchangeRoot->SetActive(exchange);
  const std::vector<engine::Object*> rows = EventRows::Load(exchange ? ExchangeList : CoinList, ItemTemplate, shopList.size(), "Good");
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (auto* good = rows[i]->GetComponent<Item_Shop_Item_Base>()) good->SetData(*shopList[i]);
  for (std::size_t i = 0; i < EventItemHud.size(); ++i)
    if (EventItemHud[i] != nullptr) {
      // The currency displays are given the page that opened the shop, not this popup; it is null
      // if none was passed.
      EventItemHud[i]->SetCurrentUI(caller);
      if (evt != nullptr && i < evt->Items.size()) EventItemHud[i]->SetItem(evt->Items[i]);
    }
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

// Keeps a pointer to the mission, so the record has to outlive the row or be replaced by another
// SetData.
void Item_LuckyDraw_Misson_List::SetData(const UMission& mission, PopupBase* window, std::function<void()> cb) {
  uMission = &mission;
  m_UI = window;
  endCB = std::move(cb);
  SetUI();
}

void Item_LuckyDraw_Misson_List::SetUI() {
  const TMissionInfoData* t = uMission != nullptr ? uMission->TData() : nullptr;
  if (t == nullptr) return;
  if (MissionTitle != nullptr) MissionTitle->SetText(uMission->GetDesc());
  // The count shown stops at the goal: 7 of 5 reads "5/5" and fills the gauge.
  const int64_t shown = std::min<int64_t>(uMission->GetCnt(), t->m_Cnt);
  // At least 1, so a goal of 0 does not divide by zero. A count of 3 with a goal of 5 fills 0.6.
  const float need = t->m_Cnt < 2 ? 1.f : static_cast<float>(t->m_Cnt);
  if (Gauge != nullptr) Gauge->fillAmount = std::clamp(static_cast<float>(shown) / need, 0.f, 1.f);
  if (GaugeLabel != nullptr) GaugeLabel->SetText(std::to_string(shown) + "/" + std::to_string(t->m_Cnt));
  const engine::Ref<PopupBase> window(m_UI);
  for (std::size_t i = 0; i < Items.size(); ++i) {
    if (Items[i] == nullptr) continue;
    const bool shown_ = i < t->Rewards.size();
    Items[i]->GetObject()->SetActive(shown_);
    if (!shown_) continue;
    // Copied for the click callback, which runs after this loop has ended.
    const RewardInfo reward = t->Rewards[i];
    Items[i]->SetData(reward, false, false, [window, reward](const TItemInfoData*) {
      if (UIMng* ui = POPUP())
        ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, [window](int result, PopupBase*) {
          GameValue::SourceDefaultCB(result, window.Get());
        }, {reward, false});
    });
  }
  // Done is settled first and shuts out complete, so exactly one of the button, the done mark and
  // the wait mark applies. State 2 counts as done even where IsEnd does not say so.
  const bool done = uMission->IsEnd() || uMission->State == 2;
  const bool complete = !done && uMission->IS_Complete();
  if (Btn != nullptr) Btn->GetObject()->SetActive(complete);
  if (Done != nullptr) Done->SetActive(done);
  if (Wait != nullptr) Wait->SetActive(!done && !complete);
  if (BG != nullptr) {
    engine::ui::Color c;
    // The background keeps its colour if the text can't be parsed.
    if (engine::ui::Color::Parse(complete ? "#7542C5" : "#626482", c)) BG->color = c;
  }
}

void Item_LuckyDraw_Misson_List::OnClick_Receive() {
  if (uMission == nullptr || !uMission->IsReceivable() || uMission->State == 2) return;
  UserInfo* user = USER();
  const SEvent_Base* evt = user != nullptr ? user->GetEvent(uMission->EID) : nullptr;
  // The event is checked at the click, as it may have ended while the window was open.
  if (evt == nullptr || !evt->IsPlay()) {
    LuckyDrawUi::ShowEndMsg();
    return;
  }
  WebMng* web = WEB();
  if (web == nullptr) return;
  const engine::Ref<Item_LuckyDraw_Misson_List> self(this);
  web->SEND_REQ_MISSIONREWARD({uMission}, 0, [self](int32_t) {
    if (self && self->endCB) self->endCB();
  });
}

const Event_LuckyDraw* LuckyDraw_Mission::GetEvent() const {
  const UserInfo* user = USER();
  return user != nullptr && m_EUID != 0 ? dynamic_cast<const Event_LuckyDraw*>(user->GetEvent(m_EUID)) : nullptr;
}

void LuckyDraw_Mission::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  const Event_LuckyDraw* evt = EventAt(aobjValue, 0);
  // Must be set before Refresh, which finds the event through it. Without an event it is 0, and
  // the window opens with no rows.
  m_EUID = evt != nullptr ? evt->EUID : 0;
  const ToolData* td = TDATA();
  if (Title != nullptr && td != nullptr && evt != nullptr) Title->SetText(GameValue::GetLuckyDrawMissionTitle(*td, evt->Kind));
  Refresh();
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

// Reads the missions afresh from the user, so claimed rewards show up. If the user, event or
// tables are missing, zero rows are loaded.
void LuckyDraw_Mission::Refresh() {
  UserInfo* user = USER();
  const Event_LuckyDraw* evt = GetEvent();
  const ToolData* td = TDATA();
  const std::vector<UMission*> missions = user != nullptr && evt != nullptr && td != nullptr
                                              ? Event_LuckyDraw::GetDayMissionList(user->GetMissions(evt->EUID, evt->DayMission), *td)
                                              : std::vector<UMission*>{};
  const std::vector<engine::Object*> rows = EventRows::Load(List, ItemTemplate, missions.size(), "Mission");
  const engine::Ref<LuckyDraw_Mission> self(this);
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (auto* row = rows[i]->GetComponent<Item_LuckyDraw_Misson_List>())
      row->SetData(*missions[i], this, [self] {
        if (self) self->Refresh();
      });
  // Claiming all is open only while the user has a mission alarm for this event and mode.
  if (AllBtn != nullptr)
    AllBtn->SetDisable(user == nullptr || evt == nullptr || !user->IsMissionAlarm(evt->EUID, evt->DayMission));
}

void LuckyDraw_Mission::OnClick_AllReceive() {
  UserInfo* user = USER();
  const Event_LuckyDraw* evt = GetEvent();
  // A non-null event also proves there is a user, since GetEvent returns null without one; that is
  // why user is used unchecked below.
  if (evt == nullptr || !evt->IsPlay()) {
    LuckyDrawUi::ShowEndMsg();
    return;
  }
  std::vector<const UMission*> ready;
  // The same test as a single row's claim, so finished missions stay out of the request.
  for (const UMission* m : user->GetMissions(evt->EUID, evt->DayMission))
    if (m->IsReceivable() && m->State != 2) ready.push_back(m);
  WebMng* web = WEB();
  if (ready.empty() || web == nullptr) return;
  // True only if every ready mission has table data with more than one reward. Reward counts of 2
  // and 3 send 2, while 2 and 1 send 0. An empty list would also pass this test, but it has
  // already returned above.
  const bool many = std::all_of(ready.begin(), ready.end(), [](const UMission* m) {
    return m->TData() != nullptr && m->TData()->Rewards.size() > 1;
  });
  const engine::Ref<LuckyDraw_Mission> self(this);
  web->SEND_REQ_MISSIONREWARD(ready, many ? 2 : 0, [self](int32_t) {
    if (self) self->Refresh();
  });
}
