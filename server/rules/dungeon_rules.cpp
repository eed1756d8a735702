#include "server/rules/dungeon_rules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "server/player_store.h"
#include "server/rules/missions_rules.h"
#include "server/rules/rule_params.h"
#include "server/sql.h"
#include "tables/active_condition.h"
#include "tables/card_tables.h"
#include "tables/dungeon_tables.h"
#include "tables/shop_buy_rule.h"
#include "tables/shop_tables.h"
#include "tables/table_enums_shop.h"
#include "tables/tool_data.h"

namespace bunker_server {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int64_t kHorde = static_cast<std::int64_t>(EContentType::Stage_Dungeon_Horde);
/// Slots of a theme stage's reward track; the last is the clear reward.
constexpr int kSlots = 10;
constexpr int kClearSlot = kSlots - 1;
/// The most a run's level and kills are taken as: a report beyond is cut to it.
constexpr std::int64_t kMostRunLevel = 1000;
constexpr std::int64_t kMostKills = 1'000'000;

/// Answers of the dungeon requests, data[0].
namespace outcome {
inline constexpr std::int64_t kDone = 1;
inline constexpr std::int64_t kEtc = 2;
inline constexpr std::int64_t kLocked = 3;
inline constexpr std::int64_t kNoSlot = 7;
inline constexpr std::int64_t kRunKey = 8;
inline constexpr std::int64_t kNoSeasonReward = 9;
}  // namespace outcome

/// Floor division for a day or week count that may lie before the epoch.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

/// Floor modulo: 0 to m - 1 for any a.
std::int64_t FloorMod(std::int64_t a, std::int64_t m) { return a - FloorDiv(a, m) * m; }

/// The dungeon's clock: the day's reset, the theme open today, the week being scored.
struct DungeonClock {
  const TDungeonInfoData& info;
  std::int64_t resetMs = 0;

  std::int64_t DayStart(std::int64_t t) const { return TimeInitInfo::DayReset(t, resetMs); }
  /// Days since the Unix epoch, counted from the daily reset.
  std::int64_t DayNo(std::int64_t t) const { return FloorDiv(DayStart(t) - resetMs, kDayMs); }
  /// Today's theme, 1-based: the themes take turns day by day from the base date.
  std::int32_t Theme(std::int64_t now) const {
    if (info.ThemeCnt <= 0) return 1;
    return static_cast<std::int32_t>(FloorMod(DayNo(now) - DayNo(info.BaseDate), info.ThemeCnt)) + 1;
  }
  /// The week of `t`: weeks begin on the settlement weekday (0 Sunday .. 6 Saturday; the epoch
  /// was a Thursday).
  std::int64_t Week(std::int64_t t) const { return FloorDiv(DayNo(t) + 4 - info.SettleWeekday, 7); }
  /// The day of `t` within its week, 0 for the settlement weekday.
  std::int64_t DayOfWeek(std::int64_t t) const { return FloorMod(DayNo(t) + 4 - info.SettleWeekday, 7); }
  bool IsOpen(std::int64_t now) const { return now >= info.BaseDate; }
};

const TDungeonInfoData* HordeInfo(const ToolData* tables) {
  return tables != nullptr ? tables->Get_TDungeonInfo(EContentType::Stage_Dungeon_Horde) : nullptr;
}

/// A player's dungeon row.
struct DungeonPlayer {
  std::int64_t tier = 1;
  std::int64_t playCnt = 0;
  std::int64_t playTime = 0;
  std::string buffs;
  std::int64_t maxRewardTier = -1;
  bool commander = false;
};

/// The player's row inside a read or write; the fresh row's values for a player without one.
std::optional<DungeonPlayer> PlayerOf(PlayerStore& store, std::int64_t user) {
  DungeonPlayer p;
  if (!store.Statement(
          "SELECT tier, play_cnt, play_time, buffs, max_reward_tier, commander FROM dungeon_players WHERE user_no = ?1",
          {user}, [&](const SqlStatement& st) {
            p = DungeonPlayer{st.Int(0), st.Int(1), st.Int(2), st.Text(3), st.Int(4), st.Int(5) != 0};
          }))
    return std::nullopt;
  return p;
}

bool SetPlayer(PlayerStore& store, std::int64_t user, const DungeonPlayer& p) {
  return store.StatementWithTexts(
      "INSERT INTO dungeon_players(user_no, tier, play_cnt, play_time, max_reward_tier, commander, buffs) "
      "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(user_no) DO UPDATE SET tier = excluded.tier, "
      "play_cnt = excluded.play_cnt, play_time = excluded.play_time, max_reward_tier = excluded.max_reward_tier, "
      "commander = excluded.commander, buffs = excluded.buffs",
      {user, p.tier, p.playCnt, p.playTime, p.maxRewardTier, p.commander ? 1 : 0}, {p.buffs});
}

/// The level reached in each theme, element 0 theme 1 (level 1 where the player has no row).
std::optional<std::vector<std::int32_t>> LevelsOf(PlayerStore& store, std::int64_t user, const TDungeonInfoData& info) {
  std::vector<std::int32_t> levels(static_cast<std::size_t>(std::max(info.ThemeCnt, 0)), 1);
  if (!store.Statement("SELECT theme, level FROM dungeon_themes WHERE user_no = ?1", {user},
                       [&](const SqlStatement& st) {
                         const std::int64_t theme = st.Int(0);
                         if (theme >= 1 && theme <= static_cast<std::int64_t>(levels.size()))
                           levels[static_cast<std::size_t>(theme - 1)] = static_cast<std::int32_t>(st.Int(1));
                       }))
    return std::nullopt;
  return levels;
}

/// One theme stage's record.
struct StageRecord {
  std::int64_t stage = 0;
  std::int64_t maxLv = 0;
  bool clearOpen = false;
  std::int64_t claimed = 0;  ///< bit i: slot i taken
  std::int64_t bestScore = 0;

