// Events on the stand-in server: the events of its own table listed with the player's period and
// the missions they count made, the player's progress, and claims checked against the server's
// count, purchase records and claims, each granted once.
#include <gtest/gtest.h>

#include <atomic>
#include <map>

#include "server/game_rules.h"
#include "server/player_store.h"
#include "server/rules/event_table.h"
#include "server_fixture.h"

namespace {

using server_test::Reply;

constexpr int64_t kT0 = 1'773'230'400'000;  // Wednesday 2026-03-11 12:00 UTC
constexpr int64_t kDay = 86'400'000;
constexpr int64_t kDayStart = kT0 - kDay / 2;
constexpr int64_t kGold = 2, kTickets = 3, kGems = 4, kParts = 7;
// Events of the shipped table.
constexpr int64_t kSeasonPass = 1001, kSevenDay = 2001, kSupplySteps = 3001;
constexpr int64_t kPassMission = 400;

class EventRules : public server_test::ServerFixture {
protected:
  void SetUp() override {
    dir_ = server_test::FreshDir("events");
    StartWithClock();
    ASSERT_EQ(GuestSignIn().Retcd(), 0);
    ASSERT_TRUE(Store().Write([&] { return Store().AddItem(user_, kGems, 5000); }));
  }
  void StartWithClock() {
    bunker_server::ServerOptions o = Options();
    o.clock = [this] { return clock_.load(); };
    std::string error;
    server_ = bunker_server::GameServer::Create(o, &error);
    ASSERT_NE(server_, nullptr) << error;
    ASSERT_TRUE(server_->Start());
  }
  bunker_server::PlayerStore& Store() { return server_->Rules().Store(); }
  /// The listed events by identity.
  std::map<int64_t, std::string> Events() {
    const Reply r = Send("user.php", "eventinfo", {User()});
    EXPECT_EQ(r.Retcd(), 0);
    std::map<int64_t, std::string> out;
    for (const MsgPackNode& e : r.Data().Item(0).AsArray()) out[e.Item(0).AsInteger()] = server_test::Dump(e);
    return out;
  }
  /// The player's progress texts by event.
  std::map<int64_t, std::string> Progress() {
    const Reply r = Send("user.php", "eventuserinfo", {User()});
    EXPECT_EQ(r.Retcd(), 0);
    std::map<int64_t, std::string> out;
    for (const MsgPackNode& e : r.Data().AsArray()) out[e.Item(0).AsInteger()] = e.Item(1).AsString();
    return out;
  }
  /// The server's missions of an event by index: count.
  std::map<int64_t, int64_t> Missions(int64_t eid) {
    const Reply r = Send("user.php", "missions", {User()});
    std::map<int64_t, int64_t> out;
    for (const MsgPackNode& e : r.Data().AsArray())
      if (e.Item(6).AsInteger() == eid) out[e.Item(0).AsInteger()] = e.Item(1).AsInteger();
    return out;
  }
  void SetCount(int64_t eid, int64_t idx, int64_t cnt) {
    ASSERT_TRUE(Store().Write([&] {
      return Store().Statement("UPDATE missions SET cnt = ?4 WHERE user_no = ?1 AND eid = ?2 AND idx = ?3",
                               {user_, eid, idx, cnt});
    }));
  }
  Reply Claim(int64_t euid, int64_t v1, int64_t v2) {
    return Send("user.php", "eventreward", {User(), std::to_string(euid), std::to_string(v1), std::to_string(v2)});
  }
  Reply Buy(int64_t shopIdx) { return Send("payment.php", "shopbuy", {User(), std::to_string(shopIdx), "2"}); }
  void StageStart() {
    ASSERT_EQ(Send("stage.php", "stagestart", {User(), "1", "1001", {"5", "5"}}).Retcd(), 0);
  }
  int64_t Held(int64_t idx) { return Store().ItemCount(user_, idx); }

  /// One claim and what it must answer and grant.
  struct Case {
    const char* what;
    int64_t euid, v1, v2;
    int64_t code;
    std::map<int64_t, int64_t> granted;  ///< item: count
  };
  void Run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      const std::map<int64_t, int64_t> before = {{kGold, Held(kGold)}, {kTickets, Held(kTickets)}, {kGems, Held(kGems)}, {kParts, Held(kParts)}};
      const Reply r = Claim(c.euid, c.v1, c.v2);
      EXPECT_EQ(r.Retcd(), 0) << c.what;
      EXPECT_EQ(r.Code(), c.code) << c.what;
      for (const auto& [idx, held] : before) {
        const auto it = c.granted.find(idx);
        EXPECT_EQ(Held(idx) - held, it == c.granted.end() ? 0 : it->second) << c.what << ", item " << idx;
      }
    }
  }

  std::atomic<int64_t> clock_{kT0};
};

