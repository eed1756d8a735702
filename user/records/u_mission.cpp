/*
 * Works out how far a mission has come, whether its period runs and whether its rewards are taken,
 * by joining the server's record with the table row reached through the bound owner. TData gives
 * null without an owner or tables, so code holding a row may use m_Owner unchecked. IsMyMission
 * and IsCheckTime test whether an event counts; AddCnt applies it without asking either.
 */
#include "user/records/u_mission.h"

#include <algorithm>

#include "tables/tool_data.h"
#include "user/records/u_record_owner.h"

int64_t UMission::Now() const { return m_Owner != nullptr ? m_Owner->ServerTimeMs() : 0; }

const TMissionInfoData* UMission::TData() const {
  const ToolData* td = m_Owner != nullptr ? m_Owner->GetToolData() : nullptr;
  return td != nullptr ? td->Get_TMissionInfo(Idx) : nullptr;
}

std::string UMission::GetName() const {
  const TMissionInfoData* t = TData();
  return t != nullptr ? t->GetName(*m_Owner->GetToolData()) : std::string();
}

std::string UMission::GetDesc() const {
  const TMissionInfoData* t = TData();
  return t != nullptr ? t->GetDesc(*m_Owner->GetToolData(), static_cast<int>(GetCnt())) : std::string();
}

int64_t UMission::GetCnt() const {
  const TMissionInfoData* t = TData();
  if (t == nullptr) return 0;
  switch (t->m_Type) {
    case EMissionType::StageClear: {
      const TStageInfoData* stage = m_Owner->GetToolData()->Get_TStageInfo(t->m_Values[1]);
      // A stage numbered below the one to play next is taken as cleared even when Cnt missed it:
      // with stage 6 next, stage 5 gives 1, while stage 6 itself still relies on Cnt.
      if (stage != nullptr && stage->StageNo < m_Owner->GetPlayStageNo(stage->Content)) return 1;
      return Cnt;
    }
    case EMissionType::LVUP_User:
      return m_Owner->GetUserLV();
    default:
      return Cnt;
  }
}

float UMission::GetPer() const {
  const TMissionInfoData* t = TData();
  if (t == nullptr) return 0.f;
  // The share is not capped: a count of 15 for a target of 10 gives 1.5.
  return static_cast<float>(GetCnt()) / static_cast<float>(std::max(t->m_Cnt, 1));
}

bool UMission::IsEnd() const {
  const TMissionInfoData* t = TData();
  // Having nothing to hand out reads as ended, which keeps IsReceivable false for such a mission.
  if (t == nullptr || t->Rewards.empty()) return true;
  for (std::size_t i = 0; i < t->Rewards.size(); ++i)
    if (!IsReceived(static_cast<int>(i))) return false;
  return true;
}

bool UMission::IsPlay() const {
  const int64_t now = Now();
  if (STime > 0 && now < STime) return false;
  if (ETime > 0 && now > ETime) return false;
  return true;
}

bool UMission::IS_Complete() const {
  // Only the start is tested, so a mission that reached its count stays complete after ETime.
  if (STime > 0 && Now() < STime) return false;
  const TMissionInfoData* t = TData();
  return t != nullptr && GetCnt() >= t->m_Cnt;
}

bool UMission::IsCheckTime() const {
  const TMissionInfoData* t = TData();
  return IsPlay() && t != nullptr && t->IsCheckTime(UTime, Now(), m_Owner->ServerResetMs());
}

bool UMission::IsMyMission(EMissionType type, int64_t value1, int64_t value2, int64_t value3) const {
  const TMissionInfoData* t = TData();
  if (t == nullptr || t->m_Type != type) return false;
  // A zero in the row accepts any value. For the two chip kinds the first value is a minimum: a
  // row value of 3 takes 3 and 4, where other kinds take 3 alone.
  if (t->m_Values[0] != 0) {
    const bool threshold = type == EMissionType::GetChip || type == EMissionType::Chip_Mix;
    if (threshold ? value1 < t->m_Values[0] : value1 != t->m_Values[0]) return false;
  }
  if (t->m_Values[1] != 0 && value2 != t->m_Values[1]) return false;
  if (t->m_Values[2] != 0 && value3 != t->m_Values[2]) return false;
  return true;
}

void UMission::AddCnt(int64_t add) {
  const TMissionInfoData* t = TData();
  if (t == nullptr || t->m_Type == EMissionType::LVUP_User) return;
  // The sum is made in 64 bits and then clamped, so 2147483640 + 100 stores 2147483647 instead of
  // wrapping to a negative count.
  Cnt = static_cast<int32_t>(std::clamp<int64_t>(Cnt + add, INT32_MIN, INT32_MAX));
  UTime = Now();
}

double UMission::GetRemainTime() const {
  return static_cast<double>(ETime - (m_Owner != nullptr ? m_Owner->ServerResetTimeMs() : 0)) * 0.001;
}

double UMission::GetRunTime() const {
  return static_cast<double>((m_Owner != nullptr ? m_Owner->ServerResetTimeMs() : 0) - STime) * 0.001;
}
