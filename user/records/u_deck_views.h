#pragma once
// What the deck page reads of a deck and of the bunker's equipment positions: which chip sockets
// are open (the last one of each position is bought) and the deck's power.
#include <array>
#include <cstdint>
#include <map>

#include "tables/table_enums_options.h"

class URecordOwner;
struct UDeck;
struct UEquip;

namespace UEquipSockets {
/// Shop row base of a bought socket: the row is this value plus the position (45 .. 50).
inline constexpr int32_t kBoughtSocketShopBase = 44;
/// Per chip socket of a position: 0 = open from the start; a positive value = opened by one buy
/// of the shop row this value plus the position. Not saved: every load starts from this list.
inline constexpr std::array<int32_t, 3> ChipSlotOpen{0, 0, kBoughtSocketShopBase};

/// The shop row that opens socket `slot` of `equip`; 0 for a socket open from the start (or none).
int32_t GetChipSlotShopIdx(const UEquip& equip, int slot);
/// Whether socket `slot` of `equip` is open: open from the start, or its shop row bought.
bool IsOpenChip(const UEquip& equip, const URecordOwner& owner, int slot);
}  // namespace UEquipSockets

namespace UDeckPower {
/// Whole power of kind -1 of a stat table: base x per + base + add, truncated (0 without it).
int64_t PowerPart(const std::map<int, std::map<EOptionType, float>>& stats, EOptionType base, EOptionType per,
                  EOptionType add);
/// The deck's power: the base power, the worn pieces' own and position-level power and the
/// chips' power (rolled options and element-bound lines left out).
int64_t GetDeckPower(const UDeck& deck, const URecordOwner& user);
}  // namespace UDeckPower
