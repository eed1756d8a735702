// The player's events: the list as the server sends it, the progress read into it, and the
// look-ups by identity, kind and lobby place.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "tables/tool_data.h"
#include "user/user_info.h"

namespace {
using nlohmann::json;

/// An answer node as JSON: the save keeps the event entries in this form.
json NodeToJson(const MsgPackNode& n) {
  switch (n.GetType()) {
    case MsgPackType::Boolean: return n.AsBoolean();
    case MsgPackType::Integer: return n.AsInteger();
    // Read as unsigned so that values above the signed 64-bit maximum keep their size; u stays 0
    // if the read does not fill it.
    case MsgPackType::UInteger: {
      uint64_t u = 0;
      (void)n.Read(u);
      return u;
    }
    case MsgPackType::Float32:
    case MsgPackType::Float64: return n.AsFloat();
    case MsgPackType::String:
    case MsgPackType::Binary: return n.AsString();
    case MsgPackType::Array: {
      json out = json::array();
      for (const MsgPackNode& c : n.AsArray()) out.push_back(NodeToJson(c));
      return out;
    }
    // A map's children also come through AsArray, each carrying its key as its name.
    case MsgPackType::Map: {
      json out = json::object();
      for (const MsgPackNode& c : n.AsArray()) out[std::string(c.name())] = NodeToJson(c);
      return out;
    }
    default: return nullptr;
  }
}

/// Decodes JSON through its MessagePack form, as the answer readers take it.
bool JsonToDocument(const json& j, MsgPackDocument& doc) {
  const std::vector<std::uint8_t> bytes = json::to_msgpack(j);
  std::string error;
  if (doc.DecodeFromBytes(std::span<const std::uint8_t>(bytes), &error)) return true;
  engine::Log::Warn("[User] saved events do not decode: {}", error);
  return false;
}
}  // namespace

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
    // An id that comes twice in one answer is read into the record already made, so it stays a
    // single event. That record belongs to this call's new collections, so a failure here still
    // leaves the player's old events untouched.
    const auto found = byEuid.find(e.Item(0).AsInteger());
    if (found != byEuid.end()) {
      if (!found->second->READ_RES_EVENT_DATA(e)) return false;
      found->second->SavedEntry = NodeToJson(e).dump();
      continue;
    }
    std::shared_ptr<SEvent_Base> evt = SEvent_Base::CreateEventData(e, this);
    if (!evt) {
      engine::Log::Warn("[User] EVENTINFO: an event does not read; the events stay as they were");
      return false;
    }
    evt->SavedEntry = NodeToJson(e).dump();
    list.push_back(evt);
    byType[evt->Type].push_back(evt);
    byEuid.emplace(evt->EUID, evt);
  }
  // Orders by type, then by id: (3, 9), (1, 12), (3, 4) becomes (1, 12), (3, 4), (3, 9). The
  // per-type lists were filled before this and keep the answer's order.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    return a->Type != b->Type ? a->Type < b->Type : a->EUID < b->EUID;
  });
  // The three collections share the same records and must be replaced together. Plain pointers
  // handed out earlier by GetEvent or GetPlayEvent should not be kept past this point, as the old
  // records may be released here.
  EventList = std::move(list);
  DIC_EventList = std::move(byType);
  DIC_EventList_EUID = std::move(byEuid);
  return true;
}

// Needs the event list read beforehand, since each entry is matched by its id. Entries for unknown
// events are passed over without failing. Unlike the list reader this is not all or nothing: a
// broken entry makes the result false, but the ones after it are still read.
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

void UserInfo::CopyEventsFrom(const UserInfoState& o) {
  // Each copy of the player owns its own event records, bound to it.
  std::map<const SEvent_Base*, std::shared_ptr<SEvent_Base>> copies;
  EventList.clear();
  DIC_EventList.clear();
  DIC_EventList_EUID.clear();
  for (const auto& e : o.EventList) {
    std::shared_ptr<SEvent_Base> c = e->Clone();
    c->Bind(this);
    // Remembers which clone stands for which source record, so the look-ups below point at the
    // same clones as EventList and not at second copies.
    copies.emplace(e.get(), c);
    EventList.push_back(c);
  }
  for (const auto& [type, list] : o.DIC_EventList)
    for (const auto& e : list)
      if (const auto it = copies.find(e.get()); it != copies.end()) DIC_EventList[type].push_back(it->second);
  for (const auto& [euid, e] : o.DIC_EventList_EUID)
    if (const auto it = copies.find(e.get()); it != copies.end()) DIC_EventList_EUID.emplace(euid, it->second);
}

std::string UserInfo::SaveEventsText() const {
  json entries = json::array(), progress = json::array();
  for (const auto& e : EventList) {
    // Parsing without exceptions turns bad text into a discarded value, and empty text becomes
    // null. Neither is an array, so the event is skipped together with its progress.
    json entry = json::parse(e->SavedEntry.empty() ? "null" : e->SavedEntry, nullptr, false);
    if (entry.is_discarded() || !entry.is_array()) continue;  // a record made by hand has no entry
    entries.push_back(std::move(entry));
    // Saved as [id, progress], with the id first because READ_RES_USER_EVENT_DATA finds the event
    // by item 0.
    progress.push_back({e->EUID, e->WRITE_USER_EVENT_DATA()});
  }
  return json{{"Entries", std::move(entries)}, {"User", std::move(progress)}}.dump();
}

