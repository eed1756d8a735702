/*
 * Reads hero rows and hero stat rows and answers stat queries from them. Hero records are owned by
 * the table's store, with the lookup map and the list pointing into it. Stat rows are gathered per
 * hero as increments under option, attack and level, and GetStat works out the total on request.
 */
#include "tables/unit_tables.h"

#include <algorithm>

#include <fmt/format.h>

#include "tables/cell_readers.h"
#include "tables/table_store.h"
#include "tables/tool_data.h"

// Cells are taken in column order, so these reads must stay in the sequence of the file's columns.
TUnitInfoData::TUnitInfoData(CSV_Result& csv) {
  Unit = csv.Get_Int32();
  Type = csv.Get_Enum<ESkinType>();
  Name = csv.Get_Int32();
  Desc = csv.Get_Int32();
  Costume = csv.Get_String();
  Icon = csv.Get_String();
  ActiveCard = csv.Get_Int32();
  OpenLV = csv.Get_Int32();
  ActiveSkill.Card = csv.Get_Int32();
  // No screen is named "ActiveSkill_Action_<card>" yet, so a skill card names screen 0.
  ActiveSkill.Popup = ActiveSkill.Card > 0 ? 0 : -1;
}

std::string TUnitInfoData::GetName(const ToolData& td) const { return td.GetString(Name); }
std::string TUnitInfoData::GetDesc(const ToolData& td) const { return td.GetString(Desc); }
// Hero 7 gives "Char_07" here, but an unpadded "7_Unit" in the skeleton path.
std::string TUnitInfoData::GetIllustPath() const { return fmt::format("UI/LD_Char/Char_{:02}", Unit); }
std::string TUnitInfoData::GetSkeletonPath() const { return fmt::format("World/Unit/{}_Unit", Unit); }

void TUnitInfoTable::DataInit() { ClearAll(DIC_Unit, AllList, m_Store); }

void TUnitInfoTable::ParsLine(CSV_Result& csv, int) {
  // The constructor has to run first: it consumes the cells before the use flag, which is the next
  // one read. An unused row's record is simply dropped.
  auto rec = std::make_unique<TUnitInfoData>(csv);
  if (!csv.Get_Boolean()) return;
  const TUnitInfoData* r = KeepRecord(m_Store, std::move(rec));
  // emplace keeps the first row of a repeated hero, so lookups ignore later ones.
  DIC_Unit.emplace(r->Unit, r);
  AllList.push_back(r);
}

std::string TUnitShowStatData::GetName(const ToolData& td) const { return td.GetString(Info); }

void TUnitStatData::Add(int level, int atk, int key, EOptionType option, float value) {
  // Each of the three lookups finds its entry or appends it. The pointers stay valid because later
  // steps grow only the deeper lists.
  auto* byAtk = [&]() {
    for (auto& [op, list] : Stat)
      if (op == option) return &list;
    Stat.emplace_back(option, std::vector<std::pair<int, std::vector<std::pair<int, float>>>>{});
    return &Stat.back().second;
  }();
  auto* byLevel = [&]() {
    for (auto& [a, list] : *byAtk)
      if (a == atk) return &list;
    byAtk->emplace_back(atk, std::vector<std::pair<int, float>>{});
    return &byAtk->back().second;
  }();
  float* entry = [&]() {
    for (auto& [lv, v] : *byLevel)
      if (lv == level) return &v;
    byLevel->emplace_back(level, 0.0f);
    return &byLevel->back().second;
  }();
  if (std::find(UseAtks.begin(), UseAtks.end(), atk) == UseAtks.end()) UseAtks.push_back(atk);
  // For these two options the entry stays at 0 and the row's value is ignored, though the option
  // and attack are still registered.
  if (option != EOptionType::Calc_Atk && option != EOptionType::Calc_Area_Atk) {
    if (option == EOptionType::Element)
      *entry = value;
    else
      *entry += value;
  }
  // Taking the first level alone avoids listing a stat again for its higher levels. The key
  // becomes Info, the text number GetName looks up.
  if (level <= 1 && key >= 1) ShowStat.push_back({atk, key, option});
}

float TUnitStatData::GetStat(int atk, EOptionType option, int level) const {
  for (const auto& [op, byAtk] : Stat) {
    if (op != option) continue;
    for (const auto& [a, byLevel] : byAtk) {
      if (a != atk) continue;
      if (option == EOptionType::Element) {
        float last = 0.0f;
        for (const auto& [lv, v] : byLevel)
          if (lv <= level) last = v;
        return last;
      }
      // With increments 10 at level 1, 3 at level 2 and 4 at level 5, level 4 gives 13 and level 5
      // gives 17.
      float sum = 0.0f;
      for (const auto& [lv, v] : byLevel)
        if (lv <= level) sum += v;
      return sum;
    }
    return 0.0f;
  }
  return 0.0f;
}

std::vector<EOptionType> TUnitStatData::GetOPTypes() const {
  std::vector<EOptionType> out;
  for (const auto& [op, list] : Stat) out.push_back(op);
  return out;
}

void TUnitStatTable::ParsLine(CSV_Result& csv, int) {
  int unit = csv.Get_Int32();
  int level = csv.Get_Int32();
  int key = csv.Get_Int32();
  int atk = csv.Get_Int32();
  EOptionType option = csv.Get_Enum<EOptionType>();
  float value = csv.Get_Float();
  // A hero's first row creates a null entry here, filled just below; later rows add to the same
  // record.
  auto& rec = DIC_Unit[unit];
  if (!rec) {
    rec = std::make_unique<TUnitStatData>();
    rec->Unit = unit;
  }
  rec->Add(level, atk, key, option, value);
}
