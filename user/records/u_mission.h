#pragma once
// One mission of the player: the server's record of it (count, period, state) and what the client
// counted since, with the questions the lists and badges ask.
#include <array>
#include <cstdint>
#include <string>

#include "tables/table_enums_content.h"
#include "user/records/u_mission_view.h"

class URecordOwner;

class UMission : public UMissionView {
public:
  UMission() = default;

  int64_t UID = 0;
  /// The event the mission belongs to; 0 none.
  int64_t EID = 0;
  int32_t Idx = 0;
  int32_t Cnt = 0;
  /// Period, server milliseconds; 0 or less: no limit.
  int64_t STime = 0;
  int64_t ETime = 0;
  /// Last count, server milliseconds.
  int64_t UTime = 0;
  /// 2: rewarded.
  int32_t State = 0;
  std::array<bool, 2> IsReward{false, false};

  /// The owner the mission reads its tables, clock and stages from (may be null).
  void Bind(const URecordOwner* owner) { m_Owner = owner; }

  const TMissionInfoData* TData() const override;
  std::string GetName() const;
  std::string GetDesc() const override;
  int64_t GetCnt() const override;
  float GetPer() const override;
  bool IS_Complete() const override;
  bool IsReceivable() const override { return IS_Complete() && !IsEnd(); }
  bool IsReceived(int slot) const override {
    return slot >= 0 && slot < static_cast<int>(IsReward.size()) && IsReward[static_cast<std::size_t>(slot)];
  }
  /// Every reward of the row taken (true without a row or without rewards).
  bool IsEnd() const;
  /// Inside its period.
  bool IsPlay() const;
  /// Counts now: in its period and, for Login, not counted since the day's reset.
  bool IsCheckTime() const;
  /// The event matches the row's kind and values.
  bool IsMyMission(EMissionType type, int64_t value1, int64_t value2, int64_t value3) const;
  /// Adds to the count (never for the player-level kind).
  void AddCnt(int64_t add);
  void ReceiveReward(int idx) {
    if (idx >= 0 && idx < static_cast<int>(IsReward.size())) IsReward[static_cast<std::size_t>(idx)] = true;
  }
  /// Seconds from the day's reset to the end, and from the start to the day's reset.
  double GetRemainTime() const;
  double GetRunTime() const;

private:
  int64_t Now() const;
  const URecordOwner* m_Owner = nullptr;
};
