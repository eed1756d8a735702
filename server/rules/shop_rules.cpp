#include "server/rules/shop_rules.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "server/player_store.h"
#include "server/rules/energy_settle.h"
#include "server/rules/gacha_draw.h"
#include "server/rules/missions_rules.h"
#include "server/rules/rule_keys.h"
#include "server/rules/rule_params.h"
#include "server/rules/shop_membership.h"
#include "server/rules/timedeal_rules.h"
#include "server/sql.h"
#include "tables/shop_buy_rule.h"
#include "tables/tool_data.h"

namespace bunker_server {
namespace {

/// The shop's outcomes, data[0] of a buy's answer. The client reads 1 as done, 2 as "your buy
/// records are out of date" (it reloads them) and anything else as a refusal.
namespace outcome {
inline constexpr std::int64_t kBought = 1;
inline constexpr std::int64_t kStaleRecords = 2;  ///< at the limit, waiting, or none left today
inline constexpr std::int64_t kRefused = 3;       ///< unknown or closed row, store row, bad count, price short
}  // namespace outcome

/// Draws at most in one multi-buy.
constexpr std::int64_t kMaxDraws = 100;

// --- The shop's table --------------------------------------------------------------------------

std::optional<std::vector<ShopBuy>> ShopBuysIn(PlayerStore& store, std::int64_t user, std::optional<std::int64_t> idx) {
  std::vector<ShopBuy> out;
  const auto take = [&](const SqlStatement& st) { out.push_back({st.Int(0), st.Int(1), st.Int(2), st.Int(3)}); };
  const bool ok =
      idx ? store.Statement("SELECT shop_idx, cnt, btime, total_cnt FROM shop_buys WHERE user_no = ?1 AND shop_idx = ?2",
                            {user, *idx}, take)
          : store.Statement("SELECT shop_idx, cnt, btime, total_cnt FROM shop_buys WHERE user_no = ?1 ORDER BY shop_idx",
                            {user}, take);
  if (!ok) return std::nullopt;
  return out;
}

/// The record of one row: nothing when never bought; a failed read fails the transaction.
std::optional<ShopBuy> GetShopBuy(PlayerStore& store, std::int64_t user, std::int64_t idx) {
  const std::optional<std::vector<ShopBuy>> found = ShopBuysIn(store, user, idx);
  if (!found || found->empty()) return std::nullopt;
  return found->front();
}

bool SetShopBuy(PlayerStore& store, std::int64_t user, const ShopBuy& b) {
  return store.Statement(
      "INSERT INTO shop_buys(user_no, shop_idx, cnt, btime, total_cnt) VALUES(?1, ?2, ?3, ?4, ?5) "
      "ON CONFLICT(user_no, shop_idx) DO UPDATE SET cnt = excluded.cnt, btime = excluded.btime, "
      "total_cnt = excluded.total_cnt",
      {user, b.shop_idx, b.cnt, b.btime, b.total_cnt});
}

// --- Rules ---------------------------------------------------------------------------------------

/// A whole number of the configuration (0 when absent or not one).
std::int64_t ConfigInt(const RuleContext& ctx, const std::string& key) {
  const auto it = ctx.config.find(key);
  if (it == ctx.config.end()) return 0;
  std::int64_t out = 0;
  const std::string& text = it->second;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() ? out : 0;
}

/// The daily reset's offset after UTC midnight, from the configured reset hour.
std::int64_t ResetMs(const RuleContext& ctx) {
  return std::clamp<std::int64_t>(ConfigInt(ctx, "DAILY_RESET_HOUR"), 0, 23) * 3'600'000;
}

bool IsDrawGroup(EShopGroupType group) {
  return group == EShopGroupType::Gacha || group == EShopGroupType::LuckyDraw_Gacha;
}

/// The gem-energy row keeps the buys left today, counting down from the row's first value.
bool CountsDown(const TShopInfoData& row) { return row.m_Idx == static_cast<int>(EShopIdx::Energy_Cash); }

/// The buys left today of a counting-down row: its daily allowance again once the day's reset
/// lies after the last buy.
std::int64_t LeftToday(const TShopInfoData& row, const std::optional<ShopBuy>& rec, std::int64_t now,
                       std::int64_t resetMs) {
  if (!rec || rec->btime < TimeInitInfo::DayReset(now, resetMs)) return std::max(row.m_Values[0], 0);
  return rec->cnt;
}

/// Why a row cannot be bought `cnt` times at `now` from its record; nothing when it can.
std::optional<std::int64_t> BuyRefusal(const TShopInfoData& row, const std::optional<ShopBuy>& rec, std::int64_t cnt,
                                      std::int64_t now, std::int64_t resetMs) {
  if (CountsDown(row)) return LeftToday(row, rec, now, resetMs) >= cnt ? std::nullopt : std::optional(outcome::kStaleRecords);
  const shop_buy_rule::Record r{rec ? static_cast<std::int32_t>(rec->cnt) : 0, rec ? rec->btime : 0};
  if (shop_buy_rule::RemainingTime(&row, r, now, resetMs) > 0) return outcome::kStaleRecords;
  if (row.Limit > 0 && shop_buy_rule::CountedBuys(&row, r, now, resetMs) + cnt > row.Limit) return outcome::kStaleRecords;
  return std::nullopt;
}

/// The record after `cnt` buys at `now`.
ShopBuy Booked(const TShopInfoData& row, const std::optional<ShopBuy>& rec, std::int64_t cnt, std::int64_t now,
               std::int64_t resetMs) {
  ShopBuy out = rec.value_or(ShopBuy{row.m_Idx, 0, 0, 0});
  if (CountsDown(row)) {
    out.cnt = LeftToday(row, rec, now, resetMs) - cnt;
  } else {
    const shop_buy_rule::Record r{static_cast<std::int32_t>(out.cnt), out.btime};
    out.cnt = shop_buy_rule::CountedBuys(&row, r, now, resetMs) + cnt;
  }
  out.btime = now;
  out.total_cnt += cnt;
  return out;
}

/// The buys that price the next one: the counted buys of the record, as the client counts them.
std::int32_t PricedBuys(const TShopInfoData& row, const std::optional<ShopBuy>& rec, std::int64_t now,
                        std::int64_t resetMs) {
  if (!rec) return CountsDown(row) ? std::max(row.m_Values[0], 0) : 0;
  return shop_buy_rule::CountedBuys(&row, {static_cast<std::int32_t>(rec->cnt), rec->btime}, now, resetMs);
}

}  // namespace

std::int64_t StorePurchases(PlayerStore& store, std::int64_t user) {
  std::int64_t out = 0;
  store.Statement("SELECT iap_count FROM users WHERE user_no = ?1", {user},
                  [&](const SqlStatement& st) { out = st.Int(0); });
  return out;
}

namespace {

/// Counts a booked buy of `row` as the player's missions count it: the row's group and index.
bool CountStoreBuy(const RuleContext& ctx, const TShopInfoData& row, std::int64_t cnt, std::int64_t now) {
  return CountMission(ctx, {EMissionType::StoreBuy, static_cast<std::int64_t>(row.m_Group), row.m_Idx, 0, cnt}, now);
}

/// Pays `cnt` buys of `row` priced by its own price, grants the reward and books the record, all
/// inside the caller's write. The outcome, or nothing when a statement failed.
std::optional<std::int64_t> BuyInWrite(const RuleContext& ctx, const TShopInfoData& row, std::int64_t cnt,
                                       std::int64_t pick, std::int64_t now, std::mt19937_64& rng, GrantedItems& granted) {
  PlayerStore& store = ctx.store;
  // The first-purchase reward is for a player who has bought in the store, and for no one else.
  if (row.m_Idx == static_cast<int>(EShopIdx::FirstPay) && StorePurchases(store, ctx.user) <= 0) return outcome::kRefused;
  // A time deal is sold only inside the sale window the server keeps for it.
  if (!TimeDealOnSale(ctx, row, now)) return outcome::kRefused;
  // A membership's daily claim, and its lifetime goods, follow the membership the server keeps.
  bool readFailed = false;
  if (MembershipRefused(ctx, row, now, readFailed)) return outcome::kRefused;
  if (readFailed) return std::nullopt;
  const std::int64_t resetMs = ResetMs(ctx);
  const std::optional<ShopBuy> rec = GetShopBuy(store, ctx.user, row.m_Idx);
  if (const auto refusal = BuyRefusal(row, rec, cnt, now, resetMs)) return *refusal;
  if (row.m_Price.Type == EPriceType::Item) {
    const std::int64_t price =
        row.m_Price.GetPrice(PricedBuys(row, rec, now, resetMs), static_cast<std::int32_t>(cnt));
    if (price < 0 || store.ItemCount(ctx.user, row.m_Price.Value) < price) return outcome::kRefused;
    if (price > 0 && !store.AddItem(ctx.user, row.m_Price.Value, -price)) return std::nullopt;
  }
  const std::optional<PlayerAccount> account = store.GetPlayer(ctx.user);
  Grant grant;
  // A row that grants nothing itself (a deck preset, a name change) is only booked.
  if (row.Reward.Type != ERewardType::None)
    AddReward(*ctx.tables, row.Reward, cnt, account ? account->lv : 1, pick, rng, grant);
  if (!grant.ok) return outcome::kRefused;
  // Granted energy adds to the recharge up to now, as on the client.
  if (!SettleEnergy(store, ctx.tables, ctx.user, now)) return std::nullopt;
  for (const auto& [idx, n] : grant.items)
    if (n > 0 && !StoreGrantedItem(store, ctx.tables, ctx.user, idx, n, now)) return std::nullopt;
  if (!CountGains(ctx, grant.items, now)) return std::nullopt;
  if (!SetShopBuy(store, ctx.user, Booked(row, rec, cnt, now, resetMs)) || !CountStoreBuy(ctx, row, cnt, now))
    return std::nullopt;
  granted.insert(granted.end(), grant.items.begin(), grant.items.end());
  return outcome::kBought;
}

}  // namespace

std::optional<std::int64_t> BookPaidBuy(const RuleContext& ctx, const TShopInfoData& row, const TShopInfoData& priceRow,
                                        std::int64_t now) {
  PlayerStore& store = ctx.store;
  const std::int64_t resetMs = ResetMs(ctx);
  const std::optional<ShopBuy> rec = GetShopBuy(store, ctx.user, row.m_Idx);
  if (BuyRefusal(row, rec, 1, now, resetMs)) return kBookAtLimit;
  // Energy recharged up to now counts towards an energy price.
  if (!SettleEnergy(store, ctx.tables, ctx.user, now)) return std::nullopt;
  if (priceRow.m_Price.Type == EPriceType::Item) {
    // The row's own price rises with its buys; a shared price is the other row's base count, as
    // the client spends it.
    const std::int64_t price = priceRow.m_Idx == row.m_Idx
                                   ? row.m_Price.GetPrice(PricedBuys(row, rec, now, resetMs), 1)
                                   : priceRow.m_Price.Cnt;
    if (price < 0 || store.ItemCount(ctx.user, priceRow.m_Price.Value) < price) return kBookPriceShort;
    if (price > 0 && !store.AddItem(ctx.user, priceRow.m_Price.Value, -price)) return std::nullopt;
  }
  if (!SetShopBuy(store, ctx.user, Booked(row, rec, 1, now, resetMs)) || !CountStoreBuy(ctx, row, 1, now))
    return std::nullopt;
  // A row paid by an advert (the advert fast patrol) counts the advert watched.
  if (row.m_Price.Type == EPriceType::ADs && !CountMission(ctx, {EMissionType::Ads, 0, 0, 0, 1}, now))
    return std::nullopt;
  return kBookDone;
}

std::optional<std::int64_t> BookBuyAt(const RuleContext& ctx, const TShopInfoData& row, const PriceInfo& price,
                                      std::int32_t cnt, std::int32_t buysAfter, std::int64_t now) {
  PlayerStore& store = ctx.store;
  const std::int64_t resetMs = ResetMs(ctx);
  const std::optional<ShopBuy> rec = GetShopBuy(store, ctx.user, row.m_Idx);
  if (BuyRefusal(row, rec, 1, now, resetMs)) return kBookAtLimit;
  if (!SettleEnergy(store, ctx.tables, ctx.user, now)) return std::nullopt;
  if (price.Type == EPriceType::Item) {
    const std::int64_t pay = price.GetPrice(PricedBuys(row, rec, now, resetMs) + buysAfter, cnt);
    if (pay < 0 || store.ItemCount(ctx.user, price.Value) < pay) return kBookPriceShort;
    if (pay > 0 && !store.AddItem(ctx.user, price.Value, -pay)) return std::nullopt;
  }
  if (!SetShopBuy(store, ctx.user, Booked(row, rec, 1, now, resetMs)) || !CountStoreBuy(ctx, row, 1, now))
    return std::nullopt;
  return kBookDone;
}

namespace {

/// A row this server sells for in-game prices: known, not a store row.
const TShopInfoData* SoldRow(const RuleContext& ctx, std::optional<std::int64_t> idx) {
  if (ctx.tables == nullptr || !idx || *idx <= 0 || *idx > std::numeric_limits<int>::max()) return nullptr;
  const TShopInfoData* row = ctx.tables->GetShopInfo(static_cast<int>(*idx));
  if (row == nullptr || row->m_Price.Type == EPriceType::IAP) return nullptr;
  return row;
}

/// "shop": [user] -> the buy records.
RuleAnswer ShopBuyRecords(const RuleContext& ctx) {
  const std::int64_t now = ctx.Now();
  std::vector<ShopBuy> buys;
  if (!ctx.store.Read([&] {
        buys = ShopBuysOf(ctx, now);
        return true;
      }))
    return Retcd(retcd::kErrorDb);
  RuleAnswer out;
  out.data = [buys = std::move(buys)](Packer& pk) { PackShopBuys(pk, buys); };
  return out;
}

/// "shopbuy": [user, idx, market, pick?] -> [1] and the granted items | [2 records out of date |
/// 3 refused]. A store row is never bought here: its purchase belongs to the store.
RuleAnswer ShopBuyOne(const RuleContext& ctx) {
  const TShopInfoData* row = SoldRow(ctx, Int(ctx.data, 1));
  std::int64_t pick = 0;
  if (ctx.data.size() > 3) {
    const std::optional<std::int64_t> p = Int(ctx.data, 3);
    if (!p || *p <= 0) return Outcome(outcome::kRefused);
    pick = *p;
  }
  if (row == nullptr || (pick > 0 && row->Reward.Type != ERewardType::Gacha)) {
    engine::Log::Info("[Server] player {}: no shop row to buy", ctx.user);
    return Outcome(outcome::kRefused);
  }
  const std::int64_t now = ctx.Now();
  std::mt19937_64 rng = DrawSource();
  std::int64_t code = outcome::kRefused;
  bool failed = false;
  GrantedItems granted;
  const bool ok = ctx.store.Write([&] {
    const std::optional<std::int64_t> done = BuyInWrite(ctx, *row, 1, pick, now, rng, granted);
    failed = !done;
    code = done.value_or(outcome::kRefused);
    // A row paid by an advert counts the advert watched.
    failed = failed || (code == outcome::kBought && row->m_Price.Type == EPriceType::ADs &&
                        !CountMission(ctx, {EMissionType::Ads, 0, 0, 0, 1}, now));
    return code == outcome::kBought && !failed;
  });
  if (failed || (!ok && code == outcome::kBought)) return Retcd(retcd::kErrorDb);
  if (code != outcome::kBought) {
    engine::Log::Info("[Server] player {}: shop row {} refused ({})", ctx.user, row->m_Idx, code);
    return Outcome(code);
  }
  return Outcome(outcome::kBought, std::move(granted));
}

/// "shopgbuy": [user, [[idx, cnt], ...], market] -> [1] and the granted items | [2 | 3]. Only draw
/// rows, each named once; the whole list is bought in one write or not at all.
RuleAnswer ShopMultiBuy(const RuleContext& ctx) {
  const nlohmann::json& list = List(ctx.data, 1);
  if (list.empty()) return Outcome(outcome::kRefused);
  std::vector<std::pair<const TShopInfoData*, std::int64_t>> entries;
  std::set<int> seen;
  std::int64_t draws = 0;
  for (const nlohmann::json& e : list) {
    const TShopInfoData* row = SoldRow(ctx, Int(e, 0));
    const std::optional<std::int64_t> cnt = Int(e, 1);
    if (row == nullptr || !IsDrawGroup(row->m_Group) || !cnt || *cnt < 1 || *cnt > kMaxDraws ||
        !seen.insert(row->m_Idx).second)
      return Outcome(outcome::kRefused);
    // An advert pays for one draw only.
    if (row->m_Price.Type == EPriceType::ADs && *cnt != 1) return Outcome(outcome::kRefused);
    draws += *cnt;
    entries.emplace_back(row, *cnt);
  }
  if (draws > kMaxDraws) return Outcome(outcome::kRefused);
  const std::int64_t now = ctx.Now();
  std::mt19937_64 rng = DrawSource();
  std::int64_t code = outcome::kRefused;
  bool failed = false;
  GrantedItems granted;
  const bool ok = ctx.store.Write([&] {
    for (const auto& [row, cnt] : entries) {
      const std::optional<std::int64_t> done = BuyInWrite(ctx, *row, cnt, 0, now, rng, granted);
      failed = !done;
      code = done.value_or(outcome::kRefused);
      if (failed || code != outcome::kBought) return false;
    }
    // The boxes opened count under the first row's group value; an advert draw counts its advert.
    const TShopInfoData& first = *entries.front().first;
    const bool advert = first.m_Price.Type == EPriceType::ADs;
    failed = (advert && !CountMission(ctx, {EMissionType::Ads, 0, 0, 0, 1}, now)) ||
             !CountMission(ctx, {EMissionType::Gacha_Box, first.m_GroupValue, 0, 0, advert ? 1 : draws}, now);
    return !failed;
  });
  if (failed || (!ok && code == outcome::kBought)) return Retcd(retcd::kErrorDb);
  if (code != outcome::kBought) return Outcome(code);
  return Outcome(outcome::kBought, std::move(granted));
}

/// "pidlist": [user] -> [[product id, 0, idx], ...] for every store row of the tables.
RuleAnswer ShopProductIds(const RuleContext& ctx) {
  std::vector<std::pair<std::string, int>> ids;
  if (ctx.tables != nullptr)
    for (const TShopInfoData* row : ctx.tables->GetAllShopInfos())
      if (row != nullptr && row->m_Price.Type == EPriceType::IAP) ids.emplace_back(fmt::format("bunker.shop.{}", row->m_Idx), row->m_Idx);
  RuleAnswer out;
  out.data = [ids = std::move(ids)](Packer& pk) {
    pk.pack_array(static_cast<uint32_t>(ids.size()));
    for (const auto& [pid, idx] : ids) {
      pk.pack_array(3);
      PackText(pk, pid);
      pk.pack(0);
      pk.pack(idx);
    }
  };
  return out;
}

// The area's registration in the request table.
constexpr RuleRow kRows[] = {
    {"payment.php", "shop", RuleAccess::Player, ShopBuyRecords},
    {"payment.php", "shopbuy", RuleAccess::Player, ShopBuyOne},
    {"payment.php", "shopgbuy", RuleAccess::Player, ShopMultiBuy},
    {"payment.php", "pidlist", RuleAccess::Player, ShopProductIds},
};

}  // namespace

std::span<const RuleRow> ShopRules() { return kRows; }

std::vector<ShopBuy> ShopBuysOf(const RuleContext& ctx, std::int64_t now) {
  std::vector<ShopBuy> buys = ShopBuysIn(ctx.store, ctx.user, std::nullopt).value_or(std::vector<ShopBuy>{});
  const TShopInfoData* energy = ctx.tables != nullptr ? ctx.tables->GetShopInfo(EShopIdx::Energy_Cash) : nullptr;
  if (energy == nullptr) return buys;
  const auto it = std::find_if(buys.begin(), buys.end(), [&](const ShopBuy& b) { return b.shop_idx == energy->m_Idx; });
  std::optional<ShopBuy> rec;
  if (it != buys.end()) rec = *it;
  ShopBuy shown = rec.value_or(ShopBuy{energy->m_Idx, 0, 0, 0});
  shown.cnt = LeftToday(*energy, rec, now, ResetMs(ctx));
  if (it != buys.end())
    *it = shown;
  else
    buys.push_back(shown);
  return buys;
}

void PackShopBuys(Packer& pk, const std::vector<ShopBuy>& buys) {
  pk.pack_array(static_cast<uint32_t>(buys.size()));
  for (const ShopBuy& b : buys) {
    pk.pack_array(5);
    pk.pack(b.shop_idx);
    pk.pack(b.cnt);
    pk.pack(b.btime);
    pk.pack(b.total_cnt);
    pk.pack(b.total_cnt);
  }
}

}  // namespace bunker_server
