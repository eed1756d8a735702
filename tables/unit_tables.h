#pragma once
// Heroes: the hero information table and every stat of every hero's attacks by level.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tables/table_enums_items.h"
#include "tables/table_enums_options.h"
#include "tables/tool_file.h"

class ToolData;

/// One hero ("Datas/UnitInfo").
class TUnitInfoData {
public:
  /// The hero's active skill: its card and the screen that plays it.
  struct ActiveSkillInfo {
    int Card = 0;
    /// The popup playing the skill: -1 for no skill, 0 while no such screen exists.
    int Popup = -1;
  };

  explicit TUnitInfoData(CSV_Result& csv);
  TUnitInfoData() = default;

  int Unit = 0;
  ESkinType Type = ESkinType::Unit;
  int Name = 0;
  int Desc = 0;
  std::string Costume;
  std::string Icon;
  int ActiveCard = 0;
  int OpenLV = 0;
  ActiveSkillInfo ActiveSkill;

  std::string GetName(const ToolData& td) const;
  std::string GetDesc(const ToolData& td) const;
  /// Illustration path "UI/LD_Char/Char_" + the hero number with at least two digits.
  std::string GetIllustPath() const;
  /// Battle figure template "World/Unit/{Unit}_Unit".
  std::string GetSkeletonPath() const;
};

/// Heroes by number; use flag; a repeated hero is listed again in AllList.
class TUnitInfoTable : public TableFile<TUnitInfoTable> {
public:
  TUnitInfoTable() : TableFile("Datas/UnitInfo") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::unordered_map<int, const TUnitInfoData*> DIC_Unit;
  std::vector<const TUnitInfoData*> AllList;
  std::vector<std::unique_ptr<TUnitInfoData>> m_Store;
};

/// A stat shown in the hero screens.
struct TUnitShowStatData {
  int Atk = 0;
  int Info = 0;
  EOptionType OP = EOptionType::Value;

  std::string GetName(const ToolData& td) const;
};

/// Every stat of one hero: increments per level, read as running totals.
class TUnitStatData {
public:
  int Unit = 0;
  std::vector<TUnitShowStatData> ShowStat;
  std::vector<int> UseAtks;
  /// option -> attack -> level -> value, each in insertion order.
  std::vector<std::pair<EOptionType, std::vector<std::pair<int, std::vector<std::pair<int, float>>>>>> Stat;

  /// Adds one row's value.
  void Add(int level, int atk, int key, EOptionType option, float value);
  /// The stat at a level (running total; for Element the last value at or below the level).
  float GetStat(int atk, EOptionType option, int level) const;
  /// Option kinds present, in order of first appearance.
  std::vector<EOptionType> GetOPTypes() const;
  const std::vector<int>& GetAtks() const { return UseAtks; }
  const std::vector<TUnitShowStatData>& GetShowStatListInfo() const { return ShowStat; }
};

/// Hero stats by hero ("Datas/UnitStat"); hero 0 is the bunker.
class TUnitStatTable : public TableFile<TUnitStatTable> {
public:
  TUnitStatTable() : TableFile("Datas/UnitStat") {}
  void DataInit() override { DIC_Unit.clear(); }
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::map<int, std::unique_ptr<TUnitStatData>> DIC_Unit;
};
