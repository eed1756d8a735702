#include "ui/lobby/lobby_side_links.h"

#include <utility>

#include "core/managers/obj_mng.h"
#include "engine/core/log.h"
#include "ui/events/event_popups.h"
#include "user/user_info.h"

// The events and the time deals are the player's; the mission and ranking lists are read by the
// parts that bring them; until then a request that would need them sends nothing and says so.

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

bool LobbySideLinks::Load_RankList(EContentType, std::function<void(int)>) { return false; }
