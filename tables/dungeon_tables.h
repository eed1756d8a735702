#pragma once
// Dungeon contents with their schedule, the per-stage reward tracks and the tier rewards.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "tables/reward_info.h"
#include "tables/table_enums_content.h"
#include "tables/tool_file.h"

/// One dungeon content ("Datas/DungeonInfo").
class TDungeonInfoData {
public:
  explicit TDungeonInfoData(CSV_Result& csv);
  TDungeonInfoData() = default;

  int Idx = 0;
  EContentType Content = EContentType::None;
  int DailyCnt = 0;
  /// Server time (ms since the Unix epoch, UTC) from which the dungeon is open; 0 when empty.
  int64_t BaseDate = 0;
  int ThemeCnt = 0;
  int LevelCnt = 0;
  int StageBase = 0;
  int StartCardAdd = 0;
  int PassCycleDay = 0;
  int BuffSlotCnt = 0;
  std::vector<int> PromoteCnt;
  int SettleWeekday = 0;
  int GroupSize = 0;
  int OpenLV = 0;

  /// Stage index of theme t at level l: t x 100 + StageBase + l - 100.
  int GetStageIdx(int theme, int level) const { return theme * 100 + StageBase + level - 100; }
};

/// A horde run's score: (stage index mod 100) x 100000 + level x 500 + boss kills x 50 + elite
/// kills x 10 + normal kills. The battle and the server score a run alike.
inline int64_t DungeonRunScore(int stageIdx, int lv, const std::array<int, 3>& kills) {
  return static_cast<int64_t>(stageIdx % 100) * 100000 + static_cast<int64_t>(lv) * 500 +
         static_cast<int64_t>(kills[2]) * 50 + static_cast<int64_t>(kills[1]) * 10 + kills[0];
}

/// Dungeons by content; the first line of a content wins.
class TDungeonInfoTable : public TableFile<TDungeonInfoTable> {
public:
  TDungeonInfoTable() : TableFile("Datas/DungeonInfo") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::map<EContentType, TDungeonInfoData*> DIC_Content;
  std::vector<std::unique_ptr<TDungeonInfoData>> m_Store;
};

/// Reward track of one dungeon stage: ten reward lists ("Datas/DungeonReward").
class TDungeonRewardData {
public:
  explicit TDungeonRewardData(CSV_Result& csv);
  TDungeonRewardData() = default;

  int Idx = 0;
  std::array<std::vector<RewardInfo>, 10> Rewards;
};

/// Dungeon reward tracks by stage; first line wins.
class TDungeonRewardTable : public TableFile<TDungeonRewardTable> {
public:
  TDungeonRewardTable() : TableFile("Datas/DungeonReward") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::unordered_map<int, TDungeonRewardData*> DIC_Idx;
  std::vector<std::unique_ptr<TDungeonRewardData>> m_Store;
};

/// Reward of a dungeon tier and grade ("Datas/DungeonTierReward").
class TDungeonTierRewardData {
public:
  explicit TDungeonTierRewardData(CSV_Result& csv);
  TDungeonTierRewardData() = default;

  int Idx = 0;
  int Tier = 0;
  int Grade = 0;
  int RankStart = 0;
  int MinScore = 0;
  std::vector<RewardInfo> Reward;
  int IconIdx = 0;
};

/// Tier rewards by tier, then grade; first line wins.
class TDungeonTierRewardTable : public TableFile<TDungeonTierRewardTable> {
public:
  TDungeonTierRewardTable() : TableFile("Datas/DungeonTierReward") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::map<int, std::map<int, TDungeonTierRewardData*>> DIC_Tier;
  std::vector<std::unique_ptr<TDungeonTierRewardData>> m_Store;
};

namespace detail {
/// "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd HH:mm:ss.fff" (UTC) as ms since the epoch; nullopt
/// when the text is not such a date.
std::optional<int64_t> ParseUtcDateTime(std::string_view text);
}  // namespace detail
