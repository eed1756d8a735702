#include "ui/lobby/lobby_side_links.h"

#include <utility>

#include "core/managers/obj_mng.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "ui/events/event_popups.h"
#include "user/user_info.h"

// The events and the time deals are the player's; the ranking is read from the server; the mission
// list is read by the part that brings it; until then a request that would need it sends nothing
// and says so.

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

const UMissionView* LobbySideLinks::GetGuideMission(const UEventView&) const { return nullptr; }

bool LobbySideLinks::ReceiveMissionReward(const UMissionView&, std::function<void(int)>) {
  engine::Log::Info("[LobbySide] mission rewards are not claimed from the lobby yet");
  return false;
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

bool LobbySideLinks::Load_MissionList(std::function<void(int)>) { return false; }

bool LobbySideLinks::Load_RankList(EContentType content, std::function<void(int)> done) {
  WebMng* web = ManagerLocator::WEB();
  if (web == nullptr) return false;
  web->SEND_REQ_RANK_INFO(content, std::move(done), true);
  return true;
}
