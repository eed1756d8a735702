/*
 * Reads the option lines of an equipment piece for display: share of the maximum, name, value text
 * and stars. The functions for current and earlier options share the helpers Per, Name and
 * ValueStr and differ in the map they pass. The maximum comes from the piece's tier, so both maps
 * are measured against the same figure.
 */
#include "user/records/u_item_equip_options.h"

#include <map>
#include <utility>

#include "tables/item_tables.h"
#include "tables/tool_data.h"
#include "user/records/u_item.h"

namespace {

using Lines = std::map<int, std::pair<int32_t, int32_t>>;

// The pointer leads into the map itself and holds only as long as that entry stays there.
const std::pair<int32_t, int32_t>* Line(const Lines& lines, int line) {
  const auto it = lines.find(line);
  return it != lines.end() ? &it->second : nullptr;
}

// A value of 30 with a maximum of 40 gives 0.75. The check on max prevents a division by zero when
// the tier is not found, and a value above the maximum gives more than 1.
float Per(const ToolData& td, const UItem_Equip& item, const Lines& lines, int line) {
  const auto* found = Line(lines, line);
  const int max = EquipOptions::GetMaxOptionValue(td, item);
  return found != nullptr && max > 0 ? static_cast<float>(found->second) / static_cast<float>(max) : 0.0F;
}

// Empty both when the line is absent and when the table lacks its option index.
std::string Name(const ToolData& td, const Lines& lines, int line) {
  const auto* found = Line(lines, line);
  const TItemOptionInfoData* option = found != nullptr ? td.GetItemOptionInfo(found->first) : nullptr;
  return option != nullptr ? option->GetDesc(td, {}) : std::string();
}

std::string ValueStr(const Lines& lines, int line) {
  const auto* found = Line(lines, line);
  return found != nullptr ? std::to_string(found->second) : std::string();
}

}  // namespace

namespace EquipOptions {

// Goes from the item row through its Value[2] to the tier row; 0 when either row is missing.
int GetMaxOptionValue(const ToolData& td, const UItem_Equip& item) {
  const TItemInfoData* info = td.Get_TItemInfo(item.Idx);
  const TEquipTierData* tier = info != nullptr ? td.Get_TEquipTierInfo(info->Value[2]) : nullptr;
  return tier != nullptr ? tier->OptionMax : 0;
}

bool IsMaxOption(const ToolData& td, const UItem_Equip& item, int line) {
  const auto* found = Line(item.CurrentOptions, line);
  return found != nullptr && found->second >= GetMaxOptionValue(td, item);
}

// One star per current line that has reached the maximum: with a maximum of 40, values of 40, 35
// and 40 give 2.
int GetStarCnt(const ToolData& td, const UItem_Equip& item) {
  int stars = 0;
  for (const auto& [line, option] : item.CurrentOptions) stars += IsMaxOption(td, item, line) ? 1 : 0;
  return stars;
}

float GetOptionPer(const ToolData& td, const UItem_Equip& item, int line) { return Per(td, item, item.CurrentOptions, line); }

float GetBeforeOptionPer(const ToolData& td, const UItem_Equip& item, int line) {
  return Per(td, item, item.BeforeOptions, line);
}

std::string GetOptionName(const ToolData& td, const UItem_Equip& item, int line) {
  return Name(td, item.CurrentOptions, line);
}

std::string GetBeforeOptionName(const ToolData& td, const UItem_Equip& item, int line) {
  return Name(td, item.BeforeOptions, line);
}

std::string GetOptionValueStr(const UItem_Equip& item, int line) { return ValueStr(item.CurrentOptions, line); }

std::string GetBeforeOptionValueStr(const UItem_Equip& item, int line) { return ValueStr(item.BeforeOptions, line); }

}  // namespace EquipOptions
