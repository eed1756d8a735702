// Missions on the stand-in server: the server counts them from the requests it handles (a stage
// start counts Play, a stage end StageClear, Clear, the card picks and the minutes, the list the
// day's Login once), makes the Day missions afresh at each daily reset, and grants a claim only
// from its own count, once, in period and after the predecessor's reward. Whatever it grants
// counts the items and chips gained, in the write that grants them.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <map>
#include <vector>

#include "server/game_rules.h"
#include "server/player_store.h"
#include "server/rules/mail_rules.h"
#include "server/rules/missions_rules.h"
#include "server_fixture.h"
#include "tables/tool_data.h"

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
// The first guide mission: clear stage 1003; the guide event the shipped events run.
constexpr int64_t kGuideFirst = 301;
constexpr int64_t kGuideEvent = 5001;
// The day mission "gain five chips of grade Epic or above" and chips of the shipped item table.
constexpr int64_t kFiveEpicChips = 107;
constexpr int64_t kRareChip = 20011, kEpicChip = 20012, kLegendChip = 20013;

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
  void Give(int64_t idx, int64_t cnt) {
    bunker_server::PlayerStore& store = server_->Rules().Store();
    ASSERT_TRUE(store.Write([&] { return store.AddItem(user_, idx, cnt); }));
  }
  /// Mails `items` to the player and takes the post.
  void MailAndTake(bunker_server::GrantedItems items) {
    bunker_server::MailPost post;
    post.rewards = std::move(items);
    const auto uid = bunker_server::SendMail(server_->Rules().Store(), user_, post, clock_.load());
    ASSERT_TRUE(uid.has_value());
    ASSERT_EQ(Send("user.php", "rewardpost", {User(), "0", std::to_string(*uid)}).Retcd(), 0);
  }

  std::atomic<int64_t> clock_{kT0};
};

