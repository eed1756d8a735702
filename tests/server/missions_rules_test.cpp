// Missions on the stand-in server: the server counts them from the requests it handles (a stage
// start counts Play, a stage end StageClear, Clear, the card picks and the minutes, the list the
// day's Login once), makes the Day missions afresh at each daily reset, and grants a claim only
// from its own count, once, in period and after the predecessor's reward.
#include <gtest/gtest.h>

#include <atomic>
#include <map>

#include "server/game_rules.h"
#include "server/player_store.h"
#include "server_fixture.h"

namespace {

using server_test::Reply;

constexpr int64_t kT0 = 1'773'230'400'000;  // Wednesday 2026-03-11 12:00 UTC
constexpr int64_t kDay = 86'400'000;
constexpr int64_t kDayStart = kT0 - kDay / 2;
constexpr int64_t kRewardItem = 3;  // what the day missions of the test pay
constexpr const char* kNormal = "1";
constexpr const char* kFirstStage = "1001";
// Day missions of the shipped table: Login (1), three battles, ten card picks; a chain of one
// battle (105) then two more (106).
constexpr int64_t kLogin = 100, kThreeBattles = 101, kCardPicks = 102, kFirstBattle = 105, kTwoMore = 106;
// The first guide mission: clear stage 1003.
constexpr int64_t kGuideFirst = 301;

/// One mission as the list sends it.
struct Row {
  int64_t cnt = 0, stime = 0, etime = 0, state = 0;
};

class MissionRules : public server_test::ServerFixture {
protected:
  void SetUp() override {
    dir_ = server_test::FreshDir("missions");
    bunker_server::ServerOptions o = Options();
    o.clock = [this] { return clock_.load(); };
    std::string error;
    server_ = bunker_server::GameServer::Create(o, &error);
    ASSERT_NE(server_, nullptr) << error;
    ASSERT_TRUE(server_->Start());
    ASSERT_EQ(GuestSignIn().Retcd(), 0);
  }
  /// The mission list by (event, index).
  std::map<std::pair<int64_t, int64_t>, Row> List() {
    const Reply r = Send("user.php", "missions", {User()});
    EXPECT_EQ(r.Retcd(), 0);
    std::map<std::pair<int64_t, int64_t>, Row> out;
    for (const MsgPackNode& e : r.Data().AsArray())
      out[{e.Item(6).AsInteger(), e.Item(0).AsInteger()}] = {e.Item(1).AsInteger(), e.Item(2).AsInteger(),
                                                              e.Item(3).AsInteger(), e.Item(4).AsInteger()};
    return out;
  }
  /// A stage played and won after 30 s, with `picks` card picks reported.
  void PlayAndWin(int picks = 0) {
    const std::string key = Send("stage.php", "stagestart", {User(), kNormal, kFirstStage, {"5", "5"}}).Data().Item(1).AsString();
    nlohmann::json missions = nlohmann::json::array();
    if (picks > 0) missions.push_back({"Select_Card", "100101", "0", "0", std::to_string(picks)});
    const Reply r = Send("stage.php", "stageend",
                         {User(), kNormal, kFirstStage, key, "3", "Item|2|60", "0",
                          nlohmann::json::array({"3", "30", "100"}), missions});
    ASSERT_EQ(r.Code(), 1);
  }
  /// One mission of a list (of no event); an empty row when the list lacks it.
  static Row Of(const std::map<std::pair<int64_t, int64_t>, Row>& list, int64_t idx) {
    const auto it = list.find({0, idx});
    return it == list.end() ? Row{} : it->second;
  }
  Reply Claim(std::initializer_list<int64_t> idxs, int64_t eid = 0) {
    nlohmann::json list = nlohmann::json::array();
    for (const int64_t i : idxs) list.push_back(std::to_string(i));
    return Send("user.php", "rewardmission", {User(), list, std::to_string(eid)});
  }
  int64_t Held(int64_t idx) { return server_->Rules().Store().ItemCount(user_, idx); }

