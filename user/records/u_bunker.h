#pragma once
// The bunker: level, option steps, skins, skin skills, equipment positions; and deck presets.
#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "tables/table_enums_battle.h"
#include "tables/table_enums_items.h"
#include "tables/table_enums_options.h"

class URecordOwner;

/// One equipment position of the bunker and its level.
struct UEquip {
  /// The position.
  EEquipType Pos = EEquipType::None;
  /// Level of the position.
  int32_t LV = 0;
};

/// The bunker record.
struct UBunker {
  /// Bunker level.
  int32_t LV = 1;
  /// Steps bought per option of the current level.
  std::array<int32_t, 3> Upgrade{0, 0, 0};
  /// Worn skin index per skin kind.
  std::map<ESkinType, int32_t> Skin{{ESkinType::Bunker, 0}, {ESkinType::Cannon, 0}};
  /// Skin-skill option index per group and slot; 0 is an empty slot.
  std::map<int, std::vector<int32_t>> SkinSkill{{0, {0, 0}}, {1, {0, 0}}, {2, {0, 0}}};
  /// Equipment positions 1 to 6.
  std::map<EEquipType, UEquip> Equip;

  /// A bunker at level 1 with positions 1 to 6 at level 0.
  UBunker() {
    for (int p = 1; p <= 6; ++p) Equip[static_cast<EEquipType>(p)] = UEquip{static_cast<EEquipType>(p), 0};
  }
};

/// One deck preset: equipment per position and chips per socket.
struct UDeck {
  /// Sockets of one position.
  static constexpr std::size_t kSocketCount = 3;
  /// Preset index.
  int32_t Idx = 0;
  /// Equipment per position: (item index, serial).
  std::map<EEquipType, std::pair<int32_t, int64_t>> Equip;
  /// Chip item index per socket of each position, 0 for an empty socket.
  std::map<EEquipType, std::vector<int32_t>> Chips;

  /// An empty preset: an empty socket list for each position 1 to 6.
  UDeck() {
    for (int p = 1; p <= 6; ++p) Chips[static_cast<EEquipType>(p)] = {};
  }
  /// The position's sockets, padded with empty ones up to the socket count.
  std::vector<int32_t>& GetChips(EEquipType pos) {
    auto& list = Chips[pos];
    if (list.size() < kSocketCount) list.resize(kSocketCount, 0);
    return list;
  }
  /// The position's piece; the position's base piece (its item, serial 0) when none is held.
  std::pair<int32_t, int64_t> GetEquipment(EEquipType pos) const;
  /// Stats of the chips in the sockets for `unit`, by attack kind.
  std::map<int, std::map<EOptionType, float>> GetChipStats(const URecordOwner& user, int unit, EElement ele) const;
  /// Stats of the worn equipment for `unit`, by attack kind: the pieces' rolled options when
  /// `includeOption`, their base power and position-level power (kind -1) when `includeDefault`.
  std::map<int, std::map<EOptionType, float>> GetEquipStats(const URecordOwner& user, int unit, bool includeOption,
                                                            bool includeDefault, EElement ele) const;
};
