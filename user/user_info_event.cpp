// The player's events: the list as the server sends it, the progress read into it, and the
// look-ups by identity, kind and lobby place.
#include <algorithm>

#include "engine/core/log.h"
#include "tables/tool_data.h"
#include "user/user_info.h"

bool UserInfo::READ_RES_EVENT_DATA(const MsgPackNode& res) {
  if (res.GetType() != MsgPackType::Array) {
    engine::Log::Warn("[User] EVENTINFO: expected an array");
    return false;
  }
  // Read into new collections; the old ones stay unless every entry reads.
  std::vector<std::shared_ptr<SEvent_Base>> list;
  std::map<EventType, std::vector<std::shared_ptr<SEvent_Base>>> byType;
  std::map<int64_t, std::shared_ptr<SEvent_Base>> byEuid;
  for (const MsgPackNode& e : res.AsArray()) {
    const auto found = byEuid.find(e.Item(0).AsInteger());
    if (found != byEuid.end()) {
      if (!found->second->READ_RES_EVENT_DATA(e)) return false;
      continue;
    }
    std::shared_ptr<SEvent_Base> evt = SEvent_Base::CreateEventData(e, this);
    if (!evt) {
      engine::Log::Warn("[User] EVENTINFO: an event does not read; the events stay as they were");
      return false;
    }
    list.push_back(evt);
    byType[evt->Type].push_back(evt);
    byEuid.emplace(evt->EUID, evt);
  }
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    return a->Type != b->Type ? a->Type < b->Type : a->EUID < b->EUID;
  });
  EventList = std::move(list);
  DIC_EventList = std::move(byType);
  DIC_EventList_EUID = std::move(byEuid);
  return true;
}

bool UserInfo::READ_RES_USER_EVENT_DATA(const MsgPackNode& res) {
  if (res.GetType() != MsgPackType::Array) {
    engine::Log::Warn("[User] EVENTUSERINFO: expected an array");
    return false;
  }
  bool ok = true;
  for (const MsgPackNode& e : res.AsArray()) {
    SEvent_Base* evt = GetEvent(e.Item(0).AsInteger());
    if (evt == nullptr) continue;
    if (!evt->READ_RES_USER_EVENT_DATA(e)) {
      ok = false;
      continue;
    }
    if (const auto* seven = dynamic_cast<const Event_SevenDayMission*>(evt)) MileageState_Sync(*seven);
  }
  return ok;
}

SEvent_Base* UserInfo::GetEvent(int64_t euid) const {
  const auto it = DIC_EventList_EUID.find(euid);
  return it == DIC_EventList_EUID.end() ? nullptr : it->second.get();
}

std::vector<SEvent_Base*> UserInfo::GetPlayEvent(EventType type) const {
  std::vector<SEvent_Base*> out;
  const auto it = DIC_EventList.find(type);
  if (it != DIC_EventList.end())
    for (const auto& e : it->second)
      if (e->IsPlay()) out.push_back(e.get());
  return out;
}

std::vector<SEvent_Base*> UserInfo::GetPlayEvent() const {
  std::vector<SEvent_Base*> out;
  for (const auto& e : EventList)
    if (e->IsPlay()) out.push_back(e.get());
  return out;
}

std::vector<SEvent_Base*> UserInfo::GetPlayEvent(EventHudPos pos) const {
  std::vector<SEvent_Base*> out;
  const int32_t bits = static_cast<int32_t>(pos);
  if (bits == 0) return out;
  for (const auto& e : EventList)
    if (e->IsPlay() && (e->HudPos & bits) == bits && !e->GetHudKey(pos).empty()) out.push_back(e.get());
  return out;
}

void UserInfo::MileageState_Sync(const Event_SevenDayMission& evt) {
  for (UMission* m : GetMissions(evt.EUID, EMissionMode::SevenDay_Mileage)) {
    const auto it = evt.MileageTaken.find(m->Idx);
    if (it == evt.MileageTaken.end()) continue;
    m->IsReward = it->second;
  }
}

int64_t UserInfo::GetBuyTime(int32_t shopIdx) const {
  const auto it = BuyInfo.find(shopIdx);
  return it == BuyInfo.end() ? 0 : it->second.BTime;
}

void UserInfo::MarkEventReward(int64_t euid, int64_t value1, int64_t value2) {
  SEvent_Base* evt = GetEvent(euid);
  if (auto* pass = dynamic_cast<Event_SeasonPass*>(evt)) {
    const int64_t count = pass->GetCount();
    for (std::size_t i = 0; i < pass->Datas.size(); ++i) {
      Event_SeasonPass::SeasonPassData& d = pass->Datas[i];
      if (value1 == 0 && value2 == 0) {
        if (d.GetState(count, pass->Before(i)) != 2) continue;
        d.IsNormalGet = true;
        for (int p = 0; p < 2; ++p)
          if (pass->IsBuyPass(p)) d.IsPassGet[static_cast<std::size_t>(p)] = true;
      } else if (d.Idx == value1) {
        if (value2 > 1 && value2 <= 3)
          d.IsPassGet[static_cast<std::size_t>(value2 - 2)] = true;
        else
          d.IsNormalGet = true;
      }
    }
  } else if (auto* pkg = dynamic_cast<Event_StepPackage*>(evt)) {
    const int32_t open = pkg->GetOpenIndex();
    for (Event_StepPackage::StepPackageData& d : pkg->Datas)
      if (d.Idx <= open) d.IsGet = true;
  } else if (auto* seven = dynamic_cast<Event_SevenDayMission*>(evt)) {
    if (value2 < 1 || value2 > 2) return;
    UMission* m = GetMission(euid, static_cast<int32_t>(value1));
    const TMissionInfoData* t = m != nullptr ? m->TData() : nullptr;
    // Only the event's mileage missions are marked here.
    if (t == nullptr || t->m_Mode != EMissionMode::SevenDay_Mileage) return;
    m->ReceiveReward(static_cast<int>(value2 - 1));
    seven->MileageTaken[static_cast<int32_t>(value1)] = m->IsReward;
  }
}

int64_t UserInfo::GetEventMissionCnt(int64_t euid) const {
  for (const UMission& m : Mission)
    if (m.EID == euid) return m.GetCnt();
  return 0;
}
