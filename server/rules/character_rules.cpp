#include "server/rules/character_rules.h"

#include <algorithm>
#include <vector>

#include "server/player_store.h"
#include "server/rules/character_state.h"
#include "server/rules/energy_settle.h"
#include "server/rules/missions_rules.h"
#include "server/rules/rule_params.h"
#include "server/sql.h"
#include "tables/active_condition.h"
#include "tables/game_value_base.h"
#include "tables/tool_data.h"

namespace bunker_server {
namespace {

/// The envelope's return code of a skin request refused for lacking materials: the client turns
/// it into its own "not enough" outcome and reloads the items.
constexpr std::int64_t kRetcdSkinItem = 1001;

// Status numbers (answer element 0) of each request's refusals.
namespace unit_status {
constexpr std::int64_t kDone = 1, kLevel = 2, kItem = 3, kNotHeld = 4, kOther = 5;
}
namespace skin_status {
constexpr std::int64_t kDone = 1, kNoSkin = 2, kNotHeld = 3, kLevel = 4, kItem = 5, kOther = 6;
constexpr std::int64_t kWrong = 2;  // changeskin: a skin that is not this kind's or not worn
}
namespace skill_status {
constexpr std::int64_t kDone = 1, kSlot = 2, kNoInfo = 3, kNoSkill = 4, kOther = 5;
}
namespace bunker_status {
constexpr std::int64_t kDone = 1, kLevel = 2, kItem = 3;
}
namespace shield_status {
constexpr std::int64_t kDone = 1, kLock = 2, kMismatch = 3, kMax = 4, kItem = 5;
}
namespace deck_status {
constexpr std::int64_t kDone = 1, kRefused = 2;
}

/// The shield items answered after a shield level-up.
constexpr std::int64_t kPlateUncommon = 4000;
constexpr std::int64_t kPlateRare = 4001;
constexpr std::int64_t kPlateEpic = 4002;

/// Whether a content is still locked for the player (no conditions: open).
bool IsLocked(const RuleContext& ctx, const CharacterState& state, std::int64_t userLv, EContentType content) {
  const TActiveConditionGroupData* group = ctx.tables->GetActiveCondition(content, 0);
  if (group == nullptr) return false;
  return !group->IsActive(StoredFacts(ctx.store, *ctx.tables, ctx.user, userLv, state));
}

/// True when the player holds every price in full.
bool Holds(PlayerStore& store, std::int64_t user, const std::vector<PriceInfo>& prices) {
  return std::all_of(prices.begin(), prices.end(),
                     [&](const PriceInfo& p) { return p.Cnt <= 0 || store.ItemCount(user, p.Value) >= p.Cnt; });
}

bool Pay(PlayerStore& store, std::int64_t user, const std::vector<PriceInfo>& prices) {
  return std::all_of(prices.begin(), prices.end(),
                     [&](const PriceInfo& p) { return p.Cnt <= 0 || store.AddItem(user, p.Value, -p.Cnt); });
}

/// Runs one rule inside one write with the player's state loaded: `decide` gives the status (and
/// fills what the answer carries) and writes what the rule changes; nothing when the store
/// failed, -1 for an unknown player. A server without tables refuses with `other`.
template <class Decide>
std::optional<std::int64_t> DecideInOneWrite(const RuleContext& ctx, std::int64_t other, Decide&& decide) {
  if (ctx.tables == nullptr) return other;
  std::int64_t status = other;
  bool found = false;
  const bool ok = ctx.store.Write([&] {
    const std::optional<PlayerAccount> account = ctx.store.GetPlayer(ctx.user);
    if (!account) return true;
    found = true;
    std::optional<CharacterState> state = LoadCharacters(ctx.store, ctx.user);
    if (!state) return false;
    status = decide(*account, *state);
    return status >= 0;
  });
  if (!ok) return std::nullopt;
  if (!found) return -1;
  return status;
}

/// The answer of a decided rule: its status, a database or player failure as the envelope's code.
RuleAnswer Finish(std::optional<std::int64_t> status, std::int64_t done, std::function<void(Packer&)> more = {},
                  GrantedItems items = {}) {
  if (!status) return Retcd(retcd::kErrorDb);
  if (*status == -1) return Retcd(retcd::kErrorNoUser);
  if (*status != done) return Outcome(*status);
  RuleAnswer out;
  out.data = std::move(more);
  out.items = std::move(items);
  return out;
}

/// An answer [status, values...].
std::function<void(Packer&)> Values(std::int64_t status, std::vector<std::int64_t> values) {
  return [status, values = std::move(values)](Packer& pk) {
    pk.pack_array(static_cast<uint32_t>(values.size() + 1));
    pk.pack(status);
    for (const std::int64_t v : values) pk.pack(v);
  };
}

// Every refusal below returns its status before the rule writes anything; a status below 0
// (a failed store write) rolls the whole write back.

/// "upunit": [user, hero, level it rises to] -> [status].
RuleAnswer UpUnit(const RuleContext& ctx) {
  using namespace unit_status;
  const std::optional<std::int64_t> unit = Int(ctx.data, 1);
  const std::optional<std::int64_t> to = Int(ctx.data, 2);
  const auto status = DecideInOneWrite(ctx, kOther, [&](const PlayerAccount& account, const CharacterState& s) -> std::int64_t {
    if (!unit || !to) return kOther;
    const TUnitInfoData* info = ctx.tables->Get_TUnitInfo(static_cast<int>(*unit));
    if (info == nullptr || account.lv < info->OpenLV) return kNotHeld;
    HeroRow hero = s.Hero(*unit);
    if (*to != hero.lv + 1 || hero.lv >= ctx.tables->Get_MaxLV_Unit()) return kLevel;
    const TUpgrade_UnitData* rec = ctx.tables->Get_TUpgrade_Unit(static_cast<int>(hero.lv));
    if (rec == nullptr) return kLevel;
    const std::vector<PriceInfo> prices = rec->GetPrices(*ctx.tables, static_cast<int>(*unit));
    if (!Holds(ctx.store, ctx.user, prices)) return kItem;
    ++hero.lv;
    if (!Pay(ctx.store, ctx.user, prices) || !SaveHero(ctx.store, ctx.user, *unit, hero) ||
        !CountMission(ctx, {EMissionType::Upgrade_Unit, *unit, 0, 0, 1}, ctx.Now()))
      return -2;
    return kDone;
  });
  return Finish(status, kDone, Values(kDone, {}));
}

/// "changeskin": [user, skin, 1 to put it on / 0 to take it off] -> [status]. Hero skins go on
/// the hero of their group; bunker and cannon skins on the bunker.
RuleAnswer ChangeSkin(const RuleContext& ctx) {
  using namespace skin_status;
  const std::optional<std::int64_t> idx = Int(ctx.data, 1);
  const std::optional<std::int64_t> on = Int(ctx.data, 2);
  const auto status = DecideInOneWrite(ctx, kWrong, [&](const PlayerAccount&, CharacterState& s) -> std::int64_t {
    if (!idx || !on || (*on != 0 && *on != 1)) return kWrong;
    const TSkinInfoData* skin = ctx.tables->Get_TSkinInfo(static_cast<int>(*idx));
    if (skin == nullptr) return kWrong;
    if (*on == 1 && s.skins.count(*idx) == 0) return kNotHeld;
    bool saved = false;
    if (skin->Type == ESkinType::Unit) {
      HeroRow hero = s.Hero(skin->Group);
      if (*on == 0 && hero.skin != *idx) return kWrong;
      hero.skin = *on == 1 ? *idx : 0;
      saved = SaveHero(ctx.store, ctx.user, skin->Group, hero);
    } else {
      std::int64_t& worn = skin->Type == ESkinType::Bunker ? s.bunker.bunkerSkin : s.bunker.cannonSkin;
      if (*on == 0 && worn != *idx) return kWrong;
      worn = *on == 1 ? *idx : 0;
      saved = SaveBunker(ctx.store, ctx.user, s.bunker);
    }
    return saved ? kDone : -2;
  });
  return Finish(status, kDone, Values(kDone, {}));
}

/// "changeskinskill": [user, 1 to put in / 0 to take out, kind (2: hero), slot, skin, skill]
/// -> [status].
RuleAnswer ChangeSkinSkill(const RuleContext& ctx) {
  using namespace skill_status;
  const std::optional<std::int64_t> put = Int(ctx.data, 1);
  const std::optional<std::int64_t> kind = Int(ctx.data, 2);
  const std::optional<std::int64_t> slot = Int(ctx.data, 3);
  const std::optional<std::int64_t> idx = Int(ctx.data, 4);
  const std::optional<std::int64_t> skill = Int(ctx.data, 5);
  const auto status = DecideInOneWrite(ctx, kOther, [&](const PlayerAccount&, const CharacterState& s) -> std::int64_t {
    if (!put || !kind || !slot || !idx || !skill || *kind != static_cast<std::int64_t>(ESkinType::Unit)) return kOther;
    if (*slot < 0 || *slot >= kSkinSkillSlots) return kSlot;
    if (*put == 0) return SaveSkinSkill(ctx.store, ctx.user, *slot, 0, 0) ? kDone : -2;
    if (*put != 1) return kOther;
    const TSkinInfoData* skin = ctx.tables->Get_TSkinInfo(static_cast<int>(*idx));
    if (skin == nullptr || skin->Type != ESkinType::Unit || s.skins.count(*idx) == 0) return kNoInfo;
    if (std::find(skin->Unit_Options.begin(), skin->Unit_Options.end(), *skill) == skin->Unit_Options.end())
      return kNoSkill;
    for (const auto& [other, worn] : s.skinSkills)
      if (other != *slot && worn.first == *idx) return kSlot;  // one skin sits in one slot
    return SaveSkinSkill(ctx.store, ctx.user, *slot, *idx, *skill) ? kDone : -2;
  });
  return Finish(status, kDone, Values(kDone, {}));
}

/// The leftover upgrade items of a skin at its top level, turned into the item's change.
GrantedItems ConvertLeftovers(const RuleContext& ctx, const TSkinInfoData& skin, bool* ok) {
  GrantedItems granted;
  const TItemInfoData* item = ctx.tables->Get_TItemInfo(skin.UpgradeItem);
  const std::int64_t left = ctx.store.ItemCount(ctx.user, skin.UpgradeItem);
  if (item == nullptr || !item->Change || left <= 0) return granted;
  granted.emplace_back(item->Change->Idx, left * item->Change->Cnt);
  *ok = ctx.store.AddItem(ctx.user, skin.UpgradeItem, -left) &&
        ctx.store.AddItem(ctx.user, granted.back().first, granted.back().second) &&
        CountGains(ctx, granted, ctx.Now());
  return granted;
}

/// "upskin": [user, kind, skin, level it rises from, 1 for the upgrade item / 2 for the second
/// price] -> [status]; at the top level the leftover upgrade items come back changed.
RuleAnswer UpSkin(const RuleContext& ctx) {
  using namespace skin_status;
  const std::optional<std::int64_t> kind = Int(ctx.data, 1);
  const std::optional<std::int64_t> idx = Int(ctx.data, 2);
  const std::optional<std::int64_t> from = Int(ctx.data, 3);
  const std::optional<std::int64_t> choice = Int(ctx.data, 4);
  GrantedItems granted;
  const auto status = DecideInOneWrite(ctx, kOther, [&](const PlayerAccount&, const CharacterState& s) -> std::int64_t {
    granted.clear();
    if (!kind || !idx || !from || !choice) return kOther;
    const TSkinInfoData* skin = ctx.tables->Get_TSkinInfo(static_cast<int>(*idx));
    if (skin == nullptr || static_cast<std::int64_t>(skin->Type) != *kind) return kNoSkin;
    const auto held = s.skins.find(*idx);
    if (held == s.skins.end()) return kNotHeld;
    const std::int64_t lv = held->second;
    if (*from != lv || lv >= skin->MaxLevel) return kLevel;
    const TUpgrade_SkinData* up = ctx.tables->Get_TUpgrade_Skin(skin->Grade, static_cast<int>(lv));
    if (up == nullptr) return kLevel;
    std::vector<PriceInfo> price;
    if (*choice == 1) {
      price.push_back(PriceInfo::Item(skin->UpgradeItem, up->Price));
    } else if (*choice == 2) {
      const std::optional<PriceInfo> second = up->GetPrice2(skin->Type);
      if (!second) return kOther;  // a second price this level does not have
      price.push_back(*second);
    } else {
      return kOther;
    }
    if (!Holds(ctx.store, ctx.user, price)) return kItem;
    if (!Pay(ctx.store, ctx.user, price) || !SaveSkin(ctx.store, ctx.user, *idx, lv + 1)) return -2;
    bool ok = true;
    if (lv + 1 >= skin->MaxLevel) granted = ConvertLeftovers(ctx, *skin, &ok);
    return ok ? kDone : -2;
  });
  if (status && *status == kItem) return RuleAnswer{kRetcdSkinItem, Values(kItem, {}), {}};
  return Finish(status, kDone, Values(kDone, {}), granted);
}

/// "unlockskin": [user, kind, skin] -> [status]; pays the upgrade items of level 0.
RuleAnswer UnlockSkin(const RuleContext& ctx) {
  using namespace skin_status;
  const std::optional<std::int64_t> kind = Int(ctx.data, 1);
  const std::optional<std::int64_t> idx = Int(ctx.data, 2);
  const auto status = DecideInOneWrite(ctx, kOther, [&](const PlayerAccount&, const CharacterState& s) -> std::int64_t {
    if (!kind || !idx) return kOther;
    const TSkinInfoData* skin = ctx.tables->Get_TSkinInfo(static_cast<int>(*idx));
    if (skin == nullptr || static_cast<std::int64_t>(skin->Type) != *kind) return kNoSkin;
    if (s.skins.count(*idx) > 0) return kLevel;  // held already: a repeated unlock
    const TUpgrade_SkinData* up = ctx.tables->Get_TUpgrade_Skin(skin->Grade, 0);
    if (up == nullptr) return kLevel;
    const std::vector<PriceInfo> price{PriceInfo::Item(skin->UpgradeItem, up->Price)};
    if (!Holds(ctx.store, ctx.user, price)) return kItem;
    return Pay(ctx.store, ctx.user, price) && SaveSkin(ctx.store, ctx.user, *idx, 1) ? kDone : -2;
  });
  if (status && *status == kItem) return RuleAnswer{kRetcdSkinItem, Values(kItem, {}), {}};
  return Finish(status, kDone, Values(kDone, {}));
}

/// "upbunker": [user, option] -> [status, bunker level, [steps of options 0-2]]. The request
/// names no level: the price and the steps are those of the level the server holds, read and
/// changed in this one write. The last step of a level raises the bunker and starts the next
/// level's steps from 0.
RuleAnswer UpBunker(const RuleContext& ctx) {
  using namespace bunker_status;
  const std::optional<std::int64_t> option = Int(ctx.data, 1);
  BunkerRow after;
  const auto status = DecideInOneWrite(ctx, kLevel, [&](const PlayerAccount&, CharacterState& s) -> std::int64_t {
    if (!option || *option < 0 || *option >= 3) return kLevel;
    const auto i = static_cast<std::size_t>(*option);
    const TUpgrade_BunkerData* rec = ctx.tables->Get_TUpgrade_Bunker(static_cast<int>(s.bunker.lv));
    if (rec == nullptr || s.bunker.up[i] >= rec->Cnt[i]) return kLevel;
    if (!Holds(ctx.store, ctx.user, rec->Price)) return kItem;
    ++s.bunker.up[i];
    bool full = true;
    for (std::size_t k = 0; k < s.bunker.up.size(); ++k) full = full && s.bunker.up[k] >= rec->Cnt[k];
    if (full && s.bunker.lv < ctx.tables->Get_MaxLV_Bunker()) {
      ++s.bunker.lv;
      s.bunker.up = {0, 0, 0};
    }
    after = s.bunker;
    return Pay(ctx.store, ctx.user, rec->Price) && SaveBunker(ctx.store, ctx.user, s.bunker) &&
                   CountMission(ctx, {EMissionType::Upgrade_Bunker, 0, 0, 0, 1}, ctx.Now())
               ? kDone
               : -2;
  });
  return Finish(status, kDone, [after](Packer& pk) {
    pk.pack_array(3);
    pk.pack(kDone);
    pk.pack(after.lv);
    pk.pack_array(3);
    for (const std::int64_t up : after.up) pk.pack(up);
  });
}

/// "upshield": [user, level it rises from] -> [status, level, plates 4000 held, plates 4002 held].
RuleAnswer UpShield(const RuleContext& ctx) {
  using namespace shield_status;
  const std::optional<std::int64_t> from = Int(ctx.data, 1);
  std::vector<std::int64_t> values;
  const auto status = DecideInOneWrite(ctx, kMismatch, [&](const PlayerAccount& account, const CharacterState& s) -> std::int64_t {
    if (!from) return kMismatch;
    if (IsLocked(ctx, s, account.lv, EContentType::HQ_Shield_Upgrade)) return kLock;
    if (*from != s.shieldLv) return kMismatch;
    if (s.shieldLv >= ctx.tables->Get_MaxLV_Shield()) return kMax;
    const TShieldUpgradeData* next = ctx.tables->Get_TShieldUpgrade(static_cast<int>(s.shieldLv + 1));
    if (next == nullptr) return kMax;
    const std::vector<PriceInfo> price{next->Price};
    if (!Holds(ctx.store, ctx.user, price)) return kItem;
    if (!Pay(ctx.store, ctx.user, price) || !SaveShield(ctx.store, ctx.user, s.shieldLv + 1) ||
        !CountMission(ctx, {EMissionType::UseItem, next->Price.Value, 0, 0, next->Price.Cnt}, ctx.Now()))
      return -2;
    values = {s.shieldLv + 1, ctx.store.ItemCount(ctx.user, kPlateUncommon), ctx.store.ItemCount(ctx.user, kPlateEpic)};
    return kDone;
  });
  return Finish(status, kDone, Values(kDone, values));
}

/// "upshieldskill": [user, skill, level it rises from] -> [status, level, plates 4001 held].
RuleAnswer UpShieldSkill(const RuleContext& ctx) {
  using namespace shield_status;
  const std::optional<std::int64_t> idx = Int(ctx.data, 1);
  const std::optional<std::int64_t> from = Int(ctx.data, 2);
  std::vector<std::int64_t> values;
  const auto status = DecideInOneWrite(ctx, kMismatch, [&](const PlayerAccount& account, const CharacterState& s) -> std::int64_t {
    if (!idx || !from) return kMismatch;
    const TShieldSkillData* skill = ctx.tables->Get_TShieldSkill(static_cast<int>(*idx));
    if (skill == nullptr || !skill->IsOpen(static_cast<int>(s.shieldLv)) ||
        IsLocked(ctx, s, account.lv, EContentType::HQ_Shield_Upgrade))
      return kLock;
    const std::int64_t lv = s.ShieldSkillLv(*idx);
    if (*from != lv) return kMismatch;
    if (lv >= ctx.tables->Get_MaxLV_ShieldSkill()) return kMax;
    const TShieldSkillUpgradeData* next = ctx.tables->Get_TShieldSkillUpgrade(static_cast<int>(lv + 1));
    if (next == nullptr) return kMax;
    const std::vector<PriceInfo> price{next->Price};
    if (!Holds(ctx.store, ctx.user, price)) return kItem;
    if (!Pay(ctx.store, ctx.user, price) || !SaveShieldSkill(ctx.store, ctx.user, *idx, lv + 1) ||
        !CountMission(ctx, {EMissionType::UseItem, next->Price.Value, 0, 0, next->Price.Cnt}, ctx.Now()))
      return -2;
    values = {lv + 1, ctx.store.ItemCount(ctx.user, kPlateRare)};
    return kDone;
  });
  return Finish(status, kDone, Values(kDone, values));
}

/// "character": [user] -> [equipment levels, deck presets].
RuleAnswer Character(const RuleContext& ctx) {
  std::optional<CharacterState> state;
  if (!ctx.store.Read([&] {
        state = LoadCharacters(ctx.store, ctx.user);
        return state.has_value();
      }))
    return Retcd(retcd::kErrorDb);
  RuleAnswer out;
  out.data = [state = std::move(*state)](Packer& pk) {
    pk.pack_array(2);
    PackEquipLevels(pk, state.equipment);
    PackDecks(pk, state);
  };
  return out;
}

/// The shop rows that open presets 4 to 6.
constexpr std::int64_t kPresetShopRows[kDeckPresets - kOpenDeckPresets] = {1, 2, 3};

/// Whether the player bought a shop row at least once.
bool IsShopRowBought(const RuleContext& ctx, std::int64_t shopIdx) {
  std::int64_t bought = 0;
  const bool ok = ctx.store.Statement("SELECT total_cnt FROM shop_buys WHERE user_no = ?1 AND shop_idx = ?2",
                                      {ctx.user, shopIdx}, [&](const SqlStatement& r) { bought = r.Int(0); });
  return ok && bought > 0;
}

/// A preset the player may use: the first ones always, the rest once their shop row was bought.
bool IsOpenPreset(const RuleContext& ctx, std::int64_t deck) {
  if (deck < 0 || deck >= kDeckPresets) return false;
  if (deck < kOpenDeckPresets) return true;
  return IsShopRowBought(ctx, kPresetShopRows[deck - kOpenDeckPresets]);
}

/// The last chip socket of each position opens with one buy of shop row 44 + the position.
constexpr std::int64_t kBoughtSocketShopBase = 44;

/// Whether a chip may go into socket `slot` (0-based) of position `pos`.
bool IsOpenSocket(const RuleContext& ctx, std::int64_t pos, std::int64_t slot) {
  return slot < kChipSockets - 1 || IsShopRowBought(ctx, kBoughtSocketShopBase + pos);
}

/// "changedeck": [user, preset now, preset before] -> [status]; a repeat of a done switch is done.
RuleAnswer ChangeDeck(const RuleContext& ctx) {
  using namespace deck_status;
  const std::optional<std::int64_t> now = Int(ctx.data, 1);
  const auto status = DecideInOneWrite(ctx, kRefused, [&](const PlayerAccount&, const CharacterState&) -> std::int64_t {
    if (!now || !IsOpenPreset(ctx, *now)) return kRefused;
    return SaveDeckChoice(ctx.store, ctx.user, *now) ? kDone : -2;
  });
  return Finish(status, kDone, Values(kDone, {}));
}

/// "changeequip": [user, preset, position, item, serial] -> [status]. The position's base piece
/// (or item 0) clears the position; any other piece must be held and fit the position.
RuleAnswer ChangeEquip(const RuleContext& ctx) {
  using namespace deck_status;
  const std::optional<std::int64_t> deck = Int(ctx.data, 1);
  const std::optional<std::int64_t> pos = Int(ctx.data, 2);
  const std::optional<std::int64_t> item = Int(ctx.data, 3);
  const std::optional<std::int64_t> seq = Int(ctx.data, 4);
  const auto status = DecideInOneWrite(ctx, kRefused, [&](const PlayerAccount&, const CharacterState&) -> std::int64_t {
    if (!deck || !pos || !item || !seq || !IsOpenPreset(ctx, *deck) || *pos < 1 || *pos > kEquipPositions) return kRefused;
    if (*item <= 0 || *item == GameValue::GetBaseEquipItemIdx(static_cast<int>(*pos)))
      return SaveDeckEquip(ctx.store, ctx.user, *deck, *pos, 0, 0) ? kDone : -2;
    const TItemInfoData* info = ctx.tables->Get_TItemInfo(static_cast<int>(*item));
    // This server keeps pieces as counts: every piece it gave has serial 0.
    if (info == nullptr || info->Type != EItemType::Equip || info->Value[0] != *pos || *seq != 0 ||
        ctx.store.ItemCount(ctx.user, *item) <= 0)
      return kRefused;
    return SaveDeckEquip(ctx.store, ctx.user, *deck, *pos, *item, *seq) ? kDone : -2;
  });
  return Finish(status, kDone, Values(kDone, {}));
}

/// "changechip": [user, preset, position, socket + 1, chip or 0] -> [status]. A chip must be
/// held as many times as the preset wears it, fit the position and go into an open socket (the
/// last one is bought); any socket may be emptied.
RuleAnswer ChangeChip(const RuleContext& ctx) {
  using namespace deck_status;
  const std::optional<std::int64_t> deck = Int(ctx.data, 1);
  const std::optional<std::int64_t> pos = Int(ctx.data, 2);
  const std::optional<std::int64_t> socket = Int(ctx.data, 3);
  const std::optional<std::int64_t> chip = Int(ctx.data, 4);
  const auto status = DecideInOneWrite(ctx, kRefused, [&](const PlayerAccount&, const CharacterState& s) -> std::int64_t {
    if (!deck || !pos || !socket || !chip || !IsOpenPreset(ctx, *deck) || *pos < 1 || *pos > kEquipPositions ||
        *socket < 1 || *socket > kChipSockets)
      return kRefused;
    const std::int64_t slot = *socket - 1;
    if (*chip <= 0) return SaveDeckChip(ctx.store, ctx.user, *deck, *pos, slot, 0) ? kDone : -2;
    const TItemInfoData* info = ctx.tables->Get_TItemInfo(static_cast<int>(*chip));
    if (info == nullptr || info->Type != EItemType::Chip || info->Value[0] != *pos) return kRefused;
    if (!IsOpenSocket(ctx, *pos, slot)) return kRefused;
    std::int64_t worn = 1;
    if (const auto d = s.decks.find(*deck); d != s.decks.end())
      for (const auto& [where, other] : d->second.chips)
        if (other == *chip && where != std::pair{*pos, slot}) ++worn;
    if (ctx.store.ItemCount(ctx.user, *chip) < worn) return kRefused;
    return SaveDeckChip(ctx.store, ctx.user, *deck, *pos, slot, *chip) &&
                   CountMission(ctx, {EMissionType::Equip_Chip, 0, 0, 0, 1}, ctx.Now())
               ? kDone
               : -2;
  });
  return Finish(status, kDone, Values(kDone, {}));
}

/// "items": [user, item or 0 for all] -> the item list (the held count of one item, or every
/// one); the energy as it stands now, settled first when that changes it.
RuleAnswer Items(const RuleContext& ctx) {
  const std::optional<std::int64_t> idx = Int(ctx.data, 1);
  if (!idx || *idx < 0) return Retcd(retcd::kErrorParam);
  const std::int64_t now = ctx.Now();
  std::map<std::int64_t, std::int64_t> items;
  std::optional<EquipmentState> equipment;
  std::int64_t energyTime = now;
  auto read = [&] {
    equipment = LoadEquipment(ctx.store, ctx.user);
    if (*idx == 0) {
      items = ctx.store.Items(ctx.user);
    } else {
      items.clear();
      items[*idx] = ctx.store.ItemCount(ctx.user, *idx);
    }
  };
  bool settled = false;
  bool ok = ctx.store.Read([&] {
    const std::optional<RechargeState> energy = EnergyWithoutWrite(ctx.store, ctx.tables, ctx.user, now);
    if (!energy) return true;
    settled = true;
    energyTime = energy->time;
    read();
    return true;
  });
  if (ok && !settled)
    ok = ctx.store.Write([&] {
      if (!SettleEnergy(ctx.store, ctx.tables, ctx.user, now)) return false;
      energyTime = ctx.store.ItemTime(ctx.user, kItemEnergy).value_or(now);
      read();
      return true;
    });
  if (!ok || !equipment) return Retcd(retcd::kErrorDb);
  RuleAnswer out;
  out.data = [tables = ctx.tables, items = std::move(items), energyTime, equipment = std::move(*equipment)](Packer& pk) {
    PackItemList(pk, tables, items, energyTime, &equipment);
  };
  return out;
}

// The area's registration in the request table.
constexpr RuleRow kRows[] = {
    {"character.php", "upunit", RuleAccess::Player, UpUnit},
    {"character.php", "changeskin", RuleAccess::Player, ChangeSkin},
    {"character.php", "changeskinskill", RuleAccess::Player, ChangeSkinSkill},
    {"character.php", "upskin", RuleAccess::Player, UpSkin},
    {"character.php", "unlockskin", RuleAccess::Player, UnlockSkin},
    {"character.php", "upbunker", RuleAccess::Player, UpBunker},
    {"character.php", "upshield", RuleAccess::Player, UpShield},
    {"character.php", "upshieldskill", RuleAccess::Player, UpShieldSkill},
    {"character.php", "character", RuleAccess::Player, Character},
    {"character.php", "changedeck", RuleAccess::Player, ChangeDeck},
    {"character.php", "changeequip", RuleAccess::Player, ChangeEquip},
    {"character.php", "changechip", RuleAccess::Player, ChangeChip},
    {"user.php", "items", RuleAccess::Player, Items},
};

}  // namespace

std::span<const RuleRow> CharacterRules() { return kRows; }

}  // namespace bunker_server