  bool Taken(int slot) const { return (claimed >> slot) & 1; }
  /// Slot i below the clear slot opens at run level 2 (i + 1); the clear slot with the clear.
  bool Open(int slot) const { return slot == kClearSlot ? clearOpen : maxLv >= 2 * (slot + 1); }
};

std::optional<std::vector<StageRecord>> RecordsOf(PlayerStore& store, std::int64_t user) {
  std::vector<StageRecord> out;
  if (!store.Statement(
          "SELECT stage, max_lv, clear_open, claimed, best_score FROM dungeon_records WHERE user_no = ?1 ORDER BY stage",
          {user}, [&](const SqlStatement& st) {
            out.push_back(StageRecord{st.Int(0), st.Int(1), st.Int(2) != 0, st.Int(3), st.Int(4)});
          }))
    return std::nullopt;
  return out;
}

bool SetRecord(PlayerStore& store, std::int64_t user, const StageRecord& r) {
  return store.Statement(
      "INSERT INTO dungeon_records(user_no, stage, max_lv, clear_open, claimed, best_score) VALUES(?1, ?2, ?3, ?4, ?5, ?6) "
      "ON CONFLICT(user_no, stage) DO UPDATE SET max_lv = excluded.max_lv, clear_open = excluded.clear_open, "
      "claimed = excluded.claimed, best_score = excluded.best_score",
      {user, r.stage, r.maxLv, r.clearOpen ? 1 : 0, r.claimed, r.bestScore});
}

StageRecord RecordOf(const std::vector<StageRecord>& records, std::int64_t stage) {
  for (const StageRecord& r : records)
    if (r.stage == stage) return r;
  return StageRecord{stage};
}

/// The tries counted today: a try counted before today's reset belongs to an earlier day.
std::int64_t PlaysToday(const DungeonPlayer& p, const DungeonClock& clock, std::int64_t now) {
  return p.playTime >= clock.DayStart(now) ? p.playCnt : 0;
}

/// The tries bought today through the dungeon's try row.
std::optional<std::int64_t> BoughtToday(const RuleContext& ctx, const DungeonClock& clock, std::int64_t now) {
  const TShopInfoData* row = ctx.tables->GetShopInfo(EShopIdx::Dungeon_BuyCnt_Cash);
  if (row == nullptr) return 0;
  std::int64_t cnt = 0;
  std::int64_t btime = 0;
  if (!ctx.store.Statement("SELECT cnt, btime FROM shop_buys WHERE user_no = ?1 AND shop_idx = ?2",
                           {ctx.user, static_cast<std::int64_t>(row->m_Idx)}, [&](const SqlStatement& st) {
                             cnt = st.Int(0);
                             btime = st.Int(1);
                           }))
    return std::nullopt;
  return shop_buy_rule::CountedBuys(row, {static_cast<std::int32_t>(cnt), btime}, now, clock.resetMs);
}

/// The tries left today.
std::optional<std::int64_t> TriesLeft(const RuleContext& ctx, const DungeonPlayer& p, const DungeonClock& clock,
                                      std::int64_t now) {
  const std::optional<std::int64_t> bought = BoughtToday(ctx, clock, now);
  if (!bought) return std::nullopt;
  return std::max<std::int64_t>(0, clock.info.DailyCnt + *bought - PlaysToday(p, clock, now));
}

/// The player's level (1 when unknown).
std::int64_t PlayerLevel(PlayerStore& store, std::int64_t user) {
  const std::optional<PlayerAccount> account = store.GetPlayer(user);
  return account ? account->lv : 1;
}

/// Buffs as the row keeps them, "a,b,c".
std::string BuffText(const std::vector<std::int64_t>& buffs) {
  std::string out;
  for (std::int64_t b : buffs) out += (out.empty() ? "" : ",") + std::to_string(b);
  return out;
}

std::vector<std::int64_t> BuffList(const std::string& text) {
  std::vector<std::int64_t> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t comma = std::min(text.find(',', at), text.size());
    std::int64_t b = 0;
    if (std::from_chars(text.data() + at, text.data() + comma, b).ec == std::errc()) out.push_back(b);
    at = comma + 1;
  }
  return out;
}

