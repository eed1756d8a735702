/*
 * Loads the skin and shield tables and turns a skin's option sets into values and display texts.
 * Skin texts start at GetOptionDesc, which passes a hero skin's skill sets to GetSkinSkillDesc,
 * and that scales the share with GetSlotOptionValue. Names, option sets and upgrade rows are
 * looked up through ToolData on each call, as the records hold only their indices. Each table owns
 * its records in m_Store and files plain pointers to them.
 */
#include "tables/skin_tables.h"

#include <cmath>

#include <algorithm>

#include "tables/cell_readers.h"
#include "tables/game_value_base.h"
#include "user/util/number_format.h"
#include "tables/table_store.h"
#include "tables/tool_data.h"

// Must stop right after Grade, because ParsLine reads the use flag from the next cell of the same
// line.
TSkinInfoData::TSkinInfoData(CSV_Result& csv) {
  Idx = csv.Get_Int32();
  Type = csv.Get_Enum<ESkinType>();
  Name = csv.Get_Int32();
  Desc = csv.Get_Int32();
  Group = csv.Get_Int32();
  Costume = csv.Get_String();
  MaxLevel = csv.Get_Int32();
  Unit_Options = ReadIntList(csv);
  Options = ReadIntList(csv);
  Set_Options = ReadIntList(csv);
  UpgradeItem = csv.Get_Int32();
  Grade = csv.Get_Enum<EGrade>();
}

std::string TSkinInfoData::GetName(const ToolData& td) const { return td.GetString(Name); }

namespace {
std::vector<const TItemOptionInfoData*> Sets(const ToolData& td, const std::vector<int>& indices) {
  std::vector<const TItemOptionInfoData*> out;
  // Indices without a set are skipped, so a position in the result need not match the position in
  // the index list.
  for (int idx : indices)
    if (const TItemOptionInfoData* set = td.GetItemOptionInfo(idx)) out.push_back(set);
  return out;
}
}  // namespace

std::vector<const TItemOptionInfoData*> TSkinInfoData::GetItemOption_Option(const ToolData& td) const {
  return Sets(td, Options);
}

std::vector<const TItemOptionInfoData*> TSkinInfoData::GetItemOption_SkinSkill(const ToolData& td) const {
  return Sets(td, Unit_Options);
}

float TSkinInfoData::GetOptionValue(const ToolData& td, const OptionInfo& op, int rank) const {
  // Ranks below 2 all use the row of level 1. A Value of 0.2 with an OptionMul of 1.5 gives 0.3.
  const TUpgrade_SkinData* row = td.Get_TUpgrade_Skin(Grade, rank < 2 ? 1 : rank);
  return row ? op.Value * row->OptionMul : op.Value;
}

float TSkinInfoData::GetSlotOptionValue(const ToolData& td, const OptionInfo& op, int rank) const {
  const TUpgrade_SkinData* row = td.Get_TUpgrade_Skin(Grade, rank < 2 ? 1 : rank);
  return row ? op.Value * row->OptionMul_Slot : op.Value;
}

int TSkinInfoData::GetSkinSkillCard(const ToolData& td) const {
  for (const TItemOptionInfoData* set : GetItemOption_SkinSkill(td))
    for (const OptionInfo& op : set->Options)
      if (op.Type == EOptionType::Use_Card) return static_cast<int>(std::nearbyint(op.Value));
  return 0;
}

// The card is sought across all the skin's skill sets but the share only in data, so the two may
// come from different sets.
std::string TSkinInfoData::GetSkinSkillDesc(const ToolData& td, const TItemOptionInfoData& data, int rank) const {
  float v = 0.0f;
  const auto op = std::find_if(data.Options.begin(), data.Options.end(),
                               [](const OptionInfo& o) { return o.Type != EOptionType::Use_Card; });
  // Without such an option v stays 0, which picks the texts that take no share.
  if (op != data.Options.end()) v = GetSlotOptionValue(td, *op, rank);
  const std::string hero = GameValue::GetUnitName(td, Group);
  // A v of 0.125 is shown as 12.5.
  const std::string share = NumberFormat::Format(static_cast<double>(v) * 100.0, "0.##");
  const int card = GetSkinSkillCard(td);
  if (card <= 0) return v > 0.0f ? td.GetString(173045, {hero, share}) : td.GetString(173044, {hero});
  const TCardInfoData* tcard = td.Get_TCardInfo(card);
  const std::string name = tcard != nullptr ? tcard->GetName(td) : std::string();
  return v > 0.0f ? td.GetString(173047, {name, hero, share}) : td.GetString(173046, {name});
}

