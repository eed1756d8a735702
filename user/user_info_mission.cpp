// The player's missions: the list as the server sends it, the client's own count of the events
// the game reports, and the look-ups and badges of the mission pages.
#include <algorithm>

#include "engine/core/log.h"
#include "tables/tool_data.h"
#include "user/user_info.h"

namespace {
// Keeps the player's missions: takes the server's list, counts game events on it and answers the
// queries of the pages. READ_RES_MISSIONINFO builds a new list beside the old one and swaps it in
// whole; CheckMission then advances the entries in place. A single entry is found by its event id
// and table index together. The pointers handed out by the look-ups aim into Mission, so a re-read
// or Check_Mission makes them stale.
constexpr int32_t kRewarded = 2;
}  // namespace

bool UserInfo::READ_RES_MISSIONINFO(const MsgPackNode& res) {
  constexpr std::string_view ctx = "MISSIONINFO";
  if (res.GetType() != MsgPackType::Array) {
    engine::Log::Warn("[User] {}: expected an array", ctx);
    return false;
  }
  std::vector<UMission> read;
  for (const MsgPackNode& e : res.AsArray()) {
    UMission m;
    // Bound to its player first, because TData() below takes no argument and has to find the table
    // row from the mission alone.
    m.Bind(this);
    const bool ok = e.ReadItem(0, m.Idx, ctx) && e.ReadItem(1, m.Cnt, ctx) && e.ReadItem(2, m.STime, ctx) &&
                    e.ReadItem(3, m.ETime, ctx) && e.ReadItem(4, m.State, ctx) && e.ReadItem(5, m.UTime, ctx) &&
                    e.ReadItem(6, m.EID, ctx);
    if (!ok) {
      engine::Log::Warn("[User] {}: a mission does not read; the missions stay as they were", ctx);
      return false;
    }
    const TMissionInfoData* t = m.TData();
    // A mission without a row or of a locked type is dropped without failing the read.
    // CheckMission relies on this when it uses TData() without a null test.
    if (t == nullptr || IsLockMission(t->m_Type)) continue;
    if (m.State == kRewarded) {
      // State covers the whole mission while ReceiveReward takes one reward index: a LuckyDraw
      // mission goes through all its rewards, the other modes use index 0.
      if (t->m_Mode == EMissionMode::LuckyDraw)
        for (std::size_t i = 0; i < t->Rewards.size(); ++i) m.ReceiveReward(static_cast<int>(i));
      else
        m.ReceiveReward(0);
    }
    read.push_back(std::move(m));
  }
  Mission = std::move(read);
  return true;
}

bool UserInfo::IsLockMission(EMissionType type) const {
  if (type != EMissionType::Gacha_Box && type != EMissionType::StoreBuy) return false;
  return IsLockContent(EContentType::Menu_Shop);
}

void UserInfo::CheckMission(EMissionType type, int64_t value1, int64_t value2, int64_t value3, int64_t addcnt,
                            int64_t euid) {
  if (UserNo == 0 || m_tdata == nullptr) return;
  for (UMission& m : Mission) {
    if (!m.IsCheckTime() || !m.IsMyMission(type, value1, value2, value3) || m.IS_Complete()) continue;
    // An euid of 0 counts the event for missions of any event id; another value limits it to that
    // id.
    if (euid != 0 && euid != m.EID) continue;
    const TMissionInfoData* t = m.TData();
    if (t->m_Mode != EMissionMode::Guide && t->m_Mode != EMissionMode::LuckyDraw) {
      // A chain's step waits until its predecessor's rewards are all taken.
      const UMission* before = GetMission(m.EID, m_tdata->Get_BeforMissionIdx(m.Idx));
      // GetMission gives null for an index of 0 or less and for one not in the list, so a step
      // without a listed predecessor is not held back.
      if (before != nullptr && !before->IsEnd()) continue;
    }
    m.AddCnt(addcnt);
  }
}

std::vector<UMission*> UserInfo::GetMissions(EMissionMode mode) {
  std::vector<UMission*> out;
  for (UMission& m : Mission)
    if (const TMissionInfoData* t = m.TData(); t != nullptr && t->m_Mode == mode) out.push_back(&m);
  return out;
}

std::vector<UMission*> UserInfo::GetMissions(int64_t eid) {
  std::vector<UMission*> out;
  for (UMission& m : Mission)
    if (m.EID == eid) out.push_back(&m);
  return out;
}

std::vector<UMission*> UserInfo::GetMissions(int64_t eid, EMissionMode mode) {
  std::vector<UMission*> out;
  for (UMission* m : GetMissions(mode))
    if (m->EID == eid) out.push_back(m);
  return out;
}

UMission* UserInfo::GetMission(int64_t eid, int32_t idx) {
  if (idx <= 0) return nullptr;
  const auto it = std::find_if(Mission.begin(), Mission.end(), [&](const UMission& m) { return m.EID == eid && m.Idx == idx; });
  return it == Mission.end() ? nullptr : &*it;
}

bool UserInfo::IsMissionAlarm(int64_t euid) const {
  return std::any_of(Mission.begin(), Mission.end(), [&](const UMission& m) { return m.EID == euid && m.IsReceivable(); });
}

bool UserInfo::IsMissionAlarm(int64_t euid, EMissionMode mode) const {
  return std::any_of(Mission.begin(), Mission.end(), [&](const UMission& m) {
    const TMissionInfoData* t = m.TData();
    return m.EID == euid && t != nullptr && t->m_Mode == mode && m.IsReceivable();
  });
}

bool UserInfo::HasReadyEventMission(int64_t euid, EMissionMode mode) const {
  return std::any_of(Mission.begin(), Mission.end(), [&](const UMission& m) {
    const TMissionInfoData* t = m.TData();
    return m.EID == euid && t != nullptr && t->m_Mode == mode && m.IsPlay() && m.IsReceivable();
  });
}

void UserInfo::Check_Mission() {
  const int64_t reset = ServerResetTimeMs();
  // An ETime of 0 means no end, so such missions stay. With a reset moment of 1000, an ETime of
  // 1000 goes and 1001 stays.
  std::erase_if(Mission, [&](const UMission& m) { return m.ETime > 0 && m.ETime <= reset; });
}

int32_t UserInfo::GetPlayStageNo(EContentType content) const {
  const auto it = Stages.find(content);
  const TStageInfoData* play = it != Stages.end() ? it->second->GetPlayStage() : nullptr;
  return play != nullptr ? play->StageNo : 0;
}