// --- The weekly settlement -------------------------------------------------------------------------

/// A settled week of the player.
struct Season {
  std::int64_t week = 0;
  std::int64_t tier = 0;
  std::int64_t grade = -1;  ///< -1: no grade reached
  std::int64_t rank = 0;
  std::int64_t score = 0;
};

/// The place of a score in its week and tier: one more than the players above (a tie goes to
/// the lower user number, the earlier account).
std::optional<std::int64_t> PlaceOf(PlayerStore& store, std::int64_t user, std::int64_t week, std::int64_t tier,
                                    std::int64_t score) {
  std::int64_t above = 0;
  if (!store.Statement(
          "SELECT COUNT(*) FROM dungeon_scores WHERE week = ?1 AND tier = ?2 AND (score > ?3 OR (score = ?3 AND user_no < ?4))",
          {week, tier, score, user}, [&](const SqlStatement& st) { above = st.Int(0); }))
    return std::nullopt;
  return above + 1;
}

/// The grade a place and score reach in a tier: the band of the place (the grade with the
/// highest start at or below it), or the next lower grade whose least score the score reaches.
std::int64_t GradeOf(const ToolData& td, std::int64_t tier, std::int64_t rank, std::int64_t score) {
  const auto bands = td.DungeonTierReward.DIC_Tier.find(static_cast<int>(tier));
  if (bands == td.DungeonTierReward.DIC_Tier.end()) return -1;
  std::int64_t grade = -1;
  for (const auto& [g, row] : bands->second)
    if (row->RankStart <= rank) grade = g;  // grades rise with their place bands
  if (grade < 0) return -1;
  for (auto it = bands->second.find(static_cast<int>(grade)); it != bands->second.end(); ++it)
    if (score >= it->second->MinScore) return it->first;
  return -1;
}

