// The shop on the stand-in server: prices, limits and re-buy waits from its own tables and records,
// each counted in the write that grants; the gem-energy row counting its buys left down to 0 and
// back at the daily reset; draws by weight from the row's group; the buy records sent with the
// player read and kept over a restart; the product ids of the store rows.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <string>

#include "server/game_rules.h"
#include "server/player_store.h"
#include "server/rules/energy_settle.h"
#include "server_fixture.h"
#include "tables/tool_data.h"

namespace {

using server_test::Reply;

constexpr int64_t kMinute = 60'000;
constexpr int64_t kDay = 1'440 * kMinute;
// Wednesday 2026-03-11 12:00 UTC.
constexpr int64_t kT0 = 1'773'230'400'000;
constexpr int64_t kGem = 4;
constexpr int64_t kCoin = 2;

/// One buy record as the player read and the "shop" answer send it.
struct Buy {
  int64_t cnt = 0, btime = 0, total = 0;
  bool operator==(const Buy&) const = default;
};

class ShopRules : public server_test::ServerFixture {
protected:
  void SetUp() override {
    dir_ = server_test::FreshDir("shop");
    StartAt();
    ASSERT_EQ(GuestSignIn().Retcd(), 0);
  }
  void StartAt() {
    bunker_server::ServerOptions o = Options();
    o.clock = [this] { return clock_.load(); };
    std::string error;
    server_ = bunker_server::GameServer::Create(o, &error);
    ASSERT_NE(server_, nullptr) << error;
    ASSERT_TRUE(server_->Start());
  }
  void Restart() {
    server_->Stop();
    server_.reset();
    StartAt();
  }
  void Give(int64_t idx, int64_t cnt) {
    bunker_server::PlayerStore& store = server_->Rules().Store();
    ASSERT_TRUE(store.Write([&] { return store.AddItem(user_, idx, cnt); }));
  }
  int64_t Held(int64_t idx) { return server_->Rules().Store().ItemCount(user_, idx); }
  /// The items an answer's envelope grants, by index.
  static std::map<int64_t, int64_t> Granted(const Reply& r) {
    std::map<int64_t, int64_t> out;
    for (const MsgPackNode& item : r.Root().FindObject("items").AsArray())
      out[item.Item(0).AsInteger()] += item.Item(1).AsInteger();
    return out;
  }
  /// A multi-buy's data: [user, [[idx, cnt], ...], market] (cnt as the client would write it).
  nlohmann::json Draws(std::initializer_list<std::pair<int64_t, std::string>> entries) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [idx, cnt] : entries) list.push_back(nlohmann::json::array({std::to_string(idx), cnt}));
    return nlohmann::json::array({User(), list, "2"});
  }
  Reply BuyRow(int64_t idx) { return Send("payment.php", "shopbuy", {User(), std::to_string(idx), "2"}); }
  /// The buy records of an answer's array [[idx, cnt, btime, total, total]...].
  static std::map<int64_t, Buy> Records(const MsgPackNode& list) {
    std::map<int64_t, Buy> out;
    for (const MsgPackNode& e : list.AsArray()) {
      EXPECT_EQ(e.Item(3).AsInteger(), e.Item(4).AsInteger()) << "the life total sits at 3 and, for draws, at 4";
      out[e.Item(0).AsInteger()] = {e.Item(1).AsInteger(), e.Item(2).AsInteger(), e.Item(3).AsInteger()};
    }
    return out;
  }
  std::map<int64_t, Buy> ShopRecords() { return Records(Send("payment.php", "shop", {User()}).Data()); }
  std::map<int64_t, Buy> PlayRecords() { return Records(Send("user.php", "playinfo", {User()}).Data().Item(11)); }

  std::atomic<int64_t> clock_{kT0};
};

