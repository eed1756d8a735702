/*
 * Runs the lobby's battle page: it picks a stage mode and stage, draws that stage and starts its
 * battle, with event, mission and shop buttons around it. SetData settles the mode and hands it to
 * SetStageMode, which ends in Set_StageUI; the surrounding buttons are drawn by SetUI. SelectStage
 * and SelectPos hold the choice that the arrows, chests and start button read, while m_Links
 * supplies events, time deals and missions. OnEnable opens the listeners and a one-second routine
 * that OnDisable closes. The start, chest and guide requests set a sending flag that their answer
 * clears, which blocks a second send.
 */
#include "ui/lobby/item_main_play_lobby_battle.h"

#include <algorithm>
#include <fmt/format.h>
#include <string>
#include <utility>

#include "battle/values/battle_info.h"
#include "core/battle/battle_setup_from_user.h"
#include "core/managers/main_mng.h"
#include "core/net/result_codes.h"
#include "core/net/web_config.h"
#include "core/net/web_mng.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/settings.h"
#include "engine/ui/rect_transform.h"
#include "engine/data/templates.h"
#include "tables/item_tables.h"
#include "tables/mission_tables.h"
#include "tables/shop_tables.h"
#include "tables/table_enums_shop.h"
#include "tables/stage_tables.h"
#include "tables/tool_data.h"
#include "ui/lobby/item_sortie_run_transition.h"
#include "ui/lobby/lobby_battle_clear_reward.h"
#include "ui/lobby/item_top_hud.h"
#include "ui/tutorial/tuto_check.h"
#include "user/records/u_event_view.h"
#include "user/records/u_item.h"
#include "user/records/u_mission_view.h"
#include "user/records/shop_buy_info.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"
#include "user/util/utile_class.h"
#include "user/util/utile_class_engine.h"

namespace {
// Item index used for the energy balance, its change notice and the cost test; these must agree,
// or the page would listen to one item and charge by another.
constexpr int kEnergyItem = 5;
}  // namespace

// --- lifecycle -----------------------------------------------------------------------------------

void Item_MAIN_Play_Lobby_Battle::Awake() {
  // The base step finds the animator and registers the language callback, so it must stay. The
  // chest bubble and its background start hidden.
  Item_MAIN_Play_Lobby::Awake();
  if (CancelBG != nullptr) CancelBG->SetActive(false);
  if (InfoBubble != nullptr) InfoBubble->GetObject()->SetActive(false);
}

void Item_MAIN_Play_Lobby_Battle::OnEnable() {
  Item_MAIN_Play_Lobby::OnEnable();
  // Listeners left from an earlier enable are removed first; registering twice would overwrite the
  // stored ids, and the older callbacks could no longer be removed.
  StopListening();
  if (MainMng* main = MAIN()) {
    const engine::Ref<Item_MAIN_Play_Lobby_Battle> self(this);
    m_EnergyListenId = main->Notices().Add_ResChangeAction(kEnergyItem, [self](int64_t now, int64_t max, bool init) {
      if (self) self->Set_Stage_EnergyChange(now, max, init);
    });
    m_ContentCheckId = main->Notices().Add_ContentCheck([self] {
      if (self) self->Set_ContentBtnUI();
    });
  }
  // The gauge does not flash on its first draw after the page shows.
  _patrolFill = -1;
  if (_timeDealRoutine != 0) StopRoutine(_timeDealRoutine);
  _timeDealRoutine = StartRoutine(TimeDealRoutine());
}

void Item_MAIN_Play_Lobby_Battle::OnDisable() {
  StopListening();
  if (_timeDealRoutine != 0) StopRoutine(_timeDealRoutine);
  if (_patrolFlashRoutine != 0) StopRoutine(_patrolFlashRoutine);
  // Both routine ids are cleared after the stop, so a later OnEnable or gauge update does not stop
  // a routine that is gone.
  _timeDealRoutine = 0;
  _patrolFlashRoutine = 0;
}

// --- the buttons around the stage ----------------------------------------------------------------

void Item_MAIN_Play_Lobby_Battle::SetUI() {
  // These steps cover the buttons around the stage. The stage itself is drawn by Set_StageUI,
  // which SetStageMode calls, so calling SetUI alone leaves the stage name, rewards and arrows as
  // they were.
  Set_ContentBtnUI();
  SetRightHud();
  SetLeftHud();
  SetLeftBottmHud();
  SetEventHud();
  SetGuideMission();
  SetPatrolGauge();
}

void Item_MAIN_Play_Lobby_Battle::Set_ContentBtnUI() {
  static const std::map<EtcBtn, EContentType> kEtcContent{{EtcBtn::Patrol, EContentType::Patrol},
                                                         {EtcBtn::Dungeon, EContentType::Dungeon},
                                                         {EtcBtn::ClearReward, EContentType::ClearReward}};
  MainMng* main = MAIN();
  for (const auto& [btn, content] : kEtcContent) {
    const auto it = EtcBtns.find(btn);
    if (it == EtcBtns.end() || it->second == nullptr) continue;
    it->second->SetBtnInteractable(true);
    it->second->SetDisable(false);
    // With no manager the lock cannot be asked, so the button is drawn locked.
    it->second->SetLock(main == nullptr || main->Notices().IsLockContent(content, false));
    it->second->SetAlram(content);
  }
}

void Item_MAIN_Play_Lobby_Battle::SetRightHud() {
  MainMng* main = MAIN();
  const WebMng* web = WEB();
  for (const auto& [content, btn] : RightHudDictionary) {
    if (btn == nullptr) continue;
    const bool locked = main == nullptr || main->Notices().IsLockContent(content, false);
    if (content == EContentType::Rank) {
      // Ranking needs the RANK_ONOFF config value to be exactly 1 and its content unlocked;
      // otherwise the button is hidden rather than shown locked.
      const bool on = web != nullptr && web->GetConfigValue_int(WebConfig::RANK_ONOFF) == 1;
      btn->GetObject()->SetActive(on && !locked);
      if (!on || locked) continue;
      btn->SetLock(false);
      btn->SetDisable(false);
      btn->SetAlram(content);
    } else if (content == EContentType::Notice) {
      btn->GetObject()->SetActive(false);
    } else {
      ApplySideGroup(content, btn);
    }
  }
}

void Item_MAIN_Play_Lobby_Battle::ApplySideGroup(EContentType content, Item_Content* btn) {
  MainMng* main = MAIN();
  if (main == nullptr || main->Notices().IsLockContent(content, false)) {
    // A locked button gets the lock and nothing else: its disable and alarm states are not touched
    // until a draw that finds it unlocked.
    btn->SetLock(true);
    return;
  }
  btn->SetDisable(false);
  btn->SetLock(false);
  btn->SetAlram(content);
}

