// The horde dungeon on the stand-in server: the theme of the day by the server's clock, the day's
// tries (bought ones among them) counted at the start, a run ended once by its key, the level of a
// cut-off run, the reward track paid from the server's table, and the week settled into a season
// reward paid once.
#include <gtest/gtest.h>

#include <string>

#include "server_fixture.h"

namespace {

using server_test::Reply;

constexpr int64_t kDay = 86'400'000;
// The dungeon's table opens it on Monday 2026-01-05 00:00 UTC; weeks are settled on Mondays.
constexpr int64_t kOpen = 1'767'571'200'000;
constexpr int64_t kT0 = kOpen + 12 * 3'600'000;
constexpr const char* kHorde = "3";
constexpr int64_t kCoin = 2;
constexpr int64_t kGem = 4;
constexpr int64_t kFreeGem = 3;

class DungeonRules : public server_test::ClockedServerFixture {
protected:
  DungeonRules() : ClockedServerFixture(kT0) {}
  void SetUp() override {
    ClockedServerFixture::SetUp();
    ASSERT_EQ(GuestSignIn().Retcd(), 0);
    SetLevel(10);
  }
  void SetLevel(int64_t lv) {
    bunker_server::PlayerStore& store = server_->Rules().Store();
    ASSERT_TRUE(store.Write([&] { return store.Statement("UPDATE users SET lv = ?2 WHERE user_no = ?1", {user_, lv}); }));
  }
  Reply Info() { return Send("dungeon.php", "dungeoninfo", {User()}); }
  int64_t TriesLeft() { return Info().Data().Item(1).AsInteger(); }
  Reply Start(int stage, nlohmann::json buffs = nlohmann::json::array()) {
    return Send("stage.php", "stagestart", {User(), kHorde, std::to_string(stage), nlohmann::json::array(), buffs});
  }
  std::string StartKey(int stage) {
    Reply r = Start(stage);
    EXPECT_EQ(r.Code(), 1);
    return r.Data().Item(1).AsString();
  }
  /// A run's end: `round` waves reached, run level `lv`, kills (normal, elite, boss).
  Reply End(int stage, const std::string& key, int round, int lv, bool allWaves, int normal = 10, int elite = 2,
            int boss = 1) {
    const nlohmann::json result = {std::to_string(round), "300", "100"};
    const nlohmann::json run = {std::to_string(lv),     allWaves ? "1" : "0", std::to_string(normal),
                                std::to_string(elite), std::to_string(boss), "999999999"};
    return Send("stage.php", "stageend",
                {User(), kHorde, std::to_string(stage), key, "0", "", "0", result, nlohmann::json::array(), run});
  }
  Reply Level(int stage, const std::string& key, int lv) {
    return Send("dungeon.php", "dungeonlevel", {User(), std::to_string(stage), key, std::to_string(lv)});
  }
  Reply Slots() { return Send("dungeon.php", "dungeonslotreward", {User()}); }
  Reply Season() { return Send("dungeon.php", "dungeonseasonreward", {User()}); }
  /// The record of a theme stage in the state: [stage, level, clear open, [slots], best score].
  std::string RecordOf(int stage) {
    const Reply info = Info();
    for (const MsgPackNode& r : info.Data().Item(3).AsArray())
      if (r.Item(0).AsInteger() == stage) return server_test::Dump(r);
    return "none";
  }
};

TEST_F(DungeonRules, TheThemeOfTheDayAndTheLevelThereAreTheOnlyStageThatStarts) {
  EXPECT_EQ(Info().Data().Item(0).AsInteger(), 1) << "the opening day shows the first theme";
  struct Case {
    const char* what;
    int64_t day;
    int stage;
    int64_t code;
  };
  const Case cases[] = {
      {"the other theme's stage", 0, 30101, 6},
      {"a higher level of today's theme", 0, 30002, 7},
      {"a stage of no theme", 0, 30004, 2},
      {"today's theme at its level", 0, 30001, 1},
      {"the next day the second theme", 1, 30101, 1},
      {"the first theme is not open on the second day", 1, 30001, 6},
      {"two themes take turns: the third day is the first's again", 2, 30001, 1},
  };
  for (const Case& c : cases) {
    clock_ = kT0 + c.day * kDay;
    EXPECT_EQ(Start(c.stage).Code(), c.code) << c.what;
    EXPECT_EQ(Info().Data().Item(0).AsInteger(), c.day % 2 + 1) << c.what;
  }
}

TEST_F(DungeonRules, ALockedDungeonStartsNothingAndShowsNoState) {
  clock_ = kOpen - 1;
  EXPECT_EQ(Info().Data().Length(), 0u) << "before its opening date";
  EXPECT_EQ(Start(30001).Code(), 5);
  clock_ = kT0;
  SetLevel(9);
  EXPECT_EQ(Start(30001).Code(), 5) << "below the opening level";
  SetLevel(10);
  EXPECT_EQ(Start(30001).Code(), 1);
}

TEST_F(DungeonRules, TheDaysTriesAreCountedAtTheStartBoughtOnesAddAndTheResetGivesThemBack) {
  EXPECT_EQ(TriesLeft(), 2);
  EXPECT_EQ(Start(30001).Code(), 1);
  EXPECT_EQ(TriesLeft(), 1);
  EXPECT_EQ(Start(30001).Code(), 1);
  EXPECT_EQ(TriesLeft(), 0);
  EXPECT_EQ(Start(30001).Code(), 3) << "no try left";
  EXPECT_EQ(TriesLeft(), 0) << "a refused start counts nothing";

  Give(kGem, 1000);
  ASSERT_EQ(Send("payment.php", "shopbuy", {User(), "66"}).Code(), 1);
  EXPECT_EQ(TriesLeft(), 1) << "a bought try";
  EXPECT_EQ(Start(30001).Code(), 1);
  EXPECT_EQ(Start(30001).Code(), 3);

  clock_ = kT0 + 2 * kDay;  // the first theme's day again
  EXPECT_EQ(TriesLeft(), 2) << "the day's reset; the buys were yesterday's";
}

TEST_F(DungeonRules, ARunEndsOnceByItsOwnKeyAndKeepsTheServersScore) {
  const std::string key = StartKey(30001);
  EXPECT_EQ(Level(30001, "forged0123456789", 6).Code(), 8) << "a key the server never gave";
  EXPECT_EQ(Level(30101, key, 6).Code(), 8) << "the key of another stage";
  ASSERT_EQ(End(30001, key, 3, 5, false).Code(), 1);
  // Score: stage 1 of its hundred x 100000 + level 5 x 500 + boss 50 + elites 2 x 10 + normals 10.
  EXPECT_EQ(RecordOf(30001), "[30001,5,0,[0,0,0,0,0,0,0,0,0,0,],102580,]") << "not the client's score";
  EXPECT_EQ(End(30001, key, 3, 9, false).Code(), 3) << "the same run ended again";
  EXPECT_EQ(Level(30001, key, 9).Code(), 8) << "an ended run has no level to report";
  EXPECT_EQ(RecordOf(30001), "[30001,5,0,[0,0,0,0,0,0,0,0,0,0,],102580,]");

  // A run cut off: its level arrives by its key, once, and the key is then spent.
  const std::string cut = StartKey(30001);
  EXPECT_EQ(Level(30001, cut, 8).Code(), 1);
  EXPECT_EQ(Level(30001, cut, 12).Code(), 8);
  EXPECT_EQ(End(30001, cut, 3, 12, false).Code(), 3);
  EXPECT_EQ(RecordOf(30001), "[30001,8,0,[0,0,0,0,0,0,0,0,0,0,],102580,]");
}

TEST_F(DungeonRules, TheTrackPaysEachOpenSlotOnceAndTheClearRewardMovesTheThemeUp) {
  EXPECT_EQ(Slots().Code(), 7) << "nothing played, nothing open";
  const int64_t coins = Held(kCoin);
  ASSERT_EQ(End(30001, StartKey(30001), 3, 5, false).Code(), 1);
  const Reply first = Slots();
  ASSERT_EQ(first.Code(), 1);
  EXPECT_EQ(Held(kCoin), coins + 150 + 250) << "level 5 opens the slots of levels 2 and 4";
  EXPECT_EQ(Slots().Code(), 7) << "taken slots pay once";

  // All five waves: the clear reward opens; a claim then says the claimant has gone a level up.
  ASSERT_EQ(End(30001, StartKey(30001), 5, 6, true).Code(), 1);
  const int64_t keys = Held(kFreeGem);
  ASSERT_EQ(Slots().Code(), 1);
  EXPECT_EQ(Held(kCoin), coins + 150 + 250 + 350);
  EXPECT_EQ(Held(kFreeGem), keys + 11) << "the clear reward";
  EXPECT_EQ(RecordOf(30001), "[30001,6,1,[1,1,1,0,0,0,0,0,0,1,],103080,]");
  EXPECT_EQ(server_test::Dump(Info().Data().Item(2)), "[2,1,]") << "the first theme at level 2";
  EXPECT_EQ(Start(30001).Code(), 7) << "the old level is not today's stage any more";

  // A run that says it passed every wave in fewer rounds than the stage has opens nothing.
  clock_ = kT0 + 2 * kDay;
  ASSERT_EQ(End(30002, StartKey(30002), 3, 1, true).Code(), 1);
  EXPECT_EQ(RecordOf(30002), "[30002,1,0,[0,0,0,0,0,0,0,0,0,0,],200580,]");
}

TEST_F(DungeonRules, BuffsMustBeKnownDistinctAndWithinTheSlots) {
  struct Case {
    const char* what;
    nlohmann::json buffs;
    int64_t code;
  };
  const Case cases[] = {
      {"an unknown buff", {"77"}, 8},
      {"a buff twice", {"1", "1"}, 8},
      {"more buffs than slots", {"1", "2", "3", "4"}, 8},
      {"three known buffs", {"1", "2", "3"}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Start(30001, c.buffs).Code(), c.code) << c.what;
  EXPECT_EQ(server_test::Dump(Info().Data().Item(4)), "[1,2,3,]") << "the run's buffs are kept";
  EXPECT_EQ(TriesLeft(), 1) << "only the accepted start used a try";
}

TEST_F(DungeonRules, AWeeksBestScoreIsSettledIntoASeasonRewardPaidOnce) {
  ASSERT_EQ(End(30001, StartKey(30001), 3, 5, false).Code(), 1);
  const Reply week = Info();
  EXPECT_EQ(week.Data().Item(6).AsInteger(), 1) << "a score this week";
  EXPECT_EQ(week.Data().Item(8).Length(), 0u) << "no season ended yet";
  EXPECT_EQ(Season().Code(), 9);

  clock_ = kT0 + 7 * kDay;  // the next Monday
  const Reply next = Info();
  // Tier 1, grade 0 (place 1 with at least 3000), place 1, the score; the podium; the leader.
  const MsgPackNode season = next.Data().Item(8);
  ASSERT_EQ(season.Length(), 6u);
  EXPECT_EQ(season.Item(0).AsInteger(), 1);
  EXPECT_EQ(season.Item(1).AsInteger(), 0);
  EXPECT_EQ(season.Item(2).AsInteger(), 1);
  EXPECT_EQ(season.Item(3).AsInteger(), 102580);
  ASSERT_EQ(season.Item(4).Length(), 1u) << "one player ranked";
  EXPECT_EQ(season.Item(4).Item(0).Item(1).AsInteger(), user_);
  EXPECT_EQ(season.Item(5).AsInteger(), 1);
  EXPECT_EQ(next.Data().Item(5).AsInteger(), 2) << "place 1 is within tier 1's promotion";
  EXPECT_EQ(next.Data().Item(6).AsInteger(), 0) << "no score in the new week";

  const int64_t keys = Held(kFreeGem);
  const Reply claim = Season();
  ASSERT_EQ(claim.Code(), 1);
  EXPECT_EQ(claim.Data().Item(1).AsInteger(), 1) << "tier 1 rewarded";
  EXPECT_EQ(claim.Data().Item(2).AsInteger(), 1) << "the season's leader";
  EXPECT_EQ(Held(kFreeGem), keys + 110);
  EXPECT_EQ(Season().Code(), 9) << "paid once";
  EXPECT_EQ(Info().Data().Item(8).Length(), 0u);
  EXPECT_EQ(server_test::Dump(Info().Data().Item(9)), "[1,1,]");
}

}  // namespace
