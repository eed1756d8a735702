#pragma once
// A player's equipment and chip state as the server keeps it (schema step 0007): the level of
// each bunker equipment position, the lock and refine record of each held item with the option
// lines of equipment pieces, and the player's draw generator. Read and written inside the
// caller's transaction; packed in the element layout the player's state answer gives them.
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/rules/rule_answer.h"
#include "tables/table_enums_items.h"

class ToolData;
struct PriceInfo;

namespace bunker_server {

class PlayerStore;

/// The lock and refine record of one held item (index, serial), with its option lines.
struct ItemMark {
  bool locked = false;
  std::int64_t refineShards = 0;  ///< shards ever spent refining it
  std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> options;  ///< line (from 0) -> (option set, value)
};

/// Everything of this area one player holds.
struct EquipmentState {
  std::map<std::int64_t, std::int64_t> levels;  ///< position -> level
  std::map<std::pair<std::int64_t, std::int64_t>, ItemMark> marks;

  /// The level of a position (1 while it was never raised).
  std::int64_t Level(std::int64_t pos) const;
  /// The record of an item; an empty one when it has none.
  ItemMark Mark(std::int64_t idx, std::int64_t seq) const;
};

/// Reads it (inside Read or Write); nothing when a read failed.
std::optional<EquipmentState> LoadEquipment(PlayerStore& store, std::int64_t user);
// Writes (inside Write).
bool SaveEquipLevel(PlayerStore& store, std::int64_t user, std::int64_t pos, std::int64_t lv);
/// Stores the lock, the refine count and the option lines of an item (its old lines go).
bool SaveItemMark(PlayerStore& store, std::int64_t user, std::int64_t idx, std::int64_t seq, const ItemMark& mark);
/// Forgets an item's record (the last copy is gone).
bool DropItemMark(PlayerStore& store, std::int64_t user, std::int64_t idx, std::int64_t seq);

/// The player's draw generator for one request: seeded from the player's stored seed and the
/// number of requests it has drawn for, which this advances in the caller's write (a seed is
/// made on the first draw). Nothing when the store failed.
std::optional<std::mt19937> TakeDrawSource(PlayerStore& store, std::int64_t user);
/// Sets a player's seed and starts its draws again from the first (inside Write).
bool SetDrawSeed(PlayerStore& store, std::int64_t user, std::uint32_t seed);

/// True when the player holds every price in full; Pay spends them.
bool HoldsPrices(PlayerStore& store, std::int64_t user, const std::vector<PriceInfo>& prices);
bool PayPrices(PlayerStore& store, std::int64_t user, const std::vector<PriceInfo>& prices);

/// The configuration name of a value kept per position and grade: "<head>_<POSITION>_<GRADE>"
/// ("MIX_SHIELD_EPIC").
std::string SlotGradeKey(std::string_view head, EEquipType pos, EGrade grade);
/// The configuration name of a value kept per grade: "<head>_<GRADE>" ("OPTIONCHANGE_CNT_LEGEND").
std::string GradeKey(std::string_view head, EGrade grade);
/// The configuration values of the equipment and chip draws this server answers by default:
/// the draw group of each chip mix, equipment option roll and chip option change, and the
/// change items an option change costs per grade.
void AddEquipmentConfig(std::map<std::string, std::string>& config);

/// Element 6 of the player's state answer: the level of each position.
void PackEquipLevels(Packer& pk, const EquipmentState& s);
/// The extra fields of an equipment piece's item entry: {"opts": [[set, value], ...]}, the
/// refine shards, and the two break counts (0: pieces are not broken on this server).
void PackPieceFields(Packer& pk, const ItemMark& mark);

}  // namespace bunker_server
