#pragma once
// Items of every kind, the item option sets (stat bonuses of items, chips, skins, equipment)
// and the equipment tables: special effects with their stars, grades and tiers.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "tables/option_info.h"
#include "tables/reward_info.h"
#include "tables/table_enums_content.h"
#include "tables/tool_file.h"
#include "user/util/utile_class_text.h"

class ToolData;

/// One item ("Datas/ItemInfo").
class TItemInfoData {
public:
  explicit TItemInfoData(CSV_Result& csv);
  TItemInfoData() = default;

  int Idx = 0;
  int Name = 0;
  int Desc = 0;
  EItemType Type = EItemType::Etc;
  EGrade Grade = EGrade::Normal;
  std::string Icon;
  int Group = 0;
  int Sort = 0;
  /// Kind-specific values (upgrade key, chip option set, equipment tier ...).
  std::array<int, 4> Value{0, 0, 0, 0};
  /// What the item changes into on receipt, when both change cells are above 0.
  std::optional<RewardInfo> Change;
  EContentType ShowContent = EContentType::None;

  /// The name text.
  std::string GetName(const ToolData& td) const;
  /// The description; a chip's is formatted with its option values.
  std::string GetDesc(const ToolData& td) const;
};

/// Items by index and by kind; the first line of an index wins everywhere.
class TItemInfoTable : public TableFile<TItemInfoTable> {
public:
  TItemInfoTable() : TableFile("Datas/ItemInfo") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::unordered_map<int, const TItemInfoData*> DIC_Idx;
  std::map<EItemType, std::vector<const TItemInfoData*>> DIC_Type;
  std::map<EItemType, std::map<int, const TItemInfoData*>> DIC_UpItem;
  std::vector<const TItemInfoData*> AllList;
  std::vector<std::unique_ptr<TItemInfoData>> m_Store;
};

/// One item option set ("Datas/ItemOptionInfo"); lines of one index merge.
class TItemOptionInfoData {
public:
  explicit TItemOptionInfoData(CSV_Result& csv);
  TItemOptionInfoData() = default;

  int Idx = 0;
  int Desc = 0;
  std::vector<OptionInfo> Options;

  /// Appends all options of another set.
  void Add(const TItemOptionInfoData& data);
  /// The description formatted with the arguments.
  std::string GetDesc(const ToolData& td, const FormatArgs& param) const;
};

/// Item option sets by index, each listed once in the order of its first line.
class TItemOptionInfoTable : public TableFile<TItemOptionInfoTable> {
public:
  TItemOptionInfoTable() : TableFile("Datas/ItemOptionInfo") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::unordered_map<int, TItemOptionInfoData*> DIC_Idx;
  std::vector<const TItemOptionInfoData*> AllList;
  std::vector<std::unique_ptr<TItemOptionInfoData>> m_Store;
};

class TEquipEffectStarData;

/// One equipment special effect ("Datas/EquipEffect").
class TEquipEffectData {
public:
  explicit TEquipEffectData(CSV_Result& csv);
  TEquipEffectData() = default;

  int Idx = 0;
  int Name = 0;
  int Desc = 0;
  std::string Icon;
  EEquipEffectType EffType = EEquipEffectType::None;
  int Value1 = 0;

  std::string GetName(const ToolData& td) const;
  /// The description with its one placeholder filled (no tag processing).
  std::string GetDesc(const ToolData& td, float value) const;
  /// This effect at a star.
  const TEquipEffectStarData* GetStar(const ToolData& td, int star) const;
};

/// Equipment effects by index and kind; first line wins.
class TEquipEffectTable : public TableFile<TEquipEffectTable> {
public:
  TEquipEffectTable() : TableFile("Datas/EquipEffect") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::unordered_map<int, const TEquipEffectData*> DIC_Idx;
  std::map<EEquipEffectType, std::vector<const TEquipEffectData*>> DIC_Type;
  std::vector<std::unique_ptr<TEquipEffectData>> m_Store;
};

/// Strength and draw weight of an effect at one star ("Datas/EquipEffectStar").
class TEquipEffectStarData {
public:
  explicit TEquipEffectStarData(CSV_Result& csv);
  TEquipEffectStarData() = default;

  int Idx = 0;
  int Star = 0;
  float Value = 0;
  int Prob = 0;

  const TEquipEffectData* GetEffect(const ToolData& td) const;
};

/// Effect stars by effect and star, and by star.
class TEquipEffectStarTable : public TableFile<TEquipEffectStarTable> {
public:
  TEquipEffectStarTable() : TableFile("Datas/EquipEffectStar") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::unordered_map<int, std::map<int, const TEquipEffectStarData*>> DIC_Idx;
  std::map<int, std::vector<const TEquipEffectStarData*>> DIC_Star;
  int MaxStar = 0;
  std::vector<std::unique_ptr<TEquipEffectStarData>> m_Store;
};

/// Option count, effect flag and prices of an equipment grade ("Datas/EquipGrade").
class TEquipGradeData {
public:
  explicit TEquipGradeData(CSV_Result& csv);
  TEquipGradeData() = default;

  EGrade Grade = EGrade::Normal;
  int OptionCnt = 0;
  bool Effect = false;
  PriceInfo OptionLockPrice;
  int BreakMul = 0;
  int StoneMul = 0;
};

/// Equipment grades; use flag, first kept line wins.
class TEquipGradeTable : public TableFile<TEquipGradeTable> {
public:
  TEquipGradeTable() : TableFile("Datas/EquipGrade") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;
  bool IsKeyCellValid(CSV_Result& csv) const override;

  std::map<EGrade, const TEquipGradeData*> DIC_Grade;
  std::vector<std::unique_ptr<TEquipGradeData>> m_Store;
};

/// Option ranges and prices of an equipment tier ("Datas/EquipTier").
class TEquipTierData {
public:
  explicit TEquipTierData(CSV_Result& csv);
  TEquipTierData() = default;

  int Tier = 0;
  int OptionMax = 0;
  float InitMin = 0, InitMax = 0, GrowMin = 0, GrowMax = 0, Extra_Prob = 0;
  PriceInfo OptionPrice;
  int OptionLockCnt = 0;
  std::array<PriceInfo, 2> BreakPrice;
  int DisStone = 0;

  /// A fresh option value: uniform in [InitMin, InitMax] x OptionMax, cut toward zero.
  int GetInitValue(std::mt19937& random) const;
};

/// Equipment tiers; use flag, first kept line wins.
class TEquipTierTable : public TableFile<TEquipTierTable> {
public:
  TEquipTierTable() : TableFile("Datas/EquipTier") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::map<int, const TEquipTierData*> DIC_Tier;
  std::vector<std::unique_ptr<TEquipTierData>> m_Store;
};