TEST(EventTable, TheShippedEventsReadAndBadOnesAreRefused) {
  std::string error;
  const std::optional<bunker_server::EventTable> shipped =
      bunker_server::ReadEventTable(std::string(BUNKER_BINARY_DIR) + "/res", &error);
  ASSERT_TRUE(shipped) << error;
  std::map<std::int64_t, int> kinds;
  for (const bunker_server::EventDef& d : *shipped) ++kinds[d.kind];
  EXPECT_EQ(kinds[bunker_server::event_kind::kSeasonPass], 6);  // four passes and the lucky draws' two
  EXPECT_EQ(kinds[bunker_server::event_kind::kLuckyDraw], 4);   // three running, one ended
  EXPECT_EQ(kinds[bunker_server::event_kind::kStepPackage], 2);
  EXPECT_EQ(kinds[bunker_server::event_kind::kSevenDayMission], 1);

  const struct {
    const char* what;
    const char* text;
  } bad[] = {
      {"not JSON", "{"},
      {"no list", R"({"events": 3})"},
      {"unknown kind", R"({"events": [{"euid": 1, "kind": "Raffle"}]})"},
      {"identity twice", R"({"events": [{"euid": 1, "kind": "GuideMission"}, {"euid": 1, "kind": "GuideMission"}]})"},
      {"pass without steps", R"({"events": [{"euid": 1, "kind": "SeasonPass", "info": "400|901|902"}]})"},
      {"pass step twice",
       R"({"events": [{"euid": 1, "kind": "SeasonPass", "info": "400|901|902", "steps": [[1, 5, "", "", ""], [1, 6, "", "", ""]]}]})"},
      {"seven days without days", R"({"events": [{"euid": 1, "kind": "SevenDayMission", "info": "1|911"}]})"},
      {"odd offers", R"({"events": [{"euid": 1, "kind": "OnePlusOne", "info": "201|3|202"}]})"},
  };
  for (const auto& b : bad) {
    error.clear();
    EXPECT_FALSE(bunker_server::ParseEventTable(b.text, &error)) << b.what;
    EXPECT_FALSE(error.empty()) << b.what;
  }
}

TEST_F(EventRules, ListsEventsWithThePlayersPeriodAndMakesTheirMissions) {
  std::map<int64_t, std::string> events = Events();
  // Nine events, two lucky-draw passes and three lucky draws; an ended lucky draw is not listed.
  ASSERT_EQ(events.size(), 14u);
  EXPECT_EQ(events.count(6004), 0u);
  EXPECT_NE(events[kSeasonPass].find("\"SeasonPass\""), std::string::npos);
  // The seven days run from the player's first list to the seventh reset after it.
  const std::string sevenDay = "[2001,\"SevenDayMission\"," + std::to_string(kT0) + "," +
                               std::to_string(kDayStart + 7 * kDay) + ",";
  EXPECT_EQ(events[kSevenDay].rfind(sevenDay, 0), 0u) << events[kSevenDay];
  EXPECT_EQ(Missions(kSeasonPass), (std::map<int64_t, int64_t>{{kPassMission, 0}}));
  EXPECT_EQ(Missions(kSevenDay), (std::map<int64_t, int64_t>{{201, 0}, {211, 0}, {220, 0}, {221, 0}, {222, 0}}));

  // Two resets later the third day's missions are made; the period stays the player's own.
  clock_ = kT0 + 2 * kDay;
  events = Events();
  EXPECT_EQ(events[kSevenDay].rfind(sevenDay, 0), 0u);
  EXPECT_EQ(Missions(kSevenDay).size(), 9u);

  const std::map<int64_t, std::string> progress = Progress();
  EXPECT_EQ(progress.at(kSeasonPass).substr(0, 16), "1|0|0|0|2|0|0|0|");
  EXPECT_EQ(progress.at(kSupplySteps), "");
  EXPECT_EQ(progress.at(kSevenDay), "221|0|0|0|222|0|0|0|220|0|0|0");
  EXPECT_EQ(progress.at(4001), "201|0|0|0|202|0|0|0");

  // An ended event is no longer announced, nor its progress sent.
  clock_ = kDayStart + 7 * kDay;
  EXPECT_EQ(Events().count(kSevenDay), 0u);
  EXPECT_EQ(Progress().count(kSevenDay), 0u);
}

