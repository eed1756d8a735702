/*
 * Runs the lucky draw page from a list of event ids and one chosen id, m_Selected. SetData fills
 * the list, builds the tabs and calls ChangeTab, which stores the id and has SetTopUI repaint the
 * banner, currencies, board and badges. Records are not held between calls: GetEvent looks the
 * chosen one up afresh, so each step copes with an event that is gone. The side buttons open
 * popups whose end callbacks come back through RefreshUI, while Update keeps the time text
 * current.
 */
#include "ui/luckydraw/lobby_event_luckydraw.h"

#include <algorithm>
#include <any>

#include "core/managers/main_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/settings.h"
#include "engine/data/templates.h"
#include "tables/game_value_luckydraw.h"
#include "tables/tool_data.h"
#include "ui/events/event_rows.h"
#include "ui/items/item_content.h"
#include "ui/lobby/item_top_hud.h"
#include "ui/lobby/main_play.h"
#include "ui/luckydraw/item_luckydraw_base.h"
#include "ui/luckydraw/luckydraw_shared.h"
#include "user/records/event_kinds.h"
#include "user/records/event_luckydraw.h"
#include "user/user_info.h"
#include "user/util/utile_class_time.h"

namespace {

constexpr int64_t kDayMs = 86'400'000;
// The event's UIKey is appended to this to form the path of its board template.
constexpr const char* kBoardPrefix = "Item/LuckyDraw/Item_LuckyDraw_";

// std::any_cast matches the exact type, so an id passed as int has to be tried apart from int64_t.
// A missing argument or another type gives 0.
int64_t WantedId(const PopupArgs& args) {
  if (args.size() < 2) return 0;
  if (const auto* v = std::any_cast<int64_t>(&args[1])) return *v;
  if (const auto* v = std::any_cast<int>(&args[1])) return *v;
  return 0;
}

// Null when the draw names no pass, when there is no user, or when the record found is not a
// season pass.
const Event_SeasonPass* PassOf(const Event_LuckyDraw& evt) {
  const UserInfo* user = ManagerLocator::USER();
  return user != nullptr && evt.PassEUID != 0 ? dynamic_cast<const Event_SeasonPass*>(user->GetEvent(evt.PassEUID)) : nullptr;
}

std::vector<UMission*> DayMissionsOf(const Event_LuckyDraw& evt) {
  UserInfo* user = ManagerLocator::USER();
  return user != nullptr && evt.DayMission != EMissionMode::None ? user->GetMissions(evt.EUID, evt.DayMission)
                                                                  : std::vector<UMission*>{};
}

}  // namespace

// Looked up on every call instead of cached, so a record that was replaced or removed is noticed.
// The result is null before the first tab is chosen; callers must check it.
Event_LuckyDraw* Lobby_Event_LuckyDraw::GetEvent() const {
  UserInfo* user = USER();
  return user != nullptr && m_Selected != 0 ? dynamic_cast<Event_LuckyDraw*>(user->GetEvent(m_Selected)) : nullptr;
}

void Lobby_Event_LuckyDraw::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  std::vector<const SEvent_Base*> events;
  if (!aobjValue.empty())
    if (const auto* list = std::any_cast<std::vector<const SEvent_Base*>>(&aobjValue[0])) events = *list;
  luckyDrawList.clear();
  // Ids are stored, not pointers, so the list does not depend on how long the records live.
  for (const Event_LuckyDraw* d : Event_LuckyDraw::GetTabList(events)) luckyDrawList.push_back(d->EUID);
  const int64_t wanted = WantedId(aobjValue);
  SetTabUI();
  // The wanted event is used only if it has a tab; with ids {11, 12}, asking for 12 opens 12 and
  // asking for 99 opens 11.
  if (!luckyDrawList.empty())
    ChangeTab(std::find(luckyDrawList.begin(), luckyDrawList.end(), wanted) != luckyDrawList.end() ? wanted
                                                                                                   : luckyDrawList.front());
  // Moves aobjValue away, so the event list and the wanted id have to be read before this call.
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
  if (!luckyDrawList.empty()) {
    CheckTuto();
    return;
  }
  // With nothing to show, the page still passes through PopupBase::SetData first, so the callback
  // has been handed over by the time Close runs.
  LuckyDrawUi::ShowEndMsg();
  Close(0);
}

