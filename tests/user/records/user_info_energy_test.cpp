// The energy shop on the player state: supplies made on the server clock up to the maximum, kept
// until they expire, missed ones made later with their own times, nothing made without an
// interval; the shop answer read whole or not at all; claims with nothing to claim answered at
// once; energy for gems checked before anything is bought.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/user/records/user_fixture.h"
#include "user/util/energy_supply_rule.h"

namespace {

using user_test::Answer;
using user_test::Tables;

constexpr int64_t kSec = 1'000;
constexpr int64_t kDay = 86'400 * kSec;

class EnergyShop : public ::testing::Test {
protected:
  void SetUp() override {
    UserInfoHooks hooks;
    hooks.ServerTimeMs = [this] { return now; };
    hooks.GetConfigValueInt = [this](std::string_view key) {
      const auto it = config.find(std::string(key));
      return it != config.end() ? it->second : 0;
    };
    hooks.SendEnergySupply = [this](int idx, std::function<void(int)>) { sent.push_back(idx); };
    hooks.SendEnergySupplyAll = [this](std::function<void(int)>) { sent.push_back(-100); };
    hooks.MsgNotice = [this](int32_t text) { notices.push_back(text); };
    user.SetHooks(hooks);
  }
  void Settings(int interval, int max, int expire, int qty = 10) {
    config = {{"ENERGY_SUPPLY_INTERVAL", interval}, {"ENERGY_SUPPLY_MAX", max}, {"ENERGY_SUPPLY_EXPIRE", expire},
              {"ENERGY_SUPPLY_QTY", qty}};
  }
  std::vector<int64_t> Keys() const {
    std::vector<int64_t> out;
    for (const USupplyEnergy& e : user.SupplyEnergyList) out.push_back(e.KeyTime);
    return out;
  }

