#pragma once
// Level-up cards, buff kinds and battle buff options: their line readers and indexes. The
// battle rules built on them (draws, stacking, card trees) live with the battle values.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "tables/option_info.h"
#include "tables/table_enums_content.h"
#include "tables/tool_file.h"
#include "user/util/utile_class_text.h"

class ToolData;

/// One level-up card ("Datas/CardInfo"); a card with several options is several lines.
class TCardInfoData {
public:
  explicit TCardInfoData(CSV_Result& csv);
  TCardInfoData() = default;

  int Idx = 0;
  ECardType Type = ECardType::Normal;
  int Name = 0;
  int Desc = 0;
  std::string Icon;
  int Unit = 0;
  int Rank = 0;
  int LV = 0;
  int Prob = 0;
  int ProbDown = 0;
  int UseCnt = 0;
  std::vector<OptionInfo> Options;
  /// Cached first card of the card's tree, -1 until asked.
  int TreeIdx = -1;
  /// The line's use flag (lines with false are not filed).
  bool Use = false;

  std::string GetName(const ToolData& td) const;
  std::string GetDesc(const ToolData& td) const;
  /// Appends the other record's options.
  void Add(const TCardInfoData& other);
};

/// Cards by index, unit, unit and rank, unit and level.
class TCardInfoTable : public TableFile<TCardInfoTable> {
public:
  TCardInfoTable() : TableFile("Datas/CardInfo") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::unordered_map<int, TCardInfoData*> DIC_Idx;
  std::map<int, std::vector<const TCardInfoData*>> DIC_Unit;
  std::map<int, std::map<int, std::vector<const TCardInfoData*>>> DIC_UnitRank;
  std::map<int, std::map<int, std::vector<const TCardInfoData*>>> DIC_UnitLv;
  std::vector<const TCardInfoData*> AllList;
  std::map<int, int> MaxRank;
  std::vector<std::unique_ptr<TCardInfoData>> m_Store;
};

/// One buff kind with its strength ("Datas/BuffInfo").
class TBuffInfoData {
public:
  explicit TBuffInfoData(CSV_Result& csv);
  TBuffInfoData() = default;

  int Idx = 0;
  EBuffType Buff = EBuffType::None;
  int Name = 0;
  int Desc = 0;
  float Prob = 0;
  float Time = 0;
  float Tic = 0;
  std::array<float, 3> Value{0, 0, 0};

  std::string GetName(const ToolData& td) const;
  std::string GetDesc(const ToolData& td) const;
};

/// Buffs by index; the first line wins.
class TBuffInfoTable : public TableFile<TBuffInfoTable> {
public:
  TBuffInfoTable() : TableFile("Datas/BuffInfo") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::unordered_map<int, const TBuffInfoData*> DIC_Idx;
  std::vector<std::unique_ptr<TBuffInfoData>> m_Store;
};

/// One battle buff option with three grades of options ("Datas/BuffOptionInfo").
class TBuffOptionInfoData {
public:
  explicit TBuffOptionInfoData(CSV_Result& csv);
  TBuffOptionInfoData() = default;

  int Idx = 0;
  EContentType Content = EContentType::None;
  int Name = 0;
  int Desc = 0;
  std::string Icon;
  int Prob = 0;
  /// Option list per grade 0, 1, 2.
  std::array<std::vector<OptionInfo>, 3> Options;

  std::string GetName(const ToolData& td) const;
  std::string GetDesc(const ToolData& td, const FormatArgs& args) const;
  /// Appends the other's list k to list k.
  void Add(const TBuffOptionInfoData& other);
};

/// Buff options by index; lines of one index merge.
class TBuffOptionInfoTable : public TableFile<TBuffOptionInfoTable> {
public:
  TBuffOptionInfoTable() : TableFile("Datas/BuffOptionInfo") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::unordered_map<int, TBuffOptionInfoData*> DIC_Idx;
  std::vector<std::unique_ptr<TBuffOptionInfoData>> m_Store;
};