// Makes tabs up to the number of events and ties each to its event. Tabs[i] belongs to
// luckyDrawList[i], a pairing that ChangeTab, ResetUI and RefreshAlram also rely on.
void Lobby_Event_LuckyDraw::SetTabUI() {
  if (Tabs.empty() || Tabs.front() == nullptr) return;
  while (Tabs.size() < luckyDrawList.size()) {
    Item_Content* copy = LuckyDrawUi::CloneTab(*Tabs.front(), TabTemplate, "Tab" + std::to_string(Tabs.size()));
    if (copy == nullptr) break;
    // Each new copy goes in front of the earlier ones: three tabs made in the order 0, 1, 2 stand
    // as 2, 1, 0. The index in Tabs is therefore not the place on screen.
    copy->GetObject()->SetAsFirstSibling();
    Tabs.push_back(copy);
  }
  UserInfo* user = USER();
  const engine::Ref<Lobby_Event_LuckyDraw> self(this);
  // Runs over all tabs, not just the events, so that spare ones from a longer list get hidden.
  for (std::size_t i = 0; i < Tabs.size(); ++i) {
    Item_Content* tab = Tabs[i];
    if (tab == nullptr) continue;
    tab->GetObject()->SetActive(i < luckyDrawList.size());
    const SEvent_Base* evt = user != nullptr && i < luckyDrawList.size() ? user->GetEvent(luckyDrawList[i]) : nullptr;
    if (evt == nullptr) continue;
    tab->SetLabel(evt->GetName());
    // The callback takes the id by value, so a later click does not touch this record pointer.
    const int64_t euid = evt->EUID;
    tab->SetClickCB([self, euid](int) {
      if (self) self->SelectTab(euid);
    });
  }
}

// Switches without asking whether a board is playing; that check is in SelectTab, the way in for
// clicks. An id outside the list is ignored and the current choice stays.
void Lobby_Event_LuckyDraw::ChangeTab(int64_t euid) {
  if (std::find(luckyDrawList.begin(), luckyDrawList.end(), euid) == luckyDrawList.end()) return;
  const int64_t previous = m_Selected;
  // Has to be set before SetTopUI, because everything called from there finds its event through
  // m_Selected.
  m_Selected = euid;
  SetTopUI();
  for (std::size_t i = 0; i < luckyDrawList.size() && i < Tabs.size(); ++i) {
    Item_Content* tab = Tabs[i];
    if (tab == nullptr) continue;
    // Off is played only by the tab being left. Going from 11 to 12 plays Off on 11 and On on 12;
    // choosing 11 again plays only On.
    if (luckyDrawList[i] == previous && previous != euid) tab->StartAnim("Off");
    if (luckyDrawList[i] == euid) tab->StartAnim("On");
    tab->SetDisable(luckyDrawList[i] != euid, true);
  }
}

void Lobby_Event_LuckyDraw::SelectTab(int64_t euid) {
  // A switch would hide the board in the middle of its draw.
  if (curGachaUI != nullptr && curGachaUI->IsPlaying()) return;
  if (m_Selected == 0 || m_Selected != euid) {
    ChangeTab(euid);
    CheckTuto();
  }
}

// Opens the guide the first time this player sees this event. Without settings there is nowhere to
// keep the mark, so the guide is not opened by itself.
void Lobby_Event_LuckyDraw::CheckTuto() {
  const Event_LuckyDraw* evt = GetEvent();
  UserInfo* user = USER();
  MainMng* main = MAIN();
  engine::Settings* settings = main != nullptr ? main->GetSettings() : nullptr;
  if (evt == nullptr || user == nullptr || settings == nullptr) return;
  const std::string key = GameValue::GetLuckyDrawTutoKey(user->UserNo, evt->EUID);
  if (settings->GetInt(key, 0) == 1) return;
  settings->SetInt(key, 1);
  // A failed write is only logged and the guide still opens; the mark stays set in the settings
  // object.
  if (!settings->Flush()) engine::Log::Warn("[LuckyDraw] the guide mark of event {} is not written", evt->EUID);
  OnClick_Tuto();
}