// Entries go in before progress, because progress is matched against the events just read. If the
// entries fail, the current events stay; if only the progress fails, the result is false but the
// new list remains.
bool UserInfo::LoadEventsText(std::string_view text) {
  const json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("Entries") || !j.contains("User")) {
    engine::Log::Warn("[User] saved events do not read; the server's list replaces them at the loading");
    return false;
  }
  MsgPackDocument entries, progress;
  if (!JsonToDocument(j.at("Entries"), entries) || !JsonToDocument(j.at("User"), progress)) return false;
  if (!READ_RES_EVENT_DATA(entries.Root())) return false;
  return READ_RES_USER_EVENT_DATA(progress.Root());
}

bool UserInfo::IsOnePlusOne(const ShopBuyInfo& info) const {
  for (const SEvent_Base* e : GetPlayEvent(EventType::OnePlusOne))
    if (const auto* offer = dynamic_cast<const Event_OnePlusOne*>(e); offer != nullptr && offer->CanReceive(info.Idx))
      return true;
  return false;
}

// Only the first running offer that accepts the row is charged: with two offers covering it,
// buying 3 adds 3 to the first and nothing to the second.
void UserInfo::CountOnePlusOne(const ShopBuyInfo& info, int32_t cnt) {
  for (SEvent_Base* e : GetPlayEvent(EventType::OnePlusOne)) {
    auto* offer = dynamic_cast<Event_OnePlusOne*>(e);
    if (offer == nullptr || !offer->CanReceive(info.Idx)) continue;
    offer->GetData(info.Idx)->BuyCnt += cnt;
    return;
  }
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

// An event must carry all the bits of pos and have a non-empty key for it. With HudPos 6, pos 2
// matches, but pos 5 does not, as 6 & 5 is 4. A pos of 0 would pass the bit test for every event,
// hence the early return.
std::vector<SEvent_Base*> UserInfo::GetPlayEvent(EventHudPos pos) const {
  std::vector<SEvent_Base*> out;
  const int32_t bits = static_cast<int32_t>(pos);
  if (bits == 0) return out;
  for (const auto& e : EventList)
    if (e->IsPlay() && (e->HudPos & bits) == bits && !e->GetHudKey(pos).empty()) out.push_back(e.get());
  return out;
}

// Missions without an entry in MileageTaken keep the reward flags they have.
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

// Records a claim on the local event; value1 and value2 are read differently for each kind. An
// unknown id gives a null event, every cast then fails, and nothing changes.
void UserInfo::MarkEventReward(int64_t euid, int64_t value1, int64_t value2) {
  SEvent_Base* evt = GetEvent(euid);
  if (auto* pass = dynamic_cast<Event_SeasonPass*>(evt)) {
    const int64_t count = pass->GetCount();
    for (std::size_t i = 0; i < pass->Datas.size(); ++i) {
      Event_SeasonPass::SeasonPassData& d = pass->Datas[i];
      // Two zeros mean everything claimable: only rows in state 2 are marked, and the pass rewards
      // only for passes the player has bought.
      if (value1 == 0 && value2 == 0) {
        if (d.GetState(count, pass->Before(i)) != 2) continue;
        d.IsNormalGet = true;
        for (int p = 0; p < 2; ++p)
          if (pass->IsBuyPass(p)) d.IsPassGet[static_cast<std::size_t>(p)] = true;
      } else if (d.Idx == value1) {
        // value2 picks the reward of the row: 2 sets IsPassGet[0], 3 sets IsPassGet[1], and other
        // values set the normal reward.
        if (value2 > 1 && value2 <= 3)
          d.IsPassGet[static_cast<std::size_t>(value2 - 2)] = true;
        else
          d.IsNormalGet = true;
      }
    }
  } else if (auto* pkg = dynamic_cast<Event_StepPackage*>(evt)) {
    // Taken once before the loop, so marking steps cannot move the limit while they are being
    // marked.
    const int32_t open = pkg->GetOpenIndex();
    for (Event_StepPackage::StepPackageData& d : pkg->Datas)
      if (d.Idx <= open) d.IsGet = true;
  } else if (auto* seven = dynamic_cast<Event_SevenDayMission*>(evt)) {
    // The rewards count from 1 here and from 0 in ReceiveReward, so 1 and 2 become 0 and 1.
    if (value2 < 1 || value2 > 2) return;
    UMission* m = GetMission(euid, static_cast<int32_t>(value1));
    const TMissionInfoData* t = m != nullptr ? m->TData() : nullptr;
    // Only the event's mileage missions are marked here.
    if (t == nullptr || t->m_Mode != EMissionMode::SevenDay_Mileage) return;
    m->ReceiveReward(static_cast<int>(value2 - 1));
    // Copied back so that a later MileageState_Sync writes this same state to the mission instead
    // of an older one.
    seven->MileageTaken[static_cast<int32_t>(value1)] = m->IsReward;
  }
}

// Takes the count of the first mission that belongs to the event and ignores later ones; 0 when
// there is none.
int64_t UserInfo::GetEventMissionCnt(int64_t euid) const {
  for (const UMission& m : Mission)
    if (m.EID == euid) return m.GetCnt();
  return 0;
}
