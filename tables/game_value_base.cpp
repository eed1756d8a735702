/*
 * Turns item options into summed stats and looks up a few names and numbers. ItemOpToStat passes
 * each option type through ConvertItemOption, which swaps an element-bound type for plain stats
 * when the element matches, and adds the value into the caller's map. Nothing is reset, so several
 * records can be summed into one map.
 */
#include "tables/game_value_base.h"

#include <algorithm>

#include "engine/core/log.h"
#include "tables/tool_data.h"

// Slot 2 gives 11000 and slot 6 gives 15000; slot 1 and numbers outside the range give 10000.
int GameValue::GetBaseEquipItemIdx(int equip) { return equip >= 2 && equip <= 6 ? equip * 1000 + 9000 : 10000; }

// Each element has two attack numbers, in steps of three from 161, and two power numbers, in steps
// of two from 179. For element 2 these are 167, 168, 183 and 184; with another element they come
// back unchanged.
std::vector<EOptionType> GameValue::ConvertItemOption(EOptionType type, EElement element) {
  std::vector<EOptionType> out;
  const int t = static_cast<int>(type);
  const int e = static_cast<int>(element);
  if (e >= 0 && e <= 5) {
    if (t == 161 + 3 * e) {
      out = {EOptionType::Atk, EOptionType::Area_Atk};
    } else if (t == 162 + 3 * e) {
      out = {EOptionType::Atk_Per, EOptionType::Area_Atk_Per};
    } else if (t == 179 + 2 * e) {
      out = {EOptionType::Power};
    } else if (t == 180 + 2 * e) {
      out = {EOptionType::Power_Per};
    }
  }
  if (out.empty()) out.push_back(type);
  return out;
}

void GameValue::ItemOpToStat(const ToolData& td, OptionStats& stats, int unit, const TItemOptionInfoData& data,
                             EElement element, int userLV) {
  const std::vector<OptionInfo>& options = td.GetItemOptions(data.Idx);
  for (const OptionInfo& op : options) {
    if (op.Unit != unit) continue;
    auto& inner = stats[op.Atk];
    for (EOptionType t : ConvertItemOption(op.Type, element)) inner[t] += op.Value;
  }
  // Bound to unit -1 so that a call for a single hero does not add it again. With a step of 2 and
  // a cap of 50, level 20 gives 40 and level 30 gives 50.
  if (unit == -1 && data.Idx >= 10 && data.Idx <= 13) {
    // The level-bound chip power needs its per-level step and cap (second and third option);
    // a record short of them adds nothing rather than reading past its list.
    if (options.size() < 3) {
      engine::Log::Warn("[Battle] chip option {} has {} options, level power skipped", data.Idx, options.size());
      return;
    }
    const float power = std::min(options[1].Value * static_cast<float>(userLV), options[2].Value);
    stats[-1][EOptionType::ChipPowerBase] += power;
  }
}

// 168 lies 7 above 161: remainder 1 makes it an attack type and 7 / 3 gives element 2. The power
// types from 179 on are out of range and give End.
EElement GameValue::GetOptionElement(EOptionType type) {
  const int t = static_cast<int>(type);
  if (t < 161 || t > 177) return EElement::End;
  const int rel = t - 161;
  if (rel % 3 == 2) return EElement::End;  // the chart types
  return static_cast<EElement>(rel / 3);
}

std::string GameValue::ElementName(const ToolData& td, EElement element) {
  return td.GetString(40000 + static_cast<int>(element));
}

std::string GameValue::GetUnitName(const ToolData& td, int unit) {
  const TUnitInfoData* info = td.Get_TUnitInfo(unit);
  return info ? info->GetName(td) : std::string{};
}