void Lobby_Event_LuckyDraw::OnClick_Tuto() {
  const Event_LuckyDraw* evt = GetEvent();
  UIMng* ui = POPUP();
  if (evt == nullptr || ui == nullptr) return;
  // The cast fixes the type stored in the argument: a reader using std::any_cast has to ask for
  // exactly const SEvent_Base*.
  ui->Set_MsgBox(PopupName::Msg_LuckyDraw_Tuto, {}, {static_cast<const SEvent_Base*>(evt)});
}

void Lobby_Event_LuckyDraw::SetTopUI() {
  const Event_LuckyDraw* evt = GetEvent();
  if (evt == nullptr) return;
  LuckyDrawUi::SetPicture(BackGround, "UI/LuckyDraw/" + evt->UIKey + "_BG");
  if (Title != nullptr) Title->SetText(evt->GetName());
  // Forgets the last second shown, so the new event's time is written even if it has the same
  // number of seconds left as the previous one.
  timeSec = -1;
  SetTimeUI();
  SetHud();
  LoadGachaUI();
  RefreshAlram();
}

// Hides the current board, then shows the chosen event's, making it on first use. If the event is
// gone, no board is left chosen.
void Lobby_Event_LuckyDraw::LoadGachaUI() {
  const Event_LuckyDraw* evt = GetEvent();
  if (curGachaUI != nullptr) curGachaUI->GetObject()->SetActive(false);
  curGachaUI = nullptr;
  if (evt == nullptr) return;
  const auto known = Dic_GachaUI.find(evt->EUID);
  if (known == Dic_GachaUI.end()) {
    MainMng* main = MAIN();
    engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
    engine::Object* made = templates != nullptr && BoardParent != nullptr ? templates->Load(kBoardPrefix + evt->UIKey, BoardParent) : nullptr;
    Item_LuckyDraw_Base* board = made != nullptr ? made->GetComponent<Item_LuckyDraw_Base>() : nullptr;
    // An object without the board component is of no use here and would otherwise stay under
    // BoardParent.
    if (made != nullptr && board == nullptr) made->Destroy();
    if (board == nullptr) engine::Log::Warn("[LuckyDraw] event {} has no board \"{}{}\"", evt->EUID, kBoardPrefix, evt->UIKey);
    // A failed load is stored as null too, so coming back to the tab neither tries again nor
    // repeats the warning.
    Dic_GachaUI[evt->EUID] = board;
    curGachaUI = board;
    if (board != nullptr) {
      board->SetPopupBlock(Block);
      const engine::Ref<Lobby_Event_LuckyDraw> self(this);
      board->SetData(*evt, this, [self] {
        if (self) self->RefreshAlram();
      });
    }
  } else {
    curGachaUI = known->second;
  }
  if (curGachaUI != nullptr) curGachaUI->GetObject()->SetActive(true);
}

// Refreshes the chosen event in place; the tabs and the board object are not rebuilt. The time
// text is rewritten only if its second has changed.
void Lobby_Event_LuckyDraw::SetUI() {
  PopupBase::SetUI();
  if (GetEvent() == nullptr) return;
  SetHud();
  SetTimeUI();
  if (curGachaUI != nullptr) curGachaUI->SetUI();
  RefreshAlram();
}

void Lobby_Event_LuckyDraw::ResetUI() {
  PopupBase::ResetUI();
  for (std::size_t i = 0; i < luckyDrawList.size() && i < Tabs.size(); ++i)
    if (luckyDrawList[i] == m_Selected && Tabs[i] != nullptr) Tabs[i]->StartAnim("On");
}

// The enum value is the index into HudBtns, so the layout must list the buttons in EHudBtn order.
// A shorter list gives null for the rest, and callers skip those.
Item_Content* Lobby_Event_LuckyDraw::Hud(EHudBtn btn) const {
  const auto i = static_cast<std::size_t>(btn);
  return i < HudBtns.size() ? HudBtns[i] : nullptr;
}

