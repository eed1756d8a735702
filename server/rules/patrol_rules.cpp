#include "server/rules/patrol_rules.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "server/log_text.h"
#include "server/player_store.h"
#include "server/rules/missions_rules.h"
#include "server/rules/rule_params.h"
#include "server/rules/shop_rules.h"
#include "server/sql.h"
#include "tables/item_tables.h"
#include "tables/patrol_rule.h"
#include "tables/shop_tables.h"
#include "tables/table_enums_shop.h"
#include "tables/tool_data.h"

namespace bunker_server {
namespace {

/// Answers of "patrolreward", data[0].
namespace outcome {
inline constexpr std::int64_t kDone = 1;
inline constexpr std::int64_t kTime = 2;   ///< no whole hour gathered, or more asked than the hours give
inline constexpr std::int64_t kLimit = 3;  ///< the fast patrol's row is used up for now
inline constexpr std::int64_t kEtc = 5;    ///< a malformed claim, an unknown kind, the price short
}  // namespace outcome

/// A player's patrol row.
struct Patrol {
  std::int64_t recent = 0;
  std::int64_t stack = 0;
};

/// The player's patrol inside a write, started now when the player has none; nothing when a
/// statement failed.
std::optional<Patrol> PatrolOf(PlayerStore& store, std::int64_t user, std::int64_t now) {
  std::optional<Patrol> out;
  if (!store.Statement("SELECT recent_time, chip_stack FROM patrols WHERE user_no = ?1", {user},
                       [&](const SqlStatement& st) { out = Patrol{st.Int(0), st.Int(1)}; }))
    return std::nullopt;
  if (out) return out;
  if (!store.Statement("INSERT INTO patrols(user_no, recent_time, chip_stack) VALUES(?1, ?2, 0)", {user, now}))
    return std::nullopt;
  return Patrol{now, 0};
}

bool SetPatrol(PlayerStore& store, std::int64_t user, const Patrol& p) {
  return store.Statement("UPDATE patrols SET recent_time = ?2, chip_stack = ?3 WHERE user_no = ?1",
                         {user, p.recent, p.stack});
}

/// What the server knows of the player that the patrol's amounts depend on.
struct PlayerFacts {
  std::int32_t lv = 1;
  std::int32_t normalClear = 0;
  std::int32_t eliteClear = 0;
  std::map<std::int64_t, std::int64_t> items;
};

PlayerFacts FactsOf(PlayerStore& store, std::int64_t user) {
  PlayerFacts f;
  if (const auto account = store.GetPlayer(user)) f.lv = static_cast<std::int32_t>(account->lv);
  for (const StageProgress& p : store.Stages(user)) {
    if (p.content == static_cast<std::int64_t>(EContentType::Stage_Normal)) f.normalClear = static_cast<std::int32_t>(p.clear);
    if (p.content == static_cast<std::int64_t>(EContentType::Stage_Elite)) f.eliteClear = static_cast<std::int32_t>(p.clear);
  }
  f.items = store.Items(user);
  return f;
}

/// A timed item is held while its count, its end time, lies after now.
bool HeldAt(const PlayerFacts& f, std::int64_t idx, std::int64_t now) {
  const auto it = f.items.find(idx);
  return it != f.items.end() && it->second > now;
}

/// The whole hours gathered at `now`, and whether the cap cut them.
struct Gathered {
  std::int32_t hours = 0;
  bool capped = false;
};

Gathered GatheredAt(const ToolData& td, const PlayerFacts& f, const Patrol& p, std::int64_t now) {
  const std::int64_t cap = patrol_rule::MaxTimeMs(patrol_rule::HeldValueSum(
      td, EItemType::AutoRewardTime, [&](std::int32_t idx) { return HeldAt(f, idx, now); }));
  const std::int64_t elapsed = std::max<std::int64_t>(0, now - p.recent);
  return {static_cast<std::int32_t>(std::min(elapsed, cap) / patrol_rule::kHourMs), elapsed >= cap};
}

/// An item reward entry.
RewardInfo ItemReward(std::int32_t idx, std::int64_t cnt) {
  RewardInfo r;
  r.Type = ERewardType::Item;
  r.Idx = idx;
  r.Cnt = static_cast<std::int32_t>(std::clamp<std::int64_t>(cnt, 0, std::numeric_limits<std::int32_t>::max()));
  return r;
}

/// The random kit's draw group: the first value of its item record.
std::int32_t KitGroup(const ToolData& td) {
  const TItemInfoData* kit = td.Get_TItemInfo(EItemIdx::RandomKit);
  return kit != nullptr ? kit->Value[0] : 0;
}

using Most = std::map<std::int32_t, std::int64_t>;

/// The most the collected patrol of `hours` gives: its list with the random kit drawn from its
/// group once per kit, as the client draws it.
bool MostOfCollect(const ToolData& td, const PlayerFacts& f, std::int32_t hours, std::int32_t stack, Most& most) {
  patrol_rule::Facts facts;
  facts.hours = hours;
  facts.chipStack = stack;
  facts.normalNo = patrol_rule::Progress(td, EContentType::Stage_Normal, f.normalClear);
  facts.eliteNo = patrol_rule::Progress(td, EContentType::Stage_Elite, f.eliteClear);
  facts.eliteCleared = f.eliteClear != 0;
  facts.normalPlay = patrol_rule::PlayStage(td, EContentType::Stage_Normal, f.normalClear);
  facts.elitePlay = patrol_rule::PlayStage(td, EContentType::Stage_Elite, f.eliteClear);
  for (RewardInfo r : patrol_rule::DefaultReward(td, facts)) {
    if (r.Idx == static_cast<std::int32_t>(EItemIdx::RandomKit)) {
      r.Type = ERewardType::Gacha;
      r.Idx = KitGroup(td);
    }
    if (!patrol_rule::AddMostOf(td, r, f.lv, most)) return false;
  }
  return true;
}

/// The most one fast patrol gives: its items at one hour's amount, the random kit as two draws of
/// its group (every prize counted at the whole kit count, as either part may fall on it), and
/// the chip and equipment boxes of the bonus roll once a normal stage is cleared.
bool MostOfFastRound(const ToolData& td, const PlayerFacts& f, Most& most) {
  const std::int32_t normalNo = patrol_rule::Progress(td, EContentType::Stage_Normal, f.normalClear);
  const std::int32_t eliteNo = patrol_rule::Progress(td, EContentType::Stage_Elite, f.eliteClear);
  for (const patrol_rule::Rule& rule : patrol_rule::FastRules()) {
    const EItemIdx key = rule.Idx;
    const std::int64_t n = rule.GetOneHourCnt(normalNo, eliteNo, 0.0);
    if (key != EItemIdx::RandomKit) {
      if (!patrol_rule::AddMostOf(td, ItemReward(static_cast<std::int32_t>(key), n), f.lv, most)) return false;
      continue;
    }
    const TGachaGroupData* group = td.Get_TGachaGroup(KitGroup(td));
    if (group == nullptr) return false;
    for (const TGachaData* row : group->Get_GachaDataList(f.lv))
      if (!patrol_rule::AddMostOf(td, ItemReward(row->m_Info.Idx, n), f.lv, most)) return false;
  }
  if (f.normalClear == 0) return true;
  const TStageInfoData* play = patrol_rule::PlayStage(td, EContentType::Stage_Normal, f.normalClear);
  const std::pair<EItemType, std::int64_t> boxes[] = {{EItemType::Chip, 4}, {EItemType::Equip, 1}};
  for (const auto& [kind, cnt] : boxes) {
    const std::int32_t box = patrol_rule::GachaChestItem(td, play, kind);
    if (box != 0 && !patrol_rule::AddMostOf(td, ItemReward(box, cnt), f.lv, most)) return false;
  }
  return true;
}

/// The claimed list by item, when every triple of the text is an item entry of a positive count;
/// nothing otherwise (an entry the reader would skip fails the whole claim).
std::optional<Most> ClaimedItems(const std::string& text) {
  std::vector<std::string_view> parts;
  const std::string_view all(text);
  for (std::size_t from = 0; !all.empty();) {
    const std::size_t bar = all.find('|', from);
    parts.push_back(all.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from));
    if (bar == std::string_view::npos) break;
    from = bar + 1;
  }
  if (parts.size() % 3 != 0) return std::nullopt;
  Most out;
  for (std::size_t i = 0; i < parts.size(); i += 3) {
    const std::optional<RewardInfo> r = RewardInfo::Create(parts[i], parts[i + 1], parts[i + 2]);
    if (!r || r->Type != ERewardType::Item || r->Cnt <= 0) return std::nullopt;
    out[r->Idx] += r->Cnt;
  }
  return out;
}

/// The item the claim asks more of than `most` allows, or nothing when it stays within.
std::optional<std::int32_t> Beyond(const Most& claimed, const Most& most) {
  for (const auto& [idx, n] : claimed) {
    const auto it = most.find(idx);
    if (it == most.end() || n > it->second) return idx;
  }
  return std::nullopt;
}

/// Grants the claimed items inside the write.
bool Grant(PlayerStore& store, std::int64_t user, const Most& claimed, GrantedItems& granted) {
  for (const auto& [idx, n] : claimed) {
    if (!store.AddItem(user, idx, n)) return false;
    granted.emplace_back(idx, n);
  }
  return true;
}

/// "patrol": [user] -> [the moment patrol time counts from, chip hours carried].
RuleAnswer PatrolInfo(const RuleContext& ctx) {
  const std::int64_t now = ctx.Now();
  Patrol p;
  if (!ctx.store.Write([&] {
        const std::optional<Patrol> found = PatrolOf(ctx.store, ctx.user, now);
        if (found) p = *found;
        return found.has_value();
      }))
    return Retcd(retcd::kErrorDb);
  RuleAnswer out;
  out.data = [p](Packer& pk) {
    pk.pack_array(2);
    pk.pack(p.recent);
    pk.pack(p.stack);
  };
  return out;
}

/// The collect: [user, 0, rewards text, new chip stack] -> [1, new start moment] with the items |
/// [2] | [5].
RuleAnswer Collect(const RuleContext& ctx, const std::string& text, std::optional<std::int64_t> sentStack) {
  const ToolData& td = *ctx.tables;
  const std::optional<Most> claimed = ClaimedItems(text);
  PlayerStore& store = ctx.store;
  const std::int64_t now = ctx.Now();
  std::int64_t code = outcome::kDone;
  Patrol after;
  GrantedItems granted;
  const bool ok = store.Write([&] {
    const std::optional<Patrol> p = PatrolOf(store, ctx.user, now);
    if (!p) return false;
    const PlayerFacts f = FactsOf(store, ctx.user);
    const Gathered g = GatheredAt(td, f, *p, now);
    if (g.hours <= 0) {
      code = outcome::kTime;
      return true;
    }
    int32_t interval = 1;
    for (const patrol_rule::Rule& rule : patrol_rule::DefaultRules())
      if (rule.Idx == EItemIdx::Random_Chip_Chest) interval = rule.GetHourInterval;
    const std::int32_t stack = patrol_rule::ChipStackAfter(g.hours, static_cast<std::int32_t>(p->stack), interval);
    Most most;
    if (!claimed || !sentStack || *sentStack != stack ||
        !MostOfCollect(td, f, g.hours, static_cast<std::int32_t>(p->stack), most)) {
      code = outcome::kEtc;
      return true;
    }
    if (const auto over = Beyond(*claimed, most)) {
      engine::Log::Warn("[Server] player {}: patrol collect of {} h asks too much of item {}: {}", ctx.user, g.hours,
                        *over, LogText(text));
      code = outcome::kTime;
      return true;
    }
    // Time past the cap is lost; below it the part of an hour not collected keeps counting.
    after = Patrol{g.capped ? now : p->recent + static_cast<std::int64_t>(g.hours) * patrol_rule::kHourMs, stack};
    return Grant(store, ctx.user, *claimed, granted) && CountGains(ctx, granted, now) &&
           SetPatrol(store, ctx.user, after) && CountMission(ctx, {EMissionType::Patrol, 1, 0, 0, 1}, now);
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  if (code != outcome::kDone) return Outcome(code);
  RuleAnswer out;
  out.data = [recent = after.recent](Packer& pk) {
    pk.pack_array(2);
    pk.pack(outcome::kDone);
    pk.pack(recent);
  };
  out.items = std::move(granted);
  return out;
}

/// A fast patrol: [user, kind 1-3 for rows 39-41, rewards text, chip stack] -> [1] with the
/// items | [2] | [3] | [5]. Row 41 needs the endless patrol held and pays ten rounds; row 40, the
/// advert one, also spends row 39's base price.
RuleAnswer Fast(const RuleContext& ctx, std::int64_t kind, const std::string& text) {
  const ToolData& td = *ctx.tables;
  const EShopIdx idx = kind == 1 ? EShopIdx::FastPatrol : kind == 2 ? EShopIdx::FastPatrol_AD : EShopIdx::FastPatrol_SilverPakcage;
  const TShopInfoData* row = td.GetShopInfo(idx);
  const TShopInfoData* priceRow = idx == EShopIdx::FastPatrol_AD ? td.GetShopInfo(EShopIdx::FastPatrol) : row;
  const std::optional<Most> claimed = ClaimedItems(text);
  if (row == nullptr || priceRow == nullptr || !claimed) return Outcome(outcome::kEtc);
  const std::int64_t rounds = idx == EShopIdx::FastPatrol_SilverPakcage ? 10 : 1;
  PlayerStore& store = ctx.store;
  const std::int64_t now = ctx.Now();
  std::int64_t code = outcome::kDone;
  GrantedItems granted;
  const bool ok = store.Write([&] {
    const PlayerFacts f = FactsOf(store, ctx.user);
    if (idx == EShopIdx::FastPatrol_SilverPakcage && !HeldAt(f, static_cast<std::int64_t>(EItemIdx::InfinityPatrol), now)) {
      code = outcome::kEtc;
      return true;
    }
    Most round;
    if (!MostOfFastRound(td, f, round)) {
      code = outcome::kEtc;
      return true;
    }
    Most most;
    for (const auto& [i, n] : round) most[i] = n * rounds;
    if (const auto over = Beyond(*claimed, most)) {
      engine::Log::Warn("[Server] player {}: fast patrol {} asks too much of item {}: {}", ctx.user, static_cast<int>(idx),
                        *over, LogText(text));
      code = outcome::kTime;
      return true;
    }
    const std::optional<std::int64_t> booked = BookPaidBuy(ctx, *row, *priceRow, now);
    if (!booked) return false;
    if (*booked != kBookDone) {
      code = *booked == kBookAtLimit ? outcome::kLimit : outcome::kEtc;
      return true;
    }
    return Grant(store, ctx.user, *claimed, granted) && CountGains(ctx, granted, now) &&
           CountMission(ctx, {EMissionType::Patrol, 2, 0, 0, rounds}, now);
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  if (code != outcome::kDone) return Outcome(code);
  return Outcome(outcome::kDone, std::move(granted));
}

/// "patrolreward": the collect (kind 0) or a fast patrol (kinds 1-3).
RuleAnswer PatrolReward(const RuleContext& ctx) {
  const std::optional<std::int64_t> kind = Int(ctx.data, 1);
  if (ctx.tables == nullptr || !kind || *kind < 0 || *kind > 3) return Outcome(outcome::kEtc);
  const std::string text = Text(ctx.data, 2);
  if (*kind == 0) return Collect(ctx, text, Int(ctx.data, 3));
  return Fast(ctx, *kind, text);
}

constexpr RuleRow kRows[] = {
    {"patrol.php", "patrol", RuleAccess::Player, PatrolInfo},
    {"patrol.php", "patrolreward", RuleAccess::Player, PatrolReward},
};

}  // namespace

std::span<const RuleRow> PatrolRules() { return kRows; }

}  // namespace bunker_server
