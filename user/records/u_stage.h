#pragma once
// Progress through the stage contents: last clear, play counts and one record per played stage;
// the horde dungeon's own progress; other players' clears of a stage.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tables/table_enums_content.h"
#include "user/records/rank_info.h"

class ToolData;
class TDungeonInfoData;
class TStageInfoData;
class URecordOwner;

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

  /// Some star reward is earned and not yet received.
  bool HasReward() const {
    for (int32_t i = 0; i < static_cast<int32_t>(RewardStates.size()); ++i)
      if (i < Star && !RewardStates[static_cast<std::size_t>(i)]) return true;
    return false;
  }
};

/// One hero of another player's clear.
struct UClearUnitInfo {
  /// Hero index.
  int32_t Idx = 0;
  int32_t Rank = 0;
  int32_t UpgradeCnt = 0;
};

/// Another player's clear of a stage.
struct UStage_ClearListInfo {
  /// Stage index.
  int32_t Idx = 0;
  std::string NickName;
  int32_t ProfileIcon = 0;
  int32_t ProfileFrame = 0;
  int32_t Power = 0;
  /// The heroes used, in place order.
  std::vector<UClearUnitInfo> Units;

  /// The i-th hero, or null past the end.
  const UClearUnitInfo* GetUnitIdx(int i) const {
    return i >= 0 && static_cast<std::size_t>(i) < Units.size() ? &Units[static_cast<std::size_t>(i)] : nullptr;
  }
};

/// The player's record of one horde-dungeon theme stage.
struct UStage_DungeonRecord {
  /// Stage index.
  int32_t Idx = 0;
  /// Highest level cleared.
  int32_t MaxLV = 0;
  /// The clear reward (slot 9) is open.
  bool ClearOpen = false;
  /// Claimed flag per reward slot: slots 0 to 8 by level, slot 9 the clear reward.
  std::vector<bool> RewardStates;
  int64_t BestScore = 0;

  /// Some slot can be claimed now: slot i below 9 once MaxLV reaches 2 × (i + 1), slot 9 once
  /// the clear reward is open.
  bool IsCanReward() const;
};

/// One stage content's progress. Made by `Create`, owned by the player's state, which binds
/// itself so the record reaches the tables and the server clock.
class UStage {
public:
  virtual ~UStage() = default;

  /// A dungeon record for the horde dungeon, a plain record for every other content or none.
  static std::unique_ptr<UStage> Create(std::optional<EContentType> content = std::nullopt);
  /// An independent copy of the same kind, bound to nothing.
  virtual std::unique_ptr<UStage> Clone() const;
  /// The player's state this record belongs to (tables, clock, shop counts); may be null.
  void Bind(const URecordOwner* owner) { m_Owner = owner; }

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
  /// End time sent by the server; kept, not read here.
  int64_t ETime = 0;
  /// One record per played stage.
  std::vector<UStage_ClearReward> ClearRewards;

  /// The stage to play next: the one after the cleared stage (the cleared one itself at the end
  /// of the chain), the content's first stage when none is cleared; null without tables.
  virtual const TStageInfoData* GetPlayStage() const;
  /// Plays in the current period.
  virtual int32_t GetPlayCnt() const { return Cnt; }
  /// Plays in total.
  virtual int32_t GetTotalPlayCnt() const { return TotalCnt; }
  /// Clear rate of a stage number, 0 to 1.
  virtual float GetRate(int StageNo) const;
  /// Best time of a stage number in seconds; -1 beyond the play stage or without a record.
  virtual int32_t GetPlayTime(int StageNo) const;
  /// Counts `add` plays at server time `now` (milliseconds).
  virtual void AddPlayCnt(int32_t add, int64_t now);
  /// Plays allowed per period; 0 means no limit.
  virtual int32_t GetMaxCnt() const { return 0; }
  /// Whether the content can be played.
  virtual bool IsPlayContent() const { return true; }

  /// Counts `add` plays at the server's current time.
  void AddPlayCnt(int32_t add);
  /// Stage number of the cleared stage; 0 when none is cleared or it has no table record.
  int GetClearStageNo() const;
  /// Every table stage of the content up to the play stage's number.
  std::vector<const TStageInfoData*> GatAllPlayTDatas() const;
  /// The record of the content's stage with that number, or null.
  const UStage_ClearReward* GetClearReward_StageNo(int StageNo) const;
  /// The record of stage `idx`, or null.
  UStage_ClearReward* GetClearReward_Idx(int32_t idx);
  const UStage_ClearReward* GetClearReward_Idx(int32_t idx) const;
  /// Index of the first record with a star reward earned and not received, else -1.
  int GetCanRewardIdx() const;
  /// Index of the first record below 3 stars; else the play stage, unless the chain is done
  /// and its last stage has no record (then -1).
  int GetNoPerfectIdx() const;

protected:
  UStage() = default;
  UStage(const UStage&) = default;
  UStage& operator=(const UStage&) = default;

  /// Tables of the owner, or null.
  const ToolData* Tables() const;
  /// Server time of the owner in milliseconds (0 without one).
  int64_t Now() const;

  const URecordOwner* m_Owner = nullptr;
};

/// The horde dungeon's progress, filled by the dungeon answer.
class UStage_Dungeon : public UStage {
public:
  UStage_Dungeon() { Content = EContentType::Stage_Dungeon_Horde; }
  std::unique_ptr<UStage> Clone() const override;

  /// Selected theme, 1-based.
  int32_t Theme = 0;
  /// Level reached per theme (element 0 = theme 1).
  std::vector<int32_t> Levels;
  /// Per-theme records.
  std::vector<UStage_DungeonRecord> Records;
  /// Active dungeon buffs.
  std::vector<int32_t> Buffs;
  int32_t Tier = 0;
  bool IsWeekScore = false;
  bool IsSettle = false;
  bool IsSeasonReward = false;
  /// Last season's result.
  int32_t SeasonTier = 0;
  int32_t SeasonGrade = 0;
  int32_t SeasonRank = 0;
  int64_t SeasonScore = 0;
  std::vector<RankInfo> SeasonTop3;
  bool IsSeasonCommander = false;
  /// Highest tier whose reward was taken.
  int32_t MaxRewardTier = -1;
  bool IsCommander = false;
  /// Pending automatic rewards, entries joined by "|".
  std::string AutoReward;

  /// The dungeon table record of this content, or null.
  const TDungeonInfoData* TData() const;
  /// Whether the server clock has reached the dungeon's base date; false without a record.
  bool IsOpenDate() const;
  /// The stage of a theme at the level reached there; null for a theme outside 1..Levels.
  const TStageInfoData* GetThemeStage(int theme) const;
  /// The stage of the selected theme, or the chain's play stage when that gives nothing.
  const TStageInfoData* GetPlayStage() const override;
  /// The record of stage `idx`, or null.
  const UStage_DungeonRecord* GetRecord(int32_t idx) const;
  /// Some record has a reward to take.
  bool IsCanReward() const;
  /// Plays since the last daily reset (0 once a reset passed the last play).
  int32_t GetPlayCnt() const override;
  /// Daily plays plus the bought extra plays; 0 without a table record.
  int32_t GetMaxCnt() const override;
  /// Plays left today, not below 0.
  int32_t GetRemainCnt() const;
};
