// The normal stage ranking and its likes on the stand-in server: the ranking is worked out from
// every player's stored best clear (50 rows at most, the player's own place beside them), and a
// like is the signed-in player's own, refused for oneself, a player liked today already, an
// unknown player and past the day's limit, with nothing stored or paid on a refusal.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "server/game_rules.h"
#include "server/player_store.h"
#include "server_fixture.h"

namespace {

using server_test::Reply;

constexpr int64_t kT0 = 1'773'230'400'000;
constexpr int64_t kDay = 86'400'000;
constexpr int64_t kCoin = 2;

class RankingRules : public server_test::ServerFixture {
protected:
  void SetUp() override {
    dir_ = server_test::FreshDir("rank");
    bunker_server::ServerOptions o = Options();
    o.clock = [this] { return clock_.load(); };
    std::string error;
    server_ = bunker_server::GameServer::Create(o, &error);
    ASSERT_NE(server_, nullptr) << error;
    ASSERT_TRUE(server_->Start());
    ASSERT_EQ(GuestSignIn().Retcd(), 0);
  }
  bunker_server::PlayerStore& Store() { return server_->Rules().Store(); }
  /// `n` other players, the i-th having cleared normal stage 1001 + i % 20.
  std::vector<int64_t> MakePlayers(int n) {
    std::vector<int64_t> out;
    bunker_server::PlayerStore& store = Store();
    EXPECT_TRUE(store.Write([&] {
      for (int i = 0; i < n; ++i) {
        const auto user = store.CreatePlayer(0, "rank-player-" + std::to_string(i), {});
        if (!user || !store.RecordClear({1, 1001 + i % 20, 3, {0, 0, 0}, 10, 60, 100}, *user)) return false;
        out.push_back(*user);
      }
      return true;
    }));
    return out;
  }
  void Clear(int64_t idx) {
    ASSERT_TRUE(Store().Write([&] { return Store().RecordClear({1, idx, 3, {0, 0, 0}, 10, 60, 100}, user_); }));
  }
  Reply Ranking(int64_t content = 1) { return Send("rank.php", "rankinfo", {User(), std::to_string(content)}); }
  Reply Like(int64_t target) { return Send("rank.php", "ranklike", {User(), std::to_string(target), "1"}); }
  int64_t LikesOf(const Reply& ranking, int64_t user) {
    for (const MsgPackNode& e : ranking.Data().Item(2).AsArray())
      if (e.Item(0).AsInteger() == user) return e.Item(1).AsInteger();
    return 0;
  }

  std::atomic<int64_t> clock_{kT0};
};

TEST_F(RankingRules, TheRankingShowsTheFurthestFiftyAndThePlayersOwnPlace) {
  const std::vector<int64_t> others = MakePlayers(120);
  Clear(1010);
  const Reply r = Ranking();
  ASSERT_EQ(r.Retcd(), 0);
  const MsgPackNode rows = r.Data().Item(0);
  ASSERT_EQ(rows.Length(), 50u);
  // Six players reached stage 20 (1020), the earlier accounts first.
  EXPECT_EQ(rows.Item(0).Item(0).AsInteger(), 1);
  EXPECT_EQ(rows.Item(0).Item(1).AsInteger(), others[19]);
  EXPECT_EQ(rows.Item(0).Item(7).AsInteger(), 1020);
  EXPECT_EQ(rows.Item(0).Item(8).GetType(), MsgPackType::String) << "others' clear time is text";
  for (std::size_t i = 1; i < rows.Length(); ++i)
    EXPECT_GE(rows.Item(i - 1).Item(7).AsInteger(), rows.Item(i).Item(7).AsInteger()) << i;
  // 60 others went further (stages 11 to 20, six each); at stage 10 the player's older account
  // goes first: 61st.
  const MsgPackNode own = r.Data().Item(3);
  EXPECT_EQ(own.Item(0).AsInteger(), 61);
  EXPECT_EQ(own.Item(1).AsInteger(), 1010);
  EXPECT_EQ(own.Item(2).GetType(), MsgPackType::Integer);
  EXPECT_EQ(server_test::Dump(Ranking(2).Data()), "[]") << "no elite stage ranking";
}

TEST_F(RankingRules, ALikeIsTheSignedInPlayersOwnOncePerPlayerADayWithinTheLimit) {
  const std::vector<int64_t> others = MakePlayers(7);
  const int64_t coins = Store().ItemCount(user_, kCoin);
  struct Case {
    int64_t target;
    int64_t code;
    const char* why;
  };
  for (const Case c : {Case{user_, 6, "oneself"}, Case{999'999, 5, "no such player"}, Case{others[0], 1, "liked"},
                       Case{others[0], 4, "liked today already"}, Case{others[1], 1, "second"},
                       Case{others[2], 1, "third"}, Case{others[3], 1, "fourth"}, Case{others[4], 1, "fifth"},
                       Case{others[5], 3, "past the day's five"}}) {
    SCOPED_TRACE(c.why);
    const Reply r = Like(c.target);
    ASSERT_EQ(r.Retcd(), 0);
    EXPECT_EQ(r.Code(), c.code);
  }
  EXPECT_EQ(Store().ItemCount(user_, kCoin), coins + 5 * 500) << "each like paid once";
  const Reply ranking = Ranking();
  EXPECT_EQ(LikesOf(ranking, others[0]), 1);
  EXPECT_EQ(LikesOf(ranking, others[5]), 0);
  EXPECT_EQ(ranking.Data().Item(4).Item(0).AsInteger(), 5);
  EXPECT_EQ(ranking.Data().Item(4).Item(1).Item(0).AsInteger(), others[0]);
  EXPECT_EQ(Send("rank.php", "ranklikecount", {User()}).Data().AsInteger(), 5);

  // A new day: the same player can be liked again, the count starts afresh.
  clock_ += kDay;
  EXPECT_EQ(Send("rank.php", "ranklikecount", {User()}).Data().AsInteger(), 0);
  EXPECT_EQ(Like(others[0]).Code(), 1);
  EXPECT_EQ(LikesOf(Ranking(), others[0]), 2);
}

}  // namespace
