#pragma once
// The figures of an equipment piece's extra options as its screens show them: the maximum value
// of the piece's tier, each line's share of it, its name and its value, now and before the last
// option change.
#include <string>

class ToolData;
class UItem_Equip;

namespace EquipOptions {

/// The `OptionMax` of the tier the piece's item names (its third value); 0 without a tier.
int GetMaxOptionValue(const ToolData& td, const UItem_Equip& item);
/// The line exists and its value reached the maximum.
bool IsMaxOption(const ToolData& td, const UItem_Equip& item, int line);
/// How many lines are at the maximum.
int GetStarCnt(const ToolData& td, const UItem_Equip& item);
/// Value over the maximum; 0 for a missing line or a tier without a maximum.
float GetOptionPer(const ToolData& td, const UItem_Equip& item, int line);
float GetBeforeOptionPer(const ToolData& td, const UItem_Equip& item, int line);
/// The description of the line's option; empty for a missing line.
std::string GetOptionName(const ToolData& td, const UItem_Equip& item, int line);
std::string GetBeforeOptionName(const ToolData& td, const UItem_Equip& item, int line);
/// The line's value in decimal; empty for a missing line.
std::string GetOptionValueStr(const UItem_Equip& item, int line);
std::string GetBeforeOptionValueStr(const UItem_Equip& item, int line);

}  // namespace EquipOptions
