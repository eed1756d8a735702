#pragma once
// Kinds of item grouped by how the player holds them.
#include "tables/table_enums_items.h"

/// Kinds 15 to 22 (advert removal .. daily gift) hold an end time: a gain adds days to it.
constexpr bool IsTimedItemType(EItemType type) {
  const auto t = static_cast<int32_t>(type);
  return t >= static_cast<int32_t>(EItemType::ADs_Remove) && t <= static_cast<int32_t>(EItemType::DailyGift);
}
