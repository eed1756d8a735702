#include "server/rules/events_rules.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "server/player_store.h"
#include "server/rules/energy_settle.h"
#include "server/rules/luckydraw_rules.h"
#include "server/rules/missions_rules.h"
#include "server/rules/rule_params.h"
#include "server/rules/shop_rules.h"
#include "tables/active_condition.h"
#include "tables/reward_info.h"
#include "tables/tool_data.h"

namespace bunker_server {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;

/// Outcomes of a claim, data[0], as the client maps them.
namespace outcome {
inline constexpr std::int64_t kDone = 1;
inline constexpr std::int64_t kNoEvent = 2;      ///< unknown, not begun or ended
inline constexpr std::int64_t kNotBought = 3;    ///< a pass, premium or package reward without its purchase
inline constexpr std::int64_t kNotReached = 4;   ///< the step or mission is not reached
inline constexpr std::int64_t kNothingLeft = 5;  ///< taken already, or nothing to take
inline constexpr std::int64_t kMalformed = 6;    ///< values the event's kind does not take
}  // namespace outcome

/// Reward slots of a claim.
constexpr std::int64_t kNormal = 1;

/// One player's period of an event.
struct Period {
  std::int64_t stime = 0, etime = 0;
  bool Announced(std::int64_t now) const { return !(etime > 0 && now >= etime); }
  bool Running(std::int64_t now) const { return (stime <= 0 || now >= stime) && Announced(now); }
};

/// The player's period: the table's, or for an event of a number of days, from the player's
/// start (kept at the first list when `keep`; else now). Nothing when a statement failed.
std::optional<Period> PeriodOf(const RuleContext& ctx, const EventDef& def, std::int64_t now, bool keep) {
  if (def.days <= 0) return Period{def.stime, def.etime};
  if (keep && !ctx.store.Statement("INSERT OR IGNORE INTO event_players(user_no, euid, stime) VALUES(?1, ?2, ?3)",
                                   {ctx.user, def.euid, now}))
    return std::nullopt;
  std::int64_t start = now;
  if (!ctx.store.Statement("SELECT stime FROM event_players WHERE user_no = ?1 AND euid = ?2", {ctx.user, def.euid},
                           [&](const SqlStatement& st) { start = st.Int(0); }))
    return std::nullopt;
  return Period{start, TimeInitInfo::DayReset(start, DailyResetMs(ctx)) + def.days * kDayMs};
}

using Claims = std::set<std::pair<std::int64_t, std::int64_t>>;

std::optional<Claims> ClaimsOf(const RuleContext& ctx, std::int64_t euid) {
  Claims out;
  if (!ctx.store.Statement("SELECT step, slot FROM event_claims WHERE user_no = ?1 AND euid = ?2", {ctx.user, euid},
                           [&](const SqlStatement& st) { out.emplace(st.Int(0), st.Int(1)); }))
    return std::nullopt;
  return out;
}

/// The server's count of mission `idx` of event `euid` (0 when the player lacks it).
std::optional<std::int64_t> MissionCount(const RuleContext& ctx, std::int64_t euid, std::int64_t idx) {
  std::int64_t cnt = 0;
  if (!ctx.store.Statement("SELECT cnt FROM missions WHERE user_no = ?1 AND eid = ?2 AND idx = ?3",
                           {ctx.user, euid, idx}, [&](const SqlStatement& st) { cnt = st.Int(0); }))
    return std::nullopt;
  return cnt;
}

/// The purchase record of a shop row bought in its current period.
std::optional<ShopBuy> Bought(const RuleContext& ctx, std::int64_t shopIdx, std::int64_t now) {
  if (shopIdx <= 0) return std::nullopt;
  for (const ShopBuy& b : ShopBuysOf(ctx, now))
    if (b.shop_idx == shopIdx && b.cnt > 0) return b;
  return std::nullopt;
}

/// The seven-day event's open day: 1 on the player's first day, one more at each daily reset.
std::int64_t OpenDay(const RuleContext& ctx, const Period& p, std::int64_t now) {
  const std::int64_t resetMs = DailyResetMs(ctx);
  return (TimeInitInfo::DayReset(now, resetMs) - TimeInitInfo::DayReset(p.stime, resetMs)) / kDayMs + 1;
}

/// The event's missions made for the player when missing: a season pass's counting mission, a
/// seven-day event's mileage missions and its day missions up to the open day.
bool MakeMissionsOf(const RuleContext& ctx, const EventDef& def, const Period& p, std::int64_t now) {
  if (ctx.tables == nullptr) return true;
  if (def.kind == event_kind::kSeasonPass) {
    const std::int64_t row = def.InfoInt(0);
    return row <= 0 || ctx.tables->Get_TMissionInfo(static_cast<int>(row)) == nullptr ||
           MakeEventMission(ctx, def.euid, row, p.stime, p.etime);
  }
  if (def.kind == event_kind::kLuckyDraw) return MakeLuckyDrawMissions(ctx, def, p.stime, p.etime, now);
  if (def.kind != event_kind::kSevenDayMission) return true;
  const int group = static_cast<int>(def.InfoInt(0));
  const std::int64_t day = OpenDay(ctx, p, now);
  for (const TMissionInfoData* row : ctx.tables->Get_TMissionInfos(EMissionMode::SevenDay, group))
    if (row->m_Day <= day && !MakeEventMission(ctx, def.euid, row->m_Idx, p.stime, p.etime)) return false;
  for (const TMissionInfoData* row : ctx.tables->Get_TMissionInfos(EMissionMode::SevenDay_Mileage, group))
    if (!MakeEventMission(ctx, def.euid, row->m_Idx, p.stime, p.etime)) return false;
  return true;
}

/// The items of a reward text, a package standing for its lines.
GrantedItems ItemsOfText(const RuleContext& ctx, const std::vector<RewardInfo>& rewards) {
  std::vector<RewardInfo> flat;
  for (const RewardInfo& r : rewards) {
    const TPackageGroupData* pkg =
        r.Type == ERewardType::Package && ctx.tables != nullptr ? ctx.tables->Get_TPackageInfo(r.Idx) : nullptr;
    if (pkg != nullptr)
      flat.insert(flat.end(), pkg->Reward.begin(), pkg->Reward.end());
    else
      flat.push_back(r);
  }
  return ItemsOf(flat);
}

/// One claim's plan: the (step, slot) marks and the rewards they pay.
struct Plan {
  std::int64_t code = outcome::kDone;
  std::vector<std::pair<std::int64_t, std::int64_t>> marks;
  std::vector<RewardInfo> rewards;
  void Take(std::int64_t step, std::int64_t slot, const std::vector<RewardInfo>& r) {
    marks.emplace_back(step, slot);
    rewards.insert(rewards.end(), r.begin(), r.end());
  }
};

/// Season pass: (step, 1 normal | 2 pass 1 | 3 pass 2), or (0, 0) every reached step's normal
/// reward and bought passes'.
std::optional<Plan> SeasonPassPlan(const RuleContext& ctx, const EventDef& def, const Claims& claims,
                                   std::int64_t v1, std::int64_t v2, std::int64_t now) {
  const std::optional<std::int64_t> count = MissionCount(ctx, def.euid, def.InfoInt(0));
  if (!count) return std::nullopt;
  const bool bought[2] = {Bought(ctx, def.InfoInt(1), now).has_value(), Bought(ctx, def.InfoInt(2), now).has_value()};
  Plan plan;
  if (v1 == 0 && v2 == 0) {
    for (const EventStep& s : def.steps) {
      if (*count < s.cnt) continue;
      for (std::int64_t slot = kNormal; slot <= 3; ++slot)
        if ((slot == kNormal || bought[slot - 2]) && !claims.contains({s.idx, slot}))
          plan.Take(s.idx, slot, RewardInfo::Create(s.rewards[static_cast<std::size_t>(slot - 1)]));
    }
    if (plan.marks.empty()) plan.code = outcome::kNothingLeft;
    return plan;
  }
  const EventStep* step = def.Step(v1);
  if (step == nullptr || v2 < kNormal || v2 > 3) plan.code = outcome::kMalformed;
  else if (v2 > kNormal && !bought[v2 - 2]) plan.code = outcome::kNotBought;
  else if (*count < step->cnt) plan.code = outcome::kNotReached;
  else if (claims.contains({v1, v2})) plan.code = outcome::kNothingLeft;
  else plan.Take(v1, v2, RewardInfo::Create(step->rewards[static_cast<std::size_t>(v2 - 1)]));
  return plan;
}

/// Step package: (0, 0) every step released since the purchase and not taken.
Plan StepPackagePlan(const RuleContext& ctx, const EventDef& def, const Claims& claims, std::int64_t v1,
                     std::int64_t v2, std::int64_t now) {
  Plan plan;
  const std::optional<ShopBuy> buy = Bought(ctx, def.InfoInt(1), now);
  if (v1 != 0 || v2 != 0 || def.steps.empty()) plan.code = outcome::kMalformed;
  else if (!buy) plan.code = outcome::kNotBought;
  if (plan.code != outcome::kDone) return plan;
  const std::int64_t resetMs = DailyResetMs(ctx);
  const std::int64_t whole =
      (TimeInitInfo::DayReset(now, resetMs) - TimeInitInfo::DayReset(buy->btime, resetMs)) / kDayMs;
  const std::int64_t open = std::clamp<std::int64_t>(whole, 0, static_cast<std::int64_t>(def.steps.size()) - 1);
  for (std::int64_t i = 0; i <= open; ++i) {
    const EventStep& s = def.steps[static_cast<std::size_t>(i)];
    if (!claims.contains({s.idx, kNormal})) plan.Take(s.idx, kNormal, RewardInfo::Create(s.rewards.front()));
  }
  if (plan.marks.empty()) plan.code = outcome::kNothingLeft;
  return plan;
}

/// Seven-day mileage: (mission Idx, 1 normal | 2 premium) of a mileage mission the server counted
/// complete; the premium reward needs the premium row bought.
std::optional<Plan> MileagePlan(const RuleContext& ctx, const EventDef& def, const Claims& claims, std::int64_t v1,
                                std::int64_t v2, std::int64_t now) {
  Plan plan;
  const TMissionInfoData* row =
      ctx.tables != nullptr && v1 > 0 && v1 < (1 << 30) ? ctx.tables->Get_TMissionInfo(static_cast<int>(v1)) : nullptr;
  if (row == nullptr || row->m_Mode != EMissionMode::SevenDay_Mileage || row->m_Group != def.InfoInt(0) ||
      v2 < kNormal || v2 > 2) {
    plan.code = outcome::kMalformed;
    return plan;
  }
  const std::optional<std::int64_t> count = MissionCount(ctx, def.euid, v1);
  if (!count) return std::nullopt;
  const std::size_t slot = static_cast<std::size_t>(v2 - 1);
  if (v2 == 2 && !Bought(ctx, def.InfoInt(1), now)) plan.code = outcome::kNotBought;
  else if (*count < row->m_Cnt) plan.code = outcome::kNotReached;
  else if (claims.contains({v1, v2}) || slot >= row->Rewards.size()) plan.code = outcome::kNothingLeft;
  else plan.Take(v1, v2, {row->Rewards[slot]});
  return plan;
}

/// The player's progress text of an event, groups of four fields.
std::string ProgressText(const RuleContext& ctx, const EventDef& def, const Claims& claims, std::int64_t now) {
  std::string out;
  const auto group = [&](std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
    if (!out.empty()) out += '|';
    out += std::to_string(a) + "|" + std::to_string(b) + "|" + std::to_string(c) + "|" + std::to_string(d);
  };
  const auto has = [&](std::int64_t step, std::int64_t slot) { return claims.contains({step, slot}) ? 1 : 0; };
  switch (def.kind) {
    case event_kind::kSeasonPass:
      for (const EventStep& s : def.steps) group(s.idx, has(s.idx, 1), has(s.idx, 2), has(s.idx, 3));
      break;
    case event_kind::kStepPackage:
      for (const EventStep& s : def.steps)
        if (has(s.idx, 1)) group(s.idx, 1, 0, 0);
      break;
    case event_kind::kSevenDayMission:
      if (ctx.tables != nullptr)
        for (const TMissionInfoData* row :
             ctx.tables->Get_TMissionInfos(EMissionMode::SevenDay_Mileage, static_cast<int>(def.InfoInt(0))))
          group(row->m_Idx, has(row->m_Idx, 1), has(row->m_Idx, 2), 0);
      break;
    case event_kind::kOnePlusOne: {
      const std::vector<ShopBuy> buys = ShopBuysOf(ctx, now);
      for (std::size_t i = 0;; i += 2) {
        const std::int64_t shop = def.InfoInt(i);
        if (shop <= 0) break;
        const auto it = std::find_if(buys.begin(), buys.end(), [&](const ShopBuy& b) { return b.shop_idx == shop; });
        group(shop, it == buys.end() ? 0 : it->total_cnt, 0, 0);
      }
      break;
    }
    case event_kind::kLuckyDraw:
      out = LuckyDrawUserText(ctx, def).value_or("");
      break;
    default: break;
  }
  return out;
}

/// "eventinfo": [user] -> [[entry, ...]], every event not ended, with the player's missions of
/// them made; an entry is [euid, kind, stime, etime, title, msg, uikey, hud, info, [step, ...]].
RuleAnswer EventInfo(const RuleContext& ctx) {
  const std::int64_t now = ctx.Now();
  std::vector<std::pair<EventDef, Period>> shown;
  const bool ok = ctx.store.Write([&] {
    for (const EventDef& def : ctx.events) {
      const std::optional<Period> p = PeriodOf(ctx, def, now, true);
      if (!p) return false;
      if (!p->Announced(now)) continue;
      if (!MakeMissionsOf(ctx, def, *p, now)) return false;
      shown.emplace_back(def, *p);
    }
    return true;
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  RuleAnswer out;
  out.data = [shown = std::move(shown)](Packer& pk) {
    pk.pack_array(1);
    pk.pack_array(static_cast<uint32_t>(shown.size()));
    for (const auto& [def, p] : shown) {
      pk.pack_array(10);
      pk.pack(def.euid);
      PackText(pk, def.kindName);
      pk.pack(p.stime);
      pk.pack(p.etime);
      pk.pack(def.title);
      pk.pack(def.msg);
      PackText(pk, def.uikey);
      PackText(pk, def.hud);
      PackText(pk, def.info);
      pk.pack_array(static_cast<uint32_t>(def.steps.size()));
      for (const EventStep& s : def.steps) {
        pk.pack_array(static_cast<uint32_t>(2 + s.rewards.size()));
        pk.pack(s.idx);
        pk.pack(s.cnt);
        for (const std::string& r : s.rewards) PackText(pk, r);
      }
    }
  };
  return out;
}

/// "eventuserinfo": [user] -> [[euid, "fields|..."], ...] for every event not ended.
RuleAnswer EventUserInfo(const RuleContext& ctx) {
  const std::int64_t now = ctx.Now();
  std::vector<std::pair<std::int64_t, std::string>> rows;
  const bool ok = ctx.store.Read([&] {
    for (const EventDef& def : ctx.events) {
      const std::optional<Period> p = PeriodOf(ctx, def, now, false);
      const std::optional<Claims> claims = p ? ClaimsOf(ctx, def.euid) : std::nullopt;
      if (!claims) return false;
      if (p->Announced(now)) rows.emplace_back(def.euid, ProgressText(ctx, def, *claims, now));
    }
    return true;
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  RuleAnswer out;
  out.data = [rows = std::move(rows)](Packer& pk) {
    pk.pack_array(static_cast<uint32_t>(rows.size()));
    for (const auto& [euid, text] : rows) {
      pk.pack_array(2);
      pk.pack(euid);
      PackText(pk, text);
    }
  };
  return out;
}

/// "eventreward": [user, euid, value 1, value 2] -> [1] with the rewards | [2..6]. The claim is
/// checked against the server's own count, purchase records and claims, and marked in the write
/// that grants.
RuleAnswer EventReward(const RuleContext& ctx) {
  const std::optional<std::int64_t> euid = Int(ctx.data, 1), v1 = Int(ctx.data, 2), v2 = Int(ctx.data, 3);
  if (!euid || !v1 || !v2) return Outcome(outcome::kMalformed);
  const auto def = std::find_if(ctx.events.begin(), ctx.events.end(), [&](const EventDef& d) { return d.euid == *euid; });
  if (def == ctx.events.end()) return Outcome(outcome::kNoEvent);
  const std::int64_t now = ctx.Now();
  Plan plan;
  GrantedItems granted;
  const bool ok = ctx.store.Write([&] {
    const std::optional<Period> p = PeriodOf(ctx, *def, now, true);
    const std::optional<Claims> claims = p ? ClaimsOf(ctx, def->euid) : std::nullopt;
    if (!claims) return false;
    if (!p->Running(now)) {
      plan.code = outcome::kNoEvent;
      return true;
    }
    std::optional<Plan> made;
    switch (def->kind) {
      case event_kind::kSeasonPass: made = SeasonPassPlan(ctx, *def, *claims, *v1, *v2, now); break;
      case event_kind::kStepPackage: made = StepPackagePlan(ctx, *def, *claims, *v1, *v2, now); break;
      case event_kind::kSevenDayMission: made = MileagePlan(ctx, *def, *claims, *v1, *v2, now); break;
      default: made = Plan{outcome::kMalformed, {}, {}}; break;
    }
    if (!made) return false;
    plan = std::move(*made);
    if (plan.code != outcome::kDone) return true;
    for (const auto& [step, slot] : plan.marks)
      if (!ctx.store.Statement("INSERT INTO event_claims(user_no, euid, step, slot, time) VALUES(?1, ?2, ?3, ?4, ?5)",
                               {ctx.user, def->euid, step, slot, now}))
        return false;
    granted = ItemsOfText(ctx, plan.rewards);
    if (!SettleEnergy(ctx.store, ctx.tables, ctx.user, now)) return false;
    for (const auto& [idx, cnt] : granted)
      if (!ctx.store.AddItem(ctx.user, idx, cnt)) return false;
    return CountGains(ctx, granted, now);
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  if (plan.code != outcome::kDone) {
    engine::Log::Info("[Server] player {}: event {} claim {} {} refused ({})", ctx.user, *euid, *v1, *v2, plan.code);
    return Outcome(plan.code);
  }
  return Outcome(outcome::kDone, std::move(granted));
}

// The area's registration in the request table.
constexpr RuleRow kRows[] = {
    {"user.php", "eventinfo", RuleAccess::Player, EventInfo},
    {"user.php", "eventuserinfo", RuleAccess::Player, EventUserInfo},
    {"user.php", "eventreward", RuleAccess::Player, EventReward},
};

}  // namespace

std::span<const RuleRow> EventsRules() { return kRows; }

}  // namespace bunker_server