  std::atomic<int64_t> clock_{kT0};
};

TEST_F(MissionRules, TheServerCountsFromItsOwnRequestsAndMakesDayMissionsAfreshAtTheReset) {
  auto list = List();
  EXPECT_EQ(Of(list, kLogin).cnt, 1) << "the day's Login";
  EXPECT_EQ(Of(list, kLogin).stime, kDayStart);
  EXPECT_EQ(Of(list, kLogin).etime, kDayStart + kDay);
  EXPECT_EQ(Of(list, kGuideFirst).etime, 0) << "guide missions have no period";
  EXPECT_EQ(Of(List(), kLogin).cnt, 1) << "Login once a day";

  PlayAndWin(4);
  PlayAndWin(7);
  list = List();
  EXPECT_EQ(Of(list, kThreeBattles).cnt, 2);
  EXPECT_EQ(Of(list, kCardPicks).cnt, 11) << "the picks the stage ends reported";
  EXPECT_EQ(Of(list, kFirstBattle).cnt, 1);
  EXPECT_EQ(Of(list, kTwoMore).cnt, 0) << "the chain's next step waits for its predecessor's reward";

  // The next day: the Day missions start again from nothing, the guide missions keep theirs.
  clock_ = kT0 + kDay;
  list = List();
  EXPECT_EQ(Of(list, kLogin).cnt, 1);
  EXPECT_EQ(Of(list, kLogin).stime, kDayStart + kDay);
  EXPECT_EQ(Of(list, kThreeBattles).cnt, 0);
  EXPECT_EQ(Of(list, kCardPicks).cnt, 0);
}

TEST_F(MissionRules, AClaimIsGrantedOnceFromTheServersCountAndAnythingElseGrantsNothing) {
  List();
  PlayAndWin();
  const int64_t gems = Held(kRewardItem);
  struct Case {
    const char* what;
    std::initializer_list<int64_t> idxs;
    int64_t eid;
  };
  const Case refused[] = {
      {"a mission the server has not counted complete", {kThreeBattles}, 0},
      {"a step whose predecessor's reward is untaken", {kTwoMore}, 0},
      {"a step named before its predecessor in one claim", {kTwoMore, kFirstBattle}, 0},
      {"a complete mission with one the server has not counted", {kLogin, kThreeBattles}, 0},
      {"the same mission twice", {kLogin, kLogin}, 0},
      {"a mission of an event the player does not have", {kLogin}, 7},
      {"a mission the table does not hold", {99999}, 0},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    const Reply r = Claim(c.idxs, c.eid);
    ASSERT_EQ(r.Retcd(), 0);
    EXPECT_EQ(r.Code(), 2);
    EXPECT_TRUE(r.Root().FindObject("items").AsArray().empty());
    EXPECT_EQ(Held(kRewardItem), gems);
  }
  EXPECT_EQ(Send("user.php", "rewardmission", {User()}).Code(), 2);

  Reply r = Claim({kLogin, kFirstBattle});
  ASSERT_EQ(r.Code(), 1);
  EXPECT_EQ(Held(kRewardItem), gems + 10 + 10);
  EXPECT_EQ(Claim({kLogin}).Code(), 2) << "a replayed claim";
  EXPECT_EQ(Held(kRewardItem), gems + 20);
  auto list = List();
  EXPECT_EQ(Of(list, kLogin).state, 2);
  EXPECT_EQ(Of(list, kFirstBattle).state, 2);

  // With its predecessor rewarded the next step counts, and is claimed once complete.
  PlayAndWin();
  EXPECT_EQ(Claim({kTwoMore}).Code(), 2);
  PlayAndWin();
  EXPECT_EQ(Claim({kTwoMore}).Code(), 1);
  EXPECT_EQ(Held(kRewardItem), gems + 40);

  // Yesterday's missions cannot be claimed after the reset, and the rewards stand after a restart.
  PlayAndWin();
  clock_ = kT0 + kDay;
  EXPECT_EQ(Claim({kThreeBattles}).Code(), 2);
  RestartServer();
  EXPECT_EQ(Held(kRewardItem), gems + 40);
}

}  // namespace
