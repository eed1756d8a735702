/*
 * Reads the enemy kinds, the enemy option sets and the element chart. Enemy kinds keep one record
 * per index, while an option line carries a single option and lines sharing an index merge into
 * one set. The chart has no record type and sums its cells straight into a nested map.
 */
#include "tables/enemy_tables.h"

#include <fmt/format.h>

#include "tables/cell_readers.h"
#include "tables/table_store.h"
#include "tables/tool_data.h"

// Cells are consumed in column order, so moving a read shifts the values of its neighbours. Dir[2]
// has no cell and stays 0.
TEnemyInfoData::TEnemyInfoData(CSV_Result& csv) {
  Idx = csv.Get_Int32();
  Name = csv.Get_Int32();
  Desc = csv.Get_Int32();
  Ele = csv.Get_Enum<EElement>();
  Grade = csv.Get_Enum<EEnemyGrade>();
  Spawn = ReadEnumList<ESpawnType>(csv);
  AtkType = csv.Get_Enum<EAtkType>();
  MoveType = csv.Get_Enum<EMoveType>();
  MoveMode = csv.Get_Enum<EEnemyMoveMode>();
  Dir[0] = csv.Get_Float();
  Dir[1] = csv.Get_Float();
  Stat[EOptionType::HPBase] = csv.Get_Float();
  Stat[EOptionType::PowerBase] = csv.Get_Float();
  Stat[EOptionType::Size_Base] = csv.Get_Float();
  Stat[EOptionType::Atk_Dis_Base] = csv.Get_Float();
  AtkDelay = csv.Get_Float();
  Options = ReadIntList(csv);
}

std::string TEnemyInfoData::GetName(const ToolData& td) const { return td.GetString(Name); }
std::string TEnemyInfoData::GetDesc(const ToolData& td) const { return td.GetString(Desc); }
std::string TEnemyInfoData::GetImgPath() const { return fmt::format("UI/Enemy/{}_Enemy", Idx); }

float TEnemyInfoData::GetStat(EOptionType type) const {
  // operator[] would insert the missing key and cannot be used in a const method.
  auto it = Stat.find(type);
  return it == Stat.end() ? 0.0f : it->second;
}

void TEnemyInfoTable::DataInit() { ClearAll(DIC_Idx, m_Store); }

void TEnemyInfoTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TEnemyInfoData>(csv);
  KeepFirst(DIC_Idx, rec->Idx, std::move(rec), m_Store);
}

TEnemyOptionData::TEnemyOptionData(CSV_Result& csv) {
  Idx = csv.Get_Int32();
  OptionInfo op;
  op.Type = csv.Get_Enum<EOptionType>();
  op.Value = csv.Get_Float();
  op.Stack = ECardOpStack::Add;
  Options.push_back(op);
}

void TEnemyOptionData::Add(const TEnemyOptionData& data) {
  Options.insert(Options.end(), data.Options.begin(), data.Options.end());
}

void TEnemyOptionTable::DataInit() { ClearAll(DIC_Idx, m_Store); }

void TEnemyOptionTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TEnemyOptionData>(csv);
  KeepOrMerge(DIC_Idx, rec->Idx, std::move(rec), m_Store);
}

// ParsLine adds to what the map holds, so factors left from an earlier load would be counted twice
// without this.
void TElementChartTable::DataInit() { DIC_Atk.clear(); }

bool TElementChartTable::IsKeyCellValid(CSV_Result& csv) const { return FirstCellIsEnum<EElement>(csv); }

void TElementChartTable::ParsLine(CSV_Result& csv, int) {
  EElement atk = csv.Get_Enum<EElement>();
  auto& row = DIC_Atk[atk];
  // Columns follow the enum's numeric order from 0 up to End. A new factor starts at 0, so lines
  // of 1.0 and 0.5 for one attacker give 1.5.
  for (int def = 0; def < static_cast<int>(EElement::End); ++def) row[static_cast<EElement>(def)] += csv.Get_Float();
}
