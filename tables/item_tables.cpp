/*
 * Reads items, item options, equipment effects with their stars, and the grade and tier rules of
 * equipment. Constructors take cells in column order, and ParsLine passes the finished record to
 * KeepFirst or KeepOrMerge before adding it to any further index. Three of the tables carry one
 * more cell, a flag that ParsLine reads after the constructor and that decides whether the line is
 * kept. The records' text getters resolve their text numbers through ToolData when called.
 */
#include "tables/item_tables.h"

#include "tables/cell_readers.h"
#include "tables/table_store.h"
#include "tables/tool_data.h"

TItemInfoData::TItemInfoData(CSV_Result& csv) {
  Idx = csv.Get_Int32();
  Name = csv.Get_Int32();
  Desc = csv.Get_Int32();
  Type = csv.Get_Enum<EItemType>();
  Grade = csv.Get_Enum<EGrade>();
  Icon = csv.Get_String();
  Group = csv.Get_Int32();
  Sort = csv.Get_Int32();
  for (int& v : Value) v = csv.Get_Int32();
  int changeIdx = csv.Get_Int32();
  int changeCnt = csv.Get_Int32();
  // Both numbers must be above 0; otherwise Change keeps its default, so an index without a count
  // makes no exchange.
  if (changeIdx > 0 && changeCnt > 0) {
    RewardInfo r;
    r.Type = ERewardType::Item;
    r.Idx = changeIdx;
    r.Cnt = changeCnt;
    Change = r;
  }
  ShowContent = csv.Get_Enum<EContentType>();
}

std::string TItemInfoData::GetName(const ToolData& td) const { return td.GetString(Name); }

// A chip's text has placeholders for the values of its options, found through Value[1] and passed
// in the order of the option list. Other kinds show their text as it stands.
std::string TItemInfoData::GetDesc(const ToolData& td) const {
  if (Type != EItemType::Chip) return td.GetString(Desc);
  FormatArgs args;
  for (const OptionInfo& op : td.GetItemOptions(Value[1])) args.emplace_back(op.Value);
  return td.GetString(ToolData::StringTable::UI, Desc, args);
}

void TItemInfoTable::DataInit() { ClearAll(DIC_Idx, DIC_Type, DIC_UpItem, AllList, m_Store); }

void TItemInfoTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TItemInfoData>(csv);
  const TItemInfoData* r = KeepFirst(DIC_Idx, rec->Idx, std::move(rec), m_Store);
  // A null result means that the index was already taken; leaving here keeps the rejected line out
  // of the type and full lists. From the move on, r must be used in place of rec.
  if (!r) return;
  DIC_Type[r->Type].push_back(r);
  // The three upgrade kinds are also indexed by Value[0], under their own type.
  if (r->Type == EItemType::UnitUP || r->Type == EItemType::SkinUP || r->Type == EItemType::EquipUP)
    DIC_UpItem[r->Type].emplace(r->Value[0], r);
  AllList.push_back(r);
}

// One line carries one option, so Options starts with a single entry and grows through Add when
// lines share an index.
TItemOptionInfoData::TItemOptionInfoData(CSV_Result& csv) {
  Idx = csv.Get_Int32();
  Desc = csv.Get_Int32();
  OptionInfo op = ReadOptionTarget(csv);
  op.Value = csv.Get_Float();
  op.Stack = ECardOpStack::Add;
  Options.push_back(op);
}

void TItemOptionInfoData::Add(const TItemOptionInfoData& data) {
  Options.insert(Options.end(), data.Options.begin(), data.Options.end());
}

std::string TItemOptionInfoData::GetDesc(const ToolData& td, const FormatArgs& param) const {
  return td.GetString(ToolData::StringTable::UI, Desc, param);
}

void TItemOptionInfoTable::DataInit() { ClearAll(DIC_Idx, AllList, m_Store); }

void TItemOptionInfoTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TItemOptionInfoData>(csv);
  // The flag follows the cells read by the constructor, so the record has to be built first even
  // for a line that is then dropped.
  if (!csv.Get_Boolean()) return;
  // A record enters AllList just when KeepOrMerge hands one back, so merged lines do not list
  // their set again.
  if (const TItemOptionInfoData* r = KeepOrMerge(DIC_Idx, rec->Idx, std::move(rec), m_Store))
    AllList.push_back(r);
}

TEquipEffectData::TEquipEffectData(CSV_Result& csv) {
  Idx = csv.Get_Int32();
  Name = csv.Get_Int32();
  Desc = csv.Get_Int32();
  Icon = csv.Get_String();
  EffType = csv.Get_Enum<EEquipEffectType>();
  Value1 = csv.Get_Int32();
}

std::string TEquipEffectData::GetName(const ToolData& td) const { return td.GetString(Name); }

std::string TEquipEffectData::GetDesc(const ToolData& td, float value) const {
  return Utile_Class_Text::FillPlaceholders(td.GetString(Desc), {FormatArg(value)});
}

