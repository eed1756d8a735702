/*
 * Turns the rows of the upgrade and player-level tables into records that can be looked up by
 * level, in some tables under an equipment type or grade first. ParsLine hands the row's cursor to
 * a record constructor, which takes the cells strictly in column order, and in the four upgrade
 * tables the next cell is then the use flag. Kept records belong to m_Store, while the maps and
 * lists hold plain pointers into it. DataInit therefore resets both together, and a pointer got
 * from a map must not be kept across it.
 */
#include "tables/upgrade_tables.h"

#include <algorithm>

#include "tables/cell_readers.h"
#include "tables/table_store.h"
#include "tables/tool_data.h"

namespace {
// A price slot: an item cell, and only when it is above 0 a count cell.
void ReadPriceSlot(CSV_Result& csv, std::vector<PriceInfo>& prices) {
  // The number of cells taken depends on the data: an index of 0 takes one cell, while 5 followed
  // by 0 takes two and still adds no price. Whatever is read after the slot relies on the row
  // being written the same way.
  int idx = csv.Get_Int32();
  if (idx <= 0) return;
  int cnt = csv.Get_Int32();
  if (cnt > 0) prices.push_back(PriceInfo::Item(idx, cnt));
}
}  // namespace

TUpgrade_BunkerData::TUpgrade_BunkerData(CSV_Result& csv) {
  LV = csv.Get_Int32();
  Name = csv.Get_Int32();
  ReadPriceSlot(csv, Price);
  ReadPriceSlot(csv, Price);
  // Each of the three options takes four cells in the order Atk, Type, Value, Cnt. Swapping two
  // reads would shift the later cells, the use flag included.
  for (size_t i = 0; i < Option.size(); ++i) {
    Option[i].Unit = 0;
    Option[i].Atk = csv.Get_Int32();
    Option[i].Type = csv.Get_Enum<EOptionType>();
    Option[i].Value = csv.Get_Float();
    Cnt[i] = csv.Get_Int32();
  }
}

std::string TUpgrade_BunkerData::GetName(const ToolData& td) const { return td.GetString(Name); }

void TUpgrade_BunkerTable::DataInit() {
  ClearAll(DIC_LV, m_Store);
  MaxLV = 0;
}

void TUpgrade_BunkerTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TUpgrade_BunkerData>(csv);
  // The flag can be read only after the constructor has taken the cells before it. A row switched
  // off is freed here with rec and never touches MaxLV.
  if (!csv.Get_Boolean()) return;
  if (const TUpgrade_BunkerData* r = KeepFirst(DIC_LV, rec->LV, std::move(rec), m_Store))
    MaxLV = std::max(MaxLV, r->LV);
}

TUpgrade_EquipData::TUpgrade_EquipData(CSV_Result& csv) {
  Equip = csv.Get_Enum<EEquipType>();
  LV = csv.Get_Int32();
  Power = csv.Get_Int32();
  ReadPriceSlot(csv, Price);
  ReadPriceSlot(csv, Price);
}

void TUpgrade_EquipTable::DataInit() { ClearAll(DIC_Type_LV, DIC_Type_MaxLV, m_Store); }

bool TUpgrade_EquipTable::IsKeyCellValid(CSV_Result& csv) const { return FirstCellIsEnum<EEquipType>(csv); }

void TUpgrade_EquipTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TUpgrade_EquipData>(csv);
  if (!csv.Get_Boolean()) return;
  // Taken while rec still owns the record, since rec is given away on the next line. The reference
  // stays good because inserting into a std::map moves no elements. Coming after the flag check,
  // it makes no entry for a type whose rows are all off.
  int& max = DIC_Type_MaxLV[rec->Equip];
  if (const TUpgrade_EquipData* r = KeepFirst(DIC_Type_LV[rec->Equip], rec->LV, std::move(rec), m_Store))
    max = std::max(max, r->LV);
}

TUpgrade_SkinData::TUpgrade_SkinData(CSV_Result& csv) {
  Grade = csv.Get_Enum<EGrade>();
  LV = csv.Get_Int32();
  Price = csv.Get_Int32();
  OptionMul = csv.Get_Float();
  OptionMul_Slot = csv.Get_Float();
  for (int& v : Price2Idx) v = csv.Get_Int32();
  Price2Cnt = csv.Get_Int32();
}

