#pragma once
// Stages of every content, the wave patterns that spawn their enemies and the wave rewards.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "tables/reward_info.h"
#include "tables/table_enums_content.h"
#include "tables/tool_file.h"

class ToolData;
class TEnemyInfoData;

/// One stage ("Datas/StageInfo").
class TStageInfoData {
public:
  /// The enemies' strength in one round; a new one holds 1 and 1.
  struct EnemyRoundOP {
    float HP = 1.0f;
    float ATK = 1.0f;
    /// A round from its two texts; a value reading 0 takes the previous round's, or 1.
    static EnemyRoundOP Create(std::string_view hp, std::string_view atk, const EnemyRoundOP* before);
  };
  /// One clear-reward chest: the bunker HP share it needs and what it gives.
  struct ClearReward {
    float HP = 0.0f;
    std::vector<RewardInfo> Rewards;
  };

  TStageInfoData(CSV_Result& csv, EMarketType market);
  TStageInfoData() = default;

  int Idx = 0;
  int Next = 0;
  EContentType Content = EContentType::None;
  int StageNo = 0;
  int Name = 0;
  int Desc = 0;
  int Map = 0;
  int Energy = 0;
  std::array<ClearReward, 3> Rewards;
  std::vector<int> Options;
  /// [0] wave pattern group, [1] wave reward group.
  std::array<int, 2> Pattens{0, 0};
  std::vector<int> Enemys;
  std::vector<EnemyRoundOP> RoundOP;
  std::vector<RewardInfo> SkipRewards;
  /// [0] chance of a second boss-card pick, [1] chance a pick takes all; [2] stays 0.
  std::array<float, 3> CardSelectProb{0, 0, 0};
  int ResetCardCnt_Ads = 0;
  /// Analytics event of the current store.
  std::string AF_Event;

  /// The name formatted with the stage number (horde dungeon: floor and level).
  std::string GetName(const ToolData& td) const;
  /// The description text.
  std::string GetDesc(const ToolData& td) const;
  /// A fresh copy of the three clear-reward tiers.
  std::array<ClearReward, 3> GetRewards() const { return Rewards; }
};

/// Stages by index, by content and by content and stage number.
class TStageInfoTable : public TableFile<TStageInfoTable> {
public:
  TStageInfoTable() : TableFile("Datas/StageInfo") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::unordered_map<int, TStageInfoData*> DIC_Idx;
  std::map<EContentType, std::vector<const TStageInfoData*>> DIC_Content;
  std::map<EContentType, std::map<int, const TStageInfoData*>> DIC_StageNo;
  std::map<EContentType, int> DIC_FirstIdx;
  std::map<EContentType, int> DIC_LastIdx;
  std::vector<const TStageInfoData*> AllList;
  std::vector<std::unique_ptr<TStageInfoData>> m_Store;
};

/// One wave of a wave pattern.
class TStage_Wave_PattenData {
public:
  /// One spawn group: where in the stage's roster, how many, when.
  struct CreatInfo {
    int Pos = 0;
    int Cnt = 0;
    /// [0] seconds before the first enemy, [1] seconds between two enemies.
    std::array<float, 2> Time{0, 0};
    /// A group from its four texts; nullopt for a count of 0.
    static std::optional<CreatInfo> Create(std::string_view pos, std::string_view cnt, std::string_view start,
                                           std::string_view spread);
    /// Duration of the group: Time[0] + Time[1] x Cnt.
    float GetTotalTIme() const { return Time[0] + Time[1] * static_cast<float>(Cnt); }
    /// The enemy to spawn: roster entry at Pos (entry 0 when out of range); null when none.
    const TEnemyInfoData* GetTEnemy(const std::vector<int>& enemys, const ToolData& td) const;
  };

  explicit TStage_Wave_PattenData(CSV_Result& csv);
  TStage_Wave_PattenData() = default;

  int Idx = 0;
  int Wave = 0;
  float IdleTime = 0;
  std::vector<CreatInfo> Create;
};

/// The waves of one pattern.
class TWavePattenGroup {
public:
  std::map<int, const TStage_Wave_PattenData*> DIC_Order;
  std::vector<const TStage_Wave_PattenData*> AllList;
  int Max = 0;
  int Idx = 0;
  std::vector<std::unique_ptr<TStage_Wave_PattenData>> m_Store;

  /// Adds a wave unless its number is already held.
  void Add(std::unique_ptr<TStage_Wave_PattenData> data);
  /// The wave of that number, or null.
  const TStage_Wave_PattenData* Get_StageOrder(int wave) const;
  /// Every kept wave in file order.
  const std::vector<const TStage_Wave_PattenData*>& Get_StageOrder() const { return AllList; }
  /// Highest wave number.
  int Get_MaxWave() const { return Max; }
};

/// The wave pattern table, holding one pattern at a time.
class TStage_Wave_PattenTable : public TableFile<TStage_Wave_PattenTable> {
public:
  TStage_Wave_PattenTable() : TableFile("Datas/Stage_Wave_Patten") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;
  void CheckLine(CSV_Result& csv, int fileIndex) override;

  /// The loaded group; holders of an earlier group keep it unchanged.
  std::shared_ptr<TWavePattenGroup> Group = std::make_shared<TWavePattenGroup>();
  /// The loaded pattern, -1 before the first load.
  int Idx = -1;
};

/// One wave's rewards; the list is kept only in encoded form.
class TStage_Wave_RewardData {
public:
  TStage_Wave_RewardData(CSV_Result& csv, const TableContext& context);
  TStage_Wave_RewardData() = default;

  int Idx = 0;
  int Wave = 0;
  /// The reward list as encoded JSON text.
  std::string Encrypt;

  /// A new list decoded from Encrypt.
  std::vector<RewardInfo> GetRewards() const;

private:
  std::function<std::string(const std::string&)> m_Decode;
};

/// The rewards of one wave reward pattern.
class TRewardPattenGroup {
public:
  std::map<int, const TStage_Wave_RewardData*> DIC_Wave;
  std::vector<const TStage_Wave_RewardData*> AllList;
  int Max = 0;
  int Idx = 0;
  std::vector<std::unique_ptr<TStage_Wave_RewardData>> m_Store;

  void Add(std::unique_ptr<TStage_Wave_RewardData> data);
  /// The wave's row, or null.
  const TStage_Wave_RewardData* Get_StageWave(int wave) const;
  const std::vector<const TStage_Wave_RewardData*>& Get_StageWaves() const { return AllList; }
  int Get_MaxWave() const { return Max; }
};

/// The wave reward table, holding one pattern at a time.
class TStage_Wave_RewardTable : public TableFile<TStage_Wave_RewardTable> {
public:
  TStage_Wave_RewardTable() : TableFile("Datas/Stage_Wave_Reward") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;
  void CheckLine(CSV_Result& csv, int fileIndex) override;

  std::shared_ptr<TRewardPattenGroup> Group = std::make_shared<TRewardPattenGroup>();
  int Idx = -1;
};
