// The patrol on the stand-in server: the first read starts the patrol clock, a collect is checked
// against what the hours on the server's own clock (capped) and the player's stage progress can
// give, the part of an hour not collected keeps counting, and a fast patrol is booked and paid on
// its shop row within that row's limit; a claim asking for more is refused with nothing granted,
// spent or moved.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>

#include "server/game_rules.h"
#include "server/player_store.h"
#include "server_fixture.h"

namespace {

using server_test::Reply;

constexpr int64_t kHour = 3'600'000;
constexpr int64_t kT0 = 1'773'230'400'000;
constexpr int64_t kCoin = 2;
constexpr int64_t kGem = 4;
constexpr int64_t kEndlessPatrol = 20;
// Normal stage 20 (1020) and elite stage 4 (2004) cleared: coins per hour 8 + (20 + 4) / 2 = 20,
// a fast patrol's coins 150 + (20 + 4) / 5 x 4 = 166.
constexpr int64_t kCoinsPerHour = 20;
constexpr int64_t kFastCoins = 166;
// The random kits may give coins as well (1,500 a draw at most): a claim the server can refuse as
// beyond any draw asks for far more.
constexpr int64_t kFarTooMany = 100'000'000;

class PatrolRules : public server_test::ServerFixture {
protected:
  void SetUp() override {
    dir_ = server_test::FreshDir("patrol");
    bunker_server::ServerOptions o = Options();
    o.clock = [this] { return clock_.load(); };
    std::string error;
    server_ = bunker_server::GameServer::Create(o, &error);
    ASSERT_NE(server_, nullptr) << error;
    ASSERT_TRUE(server_->Start());
    ASSERT_EQ(GuestSignIn().Retcd(), 0);
    bunker_server::PlayerStore& store = Store();
    ASSERT_TRUE(store.Write([&] {
      return store.RecordClear({1, 1020, 3, {0, 0, 0}, 10, 60, 100}, user_) &&
             store.RecordClear({2, 2004, 3, {0, 0, 0}, 10, 60, 100}, user_);
    }));
  }
  bunker_server::PlayerStore& Store() { return server_->Rules().Store(); }
  void Give(int64_t idx, int64_t cnt) {
    ASSERT_TRUE(Store().Write([&] { return Store().AddItem(user_, idx, cnt); }));
  }
  int64_t Held(int64_t idx) { return Store().ItemCount(user_, idx); }
  Reply Info() { return Send("patrol.php", "patrol", {User()}); }
  Reply Collect(const std::string& text, int64_t stack) {
    return Send("patrol.php", "patrolreward", {User(), "0", text, std::to_string(stack)});
  }
  Reply Fast(int kind, const std::string& text) {
    return Send("patrol.php", "patrolreward", {User(), std::to_string(kind), text, "0"});
  }
  static std::string Coins(int64_t n) { return "Item|2|" + std::to_string(n); }

  std::atomic<int64_t> clock_{kT0};
};

TEST_F(PatrolRules, TheFirstReadStartsThePatrolAndACollectTakesTheWholeHoursOnTheServerClock) {
  const Reply first = Info();
  ASSERT_EQ(first.Retcd(), 0);
  EXPECT_EQ(server_test::Dump(first.Data()), "[" + std::to_string(kT0) + ",0,]");
  clock_ += kHour / 2;
  EXPECT_EQ(Collect(Coins(10), 0).Code(), 2) << "no whole hour gathered yet";

  struct Case {
    int64_t elapsed;  ///< since the patrol's start
    int64_t hours;    ///< collected
    bool capped;
  };
  for (const Case c : {Case{3 * kHour + kHour / 2, 3, false}, Case{11 * kHour, 8, true}}) {
    SCOPED_TRACE(c.hours);
    const int64_t start = Info().Data().Item(0).AsInteger();
    const int64_t carried = Info().Data().Item(1).AsInteger();
    clock_ = start + c.elapsed;
    const int64_t coins = Held(kCoin);
    const int64_t stack = (c.hours + carried) % 4;  // the chip box takes four hours
    // More coins than the hours and their kits can give, an item the patrol never gives, a chip
    // stack the server does not reach: refused, nothing granted, the clock not moved.
    EXPECT_EQ(Collect(Coins(kFarTooMany), stack).Code(), 2);
    EXPECT_EQ(Collect("Item|4|1", stack).Code(), 2);
    EXPECT_EQ(Collect(Coins(c.hours * kCoinsPerHour), stack + 1).Code(), 5);
    EXPECT_EQ(Collect("Item|2|-5", stack).Code(), 5);
    EXPECT_EQ(Held(kCoin), coins);
    EXPECT_EQ(Info().Data().Item(0).AsInteger(), start);

    const Reply ok = Collect(Coins(c.hours * kCoinsPerHour), stack);
    ASSERT_EQ(ok.Code(), 1);
    const int64_t next = c.capped ? clock_.load() : start + c.hours * kHour;
    EXPECT_EQ(ok.Data().Item(1).AsInteger(), next) << "past the cap the time is lost, else the part hour counts on";
    EXPECT_EQ(Held(kCoin), coins + c.hours * kCoinsPerHour);
    EXPECT_EQ(server_test::Dump(Info().Data()), "[" + std::to_string(next) + "," + std::to_string(stack) + ",]");
    EXPECT_EQ(Collect(Coins(1), stack).Code(), 2) << "the hours are spent";
  }
}

TEST_F(PatrolRules, AFastPatrolIsPaidAndCountedOnItsRowAndGivesNoMoreThanItsRounds) {
  Give(kGem, 1'000);
  // Row 39, 30 gems rising by 10 a buy, five a day.
  EXPECT_EQ(Fast(1, Coins(kFarTooMany)).Code(), 2);
  EXPECT_EQ(Held(kGem), 1'000) << "a refused claim spends nothing";
  int64_t spent = 0;
  for (int i = 0; i < 5; ++i) {
    const Reply r = Fast(1, Coins(kFastCoins) + "|Item|1|15");
    ASSERT_EQ(r.Code(), 1) << i;
    spent += 30 + 10 * i;
    EXPECT_EQ(Held(kGem), 1'000 - spent);
  }
  EXPECT_EQ(Held(kCoin), 5 * kFastCoins);
  EXPECT_EQ(Fast(1, Coins(kFastCoins)).Code(), 3) << "the day's five are used";
  EXPECT_EQ(Held(kGem), 1'000 - spent);
  // Row 40 (the advert one) spends row 39's base price as well.
  ASSERT_EQ(Fast(2, Coins(kFastCoins)).Code(), 1);
  EXPECT_EQ(Held(kGem), 1'000 - spent - 30);
  // Row 41 needs the endless patrol held, and pays ten rounds.
  EXPECT_EQ(Fast(3, Coins(kFastCoins)).Code(), 5);
  Give(kEndlessPatrol, clock_.load() + 24 * kHour);
  EXPECT_EQ(Fast(3, Coins(kFarTooMany)).Code(), 2);
  EXPECT_EQ(Fast(3, "Item|4|1").Code(), 2) << "gems are no fast patrol's";
  const int64_t coins = Held(kCoin);
  ASSERT_EQ(Fast(3, Coins(10 * kFastCoins)).Code(), 1);
  EXPECT_EQ(Held(kCoin), coins + 10 * kFastCoins);
  EXPECT_EQ(Fast(7, Coins(1)).Code(), 5) << "an unknown kind";
}

}  // namespace