/// Settles every week before the current one that the player scored in and that is not yet
/// settled, in order; the place of each promotes the player when it is within the tier's
/// promotion count and a higher tier exists. Inside a write.
bool Settle(const RuleContext& ctx, const DungeonClock& clock, DungeonPlayer& p, std::int64_t now) {
  struct Score {
    std::int64_t week, tier, score;
  };
  std::vector<Score> open;
  if (!ctx.store.Statement(
          "SELECT s.week, s.tier, s.score FROM dungeon_scores s WHERE s.user_no = ?1 AND s.week < ?2 AND NOT EXISTS "
          "(SELECT 1 FROM dungeon_seasons z WHERE z.user_no = s.user_no AND z.week = s.week) ORDER BY s.week",
          {ctx.user, clock.Week(now)}, [&](const SqlStatement& st) { open.push_back({st.Int(0), st.Int(1), st.Int(2)}); }))
    return false;
  const auto& tiers = ctx.tables->DungeonTierReward.DIC_Tier;
  for (const Score& s : open) {
    const std::optional<std::int64_t> rank = PlaceOf(ctx.store, ctx.user, s.week, s.tier, s.score);
    if (!rank) return false;
    const std::int64_t grade = GradeOf(*ctx.tables, s.tier, *rank, s.score);
    if (!ctx.store.Statement(
            "INSERT INTO dungeon_seasons(user_no, week, tier, grade, rank, score) VALUES(?1, ?2, ?3, ?4, ?5, ?6)",
            {ctx.user, s.week, s.tier, grade, *rank, s.score}))
      return false;
    const std::vector<int>& promote = clock.info.PromoteCnt;
    const std::size_t at = static_cast<std::size_t>(std::max<std::int64_t>(s.tier - 1, 0));
    if (at < promote.size() && *rank <= promote[at] && tiers.count(static_cast<int>(s.tier + 1)) > 0 && p.tier == s.tier)
      p.tier = s.tier + 1;
  }
  return true;
}

/// The player's latest settled week whose reward is not taken.
std::optional<std::optional<Season>> OpenSeason(PlayerStore& store, std::int64_t user) {
  std::optional<Season> out;
  if (!store.Statement("SELECT week, tier, grade, rank, score FROM dungeon_seasons WHERE user_no = ?1 AND claimed = 0 "
                       "ORDER BY week DESC LIMIT 1",
                       {user}, [&](const SqlStatement& st) {
                         out = Season{st.Int(0), st.Int(1), st.Int(2), st.Int(3), st.Int(4)};
                       }))
    return std::nullopt;
  return out;
}

/// A top place of a settled week: [rank, user, name, bunker skin, cannon skin, likes, score].
struct Podium {
  std::int64_t user = 0;
  std::string name;
  std::int64_t score = 0;
};

std::optional<std::vector<Podium>> TopThree(PlayerStore& store, std::int64_t week, std::int64_t tier) {
  std::vector<Podium> out;
  if (!store.Statement("SELECT s.user_no, u.nickname, s.score FROM dungeon_scores s JOIN users u ON u.user_no = s.user_no "
                       "WHERE s.week = ?1 AND s.tier = ?2 ORDER BY s.score DESC, s.user_no ASC LIMIT 3",
                       {week, tier}, [&](const SqlStatement& st) { out.push_back({st.Int(0), st.Text(1), st.Int(2)}); }))
    return std::nullopt;
  return out;
}

// --- Requests ----------------------------------------------------------------------------------------

/// Everything "dungeoninfo" answers, read in the request's write.
struct DungeonState {
  std::int32_t theme = 1;
  std::int64_t left = 0;
  std::vector<std::int32_t> levels;
  std::vector<StageRecord> records;
  DungeonPlayer player;
  bool weekScore = false;
  std::optional<Season> season;
  std::vector<Podium> top;
};

/// The state at `now` inside a write; due weeks are settled first. False when a statement failed.
bool ReadState(const RuleContext& ctx, const DungeonClock& clock, std::int64_t now, DungeonState& out) {
  const std::optional<DungeonPlayer> player = PlayerOf(ctx.store, ctx.user);
  if (!player) return false;
  out.player = *player;
  if (!Settle(ctx, clock, out.player, now) || !SetPlayer(ctx.store, ctx.user, out.player)) return false;
  const auto levels = LevelsOf(ctx.store, ctx.user, clock.info);
  const auto records = RecordsOf(ctx.store, ctx.user);
  const auto left = TriesLeft(ctx, out.player, clock, now);
  const auto season = OpenSeason(ctx.store, ctx.user);
  if (!levels || !records || !left || !season) return false;
  out.theme = clock.Theme(now);
  out.levels = *levels;
  out.records = *records;
  out.left = *left;
  out.season = *season;
  if (out.season) {
    const auto top = TopThree(ctx.store, out.season->week, out.season->tier);
    if (!top) return false;
    out.top = *top;
  }
  return ctx.store.Statement("SELECT 1 FROM dungeon_scores WHERE user_no = ?1 AND week = ?2",
                             {ctx.user, clock.Week(now)}, [&](const SqlStatement&) { out.weekScore = true; });
}