TEST_F(MissionRules, TheServerCountsFromItsOwnRequestsAndMakesDayMissionsAfreshAtTheReset) {
  auto list = List();
  EXPECT_EQ(Of(list, kLogin).cnt, 1) << "the day's Login";
  EXPECT_EQ(Of(list, kLogin).stime, kDayStart);
  EXPECT_EQ(Of(list, kLogin).etime, kDayStart + kDay);
  ASSERT_EQ(list.count({kGuideEvent, kGuideFirst}), 1u) << "guide missions live under the guide event";
  EXPECT_EQ(list.count({0, kGuideFirst}), 0u);
  EXPECT_EQ((list[{kGuideEvent, kGuideFirst}].etime), 0) << "guide missions have no period";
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

TEST_F(MissionRules, WhatAGrantReportsFollowsTheItemsKind) {
  const ToolData* tables = server_->Rules().Tables();
  ASSERT_NE(tables, nullptr);
  using bunker_server::MissionEvent;
  struct Case {
    const char* what;
    bunker_server::GrantedItems items;
    std::vector<MissionEvent> reported;  // type, value1, count
  };
  const auto item = [](int64_t idx, int64_t cnt) { return MissionEvent{EMissionType::GetItem, idx, 0, 0, cnt}; };
  const auto chip = [](EGrade grade, int64_t cnt) {
    return MissionEvent{EMissionType::GetChip, static_cast<int64_t>(grade), 0, 0, cnt};
  };
  const Case cases[] = {
      {"coins: the amount", {{2, 300}}, {item(2, 300)}},
      {"energy: the amount", {{5, 10}}, {item(5, 10)}},
      {"a chip: its grade and the item", {{kEpicChip, 2}}, {chip(EGrade::Epic, 2), item(kEpicChip, 2)}},
      {"stacks of one item folded", {{kRareChip, 1}, {2, 5}, {kRareChip, 3}},
       {chip(EGrade::Rare, 4), item(kRareChip, 4), item(2, 5)}},
      {"a timed item: one gain whatever its days", {{13, 30}}, {item(13, 1)}},
      {"experience: nothing", {{1, 500}}, {}},
      {"counts of 0 or less: nothing", {{2, 0}, {kEpicChip, -1}}, {}},
      {"an item the table lacks: the item alone", {{987654, 2}}, {item(987654, 2)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<MissionEvent> got = bunker_server::GainEvents(*tables, c.items);
    ASSERT_EQ(got.size(), c.reported.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].type, c.reported[i].type) << i;
      EXPECT_EQ(got[i].value1, c.reported[i].value1) << i;
      EXPECT_EQ(got[i].count, c.reported[i].count) << i;
    }
  }
}

TEST_F(MissionRules, ChipsGrantedCountTheChipMissionByGradeAndItsClaimIsGranted) {
  List();
  // Four chips of the grade and one below it: four counted, the claim refused.
  MailAndTake({{kEpicChip, 3}, {kLegendChip, 1}, {kRareChip, 1}});
  EXPECT_EQ(Of(List(), kFiveEpicChips).cnt, 4);
  const int64_t coins = Held(2);
  EXPECT_EQ(Claim({kFiveEpicChips}).Code(), 2);
  EXPECT_EQ(Held(2), coins);
  // A fifth, from another grant: the count the client shows, and the claim pays.
  MailAndTake({{kLegendChip, 1}});
  EXPECT_EQ(Of(List(), kFiveEpicChips).cnt, 5);
  ASSERT_EQ(Claim({kFiveEpicChips}).Code(), 1);
  EXPECT_EQ(Held(2), coins + 500);
  EXPECT_EQ(Of(List(), kFiveEpicChips).state, 2);
  // A complete mission stops counting.
  MailAndTake({{kEpicChip, 2}});
  EXPECT_EQ(Of(List(), kFiveEpicChips).cnt, 5);
}

TEST_F(MissionRules, GuideMissionsAreClaimedUnderTheGuideEventAndKeepCountsHeldUnderNoEvent) {
  // A player whose three bunker upgrades were counted under no event, as an older server kept them.
  constexpr int64_t kThreeUpgrades = 310;
  bunker_server::PlayerStore& store = server_->Rules().Store();
  ASSERT_TRUE(store.Write([&] {
    return store.Statement("INSERT INTO missions(user_no, eid, idx, cnt) VALUES(?1, 0, ?2, 3)", {user_, kThreeUpgrades});
  }));
  auto list = List();
  ASSERT_EQ(list.count({kGuideEvent, kThreeUpgrades}), 1u);
  EXPECT_EQ((list[{kGuideEvent, kThreeUpgrades}].cnt), 3) << "the count moved with the mission";
  EXPECT_EQ(list.count({0, kThreeUpgrades}), 0u);

  const int64_t coins = Held(2);
  EXPECT_EQ(Claim({kThreeUpgrades}, 0).Code(), 2) << "under no event it is not the player's";
  EXPECT_EQ(Held(2), coins);
  ASSERT_EQ(Claim({kThreeUpgrades}, kGuideEvent).Code(), 1);
  EXPECT_EQ(Held(2), coins + 1000);
  EXPECT_EQ((List()[{kGuideEvent, kThreeUpgrades}].state), 2);
  EXPECT_EQ(Claim({kThreeUpgrades}, kGuideEvent).Code(), 2) << "a replayed claim";
}

TEST_F(MissionRules, TheRequestsThatCountOnThePlayersSideCountOnTheServer) {
  // The seven-day event's first day is made with the player's event list.
  ASSERT_EQ(Send("user.php", "eventinfo", {User()}).Retcd(), 0);
  ASSERT_EQ(Send("user.php", "eventuserinfo", {User()}).Retcd(), 0);
  constexpr int64_t kSevenDays = 2001;
  const auto character = [&](const std::string& mode, std::vector<int64_t> values) {
    nlohmann::json data = nlohmann::json::array({User()});
    for (const int64_t v : values) data.push_back(std::to_string(v));
    return Send("character.php", mode, data).Code();
  };
  struct Case {
    const char* what;
    std::pair<int64_t, int64_t> mission;  // event, index
    std::function<void()> request;
  };
  const Case cases[] = {
      {"a bunker step: Upgrade_Bunker", {kGuideEvent, 310},
       [&] {
         Give(2, 500);
         ASSERT_EQ(character("upbunker", {0}), 1);
       }},
      {"an equipment level: Upgrade_Equip", {kGuideEvent, 311},
       [&] {
         Give(2, 160);
         Give(7001, 1);
         ASSERT_EQ(character("upequip", {1, 2}), 1);
       }},
      {"a hero level: Upgrade_Unit", {kSevenDays, 211},
       [&] {
         Give(2, 200);
         Give(5001, 1);
         ASSERT_EQ(character("upunit", {1, 2}), 1);
       }},
      {"a shop buy: StoreBuy", {kGuideEvent, 320},
       [&] { ASSERT_EQ(Send("payment.php", "shopbuy", {User(), "504", "0"}).Code(), 1); }},
      {"a good paid by an advert: Ads", {0, 103},
       [&] { ASSERT_EQ(Send("payment.php", "shopbuy", {User(), "501", "0"}).Code(), 1); }},
      {"the advert fast patrol: Ads", {0, 103},
       [&] {
         Give(4, 30);  // it pays the paid row's base price too
         ASSERT_EQ(Send("patrol.php", "patrolreward", {User(), "2", "Item|2|1", "0"}).Code(), 1);
       }},
  };
  auto list = List();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(list.count(c.mission), 1u);
    const int64_t before = list[c.mission].cnt;
    c.request();
    list = List();
    EXPECT_EQ(list[c.mission].cnt, before + 1);
  }
}

}  // namespace