int32_t Lobby_Event_LuckyDraw::GetHudItemIdx(int slot) const {
  const Event_LuckyDraw* evt = GetEvent();
  if (slot < 0 || evt == nullptr || static_cast<std::size_t>(slot) >= evt->Items.size()) return 0;
  return evt->Items[static_cast<std::size_t>(slot)];
}

void Lobby_Event_LuckyDraw::SetHud() {
  const Event_LuckyDraw* evt = GetEvent();
  if (evt == nullptr) return;
  for (std::size_t i = 0; i < EventItemHud.size(); ++i)
    if (EventItemHud[i] != nullptr) {
      EventItemHud[i]->SetCurrentUI(this);
      // A slot beyond the event's items is given 0, so it does not keep the currency of the event
      // shown before.
      EventItemHud[i]->SetItem(GetHudItemIdx(static_cast<int>(i)));
    }
  if (Item_Content* pass = Hud(EHudBtn::Pass)) pass->GetObject()->SetActive(PassOf(*evt) != nullptr);
  if (Item_Content* mission = Hud(EHudBtn::Mission)) mission->GetObject()->SetActive(!DayMissionsOf(*evt).empty());
}

std::string Lobby_Event_LuckyDraw::TimeText(int64_t remainingMs) {
  const ToolData* td = TDATA();
  if (td == nullptr) return {};
  // Under a day the text counts down to seconds; from exactly 86,400,000 ms it shows days, hours
  // and minutes. So 86,399,999 ms is formatted as 86,399 seconds in the first style, and
  // 90,061,000 ms as 90,061 seconds in the second.
  const auto style = remainingMs < kDayMs ? Utile_Class_Time::TimeStyle::Hour_Min_Sec_Unit
                                          : Utile_Class_Time::TimeStyle::Day_Hour_Min_Unit;
  const std::string time = Utile_Class_Time::GetTimeString(style, static_cast<double>(remainingMs / 1000),
                                                           [td](int n) { return td->GetString(ToolData::StringTable::System, n); });
  return GameValue::GetLuckyDrawString(*td, GameValue::LUCKYDRAW_STR_REMAIN_TIME, "남은 시간 {0}", {time});
}

void Lobby_Event_LuckyDraw::SetTimeUI() {
  const Event_LuckyDraw* evt = GetEvent();
  if (evt == nullptr || BannerTime == nullptr) return;
  const int64_t remaining = evt->GetRemainingTime();
  const int64_t seconds = remaining / 1000;
  // Update calls this again and again, so text is built only when the whole second changes: 5,900
  // and 5,100 ms both give 5, and 4,999 gives 4.
  if (seconds == timeSec) return;
  timeSec = seconds;
  BannerTime->SetText(TimeText(remaining));
}

void Lobby_Event_LuckyDraw::Update() { SetTimeUI(); }

// Sets the badges of the side buttons for the chosen event, then those of the tabs for each one's
// own event. A tab whose event can't be found has its badge turned off.
void Lobby_Event_LuckyDraw::RefreshAlram() {
  UserInfo* user = USER();
  const Event_LuckyDraw* evt = GetEvent();
  if (evt == nullptr || user == nullptr) return;
  const Event_SeasonPass* pass = PassOf(*evt);
  if (Item_Content* b = Hud(EHudBtn::Pass)) b->ActiveAlram(pass != nullptr && !pass->GetRewardStatePassOrderDatas().empty());
  if (Item_Content* b = Hud(EHudBtn::Mission)) b->ActiveAlram(evt->IsDayMissionAlram());
  if (Item_Content* b = Hud(EHudBtn::ChangeShop)) b->ActiveAlram(evt->IsChangeShopAlram());
  if (Item_Content* b = Hud(EHudBtn::LuckyShop)) b->ActiveAlram(evt->IsLuckyShopAlram());
  for (std::size_t i = 0; i < luckyDrawList.size() && i < Tabs.size(); ++i) {
    const auto* e = dynamic_cast<const Event_LuckyDraw*>(user->GetEvent(luckyDrawList[i]));
    if (Tabs[i] != nullptr) Tabs[i]->ActiveAlram(e != nullptr && e->IsAlram());
  }
}

