#pragma once
// Costs and gains of every upgrade: bunker, equipment, skin and hero levels, and the player's
// levels with their rewards.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tables/option_info.h"
#include "tables/reward_info.h"
#include "tables/tool_file.h"

class ToolData;

/// One bunker level ("Datas/Upgrade_Bunker").
class TUpgrade_BunkerData {
public:
  explicit TUpgrade_BunkerData(CSV_Result& csv);
  TUpgrade_BunkerData() = default;

  int LV = 0;
  int Name = 0;
  std::array<OptionInfo, 3> Option;
  std::array<int, 3> Cnt{0, 0, 0};
  std::vector<PriceInfo> Price;

  std::string GetName(const ToolData& td) const;
};

/// Bunker levels; use flag, first kept level wins.
class TUpgrade_BunkerTable : public TableFile<TUpgrade_BunkerTable> {
public:
  TUpgrade_BunkerTable() : TableFile("Datas/Upgrade_Bunker") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::map<int, const TUpgrade_BunkerData*> DIC_LV;
  int MaxLV = 0;
  std::vector<std::unique_ptr<TUpgrade_BunkerData>> m_Store;
};

/// One level of an equipment slot ("Datas/Upgrade_Equip").
class TUpgrade_EquipData {
public:
  explicit TUpgrade_EquipData(CSV_Result& csv);
  TUpgrade_EquipData() = default;

  EEquipType Equip = EEquipType::None;
  int LV = 0;
  int Power = 0;
  std::vector<PriceInfo> Price;
};

/// Equipment levels by slot and level.
class TUpgrade_EquipTable : public TableFile<TUpgrade_EquipTable> {
public:
  TUpgrade_EquipTable() : TableFile("Datas/Upgrade_Equip") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;
  bool IsKeyCellValid(CSV_Result& csv) const override;

  std::map<EEquipType, std::map<int, const TUpgrade_EquipData*>> DIC_Type_LV;
  std::map<EEquipType, int> DIC_Type_MaxLV;
  std::vector<std::unique_ptr<TUpgrade_EquipData>> m_Store;
};

/// One skin level of a grade ("Datas/Upgrade_Skin").
class TUpgrade_SkinData {
public:
  explicit TUpgrade_SkinData(CSV_Result& csv);
  TUpgrade_SkinData() = default;

  EGrade Grade = EGrade::Normal;
  int LV = 0;
  int Price = 0;
  float OptionMul = 0;
  float OptionMul_Slot = 0;
  /// Second price item per skin kind (bunker, cannon, hero).
  std::array<int, 3> Price2Idx{0, 0, 0};
  int Price2Cnt = 0;

  /// The second price for a skin of that kind, or nullopt.
  std::optional<PriceInfo> GetPrice2(ESkinType kind) const;
};

/// Skin levels by grade and level.
class TUpgrade_SkinTable : public TableFile<TUpgrade_SkinTable> {
public:
  TUpgrade_SkinTable() : TableFile("Datas/Upgrade_Skin") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;
  bool IsKeyCellValid(CSV_Result& csv) const override;

  std::map<EGrade, std::map<int, const TUpgrade_SkinData*>> DIC_Grade_LV;
  std::map<EGrade, int> DIC_Grade_MaxLV;
  std::vector<std::unique_ptr<TUpgrade_SkinData>> m_Store;
};

/// One hero level ("Datas/Upgrade_Unit"); the same row serves every hero.
class TUpgrade_UnitData {
public:
  explicit TUpgrade_UnitData(CSV_Result& csv);
  TUpgrade_UnitData() = default;

  int LV = 0;
  /// [0] coin price, [1] chip count.
  std::array<int, 2> Price{0, 0};
  OptionInfo Option;

  int GetChipCnt() const { return Price[1]; }
  /// A fresh price list of this level-up for a hero: the coins, then the chips in the hero's
  /// own upgrade item (left out when the hero has none).
  std::vector<PriceInfo> GetPrices(const ToolData& td, int unit) const;
};

/// Hero levels; use flag, first kept level wins.
class TUpgrade_UnitTable : public TableFile<TUpgrade_UnitTable> {
public:
  TUpgrade_UnitTable() : TableFile("Datas/Upgrade_Unit") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::map<int, const TUpgrade_UnitData*> DIC_LV;
  int MaxLV = 0;
  std::vector<std::unique_ptr<TUpgrade_UnitData>> m_Store;
};

/// One player level ("Datas/UserLVInfo").
class TUserLVInfoData {
public:
  explicit TUserLVInfoData(CSV_Result& csv);
  TUserLVInfoData() = default;

  int LV = 0;
  /// Experience to pass the level; 0 marks the maximum level.
  int Exp = 0;
  std::vector<RewardInfo> Reward;
  std::string EventKey;
};

/// Player levels; no use flag.
class TUserLVInfoTable : public TableFile<TUserLVInfoTable> {
public:
  TUserLVInfoTable() : TableFile("Datas/UserLVInfo") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;
  void CheckData() override;

  std::map<int, const TUserLVInfoData*> DIC_LV;
  std::vector<const TUserLVInfoData*> AllList;
  int MaxLV = 0;
  std::vector<std::unique_ptr<TUserLVInfoData>> m_Store;
};
