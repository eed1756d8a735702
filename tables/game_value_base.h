#pragma once
// The pieces of GameValue that read the tables only: the player's base stats, a slot's basic
// equipment and an item option turned into stats. The lobby's player state and the battle both
// use them; battle code reaches them, with the rest of GameValue, through
// battle/values/game_value.h.
#include <map>
#include <string>
#include <vector>

#include "tables/table_enums_battle.h"
#include "tables/table_enums_options.h"

class ToolData;
class TItemOptionInfoData;

/// Summed options per attack number (-1 = every attack), then per stat key.
using OptionStats = std::map<int, std::map<EOptionType, float>>;

namespace GameValue {

/// The player's base power, critical chance and critical damage before any option.
inline constexpr int USER_BASE_POWER = 70;
inline constexpr float USER_BASE_CRI = 0.05f;
inline constexpr float USER_BASE_CRIDMG = 0.25f;

/// The element an element-bound attack option belongs to; End for every other type.
EElement GetOptionElement(EOptionType type);
/// UI text 40000 + element.
std::string ElementName(const ToolData& td, EElement element);
/// The hero's name from the hero table; empty for an unknown hero.
std::string GetUnitName(const ToolData& td, int unit);

/// Item number of the slot's basic equipment: 9000 + 1000 × slot for 2..6, else 10000.
int GetBaseEquipItemIdx(int equip);
/// The plain stats an element-bound option stands for when the element matches, else the
/// type itself; never empty.
std::vector<EOptionType> ConvertItemOption(EOptionType type, EElement element);
/// Adds the options of one item-option record for `unit` into `stats`; the four level-bound
/// chip options (10 to 13) also add their capped level power as ChipPowerBase.
void ItemOpToStat(const ToolData& td, OptionStats& stats, int unit, const TItemOptionInfoData& data, EElement element,
                  int userLV);

}  // namespace GameValue
