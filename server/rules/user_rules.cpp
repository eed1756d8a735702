#include "server/rules/user_rules.h"

#include "server/player_store.h"
#include "server/rules/character_state.h"
#include "server/rules/energy_settle.h"
#include "server/rules/missions_rules.h"
#include "server/rules/profile_rules.h"
#include "server/rules/shop_rules.h"
#include "server/rules/stages_rules.h"
#include "server/rules/timedeal_rules.h"
#include "tables/tool_data.h"

namespace bunker_server {
namespace {

/// "conf": the configuration map.
RuleAnswer UserConfig(const RuleContext& ctx) {
  RuleAnswer out;
  out.data = [config = ctx.config](Packer& pk) {
    pk.pack_map(static_cast<uint32_t>(config.size()));
    for (const auto& [k, v] : config) {
      PackText(pk, k);
      PackText(pk, v);
    }
  };
  return out;
}

/// "playinfo": [user] -> the thirteen positions of the full user read.
RuleAnswer UserPlayInfo(const RuleContext& ctx) {
  PlayerStore& store = ctx.store;
  const std::int64_t now = ctx.Now();
  std::optional<PlayerAccount> account;
  std::int64_t energyTime = now;
  std::vector<StageProgress> stages;
  std::vector<StageClear> clears;
  std::map<std::int64_t, std::int64_t> items;
  std::optional<CharacterState> characters;
  std::vector<ShopBuy> buys;
  std::pair<std::int64_t, std::int64_t> profile{0, 0};
  std::int64_t iapCount = 0;
  std::vector<TimeDealWindow> deals;
  // Everything answered is read in one transaction: the answer is one state. A read that finds
  // the energy settled as it stands answers without a write; else the energy is settled and
  // everything read again in one write.
  bool settled = false;
  bool ok = store.Read([&] {
    account = store.GetPlayer(ctx.user);
    if (!account) return true;
    const std::optional<RechargeState> energy = EnergyWithoutWrite(store, ctx.tables, ctx.user, now);
    if (!energy) return true;
    settled = true;
    energyTime = energy->time;
    stages = store.Stages(ctx.user);
    clears = store.Clears(ctx.user);
    items = store.Items(ctx.user);
    characters = LoadCharacters(store, ctx.user);
    buys = ShopBuysOf(ctx, now);
    profile = ProfileOf(store, ctx.user);
    iapCount = StorePurchases(store, ctx.user);
    deals = TimeDealsOf(store, ctx.user);
    return characters.has_value();
  });
  if (ok && account && !settled)
    ok = store.Write([&] {
      account = store.GetPlayer(ctx.user);
      if (!account) return true;
      if (!SettleEnergy(store, ctx.tables, ctx.user, now)) return false;
      energyTime = store.ItemTime(ctx.user, kItemEnergy).value_or(now);
      stages = store.Stages(ctx.user);
      clears = store.Clears(ctx.user);
      items = store.Items(ctx.user);
      characters = LoadCharacters(store, ctx.user);
      buys = ShopBuysOf(ctx, now);
      profile = ProfileOf(store, ctx.user);
      iapCount = StorePurchases(store, ctx.user);
      deals = TimeDealsOf(store, ctx.user);
      return characters.has_value();
    });
  if (!ok) return Retcd(retcd::kErrorDb);
  if (!account) return Retcd(retcd::kErrorNoUser);
  RuleAnswer out;
  out.data = [account = *account, energyTime, stages = std::move(stages), clears = std::move(clears),
              items = std::move(items), characters = std::move(characters), tables = ctx.tables,
              buys = std::move(buys), profile, iapCount, deals = std::move(deals)](Packer& pk) {
    pk.pack_array(13);
    pk.pack_map(6);  // 0: the user record, read by name
    PackText(pk, "lvl");
    pk.pack(account.lv);
    PackText(pk, "nickname");
    PackText(pk, account.nickname);
    PackText(pk, "change_nick");
    pk.pack(account.nickChanges > 0 ? 1 : 0);
    PackText(pk, "profile_icon");
    pk.pack(profile.first);
    PackText(pk, "profile_frame");
    pk.pack(profile.second);
    PackText(pk, "iap_count");
    pk.pack(iapCount);
    PackBunker(pk, *characters);          // 1
    PackShield(pk, *characters, tables);  // 2
    PackHeroes(pk, *characters);          // 3
    PackSkins(pk, *characters);           // 4
    PackSkinSkills(pk, *characters);      // 5
    PackEquipLevels(pk, characters->equipment);  // 6
    PackDecks(pk, *characters);           // 7
    PackStages(pk, stages);               // 8
    PackClears(pk, clears);               // 9
    PackItemList(pk, tables, items, energyTime, &characters->equipment);  // 10
    PackShopBuys(pk, buys);               // 11: purchases
    PackTimeDeals(pk, deals);             // 12: time deals
  };
  return out;
}

/// "levelup": [user] -> [level, experience left]; each level reached grants its rewards.
RuleAnswer UserLevelUp(const RuleContext& ctx) {
  PlayerStore& store = ctx.store;
  const ToolData* tables = ctx.tables;
  bool found = false;
  std::int64_t lv = 0;
  std::int64_t exp = 0;
  GrantedItems granted;
  // The experience pays levels from the same table as the client: a level is gained when the
  // experience reaches its requirement. A check that reaches no new level only reads.
  bool rises = false;
  if (!store.Read([&] {
        const std::optional<PlayerAccount> row = store.GetPlayer(ctx.user);
        if (!row) return true;
        found = true;
        lv = row->lv;
        exp = store.ItemCount(ctx.user, kItemExp);
        const TUserLVInfoData* rec =
            tables && lv < tables->Get_UserMaxLV() ? tables->Get_TUserLVInfo(static_cast<int>(lv)) : nullptr;
        rises = rec != nullptr && rec->Exp > 0 && exp >= rec->Exp;
        return true;
      }))
    return Retcd(retcd::kErrorDb);
  if (!found) return Retcd(retcd::kErrorNoUser);
  if (rises) found = false;  // the write reads the player again
  const bool ok = !rises || store.Write([&] {
    const std::optional<PlayerAccount> row = store.GetPlayer(ctx.user);
    if (!row) return true;
    found = true;
    lv = row->lv;
    // A granted energy adds to the recharge up to now, as on the client.
    if (!SettleEnergy(store, tables, ctx.user, ctx.Now())) return false;
    const std::int64_t held = store.ItemCount(ctx.user, kItemExp);
    exp = held;
    const int maxLv = tables ? tables->Get_UserMaxLV() : 0;
    while (tables && lv < maxLv) {
      const TUserLVInfoData* rec = tables->Get_TUserLVInfo(static_cast<int>(lv));
      if (rec == nullptr || rec->Exp <= 0 || exp < rec->Exp) break;
      exp -= rec->Exp;
      ++lv;
    }
    if (lv == row->lv) return true;
    // Each level reached grants its row's rewards.
    for (std::int64_t reached = row->lv + 1; reached <= lv; ++reached)
      if (const TUserLVInfoData* rec = tables->Get_TUserLVInfo(static_cast<int>(reached))) {
        const GrantedItems items = ItemsOf(rec->Reward);
        granted.insert(granted.end(), items.begin(), items.end());
      }
    for (const auto& [itemIdx, cnt] : granted)
      if (!store.AddItem(ctx.user, itemIdx, cnt)) return false;
    if (!CountGains(ctx, granted, ctx.Now())) return false;
    return store.SetLevel(ctx.user, lv) && store.AddItem(ctx.user, kItemExp, exp - held);
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  if (!found) return Retcd(retcd::kErrorNoUser);
  RuleAnswer out;
  out.data = [lv, exp](Packer& pk) {
    pk.pack_array(2);
    pk.pack(lv);
    pk.pack(exp);
  };
  out.items = std::move(granted);
  return out;
}

// The area's registration in the request table.
constexpr RuleRow kRows[] = {
    {"user.php", "conf", RuleAccess::Anyone, UserConfig},
    {"user.php", "playinfo", RuleAccess::Player, UserPlayInfo},
    {"user.php", "levelup", RuleAccess::Player, UserLevelUp},
};

}  // namespace

std::span<const RuleRow> UserRules() { return kRows; }

}  // namespace bunker_server