namespace {
// These passes are kept out of both the season-pass button and the event icons; SetLeftHud and
// GetEventGroups filter with this test.
bool IsLuckyDrawPass(const UEventView& e) {
  const auto& keys = Item_MAIN_Play_Lobby_Battle::LUCKYDRAW_PASS_UIKEYS;
  return std::find(keys.begin(), keys.end(), e.GetUIKey()) != keys.end();
}

void ShowIfDifferent(engine::Object* o, bool show) {
  // The one-second patrol redraw passes through here, so SetActive is called just when the state
  // changes.
  if (o != nullptr && o->ActiveSelf() != show) o->SetActive(show);
}

void ShowUnlocked(Item_Content* btn, bool show) {
  // btn must not be null; the callers test it before they come here.
  ShowIfDifferent(btn->GetObject(), show);
  btn->SetDisable(false);
  btn->SetLock(false);
}
}  // namespace

void Item_MAIN_Play_Lobby_Battle::SetLeftHud() {
  for (const auto& [content, btn] : LeftHudDictionary) {
    if (btn == nullptr) continue;
    switch (content) {
      case EContentType::Notice: btn->GetObject()->SetActive(false); break;
      case EContentType::StepPkg: {
        bool any = false, ready = false;
        for (const UEventView* e : m_Links->GetPlayEvent(EventType::StepPackage)) {
          // One key is accepted, so other step packages do not light this button; a ready reward
          // on a matching event sets the alarm even when a later one has none.
          if (e == nullptr || e->GetUIKey() != "StepPackage01") continue;
          any = true;
          ready = ready || e->HasReadyReward();
        }
        ShowUnlocked(btn, any);
        btn->SetAlram(EContentType::None);
        btn->ActiveAlram(ready);
        break;
      }
      case EContentType::SeasonPass: {
        bool any = false, ready = false;
        for (const UEventView* e : m_Links->GetPlayEvent(EventType::SeasonPass)) {
          // Inactive passes count for neither the button nor its mark, unlike the step packages
          // above, whose active state is not asked.
          if (e == nullptr || !e->IsActive() || IsLuckyDrawPass(*e)) continue;
          any = true;
          ready = ready || e->HasReadyReward();
        }
        ShowUnlocked(btn, any);
        btn->SetAlram(EContentType::None);
        btn->ActiveAlram(ready);
        break;
      }
      case EContentType::FirstPay: ShowUnlocked(btn, IsFirstPayOffered()); break;
      default: ApplySideGroup(content, btn); break;
    }
  }
}

bool Item_MAIN_Play_Lobby_Battle::IsFirstPayOffered() const {
  UserInfo* user = USER();
  const ToolData* td = TDATA();
  if (user == nullptr || td == nullptr || td->GetShopInfo(EShopIdx::FirstPay) == nullptr) return false;
  // One count for both the button and its touch: every play of the normal and elite stages.
  const int32_t plays = user->GetStage(EContentType::Stage_Normal).GetTotalPlayCnt() +
                        user->GetStage(EContentType::Stage_Elite).GetTotalPlayCnt();
  // The offer opens from the third play: 2 normal and 1 elite give 3, which passes, while 2 in
  // total do not. It closes once the purchase is sold out.
  return plays > 2 && !user->GetBuyInfo(static_cast<int32_t>(EShopIdx::FirstPay)).IsSoldOut(*user);
}

void Item_MAIN_Play_Lobby_Battle::SetLeftBottmHud() {
  for (const auto& [content, btn] : LeftBottomHudDictionary) {
    if (btn == nullptr) continue;
    switch (content) {
      case EContentType::LimitPackage:
      case EContentType::EquipPackage:
      case EContentType::CashPackage: {
        // The state drawn here is remembered in m_TimeDealShown, which SetTimeDealIcon compares
        // against to find changes.
        const bool lit = m_Links->IsTimeDealBtnActive(content);
        ShowIfDifferent(btn->GetObject(), lit);
        m_TimeDealShown[content] = lit;
        const engine::Ref<Item_MAIN_Play_Lobby_Battle> self(this);
        btn->SetClickCB([self](int value) {
          if (self) self->OnClick_TimeDeal(static_cast<EContentType>(value));
        }, static_cast<int>(content));
        break;
      }
      default: ApplySideGroup(content, btn); break;
    }
  }
}

void Item_MAIN_Play_Lobby_Battle::SetTimeDealIcon() {
  if (USER() == nullptr) return;
  // CheckTimeDeals runs before the states are read, so what it changes shows in the same tick.
  m_Links->CheckTimeDeals();
  for (const auto& [content, btn] : LeftBottomHudDictionary) {
    if (btn == nullptr) continue;
    if (content != EContentType::LimitPackage && content != EContentType::EquipPackage && content != EContentType::CashPackage) continue;
    const bool lit = m_Links->IsTimeDealBtnActive(content);
    const auto it = m_TimeDealShown.find(content);
    if (it != m_TimeDealShown.end() && it->second == lit) continue;
    m_TimeDealShown[content] = lit;
    ShowIfDifferent(btn->GetObject(), lit);
  }
}

engine::Routine Item_MAIN_Play_Lobby_Battle::TimeDealRoutine() {
  // Has no end of its own: it runs until OnDisable or a fresh OnEnable stops it. The wait comes
  // first, so the first check is one second after the start.
  while (true) {
    co_await engine::WaitRealSeconds{1.0f};
    SetTimeDealIcon();
    SetPatrolGauge();
  }
}

std::vector<std::pair<std::string, std::vector<const UEventView*>>> Item_MAIN_Play_Lobby_Battle::GetEventGroups(
    EventHudPos pos) const {
  // A vector of pairs keeps the order in which keys first appear, which a map would lose. Events
  // with keys A, B, A give two groups: A with the first and third event, then B with the second.
  std::vector<std::pair<std::string, std::vector<const UEventView*>>> groups;
  for (const UEventView* e : m_Links->GetPlayEvent(pos)) {
    if (e == nullptr || IsLuckyDrawPass(*e)) continue;
    const std::string key = e->GetHudKey(pos);
    // An empty key means that the event has no icon at this position.
    if (key.empty()) continue;
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == key; });
    if (it == groups.end()) {
      groups.push_back({key, {}});
      // push_back may move the storage, so the iterator is taken afresh.
      it = std::prev(groups.end());
    }
    it->second.push_back(e);
  }
  return groups;
}

bool Item_MAIN_Play_Lobby_Battle::IsActive_EventHud(const std::vector<const UEventView*>& events) {
  return std::any_of(events.begin(), events.end(), [](const UEventView* e) { return e != nullptr && e->IsActive(); });
}

bool Item_MAIN_Play_Lobby_Battle::IsAlram_Event(const std::vector<const UEventView*>& events) {
  // The kind is read from the first event, so an empty group or a null first entry ends here
  // without a mark.
  if (events.empty() || events.front() == nullptr) return false;
  const EventType type = events.front()->GetEventType();
  // Only the events of the first one's kind count, each by that kind's rule.
  const auto any = [&](bool needActive) {
    return std::any_of(events.begin(), events.end(), [&](const UEventView* e) {
      return e != nullptr && e->GetEventType() == type && (!needActive || e->IsActive()) && e->HasReadyReward();
    });
  };
  // Season passes and lucky draws need an active event with a ready reward, step packages need
  // just the reward, and the seven-day mission asks the first event itself. Other kinds show no
  // mark.
  switch (type) {
    case EventType::SeasonPass:
    case EventType::LuckyDraw: return any(true);
    case EventType::SevenDayMission: return events.front()->IsAlram();
    case EventType::StepPackage: return any(false);
    default: return false;
  }
}