TEST_F(EventRules, SeasonPassClaimsFollowTheServersCountAndPurchases) {
  Events();
  StageStart();
  EXPECT_EQ(Missions(kSeasonPass).at(kPassMission), 1);  // counted by the server from the start
  SetCount(kSeasonPass, kPassMission, 12);                 // steps 1 and 2 (5 and 10) reached
  Run({
      {"step 1 normal", kSeasonPass, 1, 1, 1, {{kGold, 500}}},
      {"replayed", kSeasonPass, 1, 1, 5, {}},
      {"step not reached", kSeasonPass, 3, 1, 4, {}},
      {"pass not bought", kSeasonPass, 1, 2, 3, {}},
      {"no such step", kSeasonPass, 99, 1, 6, {}},
      {"no such slot", kSeasonPass, 1, 4, 6, {}},
      {"no such event", 777, 0, 0, 2, {}},
  });
  ASSERT_EQ(Buy(901).Code(), 1);
  const int64_t gems = Held(kGems);
  Run({
      {"take all: step 2 and pass 1 of both", kSeasonPass, 0, 0, 1, {{kGold, 500}, {kGems, 40}}},
      {"take all again", kSeasonPass, 0, 0, 5, {}},
      {"pass 2 not bought", kSeasonPass, 2, 3, 3, {}},
  });
  EXPECT_EQ(Held(kGems), gems + 40);
  EXPECT_EQ(Progress().at(kSeasonPass).substr(0, 24), "1|1|1|0|2|1|1|0|3|0|0|0|");

  // The claims outlast a restart.
  server_->Stop();
  server_.reset();
  StartWithClock();
  Run({{"replayed after a restart", kSeasonPass, 2, 2, 5, {}}});
  EXPECT_EQ(Progress().at(kSeasonPass).substr(0, 16), "1|1|1|0|2|1|1|0|");
}

TEST_F(EventRules, StepPackageReleasesOneStepAtEachReset) {
  Events();
  Run({{"not bought", kSupplySteps, 0, 0, 3, {}}});
  ASSERT_EQ(Buy(921).Code(), 1);
  clock_ = kT0 + kDay / 2 - 1;  // the last moment of the purchase's day
  Run({
      {"day 1", kSupplySteps, 0, 0, 1, {{kGems, 50}}},
      {"day 1 again", kSupplySteps, 0, 0, 5, {}},
      {"a step named", kSupplySteps, 2, 0, 6, {}},
  });
  // Two resets crossed: steps 2 and 3 (gold, and a package of gold, gems and tickets) at once.
  clock_ = kDayStart + 2 * kDay;
  Run({{"days 2 and 3", kSupplySteps, 0, 0, 1, {{kGold, 6000}, {kGems, 100}}}});
  EXPECT_EQ(Progress().at(kSupplySteps), "1|1|0|0|2|1|0|0|3|1|0|0");
  // Far beyond the last step, every step is released once.
  clock_ = kDayStart + 40 * kDay;
  Run({{"the rest", kSupplySteps, 0, 0, 1, {{kTickets, 50}, {kGems, 80}, {kGold, 14000}, {kParts, 2}}}});
  Run({{"all taken", kSupplySteps, 0, 0, 5, {}}});
}

TEST_F(EventRules, MileageRewardsNeedTheServersCountAndThePremium) {
  Events();
  Run({{"mileage not reached", kSevenDay, 221, 1, 4, {}}});
  // A day mission claimed counts on the event's mileage.
  StageStart();
  StageStart();
  ASSERT_EQ(Send("user.php", "rewardmission", {User(), {"201"}, std::to_string(kSevenDay)}).Code(), 1);
  EXPECT_EQ(Missions(kSevenDay).at(221), 1);
  SetCount(kSevenDay, 221, 4);
  Run({
      {"mileage normal", kSevenDay, 221, 1, 1, {{kGold, 2000}}},
      {"mileage normal again", kSevenDay, 221, 1, 5, {}},
      {"premium not bought", kSevenDay, 221, 2, 3, {}},
      {"not a mileage mission", kSevenDay, 201, 1, 6, {}},
      {"no such slot", kSevenDay, 221, 3, 6, {}},
  });
  ASSERT_EQ(Buy(911).Code(), 1);
  Run({
      {"mileage premium", kSevenDay, 221, 2, 1, {{kGems, 30}}},
      {"next milestone not reached", kSevenDay, 222, 1, 4, {}},
  });
  // A mileage mission is never taken as a mission.
  EXPECT_EQ(Send("user.php", "rewardmission", {User(), {"221"}, std::to_string(kSevenDay)}).Code(), 2);
  EXPECT_EQ(Progress().at(kSevenDay), "221|1|1|0|222|0|0|0|220|0|0|0");
}

}  // namespace