const TEquipEffectStarData* TEquipEffectData::GetStar(const ToolData& td, int star) const {
  return td.Get_TEquipEffectStar(Idx, star);
}

void TEquipEffectTable::DataInit() { ClearAll(DIC_Idx, DIC_Type, m_Store); }

void TEquipEffectTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TEquipEffectData>(csv);
  if (const TEquipEffectData* r = KeepFirst(DIC_Idx, rec->Idx, std::move(rec), m_Store))
    DIC_Type[r->EffType].push_back(r);
}

TEquipEffectStarData::TEquipEffectStarData(CSV_Result& csv) {
  Idx = csv.Get_Int32();
  Star = csv.Get_Int32();
  Value = csv.Get_Float();
  Prob = csv.Get_Int32();
}

// Idx of a star line is the index of its effect, not a number of its own.
const TEquipEffectData* TEquipEffectStarData::GetEffect(const ToolData& td) const { return td.Get_TEquipEffect(Idx); }

void TEquipEffectStarTable::DataInit() {
  ClearAll(DIC_Idx, DIC_Star, m_Store);
  // ParsLine can only raise MaxStar, so without the reset a reload with fewer stars would keep the
  // earlier maximum.
  MaxStar = 0;
}

void TEquipEffectStarTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TEquipEffectStarData>(csv);
  // The key is effect and star together: star 2 of effect 3 and star 2 of effect 4 both stay,
  // while a second star 2 of effect 3 is dropped.
  const TEquipEffectStarData* r = KeepFirst(DIC_Idx[rec->Idx], rec->Star, std::move(rec), m_Store);
  if (!r) return;
  DIC_Star[r->Star].push_back(r);
  if (r->Star > MaxStar) MaxStar = r->Star;
}

TEquipGradeData::TEquipGradeData(CSV_Result& csv) {
  Grade = csv.Get_Enum<EGrade>();
  OptionCnt = csv.Get_Int32();
  Effect = csv.Get_Boolean();
  OptionLockPrice.Value = csv.Get_Int32();
  OptionLockPrice.Cnt = csv.Get_Int32();
  BreakMul = csv.Get_Int32();
  StoneMul = csv.Get_Int32();
}

void TEquipGradeTable::DataInit() { ClearAll(DIC_Grade, m_Store); }

// The key is a grade name, so lines are recognised by the enum's members and not by an integer.
bool TEquipGradeTable::IsKeyCellValid(CSV_Result& csv) const { return FirstCellIsEnum<EGrade>(csv); }

void TEquipGradeTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TEquipGradeData>(csv);
  if (csv.Get_Boolean()) KeepFirst(DIC_Grade, rec->Grade, std::move(rec), m_Store);
}

TEquipTierData::TEquipTierData(CSV_Result& csv) {
  Tier = csv.Get_Int32();
  OptionMax = csv.Get_Int32();
  InitMin = csv.Get_Float();
  InitMax = csv.Get_Float();
  GrowMin = csv.Get_Float();
  GrowMax = csv.Get_Float();
  Extra_Prob = csv.Get_Float();
  OptionPrice.Value = csv.Get_Int32();
  OptionPrice.Cnt = csv.Get_Int32();
  OptionLockCnt = csv.Get_Int32();
  for (PriceInfo& p : BreakPrice) {
    p.Value = csv.Get_Int32();
    p.Cnt = csv.Get_Int32();
  }
  DisStone = csv.Get_Int32();
}

// Rolls a fraction between InitMin and InitMax and applies it to OptionMax. With 0.25 to 0.5 and a
// maximum of 50, a roll of 0.33 gives 16.5 and returns 16.
int TEquipTierData::GetInitValue(std::mt19937& random) const {
  float lo = InitMin, hi = InitMax;
  // The distribution requires its lower bound not to exceed the upper, so bounds entered in
  // reverse are swapped.
  if (hi < lo) std::swap(lo, hi);
  float v = lo;
  // Equal bounds skip the roll and return the fixed value, leaving the generator's state
  // untouched.
  if (hi > lo) {
    // The distribution excludes its upper bound; moving it to the next larger float lets hi itself
    // be rolled.
    std::uniform_real_distribution<float> dist(lo, std::nextafter(hi, hi + 1.0f));
    v = dist(random);
  }
  // The cast cuts the fraction off instead of rounding.
  return static_cast<int>(v * static_cast<float>(OptionMax));
}

void TEquipTierTable::DataInit() { ClearAll(DIC_Tier, m_Store); }

void TEquipTierTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TEquipTierData>(csv);
  // A line whose flag is false does not occupy its tier, so a later line of the same tier can
  // still be kept.
  if (csv.Get_Boolean()) KeepFirst(DIC_Tier, rec->Tier, std::move(rec), m_Store);
}