TEST_F(ShopRules, AGemGoodIsPaidGrantedAndBookedOnceAndItsRecordOutlivesARestart) {
  Give(kGem, 1'000);
  const Reply r = BuyRow(201);  // 1,000 coins for 30 gems
  EXPECT_EQ(r.Retcd(), 0);
  EXPECT_EQ(r.Code(), 1);
  EXPECT_EQ(Granted(r), (std::map<int64_t, int64_t>{{kCoin, 1'000}}));
  EXPECT_EQ(Held(kGem), 970);
  EXPECT_EQ(Held(kCoin), 1'000);
  EXPECT_EQ(ShopRecords()[201], (Buy{1, kT0, 1}));

  Restart();
  EXPECT_EQ(PlayRecords()[201], (Buy{1, kT0, 1}));
  EXPECT_EQ(ShopRecords()[201], PlayRecords()[201]);
}

TEST_F(ShopRules, ALimitPeriodAndARebuyWaitAreCountedOnTheServersClock) {
  Give(kGem, 1'000);
  // The weekly good: two a week, the week turning at Monday's reset.
  EXPECT_EQ(BuyRow(502).Code(), 1);
  EXPECT_EQ(BuyRow(502).Code(), 1);
  const Reply third = BuyRow(502);
  EXPECT_EQ(third.Code(), 2) << "the client's records are out of date";
  EXPECT_TRUE(Granted(third).empty());
  EXPECT_EQ(Held(kGem), 700);
  clock_ += 4 * kDay + 12 * kMinute * 60;  // Monday 00:00 has passed
  EXPECT_EQ(BuyRow(502).Code(), 1);
  EXPECT_EQ(ShopRecords()[502], (Buy{1, clock_.load(), 3})) << "a new period counts from 0";

  // The advert energy: 30 minutes between buys, three a day.
  EXPECT_EQ(BuyRow(42).Code(), 1);
  EXPECT_EQ(BuyRow(42).Code(), 2);
  clock_ += 30 * kMinute;
  EXPECT_EQ(BuyRow(42).Code(), 1);
}

TEST_F(ShopRules, BadAndRepeatedRequestsAreRefusedAndGrantNothing) {
  Give(kGem, 150);
  // A step package bought once: its limit is 1.
  const std::string body = Encipher(Record("shopbuy", skey_, {User(), "401", "2"}));
  ASSERT_EQ(PostForm("payment.php", {{"q", body}}).Code(), 1);
  const int64_t gems = Held(kGem);
  const int64_t coins = Held(kCoin);
  const std::map<int64_t, Buy> records = ShopRecords();
  struct Case {
    const char* name;
    std::function<Reply()> send;
    int64_t code;
  };
  const Case cases[] = {
      {"the same body again at the reached limit", [&] { return PostForm("payment.php", {{"q", body}}); }, 2},
      {"an unknown row", [&] { return BuyRow(9'999); }, 3},
      {"a row index that is not a number", [&] { return Send("payment.php", "shopbuy", {User(), "401x", "2"}); }, 3},
      {"a store row, bought only through the store", [&] { return BuyRow(101); }, 3},
      {"too few gems for the crate", [&] { return BuyRow(302); }, 3},
      {"a pick on a row that draws nothing", [&] { return Send("payment.php", "shopbuy", {User(), "201", "2", "3"}); }, 3},
      {"a pick the skin box does not hold", [&] { return Send("payment.php", "shopbuy", {User(), "301", "2", "999"}); }, 3},
      {"a draw count of 0", [&] { return Send("payment.php", "shopgbuy", Draws({{302, "0"}})); }, 3},
      {"a negative draw count", [&] { return Send("payment.php", "shopgbuy", Draws({{302, "-10"}})); }, 3},
      {"a forged huge draw count", [&] { return Send("payment.php", "shopgbuy", Draws({{302, "100000"}})); }, 3},
      {"a multi-buy of a good that is no draw", [&] { return Send("payment.php", "shopgbuy", Draws({{201, "1"}})); }, 3},
      {"one draw row named twice", [&] { return Send("payment.php", "shopgbuy", Draws({{301, "1"}, {301, "1"}})); }, 3},
      {"an empty multi-buy", [&] { return Send("payment.php", "shopgbuy", {User(), nlohmann::json::array(), "2"}); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Reply r = c.send();
    EXPECT_EQ(r.Retcd(), 0);
    EXPECT_EQ(r.Code(), c.code);
    EXPECT_TRUE(Granted(r).empty());
    EXPECT_EQ(Held(kGem), gems);
    EXPECT_EQ(Held(kCoin), coins);
    EXPECT_EQ(ShopRecords(), records);
  }
}

TEST_F(ShopRules, TheGemEnergyRowCountsItsBuysLeftDownAndRefillsAtTheDailyReset) {
  Give(kGem, 1'000);
  EXPECT_EQ(PlayRecords()[43].cnt, 5) << "a player who never bought has the day's five";
  const int64_t energy = Held(bunker_server::kItemEnergy);
  for (int left = 4; left >= 0; --left) {
    const Reply r = BuyRow(43);
    ASSERT_EQ(r.Code(), 1);
    EXPECT_EQ(Granted(r), (std::map<int64_t, int64_t>{{bunker_server::kItemEnergy, 30}}));
    EXPECT_EQ(ShopRecords()[43].cnt, left);
  }
  EXPECT_EQ(Held(kGem), 750);
  EXPECT_EQ(Held(bunker_server::kItemEnergy), energy + 150);
  EXPECT_EQ(BuyRow(43).Code(), 2) << "none left: never a count below 0";
  EXPECT_EQ(ShopRecords()[43].cnt, 0);
  clock_ += 12 * kMinute * 60;  // past midnight, the reset hour
  EXPECT_EQ(PlayRecords()[43].cnt, 5);
  EXPECT_EQ(BuyRow(43).Code(), 1);
  EXPECT_EQ(ShopRecords()[43].cnt, 4);
}

TEST_F(ShopRules, DrawsComeFromTheRowsGroupByWeightAndAreBookedByCount) {
  Give(kGem, 2'800);
  Give(6, 1);  // one crate key
  const ToolData& tables = *server_->Rules().Tables();
  const auto prizes = [&](int group) {
    std::set<int64_t> out;
    for (const TGachaData* p : tables.Get_TGachaGroup(group)->m_Datas) out.insert(p->m_Info.Idx);
    return out;
  };
  const Reply ten = Send("payment.php", "shopgbuy", Draws({{302, "10"}}));

  ASSERT_EQ(ten.Code(), 1);
  int64_t won = 0;
  for (const auto& [idx, cnt] : Granted(ten)) {
    EXPECT_TRUE(prizes(2).count(idx)) << idx;
    won += cnt > 0 ? 1 : 0;
  }
  EXPECT_GE(won, 1);
  EXPECT_EQ(Held(kGem), 0);
  EXPECT_EQ(ShopRecords()[302], (Buy{10, kT0, 10}));

  const Reply key = Send("payment.php", "shopgbuy", Draws({{301, "1"}}));
  ASSERT_EQ(key.Code(), 1);
  EXPECT_EQ(Held(6), 0);
  for (const auto& [idx, cnt] : Granted(key)) EXPECT_TRUE(prizes(1).count(idx)) << idx;
  EXPECT_EQ(Send("payment.php", "shopgbuy", Draws({{301, "1"}})).Code(), 3) << "no key left";
}

TEST_F(ShopRules, TheProductIdsNameEveryStoreRowOfTheServersStore) {
  const Reply r = Send("payment.php", "pidlist", {User()});
  ASSERT_EQ(r.Retcd(), 0);
  std::set<int64_t> rows;
  for (const MsgPackNode& e : r.Data().AsArray()) {
    EXPECT_EQ(e.Item(0).AsString(), "bunker.shop." + std::to_string(e.Item(2).AsInteger()));
    rows.insert(e.Item(2).AsInteger());
  }
  std::set<int64_t> store;
  for (const TShopInfoData* row : server_->Rules().Tables()->GetAllShopInfos())
    if (row->m_Price.Type == EPriceType::IAP) store.insert(row->m_Idx);
  EXPECT_FALSE(store.empty());
  EXPECT_EQ(rows, store);
}

}  // namespace

namespace {

TEST_F(ShopRules, TheFirstPurchaseRewardWaitsForAStorePurchaseAndIsClaimedOnce) {
  constexpr int64_t kFirstPay = 80601;
  const int64_t gems = Held(kGem);
  // Without a store purchase the free row is no reward to take.
  EXPECT_EQ(BuyRow(kFirstPay).Code(), 3);
  EXPECT_EQ(Held(kGem), gems);
  EXPECT_EQ(Send("user.php", "playinfo", {User()}).Data().Item(0).FindObject("iap_count").AsInteger(), 0);

  bunker_server::PlayerStore& store = server_->Rules().Store();
  ASSERT_TRUE(store.Write([&] { return store.Statement("UPDATE users SET iap_count = 1 WHERE user_no = ?1", {user_}); }));
  EXPECT_EQ(Send("user.php", "playinfo", {User()}).Data().Item(0).FindObject("iap_count").AsInteger(), 1);
  const Reply claim = BuyRow(kFirstPay);
  ASSERT_EQ(claim.Code(), 1);
  EXPECT_EQ(Granted(claim), (std::map<int64_t, int64_t>{{kGem, 300}, {5003, 20}})) << "package 7";
  EXPECT_EQ(Held(kGem), gems + 300);
  EXPECT_EQ(BuyRow(kFirstPay).Code(), 2) << "claimed once";
  EXPECT_EQ(Held(kGem), gems + 300);
}

}  // namespace

namespace {

/// The end time the player read sends for an item (its fifth field), or -1 when not held.
int64_t ReadEnd(const MsgPackNode& items, int64_t idx) {
  for (const MsgPackNode& e : items.AsArray())
    if (e.Item(0).AsInteger() == idx) return e.Item(4).AsInteger();
  return -1;
}

TEST_F(ShopRules, MembershipsAddDaysTheDailyClaimNeedsAMemberAndALifetimeIsBoughtOnce) {
  constexpr int64_t kGoldDaily = 19;
  constexpr int64_t kSilverDaily = 23;
  Give(kGem, 20'000);
  struct Step {
    const char* what;
    int64_t row;
    int64_t code;        ///< 1 bought, 2 records out of date, 3 refused
    int64_t gemsPaid;    ///< gems the step costs
    int64_t goldEndDays; ///< the gold daily item's end after the step, days after kT0 (-1: not held)
    int64_t advanceDays; ///< the clock moves on after the step
  };
  const Step steps[] = {
      {"a daily claim without a membership", 50004, 3, 0, -1, 0},
      {"the lower lifetime price without a running month", 50006, 3, 0, -1, 0},
      {"one month", 50000, 1, 1'200, 30, 0},
      {"the day's claim", 50004, 1, 0, 30, 0},
      {"the same day's claim again", 50004, 2, 0, 30, 0},
      {"the silver claim while only gold runs", 50005, 3, 0, 30, 1},
      {"the next day's claim", 50004, 1, 0, 30, 0},
      {"a second month adds to the running one", 50000, 1, 1'200, 60, 0},
      {"the lifetime at the lower price while the month runs", 50006, 1, 4'800, 60 + 36'500, 0},
      {"the regular lifetime once a lifetime is owned", 50002, 3, 0, 60 + 36'500, 0},
      {"the lower lifetime again", 50006, 3, 0, 60 + 36'500, 0},
  };
  int64_t gems = Held(kGem);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const Reply r = BuyRow(s.row);
    ASSERT_EQ(r.Retcd(), 0);
    EXPECT_EQ(r.Code(), s.code);
    if (s.code != 1) {
      EXPECT_TRUE(Granted(r).empty());
    }
    gems -= s.gemsPaid;
    if (s.row == 50004 && s.code == 1) {
      EXPECT_EQ(Granted(r), (std::map<int64_t, int64_t>{{kGem, 100}, {kCoin, 5'000}, {5001, 5}})) << "the gold daily rewards";
      gems += 100;
    }
    EXPECT_EQ(Held(kGem), gems);
    EXPECT_EQ(Held(kGoldDaily), s.goldEndDays < 0 ? 0 : kT0 + s.goldEndDays * kDay) << "the count of a timed item is its end";
    clock_ += s.advanceDays * kDay;
  }
  EXPECT_EQ(Held(kSilverDaily), 0);
  // The player read sends a timed item's end in its fifth field, and 0 there for counted items.
  const auto read = Send("user.php", "playinfo", {User()});  // the reply owns the nodes
  const MsgPackNode items = read.Data().Item(10);
  EXPECT_EQ(ReadEnd(items, kGoldDaily), Held(kGoldDaily));
  EXPECT_EQ(ReadEnd(items, kGem), 0);
  // A lifetime owner keeps claiming once the months have run out.
  clock_ += 100 * kDay;
  EXPECT_EQ(BuyRow(50004).Code(), 1);
}

}  // namespace
