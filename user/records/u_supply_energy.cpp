/*
 * Builds the two UI texts of an energy supply by picking string numbers from its ready flag and
 * counting down from the server time passed in.
 */
#include "user/records/u_supply_energy.h"

#include <algorithm>

#include "tables/tool_data.h"
#include "user/util/utile_class_time.h"

std::string USupplyEnergy::GetName(const ToolData* td) const {
  return td != nullptr ? td->GetString(IsReady ? 7052 : 7049) : std::string();
}

std::string USupplyEnergy::GetTimeStr(const ToolData* td, int64_t nowMs) const {
  if (td == nullptr) return {};
  // Clamped at 0 so that a passed moment shows no negative time: `Time` 5,000 at `nowMs` 8,000
  // gives 0, not -3,000.
  const int64_t left = std::max<int64_t>(0, Time - nowMs);
  using Style = Utile_Class_Time::TimeStyle;
  const Style style = left < Utile_Class_Time::ONEDAY_MILLISEC ? Style::Hour_Min_Sec_Unit : Style::Day_Hour_Min_Unit;
  const auto system = [td](int n) { return td->GetString(ToolData::StringTable::System, n); };
  const std::string time = Utile_Class_Time::GetTimeString(style, static_cast<double>(left / 1000), system);
  return td->GetString(IsReady ? 7051 : 7050, {time});
}
