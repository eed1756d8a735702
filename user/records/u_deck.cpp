/*
 * Works out which chip sockets are open and how much power a deck has. The stat functions walk
 * positions 1 to 6 and add into a table keyed by attack kind, then by option type. PowerPart reads
 * kind -1 of such a table and makes one whole number of it. GetDeckPower combines these, asking
 * for equipment stats without rolled options.
 */
#include "tables/tool_data.h"
#include "tables/game_value_base.h"
#include "user/records/u_bunker.h"
#include "user/records/u_deck_views.h"
#include "user/records/u_item.h"
#include "user/records/u_record_owner.h"

// With the list 0, 0, 44, slot 2 of position 3 gives row 47, while slots 0 and 1 give 0.
int32_t UEquipSockets::GetChipSlotShopIdx(const UEquip& equip, int slot) {
  if (slot < 0 || slot >= static_cast<int>(ChipSlotOpen.size())) return 0;
  const int32_t base = ChipSlotOpen[static_cast<std::size_t>(slot)];
  return base > 0 ? base + static_cast<int32_t>(equip.Pos) : 0;
}

bool UEquipSockets::IsOpenChip(const UEquip& equip, const URecordOwner& owner, int slot) {
  // The range is checked here as well because GetChipSlotShopIdx answers 0 for a slot that does
  // not exist, and 0 means open below.
  if (slot < 0 || slot >= static_cast<int>(ChipSlotOpen.size())) return false;
  const int32_t shop = GetChipSlotShopIdx(equip, slot);
  return shop <= 0 || owner.GetShopBuyCnt(shop) > 0;
}

std::pair<int32_t, int64_t> UDeck::GetEquipment(EEquipType pos) const {
  auto it = Equip.find(pos);
  // A position without a piece wears its base equipment, which no one holds as a serial.
  if (it == Equip.end() || it->second.first <= 0) return {GameValue::GetBaseEquipItemIdx(static_cast<int>(pos)), 0};
  return it->second;
}

OptionStats UDeck::GetChipStats(const URecordOwner& user, int unit, EElement ele) const {
  OptionStats stats;
  const ToolData* td = user.GetToolData();
  if (td == nullptr) return stats;
  for (int p = 1; p <= 6; ++p) {
    const auto it = Chips.find(static_cast<EEquipType>(p));
    if (it == Chips.end()) continue;
    for (int32_t chip : it->second) {
      if (chip <= 0) continue;
      const TItemInfoData* rec = td->Get_TItemInfo(chip);
      if (rec == nullptr) continue;
      // For a chip, Value[1] is the index of its option row; GetEquipStats reads the same column
      // of an equipment row as power.
      const TItemOptionInfoData* option = td->GetItemOptionInfo(rec->Value[1]);
      if (option == nullptr) continue;
      GameValue::ItemOpToStat(*td, stats, unit, *option, ele, user.GetUserLV());
    }
  }
  return stats;
}

OptionStats UDeck::GetEquipStats(const URecordOwner& user, int unit, bool includeOption, bool includeDefault,
                                 EElement ele) const {
  OptionStats stats;
  // Set before the table check, so kind -1 is present in every result, even without table data.
  stats[-1][EOptionType::PowerBase] = 0.0f;
  const ToolData* td = user.GetToolData();
  if (td == nullptr) return stats;
  for (int p = 1; p <= 6; ++p) {
    const auto pos = static_cast<EEquipType>(p);
    const auto [idx, seq] = GetEquipment(pos);
    if (includeDefault) {
      int64_t power = 0;
      if (const TItemInfoData* rec = td->Get_TItemInfo(idx)) power += rec->Value[1];
      // The level belongs to the position and not to the piece, so changing the piece keeps this
      // power and a base piece gets it too.
      if (const TUpgrade_EquipData* up = td->Get_TUpgrade_Equip(pos, user.GetEquipLV(pos)))
        power += up->Power;
      stats[-1][EOptionType::PowerBase] += static_cast<float>(power);
    }
    if (!includeOption) continue;
    // The cast gives null for a missing item and for one that is not equipment; such a position
    // adds no rolled options.
    const auto* piece = dynamic_cast<const UItem_Equip*>(user.FindItem(idx, seq));
    if (piece == nullptr) continue;
    for (const auto& [slot, option] : piece->CurrentOptions) {
      for (const OptionInfo& line : td->GetItemOptions(option.first)) {
        if (line.Unit != unit) continue;
        auto& inner = stats[line.Atk];
        // Each type the conversion returns gets the full rolled value, not a share of it.
        for (EOptionType t : GameValue::ConvertItemOption(line.Type, ele)) inner[t] += static_cast<float>(option.second);
      }
    }
  }
  return stats;
}

// With base 1000, per 0.25 and add 50 the result is 250 + 1000 + 50 = 1300. A type absent from the
// table counts as 0, so without a base only the add part remains.
int64_t UDeckPower::PowerPart(const OptionStats& stats, EOptionType base, EOptionType per, EOptionType add) {
  const auto it = stats.find(-1);
  if (it == stats.end()) return 0;
  const auto value = [&](EOptionType type) -> double {
    const auto v = it->second.find(type);
    return v != it->second.end() ? v->second : 0.0;
  };
  const double b = value(base);
  return static_cast<int64_t>(b * value(per) + b + value(add));
}

int64_t UDeckPower::GetDeckPower(const UDeck& deck, const URecordOwner& user) {
  const int64_t equip = PowerPart(deck.GetEquipStats(user, -1, false, true, EElement::End), EOptionType::PowerBase,
                                  EOptionType::Power_Per, EOptionType::Power);
  const int64_t chips = PowerPart(deck.GetChipStats(user, -1, EElement::End), EOptionType::ChipPowerBase,
                                  EOptionType::ChipPower_Per, EOptionType::ChipPower);
  // Each part was truncated on its own before this sum: parts of 10.6 and 20.6 add 30, not 31.
  return equip + GameValue::USER_BASE_POWER + chips;
}
