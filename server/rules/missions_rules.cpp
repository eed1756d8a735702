#include "server/rules/missions_rules.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "server/player_store.h"
#include "server/rules/energy_settle.h"
#include "server/rules/rule_params.h"
#include "tables/active_condition.h"
#include "tables/item_kinds.h"
#include "tables/tool_data.h"

namespace bunker_server {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;
/// Mission states: 2 is rewarded.
constexpr std::int64_t kRewarded = 2;

/// Outcomes of a claim, data[0].
namespace outcome {
inline constexpr std::int64_t kDone = 1;
inline constexpr std::int64_t kRefused = 2;  ///< not complete, out of period, rewarded, blocked, unknown
}  // namespace outcome

/// One stored mission.
struct StoredMission {
  std::int64_t eid = 0, idx = 0, cnt = 0, stime = 0, etime = 0, state = 0, utime = 0;
};

std::vector<StoredMission> MissionsOf(PlayerStore& store, std::int64_t user) {
  std::vector<StoredMission> out;
  store.Statement("SELECT eid, idx, cnt, stime, etime, state, utime FROM missions WHERE user_no = ?1 ORDER BY eid, idx",
                  {user}, [&](const SqlStatement& st) {
                    out.push_back({st.Int(0), st.Int(1), st.Int(2), st.Int(3), st.Int(4), st.Int(5), st.Int(6)});
                  });
  return out;
}

bool AddMission(PlayerStore& store, std::int64_t user, std::int64_t eid, std::int64_t idx, std::int64_t stime,
                std::int64_t etime) {
  return store.Statement(
      "INSERT OR IGNORE INTO missions(user_no, eid, idx, stime, etime) VALUES(?1, ?2, ?3, ?4, ?5)",
      {user, eid, idx, stime, etime});
}

/// The guide-mission event running at `now` (the first one), or none. Its missions live under
/// its identity, where the lobby's guide line looks for them.
const EventDef* RunningGuide(const RuleContext& ctx, std::int64_t now) {
  for (const EventDef& def : ctx.events)
    if (def.kind == event_kind::kGuideMission && def.days <= 0 && (def.stime <= 0 || now >= def.stime) &&
        !(def.etime > 0 && now >= def.etime))
      return &def;
  return nullptr;
}

/// The player's missions brought up to `now`: yesterday's Day missions dropped and today's made,
/// the guide missions made once under the running guide event. Guide missions a player holds
/// from before they had an event (under no event) move to it with their counts.
bool MakeMissions(const RuleContext& ctx, std::int64_t now) {
  if (ctx.tables == nullptr) return true;
  PlayerStore& store = ctx.store;
  const std::int64_t reset = TimeInitInfo::DayReset(now, DailyResetMs(ctx));
  if (!store.Statement("DELETE FROM missions WHERE user_no = ?1 AND eid = 0 AND etime > 0 AND etime <= ?2",
                       {ctx.user, now}))
    return false;
  for (const TMissionInfoData* row : ctx.tables->Get_TMissionInfos(EMissionMode::Day))
    if (!AddMission(store, ctx.user, 0, row->m_Idx, reset, reset + kDayMs)) return false;
  const EventDef* guide = RunningGuide(ctx, now);
  if (guide == nullptr) return true;
  for (const TMissionInfoData* row : ctx.tables->Get_TMissionInfos(EMissionMode::Guide)) {
    if (!store.Statement("UPDATE OR IGNORE missions SET eid = ?2 WHERE user_no = ?1 AND eid = 0 AND idx = ?3",
                         {ctx.user, guide->euid, row->m_Idx}) ||
        !AddMission(store, ctx.user, guide->euid, row->m_Idx, guide->stime, guide->etime))
      return false;
  }
  return true;
}

bool InPeriod(const StoredMission& m, std::int64_t now) {
  return !(m.stime > 0 && now < m.stime) && !(m.etime > 0 && now > m.etime);
}

/// The progress the server holds: a stage-clear mission is done once the stage is cleared, the
/// player-level mission is the level; every other kind its count.
std::int64_t Progress(const RuleContext& ctx, const TMissionInfoData& row, const StoredMission& m) {
  switch (row.m_Type) {
    case EMissionType::StageClear: {
      const std::optional<StageClear> c = ctx.store.GetClear(ctx.user, row.m_Values[0], row.m_Values[1]);
      return c && c->star > 0 ? std::max<std::int64_t>(m.cnt, 1) : m.cnt;
    }
    case EMissionType::LVUP_User: {
      const std::optional<PlayerAccount> a = ctx.store.GetPlayer(ctx.user);
      return a ? a->lv : 0;
    }
    default:
      return m.cnt;
  }
}

bool Matches(const TMissionInfoData& row, const MissionEvent& e) {
  if (row.m_Type != e.type) return false;
  if (row.m_Values[0] != 0) {
    const bool threshold = e.type == EMissionType::GetChip || e.type == EMissionType::Chip_Mix;
    if (threshold ? e.value1 < row.m_Values[0] : e.value1 != row.m_Values[0]) return false;
  }
  if (row.m_Values[1] != 0 && e.value2 != row.m_Values[1]) return false;
  if (row.m_Values[2] != 0 && e.value3 != row.m_Values[2]) return false;
  return true;
}

/// A chain's step waits while its predecessor (of the same event) is held and not rewarded; guide
/// and lucky-draw missions never wait.
bool Blocked(const ToolData& tables, const TMissionInfoData& row, const StoredMission& m,
             const std::vector<StoredMission>& all) {
  if (row.m_Mode == EMissionMode::Guide || row.m_Mode == EMissionMode::LuckyDraw) return false;
  const int before = tables.Get_BeforMissionIdx(row.m_Idx);
  if (before <= 0) return false;
  const auto it = std::find_if(all.begin(), all.end(), [&](const StoredMission& o) { return o.eid == m.eid && o.idx == before; });
  return it != all.end() && it->state != kRewarded;
}

/// "missions": [user] -> [[idx, cnt, stime, etime, state, utime, eid], ...], with today's missions
/// made and the day's Login counted.
RuleAnswer MissionList(const RuleContext& ctx) {
  const std::int64_t now = ctx.Now();
  std::vector<StoredMission> list;
  const bool ok = ctx.store.Write([&] {
    if (!MakeMissions(ctx, now) || !CountMission(ctx, {EMissionType::Login}, now)) return false;
    list = MissionsOf(ctx.store, ctx.user);
    return true;
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  RuleAnswer out;
  out.data = [list = std::move(list)](Packer& pk) {
    pk.pack_array(static_cast<uint32_t>(list.size()));
    for (const StoredMission& m : list) {
      pk.pack_array(7);
      pk.pack(m.idx);
      pk.pack(m.cnt);
      pk.pack(m.stime);
      pk.pack(m.etime);
      pk.pack(m.state);
      pk.pack(m.utime);
      pk.pack(m.eid);
    }
  };
  return out;
}

/// "rewardmission": [user, [idx, ...], eid] -> [1] with the rewards | [2]. Every mission named must
/// be the player's in that event, in its period, complete by the server's count, not rewarded and
/// not waiting on its predecessor; otherwise nothing is granted.
RuleAnswer RewardMission(const RuleContext& ctx) {
  const std::optional<std::int64_t> eid = Int(ctx.data, 2);
  const nlohmann::json& idxs = List(ctx.data, 1);
  if (!eid || idxs.empty() || ctx.tables == nullptr) return Outcome(outcome::kRefused);
  const std::int64_t now = ctx.Now();
  PlayerStore& store = ctx.store;
  std::int64_t code = outcome::kDone;
  GrantedItems granted;
  const bool ok = store.Write([&] {
    if (!MakeMissions(ctx, now)) return false;
    std::vector<StoredMission> all = MissionsOf(store, ctx.user);
    std::set<std::int64_t> seen;
    std::vector<std::pair<const TMissionInfoData*, StoredMission*>> claims;
    for (std::size_t i = 0; i < idxs.size(); ++i) {
      const std::optional<std::int64_t> idx = Int(idxs, i);
      const auto it = idx ? std::find_if(all.begin(), all.end(),
                                         [&](const StoredMission& m) { return m.eid == *eid && m.idx == *idx; })
                          : all.end();
      const TMissionInfoData* row = it != all.end() ? ctx.tables->Get_TMissionInfo(static_cast<int>(*idx)) : nullptr;
      if (row == nullptr || row->m_Mode == EMissionMode::SevenDay_Mileage || !seen.insert(*idx).second || it->state == kRewarded || !InPeriod(*it, now) ||
          Progress(ctx, *row, *it) < row->m_Cnt || Blocked(*ctx.tables, *row, *it, all)) {
        engine::Log::Info("[Server] player {}: mission {} of event {} cannot be claimed", ctx.user,
                          idx.value_or(0), *eid);
        code = outcome::kRefused;
        return true;
      }
      claims.emplace_back(row, &*it);
    }
    for (auto& [row, m] : claims) {
      // A lucky-draw mission pays every reward; the others their first.
      std::vector<RewardInfo> rewards = row->Rewards;
      if (row->m_Mode != EMissionMode::LuckyDraw && rewards.size() > 1) rewards.resize(1);
      const GrantedItems items = ItemsOf(rewards);
      granted.insert(granted.end(), items.begin(), items.end());
      if (!store.Statement("UPDATE missions SET state = ?4 WHERE user_no = ?1 AND eid = ?2 AND idx = ?3",
                           {ctx.user, m->eid, m->idx, kRewarded}))
        return false;
      m->state = kRewarded;
    }
    if (!SettleEnergy(store, ctx.tables, ctx.user, now)) return false;
    for (const auto& [idx, cnt] : granted)
      if (!store.AddItem(ctx.user, idx, cnt)) return false;
    if (!CountGains(ctx, granted, now)) return false;
    for (const auto& [row, m] : claims)
      if ((row->m_Mode == EMissionMode::Day || row->m_Mode == EMissionMode::SevenDay) &&
          !CountMission(ctx, {EMissionType::Mission_Clear, static_cast<std::int64_t>(row->m_Mode), row->m_Group, row->m_Day, 1, m->eid},
                        now))
        return false;
    return true;
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  if (code != outcome::kDone) return Outcome(code);
  return Outcome(outcome::kDone, std::move(granted));
}

// The area's registration in the request table.
constexpr RuleRow kRows[] = {
    {"user.php", "missions", RuleAccess::Player, MissionList},
    {"user.php", "rewardmission", RuleAccess::Player, RewardMission},
};

}  // namespace

bool CountMission(const RuleContext& ctx, const MissionEvent& e, std::int64_t now) {
  return CountMissions(ctx, std::span<const MissionEvent>(&e, 1), now);
}

bool CountMissions(const RuleContext& ctx, std::span<const MissionEvent> events, std::int64_t now) {
  if (ctx.tables == nullptr || events.empty()) return true;
  if (!MakeMissions(ctx, now)) return false;
  const std::int64_t resetMs = DailyResetMs(ctx);
  for (const MissionEvent& e : events) {
    if (e.count <= 0) continue;
    // Read afresh for each event: an earlier one may have completed a mission.
    const std::vector<StoredMission> all = MissionsOf(ctx.store, ctx.user);
    for (const StoredMission& m : all) {
      const TMissionInfoData* row = ctx.tables->Get_TMissionInfo(static_cast<int>(m.idx));
      if (row == nullptr || row->m_Type == EMissionType::LVUP_User || !Matches(*row, e)) continue;
      if (e.eid != 0 && e.eid != m.eid) continue;
      if (!InPeriod(m, now) || !row->IsCheckTime(m.utime, now, resetMs)) continue;
      if (Progress(ctx, *row, m) >= row->m_Cnt || Blocked(*ctx.tables, *row, m, all)) continue;
      if (!ctx.store.Statement(
              "UPDATE missions SET cnt = cnt + ?4, utime = ?5 WHERE user_no = ?1 AND eid = ?2 AND idx = ?3",
              {ctx.user, m.eid, m.idx, e.count, now}))
        return false;
    }
  }
  return true;
}

std::vector<MissionEvent> GainEvents(const ToolData& tables, const GrantedItems& items) {
  // Stacks of one item are folded first, as the player's reward list folds them.
  std::vector<std::pair<std::int64_t, std::int64_t>> folded;
  for (const auto& [idx, cnt] : items) {
    if (cnt <= 0) continue;
    const auto same = std::find_if(folded.begin(), folded.end(), [idx = idx](const auto& f) { return f.first == idx; });
    if (same != folded.end())
      same->second += cnt;
    else
      folded.emplace_back(idx, cnt);
  }
  std::vector<MissionEvent> out;
  for (const auto& [idx, cnt] : folded) {
    const TItemInfoData* rec = idx >= 0 && idx <= std::numeric_limits<int>::max()
                                   ? tables.Get_TItemInfo(static_cast<int>(idx))
                                   : nullptr;
    const EItemType type = rec != nullptr ? rec->Type : EItemType::Etc;
    // Experience raises the level and is no item gained.
    if (type == EItemType::Exp || idx == kItemExp) continue;
    // Days of a timed item are one gain whatever their number.
    if (IsTimedItemType(type)) {
      out.push_back({EMissionType::GetItem, idx, 0, 0, 1});
      continue;
    }
    if (type == EItemType::Chip)
      out.push_back({EMissionType::GetChip, static_cast<std::int64_t>(rec->Grade), 0, 0, cnt});
    out.push_back({EMissionType::GetItem, idx, 0, 0, cnt});
  }
  return out;
}

bool CountGains(const RuleContext& ctx, const GrantedItems& items, std::int64_t now) {
  if (ctx.tables == nullptr) return true;
  const std::vector<MissionEvent> events = GainEvents(*ctx.tables, items);
  return CountMissions(ctx, events, now);
}

bool CountStageEnd(const RuleContext& ctx, std::int64_t content, std::int64_t idx, std::int64_t stars,
                   std::int64_t runSeconds, const nlohmann::json& reported, std::int64_t now) {
  if (stars > 0 && (!CountMission(ctx, {EMissionType::StageClear, content, idx, 0, 1}, now) ||
                    !CountMission(ctx, {EMissionType::Clear, content, stars, 0, 1}, now)))
    return false;
  if (!CountMission(ctx, {EMissionType::Play_Time, content, 0, 0, std::max<std::int64_t>(runSeconds, 0) / 60}, now))
    return false;
  if (!reported.is_array()) return true;
  for (const nlohmann::json& e : reported) {
    if (Text(e, 0) != "Select_Card") continue;
    const std::optional<std::int64_t> card = Int(e, 1);
    const std::optional<std::int64_t> times = Int(e, 4);
    if (!card || *card <= 0 || !times) continue;
    if (!CountMission(ctx, {EMissionType::Select_Card, *card, 0, 0, std::clamp<std::int64_t>(*times, 0, kMaxCardPicks)}, now))
      return false;
  }
  return true;
}

bool MakeEventMission(const RuleContext& ctx, std::int64_t eid, std::int64_t idx, std::int64_t stime,
                      std::int64_t etime) {
  return AddMission(ctx.store, ctx.user, eid, idx, stime, etime);
}

std::int64_t DailyResetMs(const RuleContext& ctx) {
  const auto it = ctx.config.find("DAILY_RESET_HOUR");
  std::int64_t hour = 0;
  if (it != ctx.config.end()) std::from_chars(it->second.data(), it->second.data() + it->second.size(), hour);
  return std::clamp<std::int64_t>(hour, 0, 23) * 3'600'000;
}

std::span<const RuleRow> MissionsRules() { return kRows; }

}  // namespace bunker_server