void Item_MAIN_Play_Lobby_Battle::SetEventHud() {
  MainMng* main = MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  for (EventHudPos pos : {EventHudPos::Left, EventHudPos::Right, EventHudPos::Left_Bottom}) {
    const auto rect = EventHudPosDictionary.find(pos);
    if (rect == EventHudPosDictionary.end() || rect->second == nullptr) continue;
    const auto groups = GetEventGroups(pos);
    const std::string posName(EnumToName(pos));
    for (const auto& [key, events] : groups) {
      auto it = DIC_EventHudItem.find(key);
      if (it == DIC_EventHudItem.end()) {
        // The path is built from position and key, for example "UI/Event/Icon_Hud_Left_" followed
        // by the key. Get is asked first so that Load runs just for a template that exists.
        const std::string path = fmt::format("UI/Event/Icon_Hud_{}_{}", posName, key);
        engine::Object* made = templates != nullptr && templates->Get(path) != nullptr ? templates->Load(path, rect->second) : nullptr;
        Item_Content* icon = made != nullptr ? made->GetComponent<Item_Content>() : nullptr;
        if (icon == nullptr) {
          // An object without the expected component is destroyed, otherwise it would stay under
          // the rect with nothing tracking it. Nothing is cached in that case, so the next draw
          // tries again and warns again.
          if (made != nullptr) made->Destroy();
          engine::Log::Warn("[LobbyBattle] no event icon \"{}\"", path);
          continue;
        }
        // The touch finds the icon's events when it comes, so an event that ended since is
        // never opened.
        const engine::Ref<Item_MAIN_Play_Lobby_Battle> self(this);
        const std::string hudKey = key;
        icon->SetClickCB([self, pos, hudKey](int) {
          if (self) self->OnClick_EventHud(pos, hudKey);
        });
        it = DIC_EventHudItem.emplace(key, icon).first;
      }
      Item_Content* icon = it->second;
      ShowIfDifferent(icon->GetObject(), IsActive_EventHud(events));
      icon->SetLock(false);
      icon->SetDisable(false);
      icon->ActiveAlram(IsAlram_Event(events));
    }
    // An icon whose events all ended is hidden rather than left opening them.
    for (const auto& [key, icon] : DIC_EventHudItem) {
      // The dictionary holds icons of the different positions while groups covers one, so icons
      // under another parent are left to their own pass.
      if (icon == nullptr || icon->GetObject()->Parent() != rect->second) continue;
      const bool live = std::any_of(groups.begin(), groups.end(), [&](const auto& g) { return g.first == key; });
      if (!live) ShowIfDifferent(icon->GetObject(), false);
    }
  }
}

Item_Content* Item_MAIN_Play_Lobby_Battle::GetEventHudItem(const std::string& hudKey) const {
  const auto it = DIC_EventHudItem.find(hudKey);
  return it != DIC_EventHudItem.end() ? it->second : nullptr;
}

void Item_MAIN_Play_Lobby_Battle::SetSideLinks(std::unique_ptr<ILobbySideLinks> links) {
  // A null argument keeps the current links, because the other methods use m_Links without testing
  // it.
  if (links != nullptr) m_Links = std::move(links);
}

void Item_MAIN_Play_Lobby_Battle::SetGuideMission() {
  const auto events = m_Links->GetPlayEvent(EventType::GuideMission);
  // The first guide event supplies the mission. With no event or no mission the whole block is
  // hidden.
  const UMissionView* mission = !events.empty() && events.front() != nullptr ? m_Links->GetGuideMission(*events.front()) : nullptr;
  if (mission == nullptr) {
    if (GuideActive != nullptr) GuideActive->SetActive(false);
    return;
  }
  if (GuideActive != nullptr) GuideActive->SetActive(true);
  const bool ready = mission->IsReceivable();
  const TMissionInfoData* record = mission->TData();
  if (GuideInfo != nullptr) {
    // For 3 of 5 done the count 3 is drawn in FF4444; once the reward can be taken it turns to
    // 519181, the colour of the target. A mission without a table record shows a target of 0.
    GuideInfo->text = fmt::format("{}\n<color=#{}>{}</color>/<color=#{}>{}</color>", mission->GetDesc(),
                                  ready ? "519181" : "FF4444", mission->GetCnt(), "519181", record != nullptr ? record->m_Cnt : 0);
  }
  ShowIfDifferent(GuideAlram, ready);
}

void Item_MAIN_Play_Lobby_Battle::SetPatrolGauge() {
  const UserInfo* user = USER();
  if (user == nullptr || PatrolFills.empty()) return;
  const int n = static_cast<int>(PatrolFills.size());
  int to = 0;
  bool full = false;
  MainMng* main = MAIN();
  if (main != nullptr && !main->Notices().IsLockContent(EContentType::Patrol, false)) {
    const int max = user->GetPatrolMaxStack();
    const int stack = user->GetPatrolStack(user->GetPatrolTime());
    if (max > 0) {
      // Integer division rounds down, so a segment lights when it is completely earned: with 5
      // segments and a maximum of 20, a stack of 7 gives 35 / 20 = 1. The min caps a stack above
      // the maximum, and the test above avoids a division by zero.
      to = std::min(stack * n / max, n);
      full = stack >= max;
    }
  }
  for (int i = 0; i < n; ++i) ShowIfDifferent(PatrolFills[static_cast<std::size_t>(i)], i < to);
  // -1 marks the first draw since the page was shown, which sets the gauge without a flash or an
  // alarm check.
  if (_patrolFill >= 0) {
    if (_patrolFill < to) {
      // A flash still running is cut off, and its images are cleared by hand because the stopped
      // routine will not fade them to 0.
      if (_patrolFlashRoutine != 0) {
        StopRoutine(_patrolFlashRoutine);
        _patrolFlashRoutine = 0;
        for (engine::ui::Image* flash : PatrolFlashes) {
          if (flash != nullptr) flash->color.a = 0.0f;
        }
      }
      _patrolFlashRoutine = StartRoutine(PatrolFlashRoutine(_patrolFill, to));
    }
    // The alarm is asked again when the gauge becomes full or stops being full, not on each
    // one-second tick.
    if (full != _patrolFull && main != nullptr) main->Notices().Check_Alram(EContentType::Patrol);
  }
  _patrolFull = full;
  _patrolFill = to;
  if (PatrolBadge != nullptr && PatrolBadge->IsActiveAndEnabled()) PatrolBadge->animator.SetBool("Full", full);
}

