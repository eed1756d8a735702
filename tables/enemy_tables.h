#pragma once
// Enemy kinds, enemy option sets and the element chart.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "tables/option_info.h"
#include "tables/tool_file.h"

class ToolData;

/// One enemy kind ("Datas/EnemyInfo").
class TEnemyInfoData {
public:
  /// Reads the row's cells in column order.
  explicit TEnemyInfoData(CSV_Result& csv);
  TEnemyInfoData() = default;

  int Idx = 0;
  int Name = 0;
  int Desc = 0;
  EElement Ele = EElement::None;
  EEnemyGrade Grade = EEnemyGrade::Normal;
  std::vector<ESpawnType> Spawn;
  EAtkType AtkType = EAtkType::Near;
  EMoveType MoveType = EMoveType::Land;
  EEnemyMoveMode MoveMode = EEnemyMoveMode::Normal;
  /// Movement direction (x, y); z is 0.
  float Dir[3] = {0, 0, 0};
  /// Exactly the four base stats: HPBase, PowerBase, Size_Base, Atk_Dis_Base.
  std::map<EOptionType, float> Stat;
  float AtkDelay = 0;
  /// Enemy option sets (`TEnemyOptionTable`).
  std::vector<int> Options;

  /// The name text.
  std::string GetName(const ToolData& td) const;
  /// The description text.
  std::string GetDesc(const ToolData& td) const;
  /// Picture path "UI/Enemy/{Idx}_Enemy".
  std::string GetImgPath() const;
  /// A base stat, 0 for a key the record does not hold.
  float GetStat(EOptionType type) const;
};

/// Enemy kinds by index; the first line of an index wins.
class TEnemyInfoTable : public TableFile<TEnemyInfoTable> {
public:
  TEnemyInfoTable() : TableFile("Datas/EnemyInfo") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::unordered_map<int, TEnemyInfoData*> DIC_Idx;
  std::vector<std::unique_ptr<TEnemyInfoData>> m_Store;
};

/// One enemy option set ("Datas/EnemyOption"); lines of one index merge.
class TEnemyOptionData {
public:
  explicit TEnemyOptionData(CSV_Result& csv);
  TEnemyOptionData() = default;

  int Idx = 0;
  std::vector<OptionInfo> Options;

  /// Appends all options of another set.
  void Add(const TEnemyOptionData& data);
};

/// Enemy option sets by index.
class TEnemyOptionTable : public TableFile<TEnemyOptionTable> {
public:
  TEnemyOptionTable() : TableFile("Datas/EnemyOption") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;

  std::unordered_map<int, TEnemyOptionData*> DIC_Idx;
  std::vector<std::unique_ptr<TEnemyOptionData>> m_Store;
};

/// Damage factors of attacking against defending elements ("Datas/ElementChart").
class TElementChartTable : public TableFile<TElementChartTable> {
public:
  TElementChartTable() : TableFile("Datas/ElementChart") {}
  void DataInit() override;
  void ParsLine(CSV_Result& csv, int fileIndex) override;
  bool IsKeyCellValid(CSV_Result& csv) const override;

  /// Attacking element -> defending element -> factor; repeated lines add up.
  std::map<EElement, std::map<EElement, float>> DIC_Atk;
};
