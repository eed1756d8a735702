/*
 * Chooses a popup by the kind of the first event in a group and reports its closing through the
 * caller's callback. Lucky draws at the loading take another path: the ids without a stored mark
 * go into a shared run, and NextIntro walks it, called again whenever a box or page of the run
 * closes. The callbacks hold the run by shared pointer, which keeps it alive between boxes. A path
 * that opens nothing calls the callback too, so a waiting caller can go on.
 */
#include "ui/events/event_popups.h"

#include <memory>
#include <string>
#include <utility>

#include "core/managers/main_mng.h"
#include "core/managers/obj_mng.h"
#include "core/managers/ui_mng.h"
#include "engine/core/log.h"
#include "engine/data/settings.h"
#include "tables/game_value_luckydraw.h"
#include "user/records/event_luckydraw.h"
#include "user/user_info.h"

namespace EventPopups {

namespace {

/// The introductions still to show, walked one at a time from box closes.
struct IntroRun {
  /// By identity: an event list read while a box is open replaces the records.
  std::vector<int64_t> intros;
  // Moved on before a box opens, so the call made at its closing starts with the following id.
  std::size_t next = 0;
  EndCB end;
};

void NextIntro(std::shared_ptr<IntroRun> run) {
  UserInfo* user = ManagerLocator::USER();
  UIMng* ui = ManagerLocator::POPUP();
  MainMng* main = ManagerLocator::MAIN();
  if (run->next >= run->intros.size() || user == nullptr || ui == nullptr) {
    // A run that began without ids reports None; one that had ids reports LuckyDraw, even if their
    // records have gone since.
    if (run->end) run->end(run->intros.empty() ? EventType::None : EventType::LuckyDraw, 0);
    return;
  }
  const SEvent_Base* evt = user->GetEvent(run->intros[run->next++]);
  if (evt == nullptr) {
    NextIntro(std::move(run));
    return;
  }
  // Marked and written before the box opens: a crash inside it never shows it again.
  if (engine::Settings* settings = main != nullptr ? main->GetSettings() : nullptr) {
    // The stored value is the server time, but the check at the loading only asks whether the text
    // is empty.
    settings->SetString(GameValue::GetLuckyDrawIntroKey(user->UserNo, evt->EUID), std::to_string(user->ServerTimeMs()));
    if (!settings->Flush()) engine::Log::Warn("[Event] the introduction mark of event {} is not written", evt->EUID);
  }
  const int64_t euid = evt->EUID;
  MsgBoxBase* box = ui->Set_MsgBox(PopupName::Msg_LuckyDraw_Intro, [run, euid](int result, PopupBase*) {
    UserInfo* owner = ManagerLocator::USER();
    UIMng* popups = ManagerLocator::POPUP();
    const SEvent_Base* shown = owner != nullptr ? owner->GetEvent(euid) : nullptr;
    // Only result 1 leads to the draw's page. The record is looked up again by id because the
    // pointer from before the box may no longer be valid.
    if (result != 1 || shown == nullptr || popups == nullptr) {
      NextIntro(run);
      return;
    }
    std::vector<const SEvent_Base*> tabs = GetTabEvents(*shown);
    PopupBase* page = popups->Set_Popup(PopupName::Lobby_Event_LuckyDraw, [run](int, PopupBase*) { NextIntro(run); },
                                        {std::move(tabs), euid});
    // With no page there is no closing to wait for, so the run is continued here.
    if (page == nullptr) NextIntro(run);
  }, {evt});
  if (box == nullptr) {
    engine::Log::Warn("[Event] the introduction of event {} does not open", euid);
    NextIntro(std::move(run));
  }
}

}  // namespace

// The first place with a key decides, even if the list found there is empty, as it is without a
// user. An event with keys at Right and Left_Bottom is grouped by Right alone.
std::vector<const SEvent_Base*> GetTabEvents(const SEvent_Base& evt) {
  const UserInfo* user = ManagerLocator::USER();
  for (EventHudPos pos : {EventHudPos::Left, EventHudPos::Right, EventHudPos::Left_Bottom}) {
    const std::string key = evt.GetHudKey(pos);
    if (key.empty()) continue;
    std::vector<const SEvent_Base*> out;
    if (user != nullptr)
      for (const SEvent_Base* e : user->GetPlayEvent(pos))
        if (e->GetHudKey(pos) == key) out.push_back(e);
    return out;
  }
  return {&evt};
}

bool OnOpenEventAction(EventHudPos targetPos, const std::vector<const SEvent_Base*>& evts, EndCB end) {
  MainMng* main = ManagerLocator::MAIN();
  UIMng* ui = ManagerLocator::POPUP();
  // A null main counts as locked, and the settings read further down relies on that.
  const bool locked =
      main == nullptr || main->Notices().IsLockContent(EContentType::Menu_Shop, targetPos != EventHudPos::Loading);
  if (locked || evts.empty() || evts.front() == nullptr || ui == nullptr) {
    if (end) end(EventType::None, 0);
    return false;
  }
  const EventType type = evts.front()->Type;
  const auto closed = [type, end](int result, PopupBase*) {
    if (end) end(type, result);
  };
  PopupBase* opened = nullptr;
  switch (type) {
    case EventType::SeasonPass: opened = ui->Set_Popup(PopupName::Lobby_Battle_SeasonPass, closed, {evts}); break;
    case EventType::SevenDayMission:
      opened = ui->Set_Popup(PopupName::Lobby_Event_NewUser7Days, closed, {evts.front()});
      break;
    case EventType::StepPackage: opened = ui->Set_Popup(PopupName::Lobby_Battle_StepPkg, closed, {evts}); break;
    case EventType::LuckyDraw:
      if (targetPos != EventHudPos::Loading) {
        opened = ui->Set_Popup(PopupName::Lobby_Event_LuckyDraw, closed, {evts});
        break;
      }
      {
        auto run = std::make_shared<IntroRun>();
        run->end = std::move(end);
        const UserInfo* user = ManagerLocator::USER();
        // Without settings no mark can be read, and each draw in the list counts as not yet
        // introduced.
        const engine::Settings* settings = main->GetSettings();
        for (const Event_LuckyDraw* d : Event_LuckyDraw::GetTabList(evts))
          if (user != nullptr && (settings == nullptr ||
                                  settings->GetString(GameValue::GetLuckyDrawIntroKey(user->UserNo, d->EUID)).empty()))
            run->intros.push_back(d->EUID);
        // Read before the move, which leaves run null.
        const bool any = !run->intros.empty();
        NextIntro(std::move(run));
        return any;
      }
    default: break;
  }
  if (opened == nullptr) {
    engine::Log::Info("[Event] no screen opens for events of kind {}", EnumToName(type));
    if (end) end(EventType::None, 0);
    return false;
  }
  return true;
}

}  // namespace EventPopups