engine::Routine Item_MAIN_Play_Lobby_Battle::PatrolFlashRoutine(int from, int to) {
  float elapsed = 0.0f;
  while (true) {
    elapsed += GetTime().DeltaTime();
    const float k = elapsed / kPatrolFlashSeconds;
    // Segments from `from` up to but not including `to` are lit: going from 1 to 3 flashes indexes
    // 1 and 2. The bound on PatrolFlashes covers a page with fewer flash images than gauge
    // segments.
    for (int i = std::max(from, 0); i < to && i < static_cast<int>(PatrolFlashes.size()); ++i) {
      if (engine::ui::Image* flash = PatrolFlashes[static_cast<std::size_t>(i)]) flash->color.a = 1.0f - std::clamp(k, 0.0f, 1.0f);
    }
    // The exit comes after the alpha is written; by then k is above 1, so the clamp has left the
    // images at 0.
    if (k > 1.0f) break;
    co_await engine::NextFrame{};
  }
  // Clearing the id tells SetPatrolGauge that no flash is left to stop.
  _patrolFlashRoutine = 0;
}

void Item_MAIN_Play_Lobby_Battle::OpenContent(EContentType content, PopupName popup, PopupArgs args, PopupEndCB end) {
  // The tutorial lock is asked before the content lock. Touches pass true to IsLockContent, where
  // the drawing code passes false.
  if (TouchLocked({1, static_cast<int>(content)})) return;
  MainMng* main = MAIN();
  if (main == nullptr || main->Notices().IsLockContent(content, true)) return;
  // The screens of these contents come with their own work; a missing one is logged by the
  // interface manager and nothing opens.
  if (UIMng* ui = POPUP()) ui->Set_Popup(popup, std::move(end), std::move(args));
}

void Item_MAIN_Play_Lobby_Battle::OnClick_Patrol() {
  const engine::Ref<Item_MAIN_Play_Lobby_Battle> self(this);
  OpenContent(EContentType::Patrol, PopupName::Lobby_Battle_Patrol, {}, [self](int, PopupBase*) {
    if (self) self->SetGuideMission();
  });
}
void Item_MAIN_Play_Lobby_Battle::OnClick_Dungeon() { OpenContent(EContentType::Dungeon, PopupName::Lobby_Dungeon); }
void Item_MAIN_Play_Lobby_Battle::OnClick_ClearReward() {
  const engine::Ref<Item_MAIN_Play_Lobby_Battle> self(this);
  // Closed through a row's shortcut, the page names the stage the battle page shows next.
  OpenContent(EContentType::ClearReward, PopupName::Lobby_Battle_ClearReward, {SelectStage}, [self](int result, PopupBase* popup) {
    auto* page = dynamic_cast<Lobby_Battle_ClearReward*>(popup);
    // A plain close ends here: the stage changes just with a positive result and a shortcut row
    // from the page.
    if (!self || result <= 0 || page == nullptr || page->ListShortCutData == nullptr) return;
    const TStageInfoData* stage = page->ListShortCutData;
    self->SetStageMode(stage->Content);
    // SetStageMode has already drawn the mode's earlier stage, so the new choice needs its own
    // Set_StageUI afterwards.
    self->SetSelectStage(stage->Content, stage->Idx);
    self->Set_StageUI();
  });
}
void Item_MAIN_Play_Lobby_Battle::OnClick_Rank() {
  if (TouchLocked({1, static_cast<int>(EContentType::Rank)})) return;
  MainMng* main = MAIN();
  if (main == nullptr || main->Notices().IsLockContent(EContentType::Rank, true)) return;
  // The page opens whatever the list's answer.
  const auto open = [](int) {
    if (UIMng* ui = ManagerLocator::POPUP()) ui->Set_Popup(PopupName::Lobby_Rank, {}, {EContentType::Stage_Normal});
  };
  // When the link returns false the page is opened directly, so the touch is not lost.
  if (!m_Links->Load_RankList(EContentType::Stage_Normal, open)) open(EResultCode::SUCCESS);
}

void Item_MAIN_Play_Lobby_Battle::OnClick_DailyMission() {
  if (TouchLocked({1, static_cast<int>(EContentType::DailyMission)})) return;
  MainMng* main = MAIN();
  if (main == nullptr || main->Notices().IsLockContent(EContentType::DailyMission, true)) return;
  const engine::Ref<Item_MAIN_Play_Lobby_Battle> self(this);
  const auto open = [self](int) {
    UIMng* ui = ManagerLocator::POPUP();
    if (ui == nullptr) return;
    ui->Set_Popup(PopupName::Lobby_Battle_DailyMission, [self](int result, PopupBase*) {
      if (!self) return;
      self->SetEventHud();
      if (MainMng* m = ManagerLocator::MAIN()) m->Notices().Check_Alram(EContentType::DailyMission);
      // The popup's result is taken as a mission index; MissionMoveCB ignores 0 or less.
      self->MissionMoveCB(result);
    });
  };
  if (!m_Links->Load_MissionList(open)) open(EResultCode::SUCCESS);
}

void Item_MAIN_Play_Lobby_Battle::OnClick_Premium() {
  OpenContent(EContentType::Premium, PopupName::Lobby_Battle_Premium, {}, [](int, PopupBase*) {
    if (MainMng* m = ManagerLocator::MAIN()) m->Notices().Call_ResChange(static_cast<int>(ETopHud::USER_NICKNAME), 0, 0);
  });
}

void Item_MAIN_Play_Lobby_Battle::OnClick_FirstPay() {
  if (TouchLocked({1, static_cast<int>(EContentType::FirstPay)})) return;
  const ToolData* td = TDATA();
  const TShopInfoData* row = td != nullptr ? td->GetShopInfo(EShopIdx::FirstPay) : nullptr;
  UIMng* ui = POPUP();
  // The offer is tested again at the touch, since it can end after the button was drawn; the
  // redraw then hides the button.
  if (!IsFirstPayOffered() || row == nullptr || ui == nullptr) {
    SetLeftHud();
    return;
  }
  const engine::Ref<Item_MAIN_Play_Lobby_Battle> self(this);
  ui->Set_MsgBox(PopupName::Msg_Lobby_FirstPay, [self](int, PopupBase*) {
    if (self) self->SetLeftHud();
  }, {row});
}

void Item_MAIN_Play_Lobby_Battle::OnClick_GuideMission() {
  if (TouchLocked({4, static_cast<int>(EventType::GuideMission)})) return;
  const auto events = m_Links->GetPlayEvent(EventType::GuideMission);
  const UMissionView* mission = !events.empty() && events.front() != nullptr ? m_Links->GetGuideMission(*events.front()) : nullptr;
  if (mission == nullptr || m_GuideSending) return;
  const engine::Ref<Item_MAIN_Play_Lobby_Battle> self(this);
  if (mission->IsReceivable()) {
    // A second touch while the claim is out sends nothing.
    m_GuideSending = m_Links->ReceiveMissionReward(*mission, [self](int) {
      if (!self) return;
      self->m_GuideSending = false;
      self->SetGuideMission();
    });
    return;
  }
  if (UIMng* ui = POPUP()) {
    ui->Set_MsgBox(PopupName::Msg_Lobby_GuideMisson, [self](int result, PopupBase*) {
      if (self && result > 0) self->MissionMoveCB(result);
    }, {mission});
  }
}