// The kind's number is the index into Price2Idx, and one count serves all kinds. With Price2Idx
// {0, 40, 41} and Price2Cnt 3, kind 0 has no second price and kind 1 costs 3 of item 40. A new
// kind numbered 3 would get nullopt until the array grows.
std::optional<PriceInfo> TUpgrade_SkinData::GetPrice2(ESkinType kind) const {
  int at = static_cast<int>(kind);
  if (at < 0 || at >= static_cast<int>(Price2Idx.size())) return std::nullopt;
  int idx = Price2Idx[static_cast<size_t>(at)];
  if (idx == 0 || Price2Cnt == 0) return std::nullopt;
  return PriceInfo::Item(idx, Price2Cnt);
}

void TUpgrade_SkinTable::DataInit() { ClearAll(DIC_Grade_LV, DIC_Grade_MaxLV, m_Store); }

bool TUpgrade_SkinTable::IsKeyCellValid(CSV_Result& csv) const { return FirstCellIsEnum<EGrade>(csv); }

void TUpgrade_SkinTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TUpgrade_SkinData>(csv);
  if (!csv.Get_Boolean()) return;
  int& max = DIC_Grade_MaxLV[rec->Grade];
  if (const TUpgrade_SkinData* r = KeepFirst(DIC_Grade_LV[rec->Grade], rec->LV, std::move(rec), m_Store))
    max = std::max(max, r->LV);
}

TUpgrade_UnitData::TUpgrade_UnitData(CSV_Result& csv) {
  LV = csv.Get_Int32();
  Price[0] = csv.Get_Int32();
  Price[1] = csv.Get_Int32();
  // Only Value comes from the row; the other option fields are the same at each hero level.
  Option.Unit = -1;
  Option.Atk = 0;
  Option.Type = EOptionType::CriDMG_Per;
  Option.Value = csv.Get_Float();
}

std::vector<PriceInfo> TUpgrade_UnitData::GetPrices(const ToolData& td, int unit) const {
  // A fresh list per call: a shared list patched for the hero asked last would let a request
  // still in flight for one hero pay with another hero's upgrade item.
  std::vector<PriceInfo> prices;
  if (Price[0] > 0) prices.push_back(PriceInfo::Item(static_cast<int>(EItemIdx::Coin), Price[0]));
  const TItemInfoData* item = td.Get_TItemInfo_Upgrade(EItemType::UnitUP, unit);
  if (Price[1] > 0 && item) prices.push_back(PriceInfo::Item(item->Idx, Price[1]));
  return prices;
}

void TUpgrade_UnitTable::DataInit() {
  ClearAll(DIC_LV, m_Store);
  MaxLV = 0;
}

void TUpgrade_UnitTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TUpgrade_UnitData>(csv);
  if (!csv.Get_Boolean()) return;
  if (const TUpgrade_UnitData* r = KeepFirst(DIC_LV, rec->LV, std::move(rec), m_Store))
    MaxLV = std::max(MaxLV, r->LV);
}

TUserLVInfoData::TUserLVInfoData(CSV_Result& csv) {
  LV = csv.Get_Int32();
  Exp = csv.Get_Int32();
  Reward = ReadRewardList(csv);
  EventKey = csv.Get_String();
}

void TUserLVInfoTable::DataInit() {
  ClearAll(DIC_LV, AllList, m_Store);
  MaxLV = 0;
}

void TUserLVInfoTable::ParsLine(CSV_Result& csv, int) {
  const TUserLVInfoData* r = KeepRecord(m_Store, std::make_unique<TUserLVInfoData>(csv));
  DIC_LV.emplace(r->LV, r);
  AllList.push_back(r);
  // This assigns instead of taking the maximum, so the last row with Exp 0 decides. Rows 1:100,
  // 2:250, 3:0 give MaxLV 3.
  if (r->Exp == 0) MaxLV = r->LV;
}

// Needs the rows parsed first. Without a row of Exp 0 the highest level listed becomes the
// maximum: levels 1, 2 and 3 that all ask for experience give 3.
void TUserLVInfoTable::CheckData() {
  if (MaxLV != 0) return;
  for (const TUserLVInfoData* r : AllList) MaxLV = std::max(MaxLV, r->LV);
}
