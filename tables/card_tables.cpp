/*
 * Turns lines of the card, buff and buff option tables into records and files them by index. Each
 * table's m_Store owns the records while the maps and lists point to them, which is why DataInit
 * clears them all together. A card or buff option may span several lines, whose options are
 * gathered in one record. The constructors read cells in sequence, so their statement order has to
 * match the columns.
 */
#include "tables/card_tables.h"

#include <algorithm>

#include "tables/cell_readers.h"
#include "tables/table_store.h"
#include "tables/tool_data.h"

TCardInfoData::TCardInfoData(CSV_Result& csv) {
  Idx = csv.Get_Int32();
  Type = csv.Get_Enum<ECardType>();
  Name = csv.Get_Int32();
  Desc = csv.Get_Int32();
  Icon = csv.Get_String();
  Unit = csv.Get_Int32();
  Rank = csv.Get_Int32();
  LV = csv.Get_Int32();
  Prob = csv.Get_Int32();
  ProbDown = csv.Get_Int32();
  UseCnt = csv.Get_Int32();
  // Takes three cells (Unit, Atk, Type); the option's value, the use flag and the stacking cell
  // follow in that order.
  OptionInfo op = ReadOptionTarget(csv);
  op.Value = csv.Get_Float();
  Use = csv.Get_Boolean();
  // The stacking cell counts only for kept lines; it is read in any case so that every line
  // of the table has the same columns.
  op.Stack = csv.Get_Enum<ECardOpStack>();
  Options.push_back(op);
}

std::string TCardInfoData::GetName(const ToolData& td) const { return td.GetString(Name); }
std::string TCardInfoData::GetDesc(const ToolData& td) const { return td.GetString(Desc); }

// Only the options are taken over; name, rank, level and the other fields stay those of the record
// that was filed first.
void TCardInfoData::Add(const TCardInfoData& other) {
  Options.insert(Options.end(), other.Options.begin(), other.Options.end());
}

void TCardInfoTable::DataInit() { ClearAll(DIC_Idx, DIC_Unit, DIC_UnitRank, DIC_UnitLv, AllList, MaxRank, m_Store); }

void TCardInfoTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TCardInfoData>(csv);
  // Dropped before filing, so an unused line adds no option and does not count towards MaxRank.
  if (!rec->Use) return;
  const TCardInfoData* r = KeepOrMerge(DIC_Idx, rec->Idx, std::move(rec), m_Store);
  // A line merged into an existing card stops here; going on would list the same card twice.
  if (!r) return;
  DIC_Unit[r->Unit].push_back(r);
  DIC_UnitRank[r->Unit][r->Rank].push_back(r);
  DIC_UnitLv[r->Unit][r->LV].push_back(r);
  AllList.push_back(r);
  // A unit seen for the first time starts at 0, so its maximum is never negative.
  int& max = MaxRank[r->Unit];
  max = std::max(max, r->Rank);
}

TBuffInfoData::TBuffInfoData(CSV_Result& csv) {
  Idx = csv.Get_Int32();
  Buff = csv.Get_Enum<EBuffType>();
  Name = csv.Get_Int32();
  Desc = csv.Get_Int32();
  Prob = csv.Get_Float();
  Time = csv.Get_Float();
  Tic = csv.Get_Float();
  for (float& v : Value) v = csv.Get_Float();
}

std::string TBuffInfoData::GetName(const ToolData& td) const { return td.GetString(Name); }
std::string TBuffInfoData::GetDesc(const ToolData& td) const { return td.GetString(Desc); }

void TBuffInfoTable::DataInit() { ClearAll(DIC_Idx, m_Store); }

void TBuffInfoTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TBuffInfoData>(csv);
  KeepFirst(DIC_Idx, rec->Idx, std::move(rec), m_Store);
}

TBuffOptionInfoData::TBuffOptionInfoData(CSV_Result& csv) {
  Idx = csv.Get_Int32();
  Content = csv.Get_Enum<EContentType>();
  Name = csv.Get_Int32();
  Desc = csv.Get_Int32();
  Icon = csv.Get_String();
  Prob = csv.Get_Int32();
  OptionInfo op = ReadOptionTarget(csv);
  // This table has no stacking cell, so the rule is fixed here for all grades.
  op.Stack = ECardOpStack::Add;
  // The three grades share one target and differ only in value: cells 5, 10 and 15 put 5 into list
  // 0, 10 into list 1 and 15 into list 2.
  for (auto& list : Options) {
    op.Value = csv.Get_Float();
    list.push_back(op);
  }
}

std::string TBuffOptionInfoData::GetName(const ToolData& td) const { return td.GetString(Name); }

std::string TBuffOptionInfoData::GetDesc(const ToolData& td, const FormatArgs& args) const {
  return td.GetString(ToolData::StringTable::UI, Desc, args);
}

void TBuffOptionInfoData::Add(const TBuffOptionInfoData& other) {
  // Merging list by list keeps the position equal to the grade.
  for (size_t k = 0; k < Options.size(); ++k)
    Options[k].insert(Options[k].end(), other.Options[k].begin(), other.Options[k].end());
}

void TBuffOptionInfoTable::DataInit() { ClearAll(DIC_Idx, m_Store); }

void TBuffOptionInfoTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TBuffOptionInfoData>(csv);
  // The use flag is the cell after the last grade value, so it can be read only once the
  // constructor has consumed the rest.
  if (!csv.Get_Boolean()) return;
  KeepOrMerge(DIC_Idx, rec->Idx, std::move(rec), m_Store);
}