void Item_MAIN_Play_Lobby_Battle::OnClick_TimeDeal(EContentType content) {
  if (TouchLocked({})) return;
  const engine::Ref<Item_MAIN_Play_Lobby_Battle> self(this);
  PopupBase* opened = m_Links->OpenTimeDealPopup(content, [self](int, PopupBase*) {
    if (self) self->SetLeftBottmHud();
  });
  // With no popup there is no close callback to wait for, so the buttons are redrawn here.
  if (opened == nullptr) SetLeftBottmHud();
}

void Item_MAIN_Play_Lobby_Battle::OnClick_EventHud(EventHudPos pos, const std::string& hudKey) {
  std::vector<const UEventView*> events;
  // The group is built anew and matched by key, so the events handed on are those that play now.
  for (auto& [key, group] : GetEventGroups(pos)) {
    if (key == hudKey) events = std::move(group);
  }
  if (events.empty()) {
    SetEventHud();  // its events ended since the icon was drawn
    return;
  }
  if (TouchLocked({4, static_cast<int>(events.front()->GetEventType())})) return;
  const engine::Ref<Item_MAIN_Play_Lobby_Battle> self(this);
  m_Links->OnOpenEventAction(pos, events, [self](EventType type, int result) {
    if (self) self->EventCB_MAIN_Hud(type, result);
  });
}

void Item_MAIN_Play_Lobby_Battle::EventCB_MAIN_Hud(EventType type, int result) {
  SetEventHud();
  if (type == EventType::SevenDayMission) MissionMoveCB(result);
}

void Item_MAIN_Play_Lobby_Battle::MissionMoveCB(int missionIdx) {
  if (missionIdx <= 0) return;
  const ToolData* td = TDATA();
  const TMissionInfoData* mission = td != nullptr ? td->Get_TMissionInfo(missionIdx) : nullptr;
  MAIN_Play* lobby = GetMainUI();
  if (mission == nullptr || lobby == nullptr) return;
  // The battle page is the default, so a mission whose content is not in the switch leads here.
  MAIN_Play::MenuItem page = MAIN_Play::MenuItem::Battle;
  switch (mission->GoMoveContent()) {
    case EContentType::Menu_Unit: page = MAIN_Play::MenuItem::Unit; break;
    case EContentType::Menu_Deck: page = MAIN_Play::MenuItem::Deck; break;
    case EContentType::Menu_Shop: page = MAIN_Play::MenuItem::Shop; break;
    case EContentType::Menu_HQ: page = MAIN_Play::MenuItem::HQ; break;
    default: break;
  }
  lobby->StateChange(page);
}

void Item_MAIN_Play_Lobby_Battle::OnDestroy() {
  StopListening();
  Item_MAIN_Play_Lobby::OnDestroy();
}

void Item_MAIN_Play_Lobby_Battle::StopListening() {
  MainMng* main = MAIN();
  // Ids of 0 are skipped, and both are reset at the end, so a call from OnDestroy after OnDisable
  // removes nothing twice.
  if (m_EnergyListenId != 0 && main != nullptr) main->Notices().Remove_ResChangeAction(kEnergyItem, m_EnergyListenId);
  if (m_ContentCheckId != 0 && main != nullptr) main->Notices().Remove_ContentCheck(m_ContentCheckId);
  m_EnergyListenId = 0;
  m_ContentCheckId = 0;
}

// --- set-up --------------------------------------------------------------------------------------

void Item_MAIN_Play_Lobby_Battle::SetData(std::shared_ptr<MAIN_Play::StartData> startdata, PopupArgs args) {
  (void)args;
  // The base version is not called; finish repeats its order of SetUI, Localize, SetHudList.
  // SetStageMode comes before finish on each path, so the mode is settled when the buttons are
  // drawn.
  const MainMng* main = MAIN();
  const auto storedMode = [this] {
    const UserInfo* user = USER();
    const MainMng* m = MAIN();
    const int v = user != nullptr && m != nullptr && m->GetSettings() != nullptr
                      ? m->GetSettings()->GetInt(user->LocalKey(KEY_CONTENT), 1)
                      : 1;
    // A stored number that does not name one of StageContents falls back to the normal stages, so
    // a value outside the list is not taken as a mode.
    const auto mode = static_cast<EContentType>(v);
    return std::find(StageContents.begin(), StageContents.end(), mode) != StageContents.end() ? mode
                                                                                               : EContentType::Stage_Normal;
  };
  const auto finish = [this] {
    SetUI();
    Localize();
    SetHudList();
  };
  bool fromBattle = false;
  // Taken once, as _startFirstCheck is cleared inside: when start data is given and IS_BackState
  // does not report the title, the stage held in the battle info becomes the selected one. It is
  // set before SetStageMode, so the first draw already shows it.
  if (main != nullptr && !main->IS_BackState(MainMng::State::TITLE) && _startFirstCheck && startdata != nullptr) {
    if (const BattleInfo* info = BATTLEINFO()) SetSelectStage(startdata->Content, info->StageIdx);
    _startFirstCheck = false;
    fromBattle = true;
  }
  // fromBattle implies that startdata exists, so past this block startdata is not null.
  if (!fromBattle && startdata == nullptr) {
    SetStageMode(storedMode());
    finish();
    return;
  }
  switch (startdata->Content) {
    case EContentType::Stage_Dungeon_Horde:
    case EContentType::ClearReward:
      // The dungeon page and the clear-reward page come with their own screens; the page shows
      // the stage mode it had.
      engine::Log::Info("[LobbyBattle] {} opens with its own page", static_cast<int>(startdata->Content));
      break;
    default:
      if (std::find(StageContents.begin(), StageContents.end(), startdata->Content) != StageContents.end()) {
        SetStageMode(startdata->Content);
        finish();
        return;
      }
      break;
  }
  // For start contents that are no stage mode, the mode already selected stays, or the stored one
  // when none is selected yet. It is written back into startdata, which the caller shares.
  const EContentType mode = SelectStage != EContentType::None ? SelectStage : storedMode();
  startdata->Content = mode;
  SetStageMode(mode);
  finish();
}

void Item_MAIN_Play_Lobby_Battle::SetHudList() {
  Item_TopHud_Controller* hud = TopHud();
  if (hud == nullptr) return;
  hud->Init();
  hud->Active_Huds({ETopHud::USER_INFO, ETopHud::ITEM_COIN, ETopHud::ITEM_CASH, ETopHud::ITEM_ENERGY, ETopHud::CONFIG});
}

void Item_MAIN_Play_Lobby_Battle::StoreInt(const char* key, int value) {
  MainMng* main = MAIN();
  const UserInfo* user = USER();
  engine::Settings* settings = main != nullptr ? main->GetSettings() : nullptr;
  if (settings == nullptr || user == nullptr) return;
  // The key goes through LocalKey, as it does where the values are read back. A failed Flush is
  // logged and the page carries on with its choice.
  settings->SetInt(user->LocalKey(key), value);
  if (!settings->Flush()) engine::Log::Warn("[LobbyBattle] the stage choice could not be stored");
}