// Goes through the board's EndCB when there is a board; without one the badges are refreshed
// directly.
void Lobby_Event_LuckyDraw::RefreshUI() {
  if (curGachaUI != nullptr)
    curGachaUI->EndCB();
  else
    RefreshAlram();
}

void Lobby_Event_LuckyDraw::OnClick_Shop(int kind) {
  const Event_LuckyDraw* evt = GetEvent();
  UIMng* ui = POPUP();
  if (evt == nullptr || ui == nullptr) return;
  // The exchange stays open after the draw has ended.
  if (kind != static_cast<int>(LuckyDrawShop::Exchange) && !evt->IsPlay()) {
    LuckyDrawUi::ShowEndMsg();
    return;
  }
  // The layout passes a plain int; whatever is not Exchange opens the coin shop.
  const LuckyDrawShop shop = kind == static_cast<int>(LuckyDrawShop::Exchange) ? LuckyDrawShop::Exchange : LuckyDrawShop::Coin;
  const engine::Ref<Lobby_Event_LuckyDraw> self(this);
  ui->Set_Popup(PopupName::LuckyDraw_Shop, [self](int, PopupBase*) {
    // LuckyDraw_Shop reads these by position and exact type, so this must be stored as PopupBase*
    // and not as the page's own class.
    if (self) self->RefreshUI();
  }, {shop, static_cast<const SEvent_Base*>(evt), static_cast<PopupBase*>(this)});
}

void Lobby_Event_LuckyDraw::OnClick_Pass() {
  const Event_LuckyDraw* evt = GetEvent();
  UIMng* ui = POPUP();
  UserInfo* user = USER();
  const Event_SeasonPass* pass = evt != nullptr ? PassOf(*evt) : nullptr;
  if (pass == nullptr || ui == nullptr || user == nullptr) return;
  std::vector<const SEvent_Base*> passes;
  for (const SEvent_Base* e : user->GetPlayEvent(EventType::SeasonPass)) passes.push_back(e);
  // The pass is matched to the running ones by UIKey, not by id, and the draw itself must be
  // running as well.
  const bool running = evt->IsPlay() && std::any_of(passes.begin(), passes.end(), [&](const SEvent_Base* e) { return e->UIKey == pass->UIKey; });
  if (!running) {
    LuckyDrawUi::ShowEndMsg();
    return;
  }
  const auto& keys = GameValue::LUCKYDRAW_PASS_UIKEYS;
  // A pass whose key is not in the list opens nothing and shows no message.
  if (std::find(keys.begin(), keys.end(), pass->UIKey) == keys.end()) return;
  const engine::Ref<Lobby_Event_LuckyDraw> self(this);
  ui->Set_Popup(PopupName::LuckyDraw_Pass, [self](int, PopupBase*) {
    if (self) self->RefreshUI();
  }, {passes, pass->UIKey, static_cast<PopupBase*>(this)});
}

void Lobby_Event_LuckyDraw::OnClick_Mission() {
  const Event_LuckyDraw* evt = GetEvent();
  UIMng* ui = POPUP();
  if (evt == nullptr || ui == nullptr) return;
  if (!evt->IsPlay()) {
    LuckyDrawUi::ShowEndMsg();
    return;
  }
  // SetHud hides the button when there are no missions, but the list may have changed since then.
  if (DayMissionsOf(*evt).empty()) return;
  const engine::Ref<Lobby_Event_LuckyDraw> self(this);
  ui->Set_Popup(PopupName::LuckyDraw_Mission, [self](int, PopupBase*) {
    if (self) self->RefreshUI();
  }, {static_cast<const SEvent_Base*>(evt)});
}

// Refused while a board plays, so a caller can't count on the page being gone afterwards. When the
// main UI is the lobby, its HUD is reset before the base class closes the popup.
void Lobby_Event_LuckyDraw::Close(int result) {
  if (curGachaUI != nullptr && curGachaUI->IsPlaying()) return;
  if (UIMng* ui = POPUP())
    if (auto* lobby = dynamic_cast<MAIN_Play*>(ui->GetMainUI())) lobby->ResetHud();
  PopupBase::Close(result);
}
