/*
 * Moves a player's equipment levels, item marks and draw seed between SQL rows and memory, and
 * packs the first two for the state answer. LoadEquipment builds a snapshot; the save functions
 * write rows only, so a caller that goes on using the snapshot must change it as well. Failures
 * come back as false or nullopt with earlier statements still applied, which leaves the undoing to
 * the caller's transaction. HoldsPrices belongs before PayPrices, since paying does not add up the
 * prices first.
 */
#include "server/rules/equipment_rules_state.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "server/player_store.h"
#include "server/rules/rule_keys.h"
#include "server/sql.h"
#include "tables/item_tables.h"
#include "user/util/enum_names.h"

namespace bunker_server {

std::int64_t EquipmentState::Level(std::int64_t pos) const {
  const auto it = levels.find(pos);
  return it == levels.end() ? 1 : it->second;
}

// Returns a copy, so a change to it reaches the store only through SaveItemMark.
ItemMark EquipmentState::Mark(std::int64_t idx, std::int64_t seq) const {
  const auto it = marks.find({idx, seq});
  return it == marks.end() ? ItemMark{} : it->second;
}

// The three reads are chained through ok: after one fails the rest are skipped and the partly
// filled state is dropped.
std::optional<EquipmentState> LoadEquipment(PlayerStore& store, std::int64_t user) {
  EquipmentState s;
  bool ok = store.Statement("SELECT pos, lv FROM equip_levels WHERE user_no = ?1", {user},
                            [&](const SqlStatement& r) { s.levels[r.Int(0)] = r.Int(1); });
  ok = ok && store.Statement("SELECT idx, seq, locked, refine_shards FROM item_marks WHERE user_no = ?1", {user},
                             [&](const SqlStatement& r) {
                               ItemMark& m = s.marks[{r.Int(0), r.Int(1)}];
                               m.locked = r.Int(2) != 0;
                               m.refineShards = r.Int(3);
                             });
  ok = ok && store.Statement("SELECT idx, seq, line, kind, value FROM piece_options WHERE user_no = ?1", {user},
                             [&](const SqlStatement& r) {
                               // Indexing creates the mark when item_marks gave no row for this
                               // item, so its options still load, with locked false and zero
                               // shards.
                               s.marks[{r.Int(0), r.Int(1)}].options[r.Int(2)] = {r.Int(3), r.Int(4)};
                             });
  if (!ok) return std::nullopt;
  return s;
}

bool SaveEquipLevel(PlayerStore& store, std::int64_t user, std::int64_t pos, std::int64_t lv) {
  return store.Statement(
      "INSERT INTO equip_levels(user_no, pos, lv) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(user_no, pos) DO UPDATE SET lv = excluded.lv",
      {user, pos, lv});
}

// Writes the whole mark, so start from the loaded one: a fresh ItemMark holding only a new lock
// would reset the shards and remove every option line.
bool SaveItemMark(PlayerStore& store, std::int64_t user, std::int64_t idx, std::int64_t seq, const ItemMark& mark) {
  bool ok = store.Statement(
      "INSERT INTO item_marks(user_no, idx, seq, locked, refine_shards) VALUES(?1, ?2, ?3, ?4, ?5) "
      "ON CONFLICT(user_no, idx, seq) DO UPDATE SET locked = excluded.locked, refine_shards = excluded.refine_shards",
      {user, idx, seq, mark.locked ? 1 : 0, mark.refineShards});
  ok = ok && store.Statement("DELETE FROM piece_options WHERE user_no = ?1 AND idx = ?2 AND seq = ?3", {user, idx, seq});
  for (const auto& [line, option] : mark.options)
    ok = ok && store.Statement(
                   "INSERT INTO piece_options(user_no, idx, seq, line, kind, value) VALUES(?1, ?2, ?3, ?4, ?5, ?6)",
                   {user, idx, seq, line, option.first, option.second});
  return ok;
}

bool DropItemMark(PlayerStore& store, std::int64_t user, std::int64_t idx, std::int64_t seq) {
  return store.Statement("DELETE FROM piece_options WHERE user_no = ?1 AND idx = ?2 AND seq = ?3", {user, idx, seq}) &&
         store.Statement("DELETE FROM item_marks WHERE user_no = ?1 AND idx = ?2 AND seq = ?3", {user, idx, seq});
}

// Gives each request its own repeatable sequence: the same seed and draw count always build the
// same generator. Call it once per request and take every draw from the result, because a second
// call advances the count and starts another sequence.
std::optional<std::mt19937> TakeDrawSource(PlayerStore& store, std::int64_t user) {
  std::optional<std::pair<std::int64_t, std::int64_t>> row;
  if (!store.Statement("SELECT seed, draws FROM draw_sources WHERE user_no = ?1", {user},
                       [&](const SqlStatement& r) { row = std::pair{r.Int(0), r.Int(1)}; }))
    return std::nullopt;
  // No row means the player's first draw, or that the seed was never set; a random seed is made
  // and its count starts at 0.
  if (!row) {
    std::uint32_t seed = 0;
    const std::string hex = RandomHex(4);
    if (hex.empty()) return std::nullopt;
    std::from_chars(hex.data(), hex.data() + hex.size(), seed, 16);
    row = std::pair{static_cast<std::int64_t>(seed), std::int64_t{0}};
  }
  // The count is stored one higher while the generator below uses the old one: a row with draws 4
  // is saved as 5 and seeds with 4. On conflict only draws changes, so the seed stays as it was.
  if (!store.Statement(
          "INSERT INTO draw_sources(user_no, seed, draws) VALUES(?1, ?2, ?3) "
          "ON CONFLICT(user_no) DO UPDATE SET draws = excluded.draws",
          {user, row->first, row->second + 1}))
    return std::nullopt;
  // seed_seq works on 32-bit values, so the 64-bit count goes in as a low and a high half.
  std::seed_seq seq{static_cast<std::uint32_t>(row->first), static_cast<std::uint32_t>(row->second),
                    static_cast<std::uint32_t>(static_cast<std::uint64_t>(row->second) >> 32)};
  return std::mt19937(seq);
}

bool SetDrawSeed(PlayerStore& store, std::int64_t user, std::uint32_t seed) {
  return store.Statement(
      "INSERT INTO draw_sources(user_no, seed, draws) VALUES(?1, ?2, 0) "
      "ON CONFLICT(user_no) DO UPDATE SET seed = excluded.seed, draws = 0",
      {user, static_cast<std::int64_t>(seed)});
}

// Sums the needs per item before comparing: two prices of 3 for one item need 6 held, where
// checking each price alone would pass with 3.
bool HoldsPrices(PlayerStore& store, std::int64_t user, const std::vector<PriceInfo>& prices) {
  // One item named by two prices is held once for both.
  std::map<std::int64_t, std::int64_t> need;
  for (const PriceInfo& p : prices)
    if (p.Cnt > 0) need[p.Value] += p.Cnt;
  return std::all_of(need.begin(), need.end(),
                     [&](const auto& n) { return store.ItemCount(user, n.first) >= n.second; });
}

// Stops at the first AddItem that fails, with earlier prices already taken; the caller must then
// abandon its write. Prices with a count of zero or less are skipped, so a negative count can't
// add items.
bool PayPrices(PlayerStore& store, std::int64_t user, const std::vector<PriceInfo>& prices) {
  return std::all_of(prices.begin(), prices.end(),
                     [&](const PriceInfo& p) { return p.Cnt <= 0 || store.AddItem(user, p.Value, -p.Cnt); });
}

namespace {
std::string Upper(std::string text) {
  // The unsigned char parameter matters: toupper is undefined for negative values, which a plain
  // char can hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}
}  // namespace

std::string SlotGradeKey(std::string_view head, EEquipType pos, EGrade grade) {
  return Upper(std::string(head) + "_" + std::string(EnumToName(pos)) + "_" + std::string(EnumToName(grade)));
}

std::string GradeKey(std::string_view head, EGrade grade) {
  return Upper(std::string(head) + "_" + std::string(EnumToName(grade)));
}

// Uses emplace throughout, so a value already in the map is kept and these act only as defaults.
void AddEquipmentConfig(std::map<std::string, std::string>& config) {
  // Draw groups of content/tables/Gacha.csv: chip mixes 1<pos><grade>, option rolls 2<pos><grade>,
  // the option change of legendary shield chips 314.
  for (int p = 1; p <= 6; ++p) {
    const auto pos = static_cast<EEquipType>(p);
    // The number is a base plus ten times the position plus the grade's enum value: position 2
    // with a grade of value 3 gives 100 + 20 + 3 = 123 for a mix and 223 for an option roll.
    // Changing the enum values would change the groups.
    for (const EGrade g : {EGrade::Uncommon, EGrade::Rare, EGrade::Epic})
      config.emplace(SlotGradeKey("MIX", pos, g), std::to_string(100 + 10 * p + static_cast<int>(g)));
    for (const EGrade g : {EGrade::Epic, EGrade::Legend})
      config.emplace(SlotGradeKey("EQUIPOPTION", pos, g), std::to_string(200 + 10 * p + static_cast<int>(g)));
  }
  config.emplace(SlotGradeKey("OPTIONCHANGE", EEquipType::Shield, EGrade::Legend), "314");
  config.emplace(GradeKey("OPTIONCHANGE_CNT", EGrade::Legend), "1");
  config.emplace(GradeKey("OPTIONCHANGE_CNT", EGrade::Mystic), "2");
  config.emplace(GradeKey("OPTIONCHANGE_CNT", EGrade::Transcend), "3");
}

void PackEquipLevels(Packer& pk, const EquipmentState& s) {
  // The declared size must match the loop below, or the reader takes the following elements as
  // part of this map. Positions with no stored level are still sent, as 1.
  pk.pack_map(6);
  for (int p = 1; p <= 6; ++p) {
    PackText(pk, "equip_" + std::to_string(p));
    pk.pack(s.Level(p));
  }
}

// Writes four consecutive elements, the map and three numbers, into an array the caller has
// opened; that array's size must count all four.
void PackPieceFields(Packer& pk, const ItemMark& mark) {
  pk.pack_map(1);
  PackText(pk, "opts");
  pk.pack_array(static_cast<uint32_t>(mark.options.size()));
  for (const auto& [line, option] : mark.options) {
    pk.pack_array(2);
    pk.pack(option.first);
    pk.pack(option.second);
  }
  pk.pack(mark.refineShards);
  pk.pack(0);
  pk.pack(0);
}

}  // namespace bunker_server