// --- stage choice --------------------------------------------------------------------------------

UStage* Item_MAIN_Play_Lobby_Battle::UserStage(EContentType content) {
  UserInfo* user = USER();
  return user != nullptr ? &user->GetStage(content) : nullptr;
}

bool Item_MAIN_Play_Lobby_Battle::TouchLocked(const TutoArgs& args) const {
  TutoCheck* tuto = TUTO();
  return tuto != nullptr && tuto->TouchCheckLock(TutoTouchCheckType::Item_MAIN_Play_Lobby_Battle, args);
}

void Item_MAIN_Play_Lobby_Battle::OnClick_StageMode(int content) {
  const auto mode = static_cast<EContentType>(content);
  if (TouchLocked({1, content})) return;
  MainMng* main = MAIN();
  if (main != nullptr && main->Notices().IsLockContent(mode, true)) return;
  SetStageMode(mode);
}

void Item_MAIN_Play_Lobby_Battle::SetStageMode(EContentType content) {
  // Another mode forgets the loaded map, so the next draw sets and stores the background even when
  // the map number is the same.
  if (content != SelectStage) LoadMapIdx = -1;
  MainMng* main = MAIN();
  for (EContentType mode : StageContents) {
    const auto it = ModeTab.find(mode);
    if (it == ModeTab.end() || it->second == nullptr) continue;
    Item_Content* tab = it->second;
    const bool chosen = mode == content;
    if (tab->BG != nullptr && TabBGs.size() > 1) tab->BG->sprite = TabBGs[chosen ? 1 : 0];
    // The chosen tab does not take touches, so the mode in view cannot be selected again by its
    // tab.
    tab->SetBtnInteractable(!chosen);
    tab->SetDisable(!chosen, true);
    tab->SetLock(main == nullptr || main->Notices().IsLockContent(mode, false));
    tab->SetAlram(content);
  }
  // Must be set before Set_StageUI, which reads the stage record through it.
  SelectStage = content;
  StoreInt(KEY_CONTENT, static_cast<int>(content));
  Set_StageUI();
}

void Item_MAIN_Play_Lobby_Battle::SetSelectStage(EContentType content, int idx) {
  const auto it = SelectPos.find(content);
  if (it != SelectPos.end()) it->second = idx;
}

int Item_MAIN_Play_Lobby_Battle::GetStageIdx(EContentType content) {
  const auto it = SelectPos.find(content);
  if (it == SelectPos.end()) return -1;
  // A negative entry means no choice yet. The stage due for play is then stored as the choice, so
  // later calls return it until SetSelectStage replaces it; with none due the entry stays -1 and
  // is looked up again next time.
  if (it->second < 0) {
    const UStage* stage = UserStage(content);
    const TStageInfoData* due = stage != nullptr ? stage->GetPlayStage() : nullptr;
    it->second = due != nullptr ? due->Idx : -1;
  }
  return it->second;
}

const TStageInfoData* Item_MAIN_Play_Lobby_Battle::SelectedStage() {
  const ToolData* td = TDATA();
  const int idx = GetStageIdx();
  return td != nullptr && idx > 0 ? td->Get_TStageInfo(idx) : nullptr;
}

int Item_MAIN_Play_Lobby_Battle::GetBeforStage() {
  const ToolData* td = TDATA();
  const TStageInfoData* s = SelectedStage();
  // Stage 1 has no predecessor; from stage 4 the lookup asks for number 3 in the same content.
  if (td == nullptr || s == nullptr || s->StageNo <= 1) return -1;
  const TStageInfoData* before = td->Get_TStageInfo(s->Content, s->StageNo - 1);
  return before != nullptr ? before->Idx : -1;
}

int Item_MAIN_Play_Lobby_Battle::GetNextStage() {
  const ToolData* td = TDATA();
  const TStageInfoData* s = SelectedStage();
  const UStage* stage = UserStage(SelectStage);
  const TStageInfoData* due = stage != nullptr ? stage->GetPlayStage() : nullptr;
  if (td == nullptr || s == nullptr || due == nullptr || s->Next == 0) return -1;
  if (s->Idx == td->MaxStageIdx(EContentType::Stage_Normal)) return -1;
  // The player may look one stage past the one due: with stage 5 due, 5 leads on to 6, and 6 leads
  // nowhere. Stage 6 can be viewed but not started, as Set_StageUI disables the button.
  if (s->StageNo >= due->StageNo + 1) return -1;
  const TStageInfoData* next = td->Get_TStageInfo(s->Content, s->StageNo + 1);
  return next != nullptr ? next->Idx : -1;
}

void Item_MAIN_Play_Lobby_Battle::OnClick_BeforStage() {
  const int idx = GetBeforStage();
  if (TouchLocked({2, idx})) return;
  if (idx <= 0) return;
  SetSelectStage(SelectStage, idx);
  Set_StageUI();
}

void Item_MAIN_Play_Lobby_Battle::OnClick_NextStage() {
  const int idx = GetNextStage();
  if (TouchLocked({2, idx})) return;
  if (idx <= 0) return;
  SetSelectStage(SelectStage, idx);
  Set_StageUI();
}

void Item_MAIN_Play_Lobby_Battle::SetSaveSelectStage(int idx) { StoreInt(KEY_IDX, idx); }

int Item_MAIN_Play_Lobby_Battle::GetSelectStage() const {
  const MainMng* main = MAIN();
  const UserInfo* user = USER();
  return main != nullptr && user != nullptr && main->GetSettings() != nullptr
             ? main->GetSettings()->GetInt(user->LocalKey(KEY_IDX), 1)
             : 1;
}

// --- the stage view ------------------------------------------------------------------------------

