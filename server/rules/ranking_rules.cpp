#include "server/rules/ranking_rules.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "server/player_store.h"
#include "server/rules/dungeon_rules.h"
#include "server/rules/missions_rules.h"
#include "server/rules/rule_params.h"
#include "server/sql.h"
#include "tables/active_condition.h"
#include "tables/reward_info.h"
#include "tables/table_enums_content.h"
#include "tables/tool_data.h"

namespace bunker_server {
namespace {

/// Answers of "ranklike", data[0].
namespace outcome {
inline constexpr std::int64_t kLiked = 1;
inline constexpr std::int64_t kLimit = 3;     ///< the day's likes are all given
inline constexpr std::int64_t kOverlap = 4;   ///< that player was liked today already
inline constexpr std::int64_t kNotFound = 5;  ///< no such player
inline constexpr std::int64_t kSelf = 6;      ///< a like of oneself
}  // namespace outcome

/// Rows of a ranking at most.
constexpr std::size_t kMaxRows = 50;
/// The daily item of the gold membership (a timed item: its count is its end).
constexpr std::int64_t kGoldDailyItem = 19;
/// The shop rows of the forever gold package, at its price and on sale.
constexpr std::int64_t kGoldForeverRow = 50002;
constexpr std::int64_t kGoldForeverSaleRow = 50006;

/// One ranked player.
struct Ranked {
  std::int64_t user = 0;
  std::string nickname;
  std::int64_t stageIdx = 0;  ///< the best stage, or the score of the horde league
  std::int64_t icon = 0, frame = 0;
};

/// Every player with a normal stage cleared, the furthest first (the earlier account first on a
/// tie).
std::vector<Ranked> NormalRanking(PlayerStore& store) {
  std::vector<Ranked> out;
  store.StatementWithTexts(
      "SELECT s.user_no, u.nickname, s.clear, u.profile_icon, u.profile_frame FROM stages s "
      "JOIN users u ON u.user_no = s.user_no "
      "WHERE s.content = ?1 AND s.clear > 0 ORDER BY s.clear DESC, s.user_no ASC",
      {static_cast<std::int64_t>(EContentType::Stage_Normal)}, {},
      [&](const SqlStatement& st) { out.push_back({st.Int(0), st.Text(1), st.Int(2), st.Int(3), st.Int(4)}); });
  return out;
}

/// The likes each player has received.
std::map<std::int64_t, std::int64_t> LikesReceived(PlayerStore& store) {
  std::map<std::int64_t, std::int64_t> out;
  store.Statement("SELECT target, COUNT(*) FROM rank_likes GROUP BY target", {},
                  [&](const SqlStatement& st) { out[st.Int(0)] = st.Int(1); });
  return out;
}

/// The players `user` has liked since `since`, in order.
std::vector<std::int64_t> LikedSince(PlayerStore& store, std::int64_t user, std::int64_t since) {
  std::vector<std::int64_t> out;
  store.Statement("SELECT target FROM rank_likes WHERE user_no = ?1 AND time >= ?2 ORDER BY time, rowid", {user, since},
                  [&](const SqlStatement& st) { out.push_back(st.Int(0)); });
  return out;
}

/// Membership marks: the forever gold package bought, the daily gold item running.
std::pair<bool, bool> Memberships(PlayerStore& store, std::int64_t user, std::int64_t now) {
  bool forever = false;
  store.Statement("SELECT COUNT(*) FROM shop_buys WHERE user_no = ?1 AND shop_idx IN (?2, ?3) AND total_cnt > 0",
                  {user, kGoldForeverRow, kGoldForeverSaleRow},
                  [&](const SqlStatement& st) { forever = st.Int(0) > 0; });
  return {forever, store.ItemCount(user, kGoldDailyItem) > now};
}

std::int64_t DayStart(const RuleContext& ctx, std::int64_t now) {
  return TimeInitInfo::DayReset(now, DailyResetMs(ctx.config));
}

/// The week's best horde scores in a tier, the highest first (the earlier account first on a tie).
std::vector<Ranked> HordeRanking(PlayerStore& store, std::int64_t week, std::int64_t tier) {
  std::vector<Ranked> out;
  store.StatementWithTexts(
      "SELECT s.user_no, u.nickname, s.score, u.profile_icon, u.profile_frame FROM dungeon_scores s "
      "JOIN users u ON u.user_no = s.user_no WHERE s.week = ?1 AND s.tier = ?2 ORDER BY s.score DESC, s.user_no ASC",
      {week, tier}, {},
      [&](const SqlStatement& st) { out.push_back({st.Int(0), st.Text(1), st.Int(2), st.Int(3), st.Int(4)}); });
  return out;
}

/// The band a grade key is in a tier, counted from 1 in the reward table's order (0: none).
std::int64_t BandOf(const ToolData& td, std::int64_t tier, std::int64_t grade) {
  const auto bands = td.DungeonTierReward.DIC_Tier.find(static_cast<int>(tier));
  if (grade < 0 || bands == td.DungeonTierReward.DIC_Tier.end() || bands->second.count(static_cast<int>(grade)) == 0)
    return 0;
  return static_cast<std::int64_t>(std::distance(bands->second.begin(), bands->second.find(static_cast<int>(grade)))) + 1;
}

/// The looks and likes around a ranking, read inside the ranking's read: the likes each player
/// received, the shown players' membership marks and the players the asker liked today.
struct Surroundings {
  std::map<std::int64_t, std::int64_t> likes;
  std::vector<std::pair<bool, bool>> marks;
  std::vector<std::int64_t> liked;
};

Surroundings SurroundingsOf(const RuleContext& ctx, const std::vector<Ranked>& all, std::int64_t now) {
  Surroundings out;
  out.likes = LikesReceived(ctx.store);
  for (std::size_t i = 0; i < all.size() && i < kMaxRows; ++i) out.marks.push_back(Memberships(ctx.store, all[i].user, now));
  out.liked = LikedSince(ctx.store, ctx.user, DayStart(ctx, now));
  return out;
}

/// The shown rows: [rank, user, name, icon, frame, gold forever, gold, stage or score] and, for a
/// stage ranking, the clear moment as text.
void PackRows(Packer& pk, const std::vector<Ranked>& all, const Surroundings& around, bool clearTime) {
  const std::size_t shown = std::min(all.size(), kMaxRows);
  pk.pack_array(static_cast<std::uint32_t>(shown));
  for (std::size_t i = 0; i < shown; ++i) {
    const Ranked& r = all[i];
    pk.pack_array(clearTime ? 9 : 8);
    pk.pack(static_cast<std::int64_t>(i + 1));
    pk.pack(r.user);
    PackText(pk, r.nickname);
    pk.pack(r.icon);
    pk.pack(r.frame);
    pk.pack(around.marks[i].first ? 1 : 0);
    pk.pack(around.marks[i].second ? 1 : 0);
    pk.pack(r.stageIdx);
    if (clearTime) PackText(pk, "0");  // the stand-in keeps no clear moment
  }
}

/// The packed likes received by the shown players: [[user, likes]...].
void PackLikes(Packer& pk, const std::vector<Ranked>& all, std::size_t shown,
               const std::map<std::int64_t, std::int64_t>& likes) {
  std::vector<std::pair<std::int64_t, std::int64_t>> rows;
  for (std::size_t i = 0; i < shown; ++i)
    if (const auto it = likes.find(all[i].user); it != likes.end()) rows.emplace_back(all[i].user, it->second);
  pk.pack_array(static_cast<std::uint32_t>(rows.size()));
  for (const auto& [u, n] : rows) {
    pk.pack_array(2);
    pk.pack(u);
    pk.pack(n);
  }
}

/// The packed players liked today: [count, [users]].
void PackLiked(Packer& pk, const std::vector<std::int64_t>& liked) {
  pk.pack_array(2);
  pk.pack(static_cast<std::int64_t>(liked.size()));
  pk.pack_array(static_cast<std::uint32_t>(liked.size()));
  for (const std::int64_t u : liked) pk.pack(u);
}

/// "rankinfo" of the horde league: the week's best scores in the player's tier -> [[rank, user,
/// name, icon, frame, gold forever, gold, score] x up to 50, skins, [[user, likes]...], [own rank
/// (0: no score this week), own score, [daily scores], tier, band, group], [likes given today,
/// [players liked today]]]. The daily scores are the player's best of each day of the week up to
/// today, the week's first day first. The stand-in ranks a whole tier as one group.
RuleAnswer HordeRankInfo(const RuleContext& ctx) {
  const std::int64_t now = ctx.Now();
  const std::optional<std::int64_t> week = HordeWeekOf(ctx, now);
  if (!week || ctx.tables == nullptr) {
    RuleAnswer out;
    out.data = [](Packer& pk) { pk.pack_array(0); };
    return out;
  }
  std::int64_t tier = 1;
  std::vector<Ranked> all;
  std::vector<std::int64_t> days;
  Surroundings around;
  PlayerStore& store = ctx.store;
  if (!store.Read([&] {
        const std::optional<std::int64_t> t = HordeTierOf(store, ctx.user);
        std::optional<std::vector<std::int64_t>> d = HordeDayScoresOf(ctx, now);
        if (!t || !d) return false;
        tier = *t;
        days = std::move(*d);
        all = HordeRanking(store, *week, tier);
        around = SurroundingsOf(ctx, all, now);
        return true;
      }))
    return Retcd(retcd::kErrorDb);
  const auto mine = std::find_if(all.begin(), all.end(), [&](const Ranked& r) { return r.user == ctx.user; });
  const std::int64_t myRank = mine == all.end() ? 0 : static_cast<std::int64_t>(mine - all.begin() + 1);
  const std::int64_t myScore = mine == all.end() ? 0 : mine->stageIdx;
  const std::int64_t band = myRank > 0 ? BandOf(*ctx.tables, tier, HordeGradeOf(*ctx.tables, tier, myRank, myScore)) : 0;
  RuleAnswer out;
  out.data = [all = std::move(all), around = std::move(around), days = std::move(days), myRank, myScore, tier,
              band](Packer& pk) {
    pk.pack_array(5);
    PackRows(pk, all, around, false);
    pk.pack_array(0);  // skins: the stand-in keeps none of other players' looks here
    PackLikes(pk, all, std::min(all.size(), kMaxRows), around.likes);
    pk.pack_array(6);
    pk.pack(myRank);
    pk.pack(myScore);
    pk.pack(days);
    pk.pack(tier);
    pk.pack(band);
    pk.pack(0);
    PackLiked(pk, around.liked);
  };
  return out;
}

/// "rankinfo": [user, content] -> [[rank, user, name, icon, frame, gold forever, gold, stage,
/// "clear time"] x up to 50, skins, [[user, likes]...], [own rank, own stage, own clear time],
/// [likes given today, [players liked today]]]; an empty list for a content without a ranking
/// kept here.
RuleAnswer RankInfo(const RuleContext& ctx) {
  const std::optional<std::int64_t> content = Int(ctx.data, 1);
  if (content && *content == static_cast<std::int64_t>(EContentType::Stage_Dungeon_Horde)) return HordeRankInfo(ctx);
  if (!content || *content != static_cast<std::int64_t>(EContentType::Stage_Normal)) {
    RuleAnswer out;
    out.data = [](Packer& pk) { pk.pack_array(0); };
    return out;
  }
  const std::int64_t now = ctx.Now();
  std::vector<Ranked> all;
  Surroundings around;
  PlayerStore& store = ctx.store;
  if (!store.Read([&] {
        all = NormalRanking(store);
        around = SurroundingsOf(ctx, all, now);
        return true;
      }))
    return Retcd(retcd::kErrorDb);
  RuleAnswer out;
  out.data = [user = ctx.user, all = std::move(all), around = std::move(around)](Packer& pk) {
    pk.pack_array(5);
    PackRows(pk, all, around, true);
    pk.pack_array(0);  // skins: the stand-in keeps none of other players' looks here
    PackLikes(pk, all, std::min(all.size(), kMaxRows), around.likes);
    const auto mine = std::find_if(all.begin(), all.end(), [&](const Ranked& r) { return r.user == user; });
    pk.pack_array(3);
    pk.pack(mine == all.end() ? std::int64_t{0} : static_cast<std::int64_t>(mine - all.begin() + 1));
    pk.pack(mine == all.end() ? std::int64_t{0} : mine->stageIdx);
    pk.pack(0);
    PackLiked(pk, around.liked);
  };
  return out;
}

/// "ranklike": [user, liked player, content] -> [1] with the reward | [3] | [4] | [5] | [6]. The
/// liker is always the signed-in player.
RuleAnswer RankLike(const RuleContext& ctx) {
  const std::optional<std::int64_t> target = Int(ctx.data, 1);
  const std::int64_t content = Int(ctx.data, 2).value_or(0);
  if (!target || *target <= 0) return Outcome(outcome::kNotFound);
  if (*target == ctx.user) return Outcome(outcome::kSelf);
  const std::int64_t limit = std::max<std::int64_t>(0, ConfigInt(ctx.config, "LIKE_COUNT").value_or(0));
  const auto rewardText = ctx.config.find("LIKE_REWARDS");
  const GrantedItems reward =
      rewardText != ctx.config.end() ? ItemsOf(RewardInfo::Create(rewardText->second)) : GrantedItems{};
  const std::int64_t now = ctx.Now();
  PlayerStore& store = ctx.store;
  std::int64_t code = outcome::kLiked;
  const bool ok = store.Write([&] {
    if (!store.GetPlayer(*target)) {
      code = outcome::kNotFound;
      return true;
    }
    const std::vector<std::int64_t> today = LikedSince(store, ctx.user, DayStart(ctx, now));
    if (std::find(today.begin(), today.end(), *target) != today.end()) {
      code = outcome::kOverlap;
      return true;
    }
    if (static_cast<std::int64_t>(today.size()) >= limit) {
      code = outcome::kLimit;
      return true;
    }
    if (!store.Statement("INSERT INTO rank_likes(user_no, target, content, time) VALUES(?1, ?2, ?3, ?4)",
                         {ctx.user, *target, content, now}))
      return false;
    for (const auto& [idx, n] : reward)
      if (!store.AddItem(ctx.user, idx, n)) return false;
    return CountGains(ctx, reward, now);
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  if (code != outcome::kLiked) {
    engine::Log::Info("[Server] player {}: like of {} refused ({})", ctx.user, *target, code);
    return Outcome(code);
  }
  return Outcome(outcome::kLiked, reward);
}

/// "ranklikecount": [user] -> the likes the player has given today (one number, not a list).
RuleAnswer RankLikeCount(const RuleContext& ctx) {
  const std::int64_t now = ctx.Now();
  std::int64_t given = 0;
  if (!ctx.store.Read([&] {
        given = static_cast<std::int64_t>(LikedSince(ctx.store, ctx.user, DayStart(ctx, now)).size());
        return true;
      }))
    return Retcd(retcd::kErrorDb);
  RuleAnswer out;
  out.data = [given](Packer& pk) { pk.pack(given); };
  return out;
}

constexpr RuleRow kRows[] = {
    {"rank.php", "rankinfo", RuleAccess::Player, RankInfo},
    {"rank.php", "ranklike", RuleAccess::Player, RankLike},
    {"rank.php", "ranklikecount", RuleAccess::Player, RankLikeCount},
};

}  // namespace

std::span<const RuleRow> RankingRules() { return kRows; }

}  // namespace bunker_server