std::string TSkinInfoData::GetOptionDesc(const ToolData& td, const TItemOptionInfoData& data, int rank) const {
  switch (Type) {
    case ESkinType::Unit: {
      // Skill sets are recognised by their index, and this test must come before the general
      // element text.
      if (std::find(Unit_Options.begin(), Unit_Options.end(), data.Idx) != Unit_Options.end())
        return GetSkinSkillDesc(td, data, rank);
      // EElement::End stands for no element and becomes an empty argument; the empty test keeps
      // front() off an empty list.
      const EElement element =
          data.Options.empty() ? EElement::End : GameValue::GetOptionElement(data.Options.front().Type);
      return data.GetDesc(td, {element == EElement::End ? std::string() : GameValue::ElementName(td, element)});
    }
    case ESkinType::Bunker:
      return data.GetDesc(td, {data.Options.empty() ? std::string() : GameValue::GetUnitName(td, data.Options.front().Unit)});
    default: return data.GetDesc(td, {std::string()});
  }
}

void TSkinInfoTable::DataInit() {
  ClearAll(DIC_Idx, DIC_Type, DIC_CannonAndBunker, DIC_UnitGruop, AllList, m_Store);
}

void TSkinInfoTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TSkinInfoData>(csv);
  // An unused skin is dropped here, before it enters any container.
  if (!csv.Get_Boolean()) return;
  const TSkinInfoData* r = KeepRecord(m_Store, std::move(rec));
  DIC_Idx.emplace(r->Idx, r);
  DIC_Type[r->Type].push_back(r);
  // A bunker and a cannon with the same Group share one entry; a second skin of the same type in
  // that group does not replace the first.
  if (r->Type == ESkinType::Bunker || r->Type == ESkinType::Cannon) DIC_CannonAndBunker[r->Group].emplace(r->Type, r);
  if (r->Type == ESkinType::Unit) DIC_UnitGruop[r->Group].push_back(r);
  AllList.push_back(r);
}

TShieldSkillData::TShieldSkillData(CSV_Result& csv) {
  Idx = csv.Get_Int32();
  Name = csv.Get_Int32();
  Desc = csv.Get_Int32();
  OpenLV = csv.Get_Int32();
  ValueBase = csv.Get_Float();
  ValueAdd = csv.Get_Float();
  for (float& v : Values) v = csv.Get_Float();
}

std::string TShieldSkillData::GetName(const ToolData& td) const { return td.GetString(Name); }

std::string TShieldSkillData::GetDesc(const ToolData& td, int skillLV) const {
  // With ValueBase 10 and ValueAdd 2, level 3 fills in 14.
  return Utile_Class_Text::FillPlaceholders(td.GetString(Desc), {FormatArg(GetValue(skillLV))});
}

void TShieldSkillTable::DataInit() { ClearAll(DIC_Idx, Datas, SortOpenLV, m_Store); }

void TShieldSkillTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TShieldSkillData>(csv);
  const TShieldSkillData* r = KeepFirst(DIC_Idx, rec->Idx, std::move(rec), m_Store);
  // Null means the record was not kept, so a repeated index enters neither list.
  if (!r) return;
  Datas.push_back(r);
  auto at = SortOpenLV.begin();
  // Stops at the first entry that sorts after the new one by OpenLV, then Idx, which keeps the
  // list sorted after each line. With (5, 1) and (10, 2) held, (5, 3) goes between them.
  for (; at != SortOpenLV.end(); ++at)
    if ((*at)->OpenLV > r->OpenLV || ((*at)->OpenLV == r->OpenLV && (*at)->Idx > r->Idx)) break;
  SortOpenLV.insert(at, r);
}

TShieldSkillUpgradeData::TShieldSkillUpgradeData(CSV_Result& csv) {
  LV = csv.Get_Int32();
  Price = PriceInfo::Item(PRICE_ITEM_IDX, csv.Get_Int32());
}

void TShieldSkillUpgradeTable::DataInit() {
  ClearAll(DIC_LV, m_Store);
  // ParsLine only raises MaxLV, so without this a reload with fewer levels would keep the old
  // maximum.
  MaxLV = 0;
}

void TShieldSkillUpgradeTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TShieldSkillUpgradeData>(csv);
  if (rec->LV > MaxLV) MaxLV = rec->LV;
  KeepFirst(DIC_LV, rec->LV, std::move(rec), m_Store);
}

TShieldUpgradeData::TShieldUpgradeData(CSV_Result& csv) {
  LV = csv.Get_Int32();
  // A cell of 0 selects HP and any other number Def.
  Type = csv.Get_Int32() != 0 ? EOptionType::Def : EOptionType::HP;
  Value = csv.Get_Int32();
  // Read into locals because C++ does not fix the order in which arguments are evaluated; two
  // reads inside the call to Item could swap index and count.
  int idx = csv.Get_Int32();
  int cnt = csv.Get_Int32();
  Price = PriceInfo::Item(idx, cnt);
}

void TShieldUpgradeTable::DataInit() {
  ClearAll(DIC_LV, m_Store);
  MaxLV = 0;
}

void TShieldUpgradeTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TShieldUpgradeData>(csv);
  // Levels need not come in ascending order, and a repeated level leaves the maximum as it is.
  if (rec->LV > MaxLV) MaxLV = rec->LV;
  KeepFirst(DIC_LV, rec->LV, std::move(rec), m_Store);
}