void Item_MAIN_Play_Lobby_Battle::Set_StageUI() {
  const ToolData* td = TDATA();
  UStage* stage = UserStage(SelectStage);
  const TStageInfoData* s = SelectedStage();
  // Nothing is redrawn without a stage, so the old view stays, _isStartDisable included.
  if (td == nullptr || stage == nullptr || s == nullptr) return;
  if (StageName != nullptr) StageName->text = s->GetName(*td);
  for (engine::anim::AnimatorComponent* anim : StageAnimators) {
    if (anim != nullptr) anim->SetTrigger("Touch");
  }
  const TStageInfoData* due = stage->GetPlayStage();
  // Start is closed when the shown stage lies beyond the one due: due 5 and shown 6 disables it,
  // due 5 and shown 5 or 4 does not.
  _isStartDisable = due == nullptr || due->StageNo < s->StageNo;
  if (StageStartBtn != nullptr) StageStartBtn->SetDisable(_isStartDisable);
  if (StageStartBtnTween != nullptr) StageStartBtnTween->SetActive(!_isStartDisable);

  const UStage_ClearReward* clear = stage->GetClearReward_Idx(s->Idx);
  const float rate = stage->GetRate(s->StageNo);
  bool line = false;
  std::string text;
  // Three cases: an open stage with no clear record shows its line when the rate is above 0; a
  // closed one without a record, or one with 0 stars, shows the best time if there is one; a
  // record with stars shows the rate while it is below 1 and the cleared text from 1 on.
  if (clear == nullptr && !_isStartDisable) {
    line = rate > 0.0f;
    text = td->GetString(kUiCleared);
  } else if (clear == nullptr || clear->Star == 0) {
    const int32_t best = stage->GetPlayTime(s->StageNo);
    line = best >= 0;
    if (line) {
      const std::string time = Utile_Class_Time::GetTimeString(Utile_Class_Time::TimeStyle::mm_ss, best, {});
      text = td->GetString(kUiBestTime, {time});
    }
  } else {
    line = true;
    text = rate < 1.0f ? td->GetString(kUiBestRate, {rate}) : td->GetString(kUiCleared);
  }
  if (RateActive != nullptr) RateActive->SetActive(line);
  if (RateInfo != nullptr) RateInfo->text = text;
  // The running fill is stopped before a new one starts, as two would write fillAmount in turns.
  // On an inactive page no routine starts, and the bar takes its final value directly.
  if (_rateRoutine != 0) StopRoutine(_rateRoutine);
  _rateRoutine = IsActiveAndEnabled() ? StartRoutine(RateRoutine(rate)) : 0;
  if (_rateRoutine == 0 && Rate != nullptr) Rate->fillAmount = rate;

  for (std::size_t i = 0; i < Rewards.size() && i < 3; ++i) {
    if (Rewards[i] != nullptr) Rewards[i]->SetData(static_cast<int>(i), rate, clear, s);
  }
  const UserInfo* user = USER();
  const int64_t held = user != nullptr ? user->GetItemCnt(kEnergyItem) : 0;
  if (StageEnergy != nullptr) {
    const std::string energy = fmt::format("{} / {}", held, s->Energy);
    // The whole text turns red when the balance is below the cost: 4 held for a cost of 5 gives a
    // red "4 / 5".
    StageEnergy->text = held < s->Energy ? fmt::format("<color=red>{}</color>", energy) : energy;
  }
  if (Arrows.size() > 0 && Arrows[0] != nullptr) Arrows[0]->SetActive(GetBeforStage() > 0);
  if (Arrows.size() > 1 && Arrows[1] != nullptr) Arrows[1]->SetActive(GetNextStage() > 0);
  SetMapUI(s->Map);
}

engine::Routine Item_MAIN_Play_Lobby_Battle::RateRoutine(float rate) {
  if (Rate == nullptr) co_return;
  // The bar starts empty and reaches rate after kRateSeconds: for a rate of 0.6 it stands at 0.3
  // halfway. The loop leaves after k has passed 1, so the last value written is rate itself.
  Rate->fillAmount = 0.0f;
  float elapsed = 0.0f;
  while (true) {
    co_await engine::NextFrame{};
    elapsed += GetTime().DeltaTime();
    const float k = elapsed / kRateSeconds;
    Rate->fillAmount = rate * std::clamp(k, 0.0f, 1.0f);
    if (k > 1.0f) break;
  }
  _rateRoutine = 0;
}

void Item_MAIN_Play_Lobby_Battle::SetMapUI(int mapno) {
  // Set_StageUI comes here on each full draw, and storing the number flushes the settings, so an
  // unchanged map stops at this test.
  if (mapno == LoadMapIdx) return;
  LoadMapIdx = mapno;
  SaveMapNo(mapno);
  // Two digits at least: map 3 gives "UI/BG/Lobby_BG_03".
  if (MapBG != nullptr) MapBG->sprite = fmt::format("UI/BG/Lobby_BG_{:02}", mapno);
}

void Item_MAIN_Play_Lobby_Battle::SaveMapNo(int mapno) { StoreInt(KEY_MAP, mapno); }

int Item_MAIN_Play_Lobby_Battle::GetMapNo() {
  const MainMng* main = MAIN();
  const UserInfo* user = USER();
  return main != nullptr && user != nullptr && main->GetSettings() != nullptr
             ? main->GetSettings()->GetInt(user->LocalKey(KEY_MAP), 1)
             : 1;
}

void Item_MAIN_Play_Lobby_Battle::Set_Stage_EnergyChange(int64_t now, int64_t max, bool isInit) {
  (void)now, (void)max, (void)isInit;
  // The whole stage view is redrawn because the cost text depends on the balance; the amount is
  // read from the player, not from the arguments.
  Set_StageUI();
}

// --- start ---------------------------------------------------------------------------------------

void Item_MAIN_Play_Lobby_Battle::OnClick_Battle() {
  // _isStartDisable was set by the last Set_StageUI; m_StartSending blocks a second touch until
  // the start request is answered.
  if (_isStartDisable || m_StartSending) return;
  MainMng* main = MAIN();
  if (main == nullptr || main->CheckState()) return;
  const TStageInfoData* s = SelectedStage();
  if (s == nullptr) return;
  if (TouchLocked({0, s})) return;
  if (TutoCheck* tuto = TUTO(); tuto != nullptr && (tuto->IsTuto(TutoKind::Training, 7) || tuto->IsTuto(TutoKind::Unit_Upgrade, 7))) {
    tuto->Next();
  }
  UserInfo* user = USER();
  WebMng* web = WEB();
  if (user == nullptr || web == nullptr) return;
  if (user->GetItemCnt(kEnergyItem) < s->Energy) {
    // The server link fetches the energy supplies and opens their screen.
    web->StartResultCodeMsg(EResultCode::ERROR_ENERGY, {});
    return;
  }
  StartBattle(s);
}

void Item_MAIN_Play_Lobby_Battle::StartBattle(const TStageInfoData* stage) {
  MainMng* main = MAIN();
  UserInfo* user = USER();
  BattleInfo* info = BATTLEINFO();
  ToolData* td = TDATA();
  WebMng* web = WEB();
  if (main == nullptr || user == nullptr || info == nullptr || td == nullptr || web == nullptr) return;
  // The battle data is prepared and loaded before the request goes out, so a stage without a
  // battle sends no start request.
  info->SetData(*td, BattleSetupFromUser(*user), 0, stage->Idx);
  if (!info->Load(*td, main->GetSettings())) {
    engine::Log::Error("[LobbyBattle] stage {} has no battle to load", stage->Idx);
    return;
  }
  m_StartSending = true;
  const engine::Ref<Item_MAIN_Play_Lobby_Battle> self(this);
  // The answer handler frees the button first, also on a failed code; the rest runs through the
  // manager lookups, so the battle can start even when this page is gone.
  web->SEND_REQ_STAGE_START(user->UserNo, static_cast<int32_t>(stage->Content), stage->Idx, stage->Energy, {},
                            [self](int32_t code, const std::string& key) {
                              if (self) self->m_StartSending = false;
                              if (code != EResultCode::SUCCESS) return;
                              BattleInfo* started = ManagerLocator::BATTLEINFO();
                              if (started == nullptr) return;
                              started->StageKey = key;  // the stage end names the battle by it
                              // The answer has already counted the play on the stage record and for the
                              // play missions, as the server does: nothing more to count here.
                              started->Start({}, [] {
                                // The steps are chained: the run transition begins when Start
                                // calls back, and the state changes to STAGE when the transition
                                // calls back in turn.
                                PlaySortieRun(static_cast<int>(MainMng::State::STAGE), [] {
                                  if (MainMng* m = ManagerLocator::MAIN()) m->StateChange(MainMng::State::STAGE);
                                });
                              });
                            });
}