  Tables tables;
  UserInfo user{&tables.td};
  int64_t now = 0;
  std::map<std::string, int> config;
  std::vector<int> sent;
  std::vector<int32_t> notices;
};

TEST_F(EnergyShop, SuppliesAreMadeAtTheirDueTimesUpToTheMaximumAndDroppedWhenExpired) {
  struct Case {
    const char* name;
    int interval, max, expire;    ///< seconds, count, seconds
    std::vector<int64_t> held;    ///< key times (s) of the supplies held before, each with its expiry
    int64_t last, now;            ///< the making clock and now, seconds
    std::vector<int64_t> keys;    ///< key times after, seconds
    int64_t lastAfter;            ///< the making clock after, seconds
  };
  const int64_t away = 100 + 30 * 86'400;
  const Case cases[] = {
      {"three due since the last", 300, 5, 3'600, {}, 100, 1'000, {400, 700, 1'000}, 1'000},
      {"a making clock of 0 makes one at once", 300, 5, 3'600, {}, 0, 1'000, {1'000}, 1'000},
      {"five held: the due one waits, the clock with it", 300, 5, 3'600, {100, 200, 300, 400, 500}, 500, 1'000,
       {100, 200, 300, 400, 500}, 500},
      {"one claimed: the missed one is made with the time it fell due", 300, 5, 3'600, {200, 300, 400, 500}, 500,
       1'000, {200, 300, 400, 500, 800}, 800},
      {"one made so long ago it expired is dropped in the same update", 300, 5, 600, {}, 100, 1'000, {700, 1'000},
       1'000},
      {"a held one expires and makes room", 300, 2, 600, {100}, 100, 1'000, {700, 1'000}, 1'000},
      {"a month away: only the ones still claimable, up to the maximum", 300, 5, 3'600, {}, 100, away,
       {away - 3'300, away - 3'000, away - 2'700, away - 2'400, away - 2'100}, away - 2'100},
      {"no interval: nothing is made and the update ends", 0, 5, 3'600, {900}, 0, 1'000, {900}, 0},
      {"no interval and no expiry: the update still ends", 0, 5, 0, {}, 0, 1'000, {}, 0},
      {"no maximum: nothing is made", 300, 0, 3'600, {}, 100, 1'000, {}, 100},
      {"a negative expiry is none: each expires as it is made", 300, 5, -600, {}, 100, 1'000, {}, 1'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings(c.interval, c.max, c.expire);
    user.SupplyEnergyList.clear();
    for (int64_t key : c.held) user.SupplyEnergyList.push_back({true, key * kSec, (key + c.expire) * kSec, 10});
    user.SupplyEnergyLastCreateTime = c.last * kSec;
    user.SupplyEnergyUpdate(c.now * kSec);
    std::vector<int64_t> keys;
    for (int64_t k : c.keys) keys.push_back(k * kSec);
    EXPECT_EQ(Keys(), keys);
    EXPECT_EQ(user.SupplyEnergyLastCreateTime, c.lastAfter * kSec);
    for (const USupplyEnergy& e : user.SupplyEnergyList) {
      EXPECT_TRUE(e.IsReady);
      EXPECT_EQ(e.Time, e.KeyTime + std::max(0, c.expire) * kSec);
      EXPECT_EQ(e.Cnt, 10);
    }
  }
}

TEST_F(EnergyShop, UpdatingOftenOrOnceGivesTheSameSupplies) {
  // The server updates at each request, the client whenever the shop asks: the key times must
  // not depend on how often.
  Settings(300, 3, 1'000);
  const energy_supply::Settings settings{300 * kSec, 1'000 * kSec, 3, 10};
  std::vector<USupplyEnergy> seldom;
  int64_t seldomLast = 50 * kSec;
  user.SupplyEnergyLastCreateTime = 50 * kSec;
  int64_t t = 0;
  for (; t <= 5'000; t += 70) {
    user.SupplyEnergyUpdate(t * kSec);
    // A claim of the oldest supply every 700 s, seen by both.
    if (t % 700 == 0) {
      energy_supply::Update(seldom, seldomLast, settings, t * kSec);
      ASSERT_EQ(seldom.size(), user.SupplyEnergyList.size()) << "at " << t << " s";
      if (!seldom.empty()) {
        seldom.erase(seldom.begin());
        user.SupplyEnergyList.erase(user.SupplyEnergyList.begin());
      }
    }
  }
  energy_supply::Update(seldom, seldomLast, settings, (t - 70) * kSec);
  const std::vector<USupplyEnergy>& once = seldom;
  const int64_t onceLast = seldomLast;
  std::vector<USupplyEnergy> stepwise = user.SupplyEnergyList;
  ASSERT_EQ(stepwise.size(), once.size());
  for (size_t i = 0; i < once.size(); ++i) EXPECT_EQ(stepwise[i].KeyTime, once[i].KeyTime);
  EXPECT_EQ(user.SupplyEnergyLastCreateTime, onceLast);
}

TEST_F(EnergyShop, TheShopAnswerIsTakenWholeOrNotAtAll) {
  Settings(300, 5, 3'600, 7);
  // [status, now, next making time, [[key, expiry, energy]...]]
  ASSERT_TRUE(user.READ_RES_ENERGYSHOP(Answer("[1, 1000000, 1300000, [[400000, 4000000, 7], [1000000, 4600000, 7]]]").Root()));
  EXPECT_EQ(Keys(), (std::vector<int64_t>{400'000, 1'000'000}));
  EXPECT_TRUE(user.SupplyEnergyList[1].IsReady) << "made on the answer's own moment: ready";
  EXPECT_EQ(user.SupplyEnergyLastCreateTime, 1'000'000);
  const USupplyEnergy making = user.GetMakingSupplyEnergy();
  EXPECT_FALSE(making.IsReady);
  EXPECT_EQ(making.Time, 1'300'000);
  EXPECT_EQ(making.Cnt, 7);

  const char* broken[] = {
      "[1, 1000000, 1300000]",                                          // no list
      "[1, 1000000, 1300000, [[500000, 4100000, 7], [600000, 4200000]]]",  // an entry short
      "[1, \"soon\", 1300000, []]",                                     // a time that is text
      "{\"a\": 1}",                                                     // not an array
  };
  for (const char* answer : broken) {
    SCOPED_TRACE(answer);
    EXPECT_FALSE(user.READ_RES_ENERGYSHOP(Answer(answer).Root()));
    EXPECT_EQ(Keys(), (std::vector<int64_t>{400'000, 1'000'000}));
    EXPECT_EQ(user.SupplyEnergyLastCreateTime, 1'000'000);
  }

  // Due supplies the answer's moment reached are made on reading.
  ASSERT_TRUE(user.READ_RES_ENERGYSHOP(Answer("[1, 1600000, 1300000, []]").Root()));
  EXPECT_EQ(Keys(), (std::vector<int64_t>{1'300'000, 1'600'000}));
}

TEST_F(EnergyShop, AClaimWithNothingToClaimAnswersAtOnceAndSendsNothing) {
  Settings(300, 5, 3'600);
  now = 1'000 * kSec;
  user.SupplyEnergyLastCreateTime = 600 * kSec;  // one due at 900 s
  std::vector<int> results;
  const auto cb = [&](int r) { results.push_back(r); };
  user.GetSupplyEnergy(1, cb);  // the list's length after the update
  user.GetSupplyEnergy(-1, cb);  // the supply being made, as the shop hands it on
  EXPECT_EQ(results, (std::vector<int>{UserInfo::ERROR_ENERGYSHOP_NOTARGET, UserInfo::ERROR_ENERGYSHOP_NOTARGET}));
  EXPECT_TRUE(sent.empty());
  user.GetSupplyEnergy(0, cb);
  EXPECT_EQ(sent, std::vector<int>{0}) << "the due supply was made first, then claimed";

  user.SupplyEnergyList.clear();
  user.SupplyEnergyLastCreateTime = now;  // nothing due
  user.GetAllSupplyEnergy(cb);
  EXPECT_EQ(results.back(), UserInfo::ERROR_ENERGYSHOP_NOTARGET);
  EXPECT_EQ(sent.size(), 1u);
  now += 300 * kSec;
  user.GetAllSupplyEnergy(cb);
  EXPECT_EQ(sent.back(), -100);
}

TEST_F(EnergyShop, EnergyForGemsChecksPurchasesLeftThenGemsAndNeverFakesAPurchase) {
  auto row = std::make_unique<TShopInfoData>();
  row->m_Idx = static_cast<int>(EShopIdx::Energy_Cash);
  row->m_Price = PriceInfo::Item(static_cast<int>(EItemIdx::Cash), 50);
  tables.td.ShopInfo.DIC_Idx[row->m_Idx] = row.get();
  tables.td.ShopInfo.m_Store.push_back(std::move(row));
  struct Case {
    const char* name;
    int32_t left;
    int64_t gems;
    std::vector<int32_t> notices;
    std::vector<int> results;
  };
  const Case cases[] = {
      {"none left, gems enough", 0, 500, {UserInfo::MSG_BUY_LIMIT}, {}},
      {"one left, gems short", 1, 49, {UserInfo::MSG_CASH_SHORT}, {}},
      {"one left, gems enough, but no server link to buy through: it fails", 1, 50, {}, {UserInfo::ERROR_SHOP_ETC}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notices.clear();
    user.GetBuyInfo(static_cast<int32_t>(EShopIdx::Energy_Cash)).Cnt = c.left;
    user.AddItem(static_cast<int32_t>(EItemIdx::Cash), c.gems - user.Cash());
    std::vector<int> results;
    user.CashEnergyBuy([&](int r) { results.push_back(r); });
    EXPECT_EQ(user.CashEnergyCnt(), c.left);
    EXPECT_EQ(notices, c.notices);
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(user.Cash(), c.gems) << "nothing spent";
  }
}

}  // namespace
