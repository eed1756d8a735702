#pragma once
// Progress through the stage contents: last clear, play counts and one record per played stage.
#include <array>
#include <cstdint>
#include <vector>

#include "battle/data/table_enums.h"

/// One played stage: stars, star rewards taken and best results.
struct UStage_ClearReward {
  /// Content of the stage.
  EContentType Content = EContentType::Stage_Normal;
  /// Table index of the stage.
  int32_t Idx = 0;
  /// Stars earned, 0 to 3.
  int32_t Star = 0;
  /// Whether the reward of star 1, 2, 3 was received.
  std::array<bool, 3> RewardStates{false, false, false};
  /// Best round reached.
  int32_t Round = 0;
  /// Best play time in seconds; -1 when none.
  int32_t Time = -1;
  /// Best clear rate, 0 to 1.
  float Rate = 0.0f;
};

/// One stage content's progress.
struct UStage {
  /// The content.
  EContentType Content = EContentType::Stage_Normal;
  /// Table index of the last cleared stage; 0 = none.
  int32_t Clear = 0;
  /// Play count in the current period.
  int32_t Cnt = 0;
  /// Total play count.
  int32_t TotalCnt = 0;
  /// Server time (ms) of the last counted play.
  int64_t LTime = 0;
  /// End time sent by the server.
  int64_t ETime = 0;
  /// One record per played stage.
  std::vector<UStage_ClearReward> ClearRewards;

  /// Counts `add` plays at server time `now` (milliseconds).
  void AddPlayCnt(int32_t add, int64_t now) {
    Cnt += add;
    TotalCnt += add;
    LTime = now;
  }
  /// The record of stage `idx`, or null.
  UStage_ClearReward* GetClearReward_Idx(int32_t idx) {
    for (auto& r : ClearRewards)
      if (r.Idx == idx) return &r;
    return nullptr;
  }
  /// The record of stage `idx`, or null.
  const UStage_ClearReward* GetClearReward_Idx(int32_t idx) const {
    for (const auto& r : ClearRewards)
      if (r.Idx == idx) return &r;
    return nullptr;
  }
};
