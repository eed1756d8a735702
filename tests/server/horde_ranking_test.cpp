// The horde league's ranking on the stand-in server: the week's best scores of the player's tier,
// the highest first, with the player's own place, score, daily bests, tier and reward band; other
// tiers and other weeks stay out, and a player without a score this week has no place and no band.
// The daily bests follow the server's day: each day keeps its own best, a day without a run reads
// 0, and a new week starts the list again.
#include <gtest/gtest.h>

#include <string>

#include "server/player_store.h"
#include "server_fixture.h"

namespace {

using server_test::Reply;

constexpr int64_t kDay = 86'400'000;
// The dungeon's table opens it on Monday 2026-01-05 00:00 UTC; weeks are settled on Mondays.
constexpr int64_t kT0 = 1'767'571'200'000 + 12 * 3'600'000;

class HordeRanking : public server_test::ClockedServerFixture {
protected:
  HordeRanking() : ClockedServerFixture(kT0) {}
  void SetUp() override {
    ClockedServerFixture::SetUp();
    ASSERT_EQ(GuestSignIn().Retcd(), 0);
    ASSERT_TRUE(Store().Write([&] { return Store().Statement("UPDATE users SET lv = 10 WHERE user_no = ?1", {user_}); }));
  }
  bunker_server::PlayerStore& Store() { return server_->Rules().Store(); }
  Reply Ranking() { return Send("rank.php", "rankinfo", {User(), "3"}); }
  /// One horde run of the first theme reaching level `lv`: its score is 100080 + 500 x lv (102580
  /// at level 5).
  void PlayOnce(int lv = 5) {
    const Reply start = Send("stage.php", "stagestart", {User(), "3", "30001", nlohmann::json::array(), nlohmann::json::array()});
    ASSERT_EQ(start.Code(), 1);
    const nlohmann::json result = {"3", "300", "100"};
    const nlohmann::json run = {std::to_string(lv), "0", "10", "2", "1", "0"};
    ASSERT_EQ(Send("stage.php", "stageend", {User(), "3", "30001", start.Data().Item(1).AsString(), "0", "", "0", result,
                                             nlohmann::json::array(), run})
                  .Code(),
              1);
  }
  int64_t WeekOfMyScore() {
    int64_t week = -1;
    Store().Read([&] {
      return Store().Statement("SELECT week FROM dungeon_scores WHERE user_no = ?1", {user_},
                               [&](const auto& st) { week = st.Int(0); });
    });
    return week;
  }
  /// Another player with `score` in `week` and `tier`.
  int64_t Other(const std::string& name, int64_t week, int64_t tier, int64_t score) {
    int64_t made = 0;
    EXPECT_TRUE(Store().Write([&] {
      const auto u = Store().CreatePlayer(0, name, {});
      if (!u) return false;
      made = *u;
      return Store().Statement("INSERT INTO dungeon_players(user_no, tier) VALUES(?1, ?2)", {made, tier}) &&
             Store().Statement("INSERT INTO dungeon_scores(user_no, week, tier, score) VALUES(?1, ?2, ?3, ?4)",
                               {made, week, tier, score});
    }));
    return made;
  }
};

TEST_F(HordeRanking, TheWeeksBestScoresOfTheTierInOrderWithTheOwnPlaceAndBand) {
  PlayOnce();
  const int64_t week = WeekOfMyScore();
  ASSERT_GE(week, 0);
  const int64_t top = Other("horde-top", week, 1, 200000);
  const int64_t low = Other("horde-low", week, 1, 50000);
  Other("horde-tier-2", week, 2, 999999);
  Other("horde-last-week", week - 1, 1, 300000);

  const Reply r = Ranking();
  ASSERT_EQ(r.Data().Length(), 5u);
  const MsgPackNode rows = r.Data().Item(0);
  ASSERT_EQ(rows.Length(), 3u) << "only this week's scores of tier 1";
  const int64_t users[] = {top, user_, low};
  const int64_t scores[] = {200000, 102580, 50000};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows.Item(i).Item(0).AsInteger(), static_cast<int64_t>(i + 1));
    EXPECT_EQ(rows.Item(i).Item(1).AsInteger(), users[i]);
    EXPECT_EQ(rows.Item(i).Item(7).AsInteger(), scores[i]);
  }
  // Own: place 2, the score, today's (the week's first day) best, tier 1, band 1 (places 1 to 10),
  // group 0.
  EXPECT_EQ(server_test::Dump(r.Data().Item(3)), "[2,102580,[102580,],1,1,0,]");
}

TEST_F(HordeRanking, APlayerWithoutAScoreThisWeekHasNoPlaceAndNoBand) {
  PlayOnce();
  const int64_t week = WeekOfMyScore();
  clock_ = kT0 + 7 * kDay;  // the next week: last week's score no longer counts
  Other("horde-now", week + 1, 1, 4000);
  const Reply r = Ranking();
  ASSERT_EQ(r.Data().Item(0).Length(), 1u);
  EXPECT_EQ(server_test::Dump(r.Data().Item(3)), "[0,0,[0,],1,0,0,]") << "the new week's first day has no run";
}

TEST_F(HordeRanking, EachDayKeepsItsOwnBestAndTheWeekItsOverallBest) {
  PlayOnce(5);  // day 1: 102580
  clock_ = kT0 + 2 * kDay;  // day 3 (the first theme is open again); day 2 had no run
  EXPECT_EQ(server_test::Dump(Ranking().Data().Item(3)), "[1,102580,[102580,0,0,],1,1,0,]");
  PlayOnce(7);  // 103580
  PlayOnce(3);  // 101580: lower, the day keeps its best
  EXPECT_EQ(server_test::Dump(Ranking().Data().Item(3)), "[1,103580,[102580,0,103580,],1,1,0,]");
  int64_t days = 0;
  Store().Read([&] {
    return Store().Statement("SELECT COUNT(*) FROM dungeon_day_scores WHERE user_no = ?1", {user_},
                             [&](const auto& st) { days = st.Int(0); });
  });
  EXPECT_EQ(days, 2) << "one row per day played";
}

}  // namespace
