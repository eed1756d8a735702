#include "server/rules/equipment_rules.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <vector>

#include "server/player_store.h"
#include "server/rules/character_state.h"
#include "server/rules/equipment_rules_state.h"
#include "server/rules/missions_rules.h"
#include "server/rules/rule_params.h"
#include "tables/tool_data.h"

namespace bunker_server {
namespace {

/// The envelope's return code of a chip option change refused for lacking change items: the
/// client reloads its items before it hears the refusal.
constexpr std::int64_t kRetcdChangeItem = 1001;

constexpr std::int64_t kShard = static_cast<std::int64_t>(EItemIdx::Equip_Shard);
constexpr std::int64_t kStone = static_cast<std::int64_t>(EItemIdx::Equip_PromoteStone);
constexpr std::int64_t kChangeItem = static_cast<std::int64_t>(EItemIdx::ChipOptionChange);
/// Chips a mix melts into one draw.
constexpr std::int64_t kMixUnit = 5;

// Status numbers (answer element 0) of each request's refusals.
namespace lv_status {
constexpr std::int64_t kDone = 1, kLevel = 2, kItem = 3;
}
namespace dismantle_status {
constexpr std::int64_t kDone = 1, kRequest = 2, kNotHeld = 3, kNoTarget = 4, kLocked = 5, kWorn = 6, kCount = 7;
}
namespace refine_status {
constexpr std::int64_t kDone = 1, kNoTarget = 2, kNoShards = 3, kNotWorn = 4, kServer = 5;
}
namespace lock_status {
constexpr std::int64_t kDone = 1, kRefused = 2;
}
namespace mix_status {
constexpr std::int64_t kDone = 1, kCount = 2, kOther = 3;
}
namespace change_status {
constexpr std::int64_t kDone = 1, kNotHeld = 2, kType = 3, kGrade = 4, kItem = 5;
}

/// One rule inside one write with the player's state loaded: `decide` gives the status, fills
/// what the answer carries and writes what the rule changes. Only `done` commits: a refusal found
/// midway rolls back whatever the rule wrote before it, and a status below 0 (a failed store
/// write) answers the database failure. Nothing when the store failed, -1 for an unknown player;
/// a server without tables refuses with `other`.
template <class Decide>
std::optional<std::int64_t> DecideInOneWrite(const RuleContext& ctx, std::int64_t other, std::int64_t done,
                                             Decide&& decide) {
  if (ctx.tables == nullptr) return other;
  std::int64_t status = other;
  bool found = false;
  bool loaded = false;
  const bool ok = ctx.store.Write([&] {
    if (!ctx.store.GetPlayer(ctx.user)) return true;
    found = true;
    std::optional<CharacterState> state = LoadCharacters(ctx.store, ctx.user);
    if (!state) return false;
    loaded = true;
    status = decide(*state);
    return status == done;
  });
  if (!found && ok) return -1;
  if (!loaded || status < 0 || (status == done && !ok)) return std::nullopt;
  return status;
}

/// The answer of a decided rule: [status] on a refusal; on success `more` (or [done]) and `items`.
RuleAnswer Finish(std::optional<std::int64_t> status, std::int64_t done, std::function<void(Packer&)> more = {},
                  GrantedItems items = {}) {
  if (!status) return Retcd(retcd::kErrorDb);
  if (*status == -1) return Retcd(retcd::kErrorNoUser);
  if (*status != done || !more) return Outcome(*status, *status == done ? std::move(items) : GrantedItems{});
  RuleAnswer out;
  out.data = std::move(more);
  out.items = std::move(items);
  return out;
}

/// A position 1 to 6.
std::optional<EEquipType> Position(std::optional<std::int64_t> v) {
  if (!v || *v < 1 || *v > 6) return std::nullopt;
  return static_cast<EEquipType>(*v);
}

/// The copies of an item the presets need: the most any one preset wears of it, as a piece or
/// as chips. Those copies are never melted or dismantled.
std::int64_t WornCopies(const CharacterState& s, std::int64_t idx) {
  std::int64_t most = 0;
  for (const auto& [deck, row] : s.decks) {
    std::int64_t n = 0;
    for (const auto& [pos, piece] : row.equip) n += piece.first == idx ? 1 : 0;
    for (const auto& [where, chip] : row.chips) n += chip == idx ? 1 : 0;
    most = std::max(most, n);
  }
  return most;
}

/// A whole number of the server's configuration; nothing when missing or malformed.
std::optional<std::int64_t> ConfigInt(const RuleContext& ctx, const std::string& key) {
  const auto it = ctx.config.find(key);
  if (it == ctx.config.end()) return std::nullopt;
  std::int64_t v = 0;
  const char* end = it->second.data() + it->second.size();
  const auto [ptr, ec] = std::from_chars(it->second.data(), end, v);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return v;
}

/// A configured draw group of the server ("MIX_SHIELD_EPIC"), or none.
const TGachaGroupData* ConfiguredGroup(const RuleContext& ctx, const std::string& key) {
  const std::optional<std::int64_t> idx = ConfigInt(ctx, key);
  if (!idx || *idx <= 0 || *idx > INT32_MAX) return nullptr;
  return ctx.tables->Get_TGachaGroup(static_cast<int>(*idx));
}

/// One prize of a group by weight; none when the group has nothing to draw.
const TGachaData* Draw(const TGachaGroupData& group, std::mt19937& rng) {
  const std::vector<const TGachaData*> prizes = group.Get_GachaDataList(0);
  std::int64_t total = 0;
  for (const TGachaData* p : prizes) total += std::max(p->m_Prob, 0);
  if (total <= 0) return nullptr;
  std::int64_t r = std::uniform_int_distribution<std::int64_t>(0, total - 1)(rng);
  for (const TGachaData* p : prizes) {
    r -= std::max(p->m_Prob, 0);
    if (r < 0) return p;
  }
  return nullptr;
}

/// "upequip": [user, position, the level it rises to] -> [status]; the price is that of the
/// level the server holds.
RuleAnswer UpEquip(const RuleContext& ctx) {
  using namespace lv_status;
  const std::optional<EEquipType> pos = Position(Int(ctx.data, 1));
  const std::optional<std::int64_t> to = Int(ctx.data, 2);
  const auto status = DecideInOneWrite(ctx, kLevel, kDone, [&](const CharacterState& s) -> std::int64_t {
    if (!pos || !to) return kLevel;
    const std::int64_t lv = s.equipment.Level(static_cast<std::int64_t>(*pos));
    if (*to != lv + 1 || lv >= ctx.tables->Get_MaxLV_Equip(*pos)) return kLevel;
    const TUpgrade_EquipData* rec = ctx.tables->Get_TUpgrade_Equip(*pos, static_cast<int>(lv));
    if (rec == nullptr) return kLevel;
    if (!HoldsPrices(ctx.store, ctx.user, rec->Price)) return kItem;
    return PayPrices(ctx.store, ctx.user, rec->Price) &&
                   SaveEquipLevel(ctx.store, ctx.user, static_cast<std::int64_t>(*pos), lv + 1) &&
                   CountMission(ctx, {EMissionType::Upgrade_Equip, static_cast<std::int64_t>(*pos), 0, 0, 1}, ctx.Now())
               ? kDone
               : -2;
  });
  return Finish(status, kDone);
}

/// "upequipbatch": [user, [[position, the level it reaches], ...]] -> [status]. Every position
/// rises from the level the server holds, paying each level's price; all or none.
RuleAnswer UpEquipBatch(const RuleContext& ctx) {
  using namespace lv_status;
  const nlohmann::json& list = List(ctx.data, 1);
  const auto status = DecideInOneWrite(ctx, kLevel, kDone, [&](const CharacterState& s) -> std::int64_t {
    if (list.empty()) return kLevel;
    std::vector<PriceInfo> prices;
    std::map<std::int64_t, std::int64_t> reach;
    std::map<std::int64_t, std::int64_t> gained;  // levels per position
    for (const nlohmann::json& entry : list) {
      const std::optional<EEquipType> pos = Position(Int(entry, 0));
      const std::optional<std::int64_t> to = Int(entry, 1);
      if (!pos || !to || !reach.emplace(static_cast<std::int64_t>(*pos), *to).second) return kLevel;
      const std::int64_t lv = s.equipment.Level(static_cast<std::int64_t>(*pos));
      if (*to <= lv || *to > ctx.tables->Get_MaxLV_Equip(*pos)) return kLevel;
      gained[static_cast<std::int64_t>(*pos)] = *to - lv;
      for (std::int64_t l = lv; l < *to; ++l) {
        const TUpgrade_EquipData* rec = ctx.tables->Get_TUpgrade_Equip(*pos, static_cast<int>(l));
        if (rec == nullptr) return kLevel;
        prices.insert(prices.end(), rec->Price.begin(), rec->Price.end());
      }
    }
    if (!HoldsPrices(ctx.store, ctx.user, prices)) return kItem;
    if (!PayPrices(ctx.store, ctx.user, prices)) return -2;
    for (const auto& [pos, to] : reach)
      if (!SaveEquipLevel(ctx.store, ctx.user, pos, to) ||
          !CountMission(ctx, {EMissionType::Upgrade_Equip, pos, 0, 0, gained[pos]}, ctx.Now()))
        return -2;
    return kDone;
  });
  return Finish(status, kDone);
}

/// "decomposeequip": [user, [[item, serial, count], ...]] -> [status, shards, stones]. Yields
/// per piece: its shard value and its tier's and grade's stones for each copy, and half the
/// shards spent refining it (one of one) when its last copy goes. A locked piece, a copy a
/// preset wears, or a piece named twice is refused; a retry finds the pieces gone.
RuleAnswer DecomposeEquip(const RuleContext& ctx) {
  using namespace dismantle_status;
  const nlohmann::json& list = List(ctx.data, 1);
  std::int64_t shards = 0;
  std::int64_t stones = 0;
  const auto status = DecideInOneWrite(ctx, kRequest, kDone, [&](const CharacterState& s) -> std::int64_t {
    shards = stones = 0;
    if (list.empty()) return kRequest;
    std::set<std::int64_t> named;
    for (const nlohmann::json& entry : list) {
      const std::optional<std::int64_t> idx = Int(entry, 0);
      const std::optional<std::int64_t> seq = Int(entry, 1);
      const std::optional<std::int64_t> cnt = Int(entry, 2);
      if (!idx || !seq || !cnt || !named.insert(*idx).second) return kRequest;
      if (*cnt <= 0) return kCount;
      const TItemInfoData* info = ctx.tables->Get_TItemInfo(static_cast<int>(*idx));
      if (info == nullptr || info->Type != EItemType::Equip) return kNoTarget;
      const std::int64_t held = ctx.store.ItemCount(ctx.user, *idx);
      if (*seq != 0 || held < *cnt) return kNotHeld;
      const ItemMark mark = s.equipment.Mark(*idx, 0);
      if (mark.locked) return kLocked;
      if (*cnt > held - WornCopies(s, *idx)) return kWorn;
      shards += static_cast<std::int64_t>(info->Value[3]) * *cnt;
      const TEquipTierData* tier = ctx.tables->Get_TEquipTierInfo(info->Value[2]);
      const TEquipGradeData* grade = ctx.tables->Get_TEquipGradeInfo(info->Grade);
      if (tier != nullptr && grade != nullptr)
        stones += *cnt * static_cast<std::int64_t>(tier->DisStone) * static_cast<std::int64_t>(grade->StoneMul);
      if (*cnt == held) {
        const std::int64_t spent = mark.refineShards;
        shards += spent == 1 ? 1 : spent / 2;
        if (!DropItemMark(ctx.store, ctx.user, *idx, 0)) return -2;
      }
      if (!ctx.store.AddItem(ctx.user, *idx, -*cnt)) return -2;
    }
    if ((shards > 0 && !ctx.store.AddItem(ctx.user, kShard, shards)) ||
        (stones > 0 && !ctx.store.AddItem(ctx.user, kStone, stones)) ||
        !CountGains(ctx, {{kShard, shards}, {kStone, stones}}, ctx.Now()))
      return -2;
    return kDone;
  });
  return Finish(status, kDone, [s = shards, t = stones](Packer& pk) {
    pk.pack_array(3);
    pk.pack(kDone);
    pk.pack(s);
    pk.pack(t);
  });
}

/// "refineequip": [user, position, item, serial, [locked lines + 1, ...]] -> [status, [[line + 1,
/// 0, [set, value] before, [set, value] after], ...]]. The piece must sit at that position of the
/// chosen preset, be Epic or better and keep a line unlocked; the price is the tier's option
/// price and its count per locked line. Each unlocked line draws its option set from the
/// position's and grade's group; a line that draws the set it had grows by the tier's growth
/// range (up to the tier's maximum), any other starts at a fresh value.
RuleAnswer RefineEquip(const RuleContext& ctx) {
  using namespace refine_status;
  const std::optional<EEquipType> pos = Position(Int(ctx.data, 1));
  const std::optional<std::int64_t> idx = Int(ctx.data, 2);
  const std::optional<std::int64_t> seq = Int(ctx.data, 3);
  const nlohmann::json& lockList = List(ctx.data, 4);
  struct Change {
    std::int64_t line;
    std::pair<std::int64_t, std::int64_t> before, after;
  };
  std::vector<Change> changes;
  const auto status = DecideInOneWrite(ctx, kNoTarget, kDone, [&](const CharacterState& s) -> std::int64_t {
    changes.clear();
    if (!pos || !idx || !seq) return kNoTarget;
    const TItemInfoData* info = ctx.tables->Get_TItemInfo(static_cast<int>(*idx));
    if (info == nullptr || info->Type != EItemType::Equip || info->Value[0] != static_cast<int>(*pos) || *seq != 0 ||
        ctx.store.ItemCount(ctx.user, *idx) <= 0)
      return kNoTarget;
    const auto deck = s.decks.find(s.deckIdx);
    const auto worn = deck == s.decks.end() ? decltype(deck->second.equip)::const_iterator{}
                                            : deck->second.equip.find(static_cast<std::int64_t>(*pos));
    if (deck == s.decks.end() || worn == deck->second.equip.end() || worn->second.first != *idx ||
        worn->second.second != *seq)
      return kNotWorn;
    const TEquipTierData* tier = ctx.tables->Get_TEquipTierInfo(info->Value[2]);
    const TEquipGradeData* grade = ctx.tables->Get_TEquipGradeInfo(info->Grade);
    if (tier == nullptr || grade == nullptr || info->Grade < EGrade::Epic || grade->OptionCnt <= 0) return kNoTarget;
    ItemMark mark = s.equipment.Mark(*idx, *seq);
    std::set<std::int64_t> locked;
    for (std::size_t i = 0; i < lockList.size(); ++i) {
      const std::optional<std::int64_t> line = Int(lockList, i);
      if (!line || *line < 1 || *line > grade->OptionCnt || mark.options.count(*line - 1) == 0 ||
          !locked.insert(*line - 1).second)
        return kNoTarget;
    }
    if (static_cast<std::int64_t>(locked.size()) >= grade->OptionCnt) return kNoTarget;  // nothing would change
    const TGachaGroupData* group = ConfiguredGroup(ctx, SlotGradeKey("EQUIPOPTION", *pos, info->Grade));
    if (group == nullptr) return kServer;
    const std::int64_t cost =
        static_cast<std::int64_t>(tier->OptionPrice.Cnt) + tier->OptionLockCnt * static_cast<std::int64_t>(locked.size());
    if (ctx.store.ItemCount(ctx.user, kShard) < cost) return kNoShards;
    std::optional<std::mt19937> rng = TakeDrawSource(ctx.store, ctx.user);
    if (!rng) return -2;
    for (std::int64_t line = 0; line < grade->OptionCnt; ++line) {
      if (locked.count(line) > 0) continue;
      const TGachaData* prize = Draw(*group, *rng);
      if (prize == nullptr || prize->m_Info.Type != ERewardType::Option) return kServer;
      const auto old = mark.options.find(line);
      const std::pair<std::int64_t, std::int64_t> before =
          old == mark.options.end() ? std::pair<std::int64_t, std::int64_t>{0, 0} : old->second;
      std::int64_t value = 0;
      if (before.first == prize->m_Info.Idx) {
        const float grow = std::uniform_real_distribution<float>(tier->GrowMin, tier->GrowMax)(*rng);
        value = std::min<std::int64_t>(tier->OptionMax,
                                       before.second + std::max<std::int64_t>(1, static_cast<std::int64_t>(
                                                                                    grow * static_cast<float>(tier->OptionMax))));
      } else {
        value = tier->GetInitValue(*rng);
      }
      mark.options[line] = {prize->m_Info.Idx, value};
      changes.push_back({line, before, mark.options[line]});
    }
    mark.refineShards += cost;
    return ctx.store.AddItem(ctx.user, kShard, -cost) && SaveItemMark(ctx.store, ctx.user, *idx, *seq, mark) &&
                   CountMission(ctx,
                                {EMissionType::Equip_Option, info->Value[0], static_cast<std::int64_t>(info->Grade), 0, 1},
                                ctx.Now())
               ? kDone
               : -2;
  });
  return Finish(status, kDone, [changes](Packer& pk) {
    pk.pack_array(2);
    pk.pack(kDone);
    pk.pack_array(static_cast<uint32_t>(changes.size()));
    for (const Change& c : changes) {
      pk.pack_array(4);
      pk.pack(c.line + 1);
      pk.pack(0);
      pk.pack_array(2);
      pk.pack(c.before.first);
      pk.pack(c.before.second);
      pk.pack_array(2);
      pk.pack(c.after.first);
      pk.pack(c.after.second);
    }
  });
}

/// "lockitem": [user, 1 to lock / 0 to unlock, item, serial] -> [status, item, lock as it now
/// stands]. An item the player does not hold is refused and answered with its lock unchanged.
RuleAnswer LockItem(const RuleContext& ctx) {
  using namespace lock_status;
  const std::optional<std::int64_t> want = Int(ctx.data, 1);
  const std::optional<std::int64_t> idx = Int(ctx.data, 2);
  const std::optional<std::int64_t> seq = Int(ctx.data, 3);
  bool now = false;
  const auto status = DecideInOneWrite(ctx, kRefused, kDone, [&](const CharacterState& s) -> std::int64_t {
    if (!idx || !seq) return kRefused;
    ItemMark mark = s.equipment.Mark(*idx, *seq);
    now = mark.locked;
    if (!want || (*want != 0 && *want != 1) || *seq != 0 || ctx.tables->Get_TItemInfo(static_cast<int>(*idx)) == nullptr ||
        ctx.store.ItemCount(ctx.user, *idx) <= 0)
      return kRefused;
    mark.locked = *want == 1;
    now = mark.locked;
    return SaveItemMark(ctx.store, ctx.user, *idx, *seq, mark) ? kDone : -2;
  });
  if (status && *status == kRefused) {
    RuleAnswer out;
    out.data = [item = idx.value_or(0), now](Packer& pk) {
      pk.pack_array(3);
      pk.pack(kRefused);
      pk.pack(item);
      pk.pack(now ? 1 : 0);
    };
    return out;
  }
  return Finish(status, kDone, [item = idx.value_or(0), now](Packer& pk) {
    pk.pack_array(3);
    pk.pack(kDone);
    pk.pack(item);
    pk.pack(now ? 1 : 0);
  });
}

/// "mixoption": [user, [[chip, count], ...], the client's draw list] -> [status], the chips drawn
/// as the granted items. The draw list is not read: each (position, grade) of the melted chips
/// must come in whole fives, and every five draws once from that position's and grade's group.
/// Locked chips, chips above Mystic and the copy a preset wears are never melted.
RuleAnswer MixOption(const RuleContext& ctx) {
  using namespace mix_status;
  const nlohmann::json& list = List(ctx.data, 1);
  GrantedItems granted;
  const auto status = DecideInOneWrite(ctx, kOther, kDone, [&](const CharacterState& s) -> std::int64_t {
    granted.clear();
    if (list.empty()) return kOther;
    std::map<std::pair<int, EGrade>, std::int64_t> groups;
    std::set<std::int64_t> named;
    std::vector<std::pair<std::int64_t, std::int64_t>> melted;
    for (const nlohmann::json& entry : list) {
      const std::optional<std::int64_t> chip = Int(entry, 0);
      const std::optional<std::int64_t> cnt = Int(entry, 1);
      if (!chip || !cnt || *cnt <= 0 || !named.insert(*chip).second) return kOther;
      const TItemInfoData* info = ctx.tables->Get_TItemInfo(static_cast<int>(*chip));
      if (info == nullptr || info->Type != EItemType::Chip || info->Grade > EGrade::Mystic) return kOther;
      if (s.equipment.Mark(*chip, 0).locked) return kOther;
      const std::int64_t free = ctx.store.ItemCount(ctx.user, *chip) - WornCopies(s, *chip);
      if (*cnt > free) return kOther;
      groups[{info->Value[0], info->Grade}] += *cnt;
      melted.emplace_back(*chip, *cnt);
    }
    for (const auto& [key, total] : groups)
      if (total % kMixUnit != 0) return kCount;
    std::optional<std::mt19937> rng = TakeDrawSource(ctx.store, ctx.user);
    if (!rng) return -2;
    for (const auto& [key, total] : groups) {
      const TGachaGroupData* group =
          ConfiguredGroup(ctx, SlotGradeKey("MIX", static_cast<EEquipType>(key.first), key.second));
      if (group == nullptr) return kOther;
      for (std::int64_t d = 0; d < total / kMixUnit; ++d) {
        const TGachaData* prize = Draw(*group, *rng);
        if (prize == nullptr || prize->m_Info.Type != ERewardType::Item) return kOther;
        granted.emplace_back(prize->m_Info.Idx, prize->m_Info.Cnt);
      }
    }
    for (const auto& [chip, cnt] : melted)
      if (!ctx.store.AddItem(ctx.user, chip, -cnt)) return -2;
    for (const auto& [item, cnt] : granted)
      if (!ctx.store.AddItem(ctx.user, item, cnt)) return -2;
    for (const auto& [item, cnt] : granted) {
      const TItemInfoData* made = ctx.tables->Get_TItemInfo(static_cast<int>(item));
      const std::int64_t grade = made != nullptr ? static_cast<std::int64_t>(made->Grade) : 0;
      if (!CountMission(ctx, {EMissionType::Chip_Mix, grade, 0, 0, 1}, ctx.Now())) return -2;
    }
    return CountGains(ctx, granted, ctx.Now()) ? kDone : -2;
  });
  return Finish(status, kDone, {}, granted);
}

/// "rerollchip": [user, chip, [change item, count]] -> [status, [change item, count paid]], the
/// new chip as the granted item. The price is the server's count for the chip's grade, whatever
/// the client names; a chip below Legend, or one whose position and grade have no group, is
/// refused. Lacking change items answers the return code the client reloads its items on.
RuleAnswer RerollChip(const RuleContext& ctx) {
  using namespace change_status;
  const std::optional<std::int64_t> chip = Int(ctx.data, 1);
  GrantedItems granted;
  std::int64_t price = 0;
  const auto status = DecideInOneWrite(ctx, kType, kDone, [&](const CharacterState& s) -> std::int64_t {
    granted.clear();
    if (!chip) return kType;
    const TItemInfoData* info = ctx.tables->Get_TItemInfo(static_cast<int>(*chip));
    if (info == nullptr || info->Type != EItemType::Chip) return kType;
    const std::int64_t free = ctx.store.ItemCount(ctx.user, *chip) - WornCopies(s, *chip);
    if (free <= 0 || s.equipment.Mark(*chip, 0).locked) return kNotHeld;
    if (info->Grade < EGrade::Legend || info->Value[0] < 1 || info->Value[0] > 6) return kGrade;
    price = ConfigInt(ctx, GradeKey("OPTIONCHANGE_CNT", info->Grade)).value_or(0);
    const TGachaGroupData* group =
        ConfiguredGroup(ctx, SlotGradeKey("OPTIONCHANGE", static_cast<EEquipType>(info->Value[0]), info->Grade));
    if (price <= 0 || group == nullptr) return kGrade;
    if (ctx.store.ItemCount(ctx.user, kChangeItem) < price) return kItem;
    std::optional<std::mt19937> rng = TakeDrawSource(ctx.store, ctx.user);
    if (!rng) return -2;
    const TGachaData* prize = Draw(*group, *rng);
    if (prize == nullptr || prize->m_Info.Type != ERewardType::Item) return kGrade;
    granted.emplace_back(prize->m_Info.Idx, prize->m_Info.Cnt);
    return ctx.store.AddItem(ctx.user, kChangeItem, -price) && ctx.store.AddItem(ctx.user, *chip, -1) &&
                   ctx.store.AddItem(ctx.user, prize->m_Info.Idx, prize->m_Info.Cnt) &&
                   CountGains(ctx, granted, ctx.Now())
               ? kDone
               : -2;
  });
  if (status && *status == kItem) {
    RuleAnswer out = Outcome(kItem);
    out.retcd = kRetcdChangeItem;
    return out;
  }
  return Finish(status, kDone, [price](Packer& pk) {
    pk.pack_array(2);
    pk.pack(kDone);
    pk.pack_array(2);
    pk.pack(kChangeItem);
    pk.pack(price);
  }, granted);
}

// The area's registration in the request table.
constexpr RuleRow kRows[] = {
    {"character.php", "upequip", RuleAccess::Player, UpEquip},
    {"character.php", "upequipbatch", RuleAccess::Player, UpEquipBatch},
    {"character.php", "decomposeequip", RuleAccess::Player, DecomposeEquip},
    {"character.php", "refineequip", RuleAccess::Player, RefineEquip},
    {"character.php", "lockitem", RuleAccess::Player, LockItem},
    {"character.php", "mixoption", RuleAccess::Player, MixOption},
    {"character.php", "rerollchip", RuleAccess::Player, RerollChip},
};

}  // namespace

std::span<const RuleRow> EquipmentRules() { return kRows; }

}  // namespace bunker_server
