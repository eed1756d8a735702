#pragma once
// Shop offers, the conditions of conditional offers, package contents and draw prize lists.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "tables/active_condition.h"
#include "tables/reward_info.h"
#include "tables/tool_file.h"

class ToolData;
class TItemInfoData;

/// One shop offer ("Datas/ShopInfo").
class TShopInfoData {
public:
  TShopInfoData(CSV_Result& csv, EMarketType market);
  TShopInfoData() = default;

  int m_Idx = 0;
  int m_NextIdx = 0;
  int m_Name = 0;
  int m_Desc = 0;
  std::string m_LoadInfo;
  std::string m_Icon;
  EMarketType m_Market = EMarketType::All;
  EShopGroupType m_Group = EShopGroupType::None;
  int m_GroupValue = 0;
  int m_SortingOrder = 0;
  PriceInfo m_Price;
  TimeInitInfo ReBuyInitInfo;
  TimeInitInfo LimitInitInfo;
  int Limit = 0;
  RewardInfo Reward;
  std::string m_EventKey;
  std::array<int, 2> m_Values{0, 0};

  std::string GetName(const ToolData& td) const;
  std::string GetDesc(const ToolData& td) const;
  /// True when the reward is delivered by post.
  bool IsPostReward() const { return Reward.Type != ERewardType::None && Reward.Idx > 0; }
};

/// Offers by index and group; lines of other stores are dropped.
class TShopInfoDataTable : public TableFile<TShopInfoDataTable> {
public:
  TShopInfoDataTable() : TableFile("Datas/ShopInfo") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::unordered_map<int, const TShopInfoData*> DIC_Idx;
  std::map<EShopGroupType, std::vector<const TShopInfoData*>> DIC_Group;
  std::vector<const TShopInfoData*> AllList;
  std::vector<std::unique_ptr<TShopInfoData>> m_Store;
};

/// What the shared checks of a conditional offer ask of the player.
class ShopConditionFacts {
public:
  virtual ~ShopConditionFacts() = default;
  /// Stage number of the last normal stage cleared, 0 when none.
  virtual int ClearStageNo_Normal() const = 0;
  /// Player level.
  virtual int UserLV() const = 0;
  /// Purchases of an offer in its current count period.
  virtual int BuyCnt(int shopIdx) const = 0;
  /// Items equipped in the six slots of the current deck (null for an empty slot); empty
  /// without a deck.
  virtual std::vector<const TItemInfoData*> DeckEquips() const = 0;
};

/// The condition of one conditional offer ("Datas/ShopCondition").
class TShopConditionData {
public:
  explicit TShopConditionData(CSV_Result& csv);
  TShopConditionData() = default;

  int m_ShopIdx = 0;
  EShopCondGroup m_Group = EShopCondGroup::None;
  EShopCondTrack m_Track = EShopCondTrack::None;
  int m_StageClear = 0;
  EShopCondType m_Cond1Type = EShopCondType::None;
  int m_Cond1Value = 0;
  EShopCondType m_Cond2Type = EShopCondType::None;
  int m_Cond2Value = 0;
  int m_EquipGradeMin = 0, m_EquipTierMin = 0, m_LvMin = 0, m_LvMax = 0, m_LvIgnoreIdx = 0, m_ResetIdx = 0;
  int m_BlockGrade = 0, m_BlockTier = 0, m_BlockCount = 0, m_SellMin = 0, m_UnseenMaxMin = 0, m_FromSeen = 0;

  const TShopInfoData* GetShopInfo(const ToolData& td) const;
  /// The offer's sorting order, 0 when the offer is missing.
  int GetTrackOrder(const ToolData& td) const;
  /// True when other is null or this offer sorts strictly higher.
  bool IsHigherThan(const ToolData& td, const TShopConditionData* other) const;
  /// The checks shared by every conditional offer.
  bool IsCommonCondition(const ShopConditionFacts& facts) const;
  /// Deck slots holding an item of at least m_BlockGrade and tier m_BlockTier.
  int GetBlockEquipCount(const ShopConditionFacts& facts) const;
};

/// Offer conditions by offer, group and condition kind.
class TShopConditionTable : public TableFile<TShopConditionTable> {
public:
  TShopConditionTable() : TableFile("Datas/ShopCondition") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;
  /// Files data under type unless type is None or it is there already.
  void AddCondType(EShopCondType type, const TShopConditionData* data);

  std::unordered_map<int, const TShopConditionData*> DIC_Idx;
  std::map<EShopCondGroup, std::vector<const TShopConditionData*>> DIC_Group;
  std::vector<const TShopConditionData*> AllList;
  std::map<EShopCondType, std::vector<const TShopConditionData*>> DIC_CondType;
  std::vector<std::unique_ptr<TShopConditionData>> m_Store;
};

/// One reward line of a package.
class TPackageInfoData {
public:
  explicit TPackageInfoData(CSV_Result& csv);
  TPackageInfoData() = default;

  int m_Idx = 0;
  int m_SortingOrder = 0;
  RewardInfo Reward;
};

/// A package: its lines sorted by order, and their rewards.
class TPackageGroupData {
public:
  int m_Idx = 0;
  std::vector<TPackageInfoData> Datas;
  std::vector<RewardInfo> Reward;

  /// Appends the line unless its reward is of type None.
  void Add(const TPackageInfoData& data);
  /// The reward of the first line with that order, or null.
  const RewardInfo* GetReward(int order) const;
  /// Sorts the lines by order, ties by reward index, and sets Reward.
  void Check();
};

/// Packages by index ("Datas/PackageInfo").
class TPackageInfoDataTable : public TableFile<TPackageInfoDataTable> {
public:
  TPackageInfoDataTable() : TableFile("Datas/PackageInfo") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;
  void CheckData() override;

  std::map<int, std::unique_ptr<TPackageGroupData>> DIC_Idx;
};

/// One prize of a draw group ("Datas/Gacha").
class TGachaData {
public:
  explicit TGachaData(CSV_Result& csv);
  TGachaData() = default;

  int m_Idx = 0;
  RewardInfo m_Info;
  int m_Prob = 0;
  int m_LV = 0;
  int m_Name = 0;
  float m_Col_r = 1, m_Col_g = 1, m_Col_b = 1, m_Col_a = 1;

  std::string GetName(const ToolData& td) const;
};

/// The prizes of one draw group.
class TGachaGroupData {
public:
  int m_Idx = 0;
  std::vector<const TGachaData*> m_Datas;

  /// Appends the prize unless its weight is 0.
  void Add(const TGachaData* data);
  /// A fresh list of the prizes available at a level.
  std::vector<const TGachaData*> Get_GachaDataList(int LV) const;
  /// Position of the prize matching the reward (see the table rules); -1 when none.
  int GetPos(const ToolData& td, const RewardInfo& rew) const;
};

/// Draw groups ("Datas/Gacha").
class TGachaTable : public TableFile<TGachaTable> {
public:
  TGachaTable() : TableFile("Datas/Gacha") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::map<int, std::unique_ptr<TGachaGroupData>> DIC_Idx;
  std::vector<const TGachaData*> AllList;
  std::vector<std::unique_ptr<TGachaData>> m_Store;
};