void Item_MAIN_Play_Lobby_Battle::OnClick_StageInfo() {
  if (TouchLocked({1, static_cast<int>(EContentType::StageInfo)})) return;
  const TStageInfoData* s = SelectedStage();
  if (s == nullptr) return;
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_Lobby_Battle_StageInfo, {}, {s});
}

// --- star chests ---------------------------------------------------------------------------------

void Item_MAIN_Play_Lobby_Battle::OnClick_Chest(int idx) {
  if (TouchLocked({3})) return;
  // The range test protects the index into RewardStates and Rewards below.
  if (idx < 0 || idx > 2 || m_ChestSending) return;
  const TStageInfoData* s = SelectedStage();
  UStage* stage = s != nullptr ? UserStage(s->Content) : nullptr;
  UserInfo* user = USER();
  WebMng* web = WEB();
  if (s == nullptr || stage == nullptr || user == nullptr) return;
  const UStage_ClearReward* clear = stage->GetClearReward_Idx(s->Idx);
  // The chest is claimable when the stage lies within the cleared ones, this step was not taken
  // and the stars suffice: idx 2 needs 3 stars. Otherwise the touch shows what the chest holds.
  const bool earned = stage->Clear != 0 && clear != nullptr && stage->GetClearStageNo() >= s->StageNo &&
                      !clear->RewardStates[static_cast<std::size_t>(idx)] && clear->Star >= idx + 1;
  if (!earned || web == nullptr) {
    ShowChsetInfo(s, idx);
    return;
  }
  std::vector<bool> claimed(clear->RewardStates.begin(), clear->RewardStates.end());
  std::vector<std::vector<RewardInfo>> steps;
  for (const auto& chest : s->GetRewards()) steps.push_back(chest.Rewards);
  const engine::Ref<Item_MAIN_Play_Lobby_Battle> self(this);
  // Kept by value, because the player may switch the mode before the answer; the alarm must follow
  // the claimed stage's content.
  const EContentType content = s->Content;
  m_ChestSending = web->SEND_REQ_STAGE_STAR_REWARD(user->UserNo, static_cast<int32_t>(content), s->Idx, idx, clear->Star,
                                                   claimed, steps, [self, content](int32_t, const std::vector<RewardInfo>&) {
                                                     if (!self) return;
                                                     self->m_ChestSending = false;
                                                     if (UserInfo* u = ManagerLocator::USER()) u->SetClearRewardAlram(content);
                                                     self->Set_StageUI();
                                                   });
}

void Item_MAIN_Play_Lobby_Battle::ShowChsetInfo(const TStageInfoData* stage, int idx) {
  if (stage == nullptr || idx < 0 || idx > 2) return;
  if (CancelBG != nullptr) CancelBG->SetActive(true);
  engine::Object* bubble = InfoBubble != nullptr ? InfoBubble->GetObject() : nullptr;
  Item_Stage_RewardBox* box = static_cast<std::size_t>(idx) < Rewards.size() ? Rewards[static_cast<std::size_t>(idx)] : nullptr;
  auto* bubbleRect = bubble != nullptr ? bubble->GetComponent<engine::ui::RectTransform>() : nullptr;
  auto* pageRect = GetObject()->GetComponent<engine::ui::RectTransform>();
  if (bubbleRect != nullptr && pageRect != nullptr && box != nullptr) {
    // Above the chest, in the page's own space (the bubble is centred on the page), and kept
    // inside the page.
    bubbleRect->anchorMin = bubbleRect->anchorMax = {0.5f, 0.5f};
    const engine::Vec3 at = GetObject()->InverseTransformPoint(box->GetTrm()->Position());
    // room is how far the bubble's centre may move from the middle: a page 1000 wide and a bubble
    // 400 wide give 300, so a chest at 420 places it at 300. A bubble wider than the page gives 0
    // and stays centred.
    const float room = std::max(0.0f, (pageRect->Size().x - bubbleRect->Size().x) / 2.0f);
    bubbleRect->anchoredPosition = {std::clamp(at.x, -room, room), at.y + _bubbleOffset};
  }
  const ToolData* td = TDATA();
  const std::vector<RewardInfo>& rewards = stage->Rewards[static_cast<std::size_t>(idx)].Rewards;
  for (std::size_t i = 0; i < InfoItems.size(); ++i) {
    Item_Content* slot = InfoItems[i];
    if (slot == nullptr) continue;
    // Slots are hidden first, including those past the reward count; ChestRoutine then shows the
    // filled ones in turn.
    slot->GetObject()->SetActive(false);
    if (i >= rewards.size()) continue;
    const RewardInfo& reward = rewards[i];
    const TItemInfoData* item = td != nullptr ? td->Get_TItemInfo(reward.Idx) : nullptr;
    slot->SetLabel(fmt::format("{} x{}", item != nullptr ? item->GetName(*td) : std::to_string(reward.Idx), reward.Cnt));
    if (item != nullptr && slot->Icon != nullptr) slot->Icon->sprite = item->Icon;
  }
  // An earlier run is stopped first, or it would go on revealing slots for the previous chest.
  if (_chestInfoRoutine != 0) StopRoutine(_chestInfoRoutine);
  // The count is the smaller of rewards and slots, which keeps ChestRoutine inside InfoItems: 5
  // rewards and 4 slots reveal 4.
  _chestInfoRoutine = StartRoutine(ChestRoutine(true, static_cast<int>(std::min(rewards.size(), InfoItems.size()))));
}

void Item_MAIN_Play_Lobby_Battle::OnClick_InfoBG() {
  if (CancelBG != nullptr) CancelBG->SetActive(false);
  if (_chestInfoRoutine != 0) StopRoutine(_chestInfoRoutine);
  _chestInfoRoutine = StartRoutine(ChestRoutine(false, 0));
}

engine::Routine Item_MAIN_Play_Lobby_Battle::ChestRoutine(bool open, int count) {
  // The bubble is shown only while open, so a closed one never takes a touch.
  if (InfoBubble != nullptr) {
    if (open) InfoBubble->GetObject()->SetActive(true);
    InfoBubble->SetTrigger(open ? "Enable" : "Disable");
    if (!open) InfoBubble->GetObject()->SetActive(false);
  }
  if (!open) co_return;
  // The slots wait for the opening animation, then appear 0.1 seconds apart.
  if (InfoBubble != nullptr) co_await Utile_Class_Engine::CheckAniPlay(&InfoBubble->animator);
  for (int i = 0; i < count; ++i) {
    if (InfoItems[static_cast<std::size_t>(i)] != nullptr) InfoItems[static_cast<std::size_t>(i)]->GetObject()->SetActive(true);
    co_await engine::WaitSeconds{0.1f};
  }
}
