#include "ui/lobby/lobby_side_links.h"

#include <utility>

#include "core/managers/obj_mng.h"
#include "core/net/web_mng.h"
#include "ui/events/event_popups.h"
#include "user/records/u_mission.h"
#include "user/user_info.h"

// The events, their missions and the time deals are the player's; the mission list, mission
// claims and the ranking go to the server.

namespace {
std::vector<const UEventView*> AsViews(const std::vector<SEvent_Base*>& events) {
  return std::vector<const UEventView*>(events.begin(), events.end());
}
}  // namespace

std::vector<const UEventView*> LobbySideLinks::GetPlayEvent(EventType type) const {
  const UserInfo* user = ManagerLocator::USER();
  return user != nullptr ? AsViews(user->GetPlayEvent(type)) : std::vector<const UEventView*>{};
}

std::vector<const UEventView*> LobbySideLinks::GetPlayEvent(EventHudPos pos) const {
  const UserInfo* user = ManagerLocator::USER();
  return user != nullptr ? AsViews(user->GetPlayEvent(pos)) : std::vector<const UEventView*>{};
}

const UMissionView* LobbySideLinks::GetGuideMission(const UEventView& event) const {
  UserInfo* user = ManagerLocator::USER();
  const auto* record = dynamic_cast<const SEvent_Base*>(&event);
  if (user == nullptr || record == nullptr) return nullptr;
  // The event's missions in stored order: the first not complete, or complete with its reward
  // still to take; none once every one is taken.
  for (const UMission* m : user->GetMissions(record->EUID))
    if (!m->IS_Complete() || m->IsReceivable()) return m;
  return nullptr;
}

bool LobbySideLinks::ReceiveMissionReward(const UMissionView& mission, std::function<void(int)> done) {
  WebMng* web = ManagerLocator::WEB();
  const auto* record = dynamic_cast<const UMission*>(&mission);
  if (web == nullptr || record == nullptr) return false;
  web->SEND_REQ_MISSIONREWARD({record}, 0, [done = std::move(done)](int32_t code) {
    if (done) done(code);
  });
  return true;
}

bool LobbySideLinks::OnOpenEventAction(EventHudPos pos, const std::vector<const UEventView*>& events,
                                       std::function<void(EventType, int)> end) {
  // The views the lobby holds are the player's event records.
  std::vector<const SEvent_Base*> records;
  for (const UEventView* e : events)
    if (const auto* r = dynamic_cast<const SEvent_Base*>(e)) records.push_back(r);
  return EventPopups::OnOpenEventAction(pos, records, std::move(end));
}

void LobbySideLinks::CheckTimeDeals() {
  if (UserInfo* user = ManagerLocator::USER()) {
    user->CheckTimeDealExpired();
    user->CheckEquipCycle();
  }
}

bool LobbySideLinks::IsTimeDealBtnActive(EContentType content) const {
  const UserInfo* user = ManagerLocator::USER();
  return user != nullptr && user->IsTimeDealBtnActive(content);
}

PopupBase* LobbySideLinks::OpenTimeDealPopup(EContentType content, PopupEndCB end) {
  UIMng* ui = ManagerLocator::POPUP();
  if (ui == nullptr || !IsTimeDealBtnActive(content)) return nullptr;
  // The deal screens are numbered after their buttons' contents.
  return ui->Set_Popup(static_cast<PopupName>(static_cast<int32_t>(content) + 8015), std::move(end));
}

bool LobbySideLinks::Load_MissionList(std::function<void(int)> done) {
  WebMng* web = ManagerLocator::WEB();
  if (web == nullptr) return false;
  web->SEND_REQ_MISSIONLIST([done = std::move(done)](int32_t code) {
    if (done) done(code);
  }, true);
  return true;
}

bool LobbySideLinks::Load_RankList(EContentType content, std::function<void(int)> done) {
  WebMng* web = ManagerLocator::WEB();
  if (web == nullptr) return false;
  web->SEND_REQ_RANK_INFO(content, std::move(done), true);
  return true;
}