void PackState(Packer& pk, const DungeonState& s) {
  pk.pack_array(11);
  pk.pack(s.theme);
  pk.pack(s.left);
  pk.pack(s.levels);
  pk.pack_array(static_cast<std::uint32_t>(s.records.size()));
  for (const StageRecord& r : s.records) {
    pk.pack_array(5);
    pk.pack(r.stage);
    pk.pack(r.maxLv);
    pk.pack(r.clearOpen ? 1 : 0);
    pk.pack_array(kSlots);
    for (int i = 0; i < kSlots; ++i) pk.pack(r.Taken(i) ? 1 : 0);
    pk.pack(r.bestScore);
  }
  pk.pack(BuffList(s.player.buffs));
  pk.pack(s.player.tier);
  pk.pack(s.weekScore ? 1 : 0);
  pk.pack(0);  // the settlement runs inside the first read of a new week: never seen running
  if (!s.season) {
    pk.pack_array(0);
  } else {
    pk.pack_array(6);
    pk.pack(s.season->tier);
    pk.pack(s.season->grade);
    pk.pack(s.season->rank);
    pk.pack(s.season->score);
    pk.pack_array(static_cast<std::uint32_t>(s.top.size()));
    for (std::size_t i = 0; i < s.top.size(); ++i) {
      pk.pack_array(7);
      pk.pack(static_cast<std::int64_t>(i + 1));
      pk.pack(s.top[i].user);
      PackText(pk, s.top[i].name);
      pk.pack(0);
      pk.pack(0);
      pk.pack(0);
      pk.pack(s.top[i].score);
    }
    pk.pack(s.season->rank == 1 ? 1 : 0);
  }
  pk.pack_array(2);
  pk.pack(s.player.maxRewardTier);
  pk.pack(s.player.commander ? 1 : 0);
  PackText(pk, "");  // no automatic reward waits
}

/// The dungeon's clock for a request, or null without the dungeon's table record.
std::optional<DungeonClock> ClockOf(const RuleContext& ctx) {
  const TDungeonInfoData* info = HordeInfo(ctx.tables);
  if (info == nullptr) return std::nullopt;
  return DungeonClock{*info, DailyResetMs(ctx.config)};
}

/// "dungeoninfo": [user] -> the dungeon state; an empty list before the dungeon opens.
RuleAnswer DungeonInfo(const RuleContext& ctx) {
  const std::optional<DungeonClock> clock = ClockOf(ctx);
  const std::int64_t now = ctx.Now();
  if (!clock || !clock->IsOpen(now)) {
    RuleAnswer out;
    out.data = [](Packer& pk) { pk.pack_array(0); };
    return out;
  }
  DungeonState state;
  if (!ctx.store.Write([&] { return ReadState(ctx, *clock, now, state); })) return Retcd(retcd::kErrorDb);
  RuleAnswer out;
  out.data = [state = std::move(state)](Packer& pk) { PackState(pk, state); };
  return out;
}

