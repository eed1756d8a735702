// Free energy supplies on the stand-in server: made on its clock from its own configuration,
// listed with their key times, claimed one by one or all at once, each paying once; a retried,
// stale or unknown key answers 2 and grants nothing; the state survives a restart.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "server/game_rules.h"
#include "server_fixture.h"

namespace {

using server_test::Reply;

constexpr int64_t kSecond = 1'000;
constexpr int64_t kT0 = 1'773'100'800'000;
// The configuration under test: a supply every 10 minutes, 3 held at most, each claimable for an
// hour, 7 energy each.
constexpr int64_t kInterval = 600 * kSecond;
constexpr int64_t kExpire = 3'600 * kSecond;
constexpr int64_t kQty = 7;
constexpr int64_t kEnergy = 5;

struct Supply {
  int64_t key = 0, time = 0, cnt = 0;
  bool operator==(const Supply&) const = default;
};

class EnergySupplies : public server_test::ServerFixture {
protected:
  void SetUp() override {
    dir_ = server_test::FreshDir("supply");
    StartAt();
    ASSERT_EQ(GuestSignIn().Retcd(), 0);
  }
  virtual std::map<std::string, std::string> Config() const {
    return {{"ENERGY_SUPPLY_INTERVAL", "600"}, {"ENERGY_SUPPLY_MAX", "3"}, {"ENERGY_SUPPLY_EXPIRE", "3600"},
            {"ENERGY_SUPPLY_QTY", "7"}};
  }
  void StartAt() {
    bunker_server::ServerOptions o = Options();
    o.clock = [this] { return clock_.load(); };
    o.config = Config();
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
  void Wait(int64_t ms) { clock_ += ms; }

  /// The supply list answer: status, now, next making time and the supplies.
  struct Info {
    int64_t status = -1, now = 0, next = 0;
    std::vector<Supply> list;
  };
  Info List() {
    Reply r = Send("energy.php", "energysupply", {User()});
    Info out;
    if (!r.decoded || r.Retcd() != 0) return out;
    out.status = r.Data().Item(0).AsInteger();
    out.now = r.Data().Item(1).AsInteger();
    out.next = r.Data().Item(2).AsInteger();
    for (const MsgPackNode& e : r.Data().Item(3).AsArray())
      out.list.push_back({e.Item(0).AsInteger(), e.Item(1).AsInteger(), e.Item(2).AsInteger()});
    return out;
  }
  /// A claim: its status and the energy the envelope grants.
  std::pair<int64_t, int64_t> Claim(const std::string& key) {
    Reply r = Send("energy.php", "energysupplyreceive", {User(), key});
    int64_t granted = 0;
    for (const MsgPackNode& item : r.Root().FindObject("items").AsArray())
      if (item.Item(0).AsInteger() == kEnergy) granted += item.Item(1).AsInteger();
    return {r.Code(), granted};
  }
  static Supply At(int64_t key) { return {key, key + kExpire, kQty}; }

  std::atomic<int64_t> clock_{kT0};
};

TEST_F(EnergySupplies, AreMadeOnTheServerClockUpToTheMaximumAndExpire) {
  // A first look makes one at once: the making clock starts one interval back.
  Info info = List();
  EXPECT_EQ(info.status, 1);
  EXPECT_EQ(info.now, kT0);
  EXPECT_EQ(info.next, kT0 + kInterval);
  EXPECT_EQ(info.list, std::vector<Supply>{At(kT0)});

  Wait(kInterval - 1);
  EXPECT_EQ(List().list.size(), 1u) << "the next one is not due yet";
  Wait(1);
  EXPECT_EQ(List().list, (std::vector<Supply>{At(kT0), At(kT0 + kInterval)}));

  // Full at three: the fourth waits, and the making clock with it.
  Wait(3 * kInterval);
  info = List();
  EXPECT_EQ(info.list, (std::vector<Supply>{At(kT0), At(kT0 + kInterval), At(kT0 + 2 * kInterval)}));
  EXPECT_EQ(info.next, kT0 + 3 * kInterval);

  // The first expires an hour after it was made: the missed one is made with its own time.
  Wait(kExpire - 4 * kInterval);
  info = List();
  EXPECT_EQ(info.list, (std::vector<Supply>{At(kT0 + kInterval), At(kT0 + 2 * kInterval), At(kT0 + 3 * kInterval)}));
  EXPECT_EQ(info.next, kT0 + 4 * kInterval);

  // Kept across a restart.
  Restart();
  EXPECT_EQ(List().list, info.list);
}

TEST_F(EnergySupplies, AClaimPaysOnceARetriedStaleOrUnknownKeyAnswersTwoAndGrantsNothing) {
  Wait(0);
  (void)List();
  Wait(2 * kInterval);  // three made: kT0, +1, +2 intervals
  ASSERT_EQ(List().list.size(), 3u);
  const int64_t before = ItemCount(kEnergy);

  const std::string first = std::to_string(kT0 + kInterval);
  EXPECT_EQ(Claim(first), std::make_pair(int64_t{1}, kQty));
  EXPECT_EQ(ItemCount(kEnergy), before + kQty);

  struct Refused {
    const char* name;
    std::string key;
    int64_t status;
  };
  const Refused refused[] = {
      {"the same claim again", first, 2},
      {"a key no supply was made at", std::to_string(kT0 + kInterval / 2), 2},
      {"a supply not made yet", std::to_string(kT0 + 3 * kInterval), 2},
      {"no key", "", 3},
      {"a negative key", "-5", 3},
      {"not a number", "x1", 3},
  };
  for (const Refused& row : refused) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Claim(row.key), std::make_pair(row.status, int64_t{0}));
  }
  EXPECT_EQ(ItemCount(kEnergy), before + kQty) << "nothing more granted";

  // A supply that expired while the client still showed it is stale.
  const std::string oldest = std::to_string(kT0);
  Wait(kExpire);
  EXPECT_EQ(Claim(oldest), std::make_pair(int64_t{2}, int64_t{0}));
  EXPECT_EQ(ItemCount(kEnergy), before + kQty);
}

TEST_F(EnergySupplies, KeyZeroTakesEveryReadySupplyOnceAndAnswersTwoWhenNoneWaits) {
  (void)List();
  Wait(2 * kInterval);
  const int64_t before = ItemCount(kEnergy);
  EXPECT_EQ(Claim("0"), std::make_pair(int64_t{1}, 3 * kQty));
  EXPECT_EQ(ItemCount(kEnergy), before + 3 * kQty);
  EXPECT_EQ(Claim("0"), std::make_pair(int64_t{2}, int64_t{0}));
  Info info = List();
  EXPECT_TRUE(info.list.empty());
  EXPECT_EQ(info.next, kT0 + 3 * kInterval) << "the making clock goes on from the last supply made";
  EXPECT_EQ(ItemCount(kEnergy), before + 3 * kQty);
}

class EnergySuppliesWithoutInterval : public EnergySupplies {
protected:
  std::map<std::string, std::string> Config() const override {
    return {{"ENERGY_SUPPLY_INTERVAL", "0"}, {"ENERGY_SUPPLY_MAX", "3"}, {"ENERGY_SUPPLY_EXPIRE", "0"},
            {"ENERGY_SUPPLY_QTY", "7"}};
  }
};

TEST_F(EnergySuppliesWithoutInterval, MakeNothingAndAnswerAtOnce) {
  Info info = List();
  EXPECT_EQ(info.status, 1);
  EXPECT_TRUE(info.list.empty());
  Wait(kExpire);
  EXPECT_TRUE(List().list.empty());
  EXPECT_EQ(Claim("0").first, 2);
}

}  // namespace
