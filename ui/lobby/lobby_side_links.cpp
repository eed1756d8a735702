#include "ui/lobby/lobby_side_links.h"

#include <utility>

#include "engine/core/log.h"

// The event list, the time deals and the mission and ranking lists are read by the parts that
// bring them; until then no event runs and no deal is lit, and a request that would need them
// sends nothing and says so.

std::vector<const UEventView*> LobbySideLinks::GetPlayEvent(EventType) const { return {}; }

std::vector<const UEventView*> LobbySideLinks::GetPlayEvent(EventHudPos) const { return {}; }

const UMissionView* LobbySideLinks::GetGuideMission(const UEventView&) const { return nullptr; }

bool LobbySideLinks::ReceiveMissionReward(const UMissionView&, std::function<void(int)>) {
  engine::Log::Info("[LobbySide] mission rewards are not claimed from the lobby yet");
  return false;
}

bool LobbySideLinks::OnOpenEventAction(EventHudPos pos, const std::vector<const UEventView*>& events,
                                       std::function<void(EventType, int)>) {
  engine::Log::Info("[LobbySide] no event screen opens yet ({} events at place {})", events.size(),
                    static_cast<int>(pos));
  return false;
}

void LobbySideLinks::CheckTimeDeals() {}

bool LobbySideLinks::IsTimeDealBtnActive(EContentType) const { return false; }

PopupBase* LobbySideLinks::OpenTimeDealPopup(EContentType, PopupEndCB) { return nullptr; }

bool LobbySideLinks::Load_MissionList(std::function<void(int)>) { return false; }

bool LobbySideLinks::Load_RankList(EContentType, std::function<void(int)>) { return false; }