/// "dungeonlevel": [user, stage, run key, level] -> [1] | [8 no such open horde run]. The level a
/// run cut off had reached; the run is then ended, so its key reports nothing more.
RuleAnswer DungeonLevel(const RuleContext& ctx) {
  const std::string key = Text(ctx.data, 2);
  const std::optional<std::int64_t> stage = Int(ctx.data, 1);
  const std::optional<std::int64_t> lv = Int(ctx.data, 3);
  std::int64_t code = outcome::kDone;
  const bool ok = ctx.store.Write([&] {
    const std::optional<StageRun> run = key.empty() ? std::nullopt : ctx.store.GetRun(key);
    if (!run || run->user_no != ctx.user || run->content != kHorde || stage != run->idx || run->ended || !lv) {
      code = outcome::kRunKey;
      return true;
    }
    const std::optional<std::vector<StageRecord>> records = RecordsOf(ctx.store, ctx.user);
    if (!records) return false;
    StageRecord r = RecordOf(*records, run->idx);
    r.maxLv = std::max(r.maxLv, std::clamp<std::int64_t>(*lv, 0, kMostRunLevel));
    return SetRecord(ctx.store, ctx.user, r) && ctx.store.MarkRun(key, true, true);
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  return Outcome(code);
}

/// "dungeonslotreward": [user] -> [1] with every open, untaken slot of the player's theme stages
/// granted from the reward track | [7 none open]. A taken clear reward moves its theme a level
/// up, while the theme has levels left.
RuleAnswer DungeonSlotReward(const RuleContext& ctx) {
  const std::optional<DungeonClock> clock = ClockOf(ctx);
  if (!clock) return Outcome(outcome::kEtc);
  std::int64_t code = outcome::kDone;
  GrantedItems granted;
  const bool ok = ctx.store.Write([&] {
    const std::optional<std::vector<StageRecord>> records = RecordsOf(ctx.store, ctx.user);
    const std::optional<std::vector<std::int32_t>> levels = LevelsOf(ctx.store, ctx.user, clock->info);
    if (!records || !levels) return false;
    for (StageRecord r : *records) {
      const auto* track = ctx.tables->Get_TDungeonRewards(static_cast<int>(r.stage));
      if (track == nullptr) continue;
      bool changed = false;
      for (int slot = 0; slot < kSlots; ++slot) {
        if (!r.Open(slot) || r.Taken(slot)) continue;
        const GrantedItems items = ItemsOf((*track)[static_cast<std::size_t>(slot)]);
        granted.insert(granted.end(), items.begin(), items.end());
        r.claimed |= std::int64_t{1} << slot;
        changed = true;
        if (slot != kClearSlot) continue;
        // The theme of the stage at its current level moves on.
        for (std::size_t t = 0; t < levels->size(); ++t) {
          const int theme = static_cast<int>(t) + 1;
          const int level = (*levels)[t];
          if (clock->info.GetStageIdx(theme, level) == r.stage && level < clock->info.LevelCnt &&
              !ctx.store.Statement("INSERT INTO dungeon_themes(user_no, theme, level) VALUES(?1, ?2, ?3) "
                                   "ON CONFLICT(user_no, theme) DO UPDATE SET level = excluded.level",
                                   {ctx.user, theme, level + 1}))
            return false;
        }
      }
      if (changed && !SetRecord(ctx.store, ctx.user, r)) return false;
    }
    if (granted.empty()) {
      code = outcome::kNoSlot;
      return true;
    }
    for (const auto& [idx, cnt] : granted)
      if (!ctx.store.AddItem(ctx.user, idx, cnt)) return false;
    return CountGains(ctx, granted, ctx.Now());
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  if (code != outcome::kDone) return Outcome(code);
  return Outcome(code, std::move(granted));
}

/// "dungeonseasonreward": [user] -> [1, highest tier rewarded, ever led a season] with the tier
/// reward of the latest settled week granted | [9 none waits].
RuleAnswer DungeonSeasonReward(const RuleContext& ctx) {
  const std::optional<DungeonClock> clock = ClockOf(ctx);
  if (!clock) return Outcome(outcome::kEtc);
  const std::int64_t now = ctx.Now();
  std::int64_t code = outcome::kDone;
  GrantedItems granted;
  DungeonPlayer player;
  const bool ok = ctx.store.Write([&] {
    const std::optional<DungeonPlayer> p = PlayerOf(ctx.store, ctx.user);
    if (!p) return false;
    player = *p;
    if (!Settle(ctx, *clock, player, now)) return false;
    const std::optional<std::optional<Season>> season = OpenSeason(ctx.store, ctx.user);
    if (!season) return false;
    if (!*season) {
      code = outcome::kNoSeasonReward;
      return SetPlayer(ctx.store, ctx.user, player);
    }
    const Season& s = **season;
    const TDungeonTierRewardData* reward =
        s.grade >= 0 ? ctx.tables->Get_TDungeonTierReward(static_cast<int>(s.tier), static_cast<int>(s.grade)) : nullptr;
    if (reward != nullptr) {
      granted = ItemsOf(reward->Reward);
      player.maxRewardTier = std::max(player.maxRewardTier, s.tier);
    }
    if (s.rank == 1) player.commander = true;
    for (const auto& [idx, cnt] : granted)
      if (!ctx.store.AddItem(ctx.user, idx, cnt)) return false;
    if (!CountGains(ctx, granted, now)) return false;
    // Every settled week up to this one is done with: an older one waiting is not paid later.
    return ctx.store.Statement("UPDATE dungeon_seasons SET claimed = 1 WHERE user_no = ?1 AND week <= ?2",
                               {ctx.user, s.week}) &&
           SetPlayer(ctx.store, ctx.user, player);
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  if (code != outcome::kDone) return Outcome(code);
  RuleAnswer out;
  out.data = [player](Packer& pk) {
    pk.pack_array(3);
    pk.pack(outcome::kDone);
    pk.pack(player.maxRewardTier);
    pk.pack(player.commander ? 1 : 0);
  };
  out.items = std::move(granted);
  return out;
}

constexpr RuleRow kRows[] = {
    {"dungeon.php", "dungeoninfo", RuleAccess::Player, DungeonInfo},
    {"dungeon.php", "dungeonlevel", RuleAccess::Player, DungeonLevel},
    {"dungeon.php", "dungeonslotreward", RuleAccess::Player, DungeonSlotReward},
    {"dungeon.php", "dungeonseasonreward", RuleAccess::Player, DungeonSeasonReward},
};

}  // namespace

std::span<const RuleRow> DungeonRules() { return kRows; }

std::optional<std::int64_t> StartDungeonRun(const RuleContext& ctx, const TStageInfoData& stage,
                                            const nlohmann::json& buffs, std::int64_t now) {
  const std::optional<DungeonClock> clock = ClockOf(ctx);
  if (!clock || !clock->IsOpen(now) || PlayerLevel(ctx.store, ctx.user) < clock->info.OpenLV)
    return dungeon_start::kLocked;
  const std::optional<std::vector<std::int32_t>> levels = LevelsOf(ctx.store, ctx.user, clock->info);
  if (!levels) return std::nullopt;
  const std::int32_t theme = clock->Theme(now);
  if (static_cast<std::size_t>(theme) > levels->size()) return dungeon_start::kTheme;
  const int todays = clock->info.GetStageIdx(theme, (*levels)[static_cast<std::size_t>(theme - 1)]);
  if (stage.Idx != todays) {
    // Another level of today's theme, or a stage of another theme.
    for (int level = 1; level <= clock->info.LevelCnt; ++level)
      if (clock->info.GetStageIdx(theme, level) == stage.Idx) return dungeon_start::kDifficulty;
    return dungeon_start::kTheme;
  }
  std::vector<std::int64_t> chosen;
  for (std::size_t i = 0; i < buffs.size(); ++i) {
    const std::optional<std::int64_t> b = Int(buffs, i);
    const TBuffOptionInfoData* row =
        b && *b > 0 && *b <= std::numeric_limits<int>::max() ? ctx.tables->Get_TBuffOptionInfo(static_cast<int>(*b)) : nullptr;
    if (row == nullptr || std::find(chosen.begin(), chosen.end(), *b) != chosen.end()) return dungeon_start::kBuff;
    chosen.push_back(*b);
  }
  if (static_cast<std::int64_t>(chosen.size()) > std::max(clock->info.BuffSlotCnt, 0)) return dungeon_start::kBuff;
  std::optional<DungeonPlayer> p = PlayerOf(ctx.store, ctx.user);
  if (!p) return std::nullopt;
  const std::optional<std::int64_t> left = TriesLeft(ctx, *p, *clock, now);
  if (!left) return std::nullopt;
  if (*left <= 0) return dungeon_start::kNoTries;
  p->playCnt = PlaysToday(*p, *clock, now) + 1;
  p->playTime = now;
  p->buffs = BuffText(chosen);
  if (!SetPlayer(ctx.store, ctx.user, *p)) return std::nullopt;
  return dungeon_start::kDone;
}

bool EndDungeonRun(const RuleContext& ctx, std::int64_t stageIdx, std::int64_t round, const nlohmann::json& result,
                   std::int64_t now) {
  const std::optional<DungeonClock> clock = ClockOf(ctx);
  if (!clock) return true;
  const std::int64_t lv = std::clamp<std::int64_t>(Int(result, 0).value_or(0), 0, kMostRunLevel);
  std::array<int, 3> kills{};
  for (std::size_t i = 0; i < kills.size(); ++i)
    kills[i] = static_cast<int>(std::clamp<std::int64_t>(Int(result, 2 + i).value_or(0), 0, kMostKills));
  const std::int64_t score = DungeonRunScore(static_cast<int>(stageIdx), static_cast<int>(lv), kills);
  const std::int64_t reported = Int(result, 5).value_or(0);
  if (reported != score)
    engine::Log::Warn("[Server] horde stage {}: the client scores {}, the server {}", stageIdx, reported, score);
  const auto waves = ctx.stageWaves.find(static_cast<int>(stageIdx));
  const bool allWaves = Int(result, 1).value_or(0) > 0 && waves != ctx.stageWaves.end() && round >= waves->second.count;

  const std::optional<std::vector<StageRecord>> records = RecordsOf(ctx.store, ctx.user);
  const std::optional<DungeonPlayer> player = PlayerOf(ctx.store, ctx.user);
  if (!records || !player) return false;
  StageRecord r = RecordOf(*records, stageIdx);
  r.maxLv = std::max(r.maxLv, lv);
  r.clearOpen = r.clearOpen || allWaves;
  r.bestScore = std::max(r.bestScore, score);
  return SetRecord(ctx.store, ctx.user, r) &&
         ctx.store.Statement("INSERT INTO dungeon_scores(user_no, week, tier, score) VALUES(?1, ?2, ?3, ?4) "
                             "ON CONFLICT(user_no, week) DO UPDATE SET score = MAX(score, excluded.score)",
                             {ctx.user, clock->Week(now), player->tier, score}) &&
         ctx.store.Statement("INSERT INTO dungeon_day_scores(user_no, week, day, score) VALUES(?1, ?2, ?3, ?4) "
                             "ON CONFLICT(user_no, week, day) DO UPDATE SET score = MAX(score, excluded.score)",
                             {ctx.user, clock->Week(now), clock->DayOfWeek(now), score});
}

std::optional<std::vector<std::int64_t>> HordeDayScoresOf(const RuleContext& ctx, std::int64_t now) {
  const std::optional<DungeonClock> clock = ClockOf(ctx);
  if (!clock) return std::vector<std::int64_t>{};
  std::vector<std::int64_t> out(static_cast<std::size_t>(clock->DayOfWeek(now) + 1), 0);
  if (!ctx.store.Statement("SELECT day, score FROM dungeon_day_scores WHERE user_no = ?1 AND week = ?2",
                           {ctx.user, clock->Week(now)}, [&](const SqlStatement& st) {
                             const std::int64_t day = st.Int(0);
                             if (day >= 0 && day < static_cast<std::int64_t>(out.size()))
                               out[static_cast<std::size_t>(day)] = st.Int(1);
                           }))
    return std::nullopt;
  return out;
}

std::optional<std::int64_t> HordeWeekOf(const RuleContext& ctx, std::int64_t now) {
  const std::optional<DungeonClock> clock = ClockOf(ctx);
  if (!clock) return std::nullopt;
  return clock->Week(now);
}

std::int64_t HordeGradeOf(const ToolData& td, std::int64_t tier, std::int64_t rank, std::int64_t score) {
  return GradeOf(td, tier, rank, score);
}

std::optional<std::int64_t> HordeTierOf(PlayerStore& store, std::int64_t user) {
  const std::optional<DungeonPlayer> p = PlayerOf(store, user);
  if (!p) return std::nullopt;
  return p->tier;
}

}  // namespace bunker_server
