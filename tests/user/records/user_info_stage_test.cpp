// Stage progress of the player: the stage answers, clear results, other players' clears, the
// horde dungeon, the base power and the clear-reward red dots.
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <string>
#include <vector>

#include "tests/user/records/stage_fixture.h"
#include "tests/user/records/user_fixture.h"
#include "user/user_info.h"

using user_test::Answer;

namespace {

// Drives the stage records of a UserInfo from two sides, server answers parsed by the READ_RES
// readers and battle results passed to SetClearStage or SetStageResult, and checks what the
// records then derive. The shared fixture owns the tables and the player, and its hooks either
// return fixture fields or append to fixture vectors. A test therefore steers the player by
// changing a field such as now or dungeonLocked, and reads the side effects from vectors such as
// missions or alarms. Tables may be filled after the player is built, since the records look them
// up when asked. The remaining tests cover copies, the saved text, base power and malformed
// answers.
constexpr EContentType kNormal = EContentType::Stage_Normal;
constexpr EContentType kElite = EContentType::Stage_Elite;
constexpr EContentType kHorde = EContentType::Stage_Dungeon_Horde;
constexpr int64_t kDayMs = 86'400'000;

/// Log lines written while it lives.
class LogCapture {
public:
  // The ring keeps the latest 64 messages and drops older ones, so Contains has to be asked before
  // more than 64 further lines are logged.
  LogCapture() : m_Sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)) {
    // The sink joins the process-wide default logger, so messages sent through another logger are
    // not seen. spdlog does not guard this list against concurrent logging, so no other thread may
    // log while a capture is built or destroyed.
    spdlog::default_logger()->sinks().push_back(m_Sink);
  }
  // Erases by pointer, leaving the logger's other sinks in place. Without this the logger would go
  // on sharing ownership of the sink and feed it the lines of later tests.
  ~LogCapture() { std::erase(spdlog::default_logger()->sinks(), m_Sink); }
  bool Contains(const std::string& text) const {
    // The sink returns lines already formatted with time and level, which is why the text is
    // searched for as a substring rather than compared whole.
    for (const std::string& line : m_Sink->last_formatted())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> m_Sink;
};

/// A player on the chain 1001 -> 1002 -> 1003 with every hook recorded.
struct StagePlayer : ::testing::Test {
  ToolData td;
  // Keeps a pointer to td, so td must be declared first: members are destroyed in reverse order,
  // and the tables then outlive the player.
  UserInfo user{&td};
  // Five seconds after the reset below, so a play stamped with the current time counts towards
  // today until a test moves the reset past it.
  int64_t now = 10 * kDayMs + 5000;
  int64_t reset = 10 * kDayMs;
  int64_t bought = 0;
  bool dungeonLocked = false;
  std::vector<std::string> attribution;
  // One entry per CheckMission call, in the order kind, v1, v2, cnt.
  std::vector<std::vector<int64_t>> missions;
  std::vector<int32_t> battleStage;
  std::vector<EContentType> alarms;

  void SetUp() override {
    user_test::AddStageChain(td);
    UserInfoHooks hooks;
    // The lambdas capture the fixture and read its fields at call time, so a test can move the
    // clock or the reset after SetUp and the player sees the new value at once.
    hooks.ServerTimeMs = [this] { return now; };
    hooks.ServerResetTimeMs = [this] { return reset; };
    // Only the cash purchase entry of the dungeon answers with bought; every other shop index
    // reads 0, so asking for the wrong entry shows up as a missing extra play.
    hooks.GetBuyCnt = [this](int shop) { return shop == static_cast<int>(EShopIdx::Dungeon_BuyCnt_Cash) ? bought : 0; };
    hooks.IsLockContent = [this](EContentType c) { return c == EContentType::Dungeon && dungeonLocked; };
    hooks.SendAttributionEvent = [this](std::string_view name) { attribution.emplace_back(name); };
    hooks.CheckMission = [this](EMissionType kind, int64_t v1, int64_t v2, int64_t cnt) {
      missions.push_back({static_cast<int64_t>(kind), v1, v2, cnt});
    };
    hooks.SetBattleStageIdx = [this](int32_t idx) { battleStage.push_back(idx); };
    hooks.CheckAlram = [this](EContentType c) { alarms.push_back(c); };
    // The 30 comes back as the chance of the second defeat in the clear-package test; any other
    // key reads 0.
    hooks.GetConfigValueInt = [](std::string_view key) { return key == "CLEARPKG_LOSE_PROB" ? 30 : 0; };
    user.SetHooks(std::move(hooks));
  }

  // Gives the live record, so tests set up state by writing through it. It works before any answer
  // was read, because GetStage supplies a record for a content without one.
  UStage& Normal() { return user.GetStage(kNormal); }
};

}  // namespace

// --- Reading the stage answers ---------------------------------------------------------------------

TEST_F(StagePlayer, StageInfoMakesADungeonRecordForTheHordeAndReplacesTheOldRecords) {
  // Both values are seeds the answer has to remove: normal is overwritten by its element, and
  // elite has no element at all.
  Normal().Clear = 1003;
  user.GetStage(kElite).Clear = 2001;
  // Field order: content, last cleared stage, LTime, ETime, Cnt, TotalCnt. Content 3 is the horde
  // dungeon.
  Answer answer(R"([[1, 1002, 1000, 2000, 3, 40], [3, 0, 500, 0, 2, 9]])");
  ASSERT_TRUE(user.READ_RES_STAGEINFO(answer.Root()));
  // Counts the map itself instead of going through GetStage, which hands out a record even for a
  // content the answer lacks.
  EXPECT_EQ(user.Stages.size(), 2u);
  EXPECT_EQ(Normal().Clear, 1002);
  // The reader picks the class from the content: the horde needs the derived record, while the
  // normal stage must stay a plain one.
  EXPECT_EQ(dynamic_cast<UStage_Dungeon*>(user.Stages.at(kHorde).get()) != nullptr, true);
  EXPECT_EQ(dynamic_cast<UStage_Dungeon*>(user.Stages.at(kNormal).get()), nullptr);
  EXPECT_EQ(user.GetDungeonStage().TotalCnt, 9);
  // The records the answer made reach the tables: the play stage follows the clear.
  ASSERT_NE(Normal().GetPlayStage(), nullptr);
  EXPECT_EQ(Normal().GetPlayStage()->Idx, 1003);
  EXPECT_EQ(user.GetStage(kElite).Clear, 0) << "a content the answer lacks starts over";
}

TEST_F(StagePlayer, StageInfoWithAMistypedFieldKeepsTheDefaultAndReportsIt) {
  // Fields count from 0. The first element has text at field 2 and ends after field 4, so field 5
  // is missing; the second has no readable content to file it under.
  Answer answer(R"([[1, 1002, "late", 2000, 3], ["two", 5, 0, 0, 0, 0]])");
  LogCapture log;
  // False reports a problem but undoes nothing: the fields that could be read are applied, even
  // those after the bad one, such as Cnt at field 4.
  EXPECT_FALSE(user.READ_RES_STAGEINFO(answer.Root()));
  EXPECT_TRUE(log.Contains("STAGEINFO: field 2 has the wrong type"));
  EXPECT_TRUE(log.Contains("STAGEINFO: field 5 is missing"));
  EXPECT_EQ(Normal().Clear, 1002);
  EXPECT_EQ(Normal().LTime, 0);
  EXPECT_EQ(Normal().Cnt, 3);
  EXPECT_EQ(Normal().TotalCnt, 0);
  EXPECT_EQ(user.Stages.size(), 1u) << "an element without a readable content is skipped";
  Answer notArray(R"({"content": 1})");
  EXPECT_FALSE(user.READ_RES_STAGEINFO(notArray.Root()));
  EXPECT_EQ(Normal().Clear, 1002) << "a node of the wrong kind changes nothing";
}

TEST_F(StagePlayer, RewardInfoWithAMistypedFlagKeepsItUnreceived) {
  // Fields: content, stage, stars, three claimed flags, then the best results as round, time and
  // rate in hundredths, so 45 becomes 0.45. The text sits at field 4, the second flag.
  Answer answer(R"([[1, 1001, 2, 1, "yes", 0, [12, 80, 45]], [2, 2001, 3, 1, 1, 1]])");
  EXPECT_FALSE(user.READ_RES_STAGE_REWARDINFO(answer.Root()));
  const UStage_ClearReward* r = Normal().GetClearReward_Idx(1001);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->RewardStates, (std::array<bool, 3>{true, false, false}));
  EXPECT_EQ(r->Round, 12);
  EXPECT_FLOAT_EQ(r->Rate, 0.45f);
  // Three stars carry no best results: the record keeps its defaults.
  const UStage_ClearReward* e = user.GetStage(kElite).GetClearReward_Idx(2001);
  ASSERT_NE(e, nullptr);
  // -1 stands for no recorded time, which keeps it apart from a real time of 0.
  EXPECT_EQ(e->Time, -1);
  EXPECT_EQ(e->RewardStates, (std::array<bool, 3>{true, true, true}));
}

// --- Other players' clears -------------------------------------------------------------------------

TEST_F(StagePlayer, ClearListIsFiledByStageAndAnsweredAgainWithoutDoubling) {
  // Each entry holds stage, nickname, icon, power and a list of heroes; a hero's triple starts
  // with its index and ends with its upgrade count.
  Answer answer(R"([[1001, "Ada", 3, 1200, [[101, 4, 2], [102, 1, 0]]],
                    [1001, "Bo", 5, 900, []],
                    [1002, "Cy", 1, 1500, [[103, 2, 1]]]])");
  ASSERT_TRUE(user.READ_RES_STAGE_CLEARLIST(answer.Root()));
  // Refers to the list held by the player. The second answer below rewrites that list, so it is
  // looked up again from there on.
  const auto& first = user.GetClearList_Idx(1001);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].NickName, "Ada");
  EXPECT_EQ(first[0].ProfileIcon, 3);
  EXPECT_EQ(first[0].Power, 1200);
  ASSERT_NE(first[0].GetUnitIdx(1), nullptr);
  // The argument is a position in the team, not a hero index: position 1 gives hero 102. Positions
  // outside the list, 2 or -1 here, give null.
  EXPECT_EQ(first[0].GetUnitIdx(1)->Idx, 102);
  EXPECT_EQ(first[0].GetUnitIdx(0)->UpgradeCnt, 2);
  EXPECT_EQ(first[0].GetUnitIdx(2), nullptr);
  EXPECT_EQ(first[0].GetUnitIdx(-1), nullptr);
  EXPECT_TRUE(first[1].Units.empty());
  EXPECT_TRUE(user.GetClearList_Idx(1003).empty()) << "a stage the server sent nothing for";

  // The same stage asked for again: its list is the new one; the other stage keeps its list.
  Answer again(R"([[1001, "Dee", 2, 700, []]])");
  ASSERT_TRUE(user.READ_RES_STAGE_CLEARLIST(again.Root()));
  ASSERT_EQ(user.GetClearList_Idx(1001).size(), 1u);
  EXPECT_EQ(user.GetClearList_Idx(1001)[0].NickName, "Dee");
  EXPECT_EQ(user.GetClearList_Idx(1002).size(), 1u);
}

TEST_F(StagePlayer, ClearListSkipsBrokenEntriesAndKeepsWhatReads) {
  // No stage index; a nickname sent as a number; a hero short of its upgrade count; units not a list.
  Answer answer(R"([["x", "Ada", 3, 1200, []],
                    [1001, 77, 3, 1200, [[101, 4], [102, 1, 0]]],
                    [1002, "Cy", 1, 1500, 5]])");
  // Damage is contained at the level where it occurs: a lost stage index drops the whole entry, a
  // bad nickname leaves just that field empty, and a short hero drops only that hero.
  EXPECT_FALSE(user.READ_RES_STAGE_CLEARLIST(answer.Root()));
  ASSERT_EQ(user.GetClearList_Idx(1001).size(), 1u);
  const UStage_ClearListInfo& info = user.GetClearList_Idx(1001)[0];
  EXPECT_EQ(info.NickName, "");
  EXPECT_EQ(info.Power, 1200);
  ASSERT_EQ(info.Units.size(), 1u);
  EXPECT_EQ(info.Units[0].Idx, 102);
  ASSERT_EQ(user.GetClearList_Idx(1002).size(), 1u);
  EXPECT_TRUE(user.GetClearList_Idx(1002)[0].Units.empty());
}

// --- Derived values --------------------------------------------------------------------------------

TEST_F(StagePlayer, PlayStageFollowsTheClearAndStaysOnTheLastStage) {
  user_test::AddStage(td, 3001, EContentType::Stage_Elite, 2, 3999);  // its next is not in the table
  // 1001 and 1002 lead to their next stage. 1003 ends the chain and 3001 names a next stage that
  // does not exist, so both stay where they are. 4242 is not in the table, so play starts again at
  // the first stage.
  struct Case {
    EContentType content;
    int clear;
    int play;
  } cases[] = {{kNormal, 0, 1001},    {kNormal, 1001, 1002}, {kNormal, 1002, 1003},
               {kNormal, 1003, 1003}, {kNormal, 4242, 1001}, {kElite, 3001, 3001}};
  for (const Case& c : cases) {
    user.GetStage(c.content).Clear = c.clear;
    const TStageInfoData* play = user.GetStage(c.content).GetPlayStage();
    ASSERT_NE(play, nullptr) << c.clear;
    EXPECT_EQ(play->Idx, c.play) << c.clear;
  }
  Normal().Clear = 1002;
  // Returns the number within the content, not the table index: 1002 is stage 2, and 0 means
  // nothing is cleared.
  EXPECT_EQ(Normal().GetClearStageNo(), 2);
  std::vector<int> upTo;
  // The list runs up to and including the play stage, so a clear of 1002 yields three stages, and
  // a clear of 0 still yields the first one.
  for (const TStageInfoData* s : Normal().GatAllPlayTDatas()) upTo.push_back(s->Idx);
  EXPECT_EQ(upTo, (std::vector<int>{1001, 1002, 1003}));
  Normal().Clear = 0;
  EXPECT_EQ(Normal().GetClearStageNo(), 0);
  EXPECT_EQ(Normal().GatAllPlayTDatas().size(), 1u);
  // Without tables nothing can be played.
  UserInfo bare;
  // Callers must expect null here: a player built without tables has no stage to offer.
  EXPECT_EQ(bare.GetStage(kNormal).GetPlayStage(), nullptr);
  EXPECT_TRUE(bare.GetStage(kNormal).GatAllPlayTDatas().empty());
}

TEST_F(StagePlayer, RateAndTimeOfAStageNumber) {
  UStage& s = Normal();
  EXPECT_FLOAT_EQ(s.GetRate(1), 0.0f) << "nothing cleared";
  s.Clear = 1002;  // play stage 1003
  // Values in order: content, stage, stars, three claimed flags, round, time, rate.
  s.ClearRewards.push_back({kNormal, 1002, 2, {false, false, false}, 14, 95, 0.62f});
  s.ClearRewards.push_back({kNormal, 1003, 0, {false, false, false}, 5, 40, 0.0f});
  // GetRate and GetPlayTime take stage numbers, so 2 means index 1002. The two differ for a lost
  // stage, whose rate is 0 while its time is still reported.
  struct Case {
    int stageNo;
    float rate;
    int time;
  } cases[] = {
      {1, 1.0f, -1},   // an old clear with no record counts as complete
      {2, 0.62f, 95},  // two stars: the stored rate
      {3, 0.0f, 40},   // played and lost: 0, but its time shows
      {4, 0.0f, -1},   // beyond the play stage
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(s.GetRate(c.stageNo), c.rate) << c.stageNo;
    EXPECT_EQ(s.GetPlayTime(c.stageNo), c.time) << c.stageNo;
  }
  // Three stars override the stored rate: the record still holds 0.62, yet the stage reads as
  // complete.
  s.GetClearReward_Idx(1002)->Star = 3;
  EXPECT_FLOAT_EQ(s.GetRate(2), 1.0f);
}

TEST_F(StagePlayer, RewardAndNotPerfectTargets) {
  UStage& s = Normal();
  EXPECT_EQ(s.GetCanRewardIdx(), -1);
  EXPECT_EQ(s.GetNoPerfectIdx(), 1001) << "nothing played: the first stage";
  s.Clear = 1002;
  s.ClearRewards.push_back({kNormal, 1001, 3, {true, true, true}, 0, -1, 1.0f});
  s.ClearRewards.push_back({kNormal, 1002, 2, {true, false, false}, 0, -1, 0.5f});
  // Stage 1001 has all its chests claimed. Stage 1002 has two stars and only the first chest
  // taken, so its second chest is waiting.
  EXPECT_EQ(s.GetCanRewardIdx(), 1002);
  EXPECT_EQ(s.GetNoPerfectIdx(), 1002);
  s.GetClearReward_Idx(1002)->RewardStates = {true, true, false};
  EXPECT_EQ(s.GetCanRewardIdx(), -1) << "the third chest needs the third star";

  // A finished chain with three stars everywhere points at the last stage while it has a record...
  s.Clear = 1003;
  // The record is looked up afresh and used at once, because the push_back that follows can move
  // the records and leave an older pointer dangling.
  s.GetClearReward_Idx(1002)->Star = 3;
  s.ClearRewards.push_back({kNormal, 1003, 3, {true, true, true}, 0, -1, 1.0f});
  EXPECT_EQ(s.GetNoPerfectIdx(), 1003);
  // ...and has nothing left only when the cleared last stage has none.
  s.ClearRewards.pop_back();
  EXPECT_EQ(s.GetNoPerfectIdx(), -1);
}

TEST_F(StagePlayer, ClearRewardAlarmAndItsRedDot) {
  EXPECT_FALSE(user.IsClearRewardAlram(kNormal));
  Normal().ClearRewards.push_back({kNormal, 1001, 1, {false, false, false}, 0, -1, 0.3f});
  EXPECT_TRUE(user.IsClearRewardAlram(kNormal));
  EXPECT_FALSE(user.IsClearRewardAlram(kElite));
  // Normal and elite map to their own red-dot types, while any other content tried here, the
  // horde, is passed on unchanged. The hook is called even for elite, which has nothing to claim:
  // it asks for a check and does not say the dot is lit.
  user.SetClearRewardAlram(kNormal);
  user.SetClearRewardAlram(kElite);
  user.SetClearRewardAlram(kHorde);
  EXPECT_EQ(alarms, (std::vector<EContentType>{EContentType::ClearReward_Normal, EContentType::ClearReward_Elite, kHorde}));
}

// --- Results ---------------------------------------------------------------------------------------

TEST_F(StagePlayer, FirstWinRecordsTheClearMovesTheBattleOnAndReportsTheMission) {
  // Arguments after the stage: stars, rate, round, time. The rate is cut to whole hundredths, not
  // rounded, so 0.456 is stored as 0.45.
  user.SetClearStage(kNormal, 1001, 2, 0.456f, 30, 95);
  EXPECT_EQ(Normal().Clear, 1001);
  ASSERT_EQ(Normal().ClearRewards.size(), 1u);
  const UStage_ClearReward& r = Normal().ClearRewards[0];
  EXPECT_EQ(r.Star, 2);
  EXPECT_FLOAT_EQ(r.Rate, 0.45f);
  EXPECT_EQ(r.Round, 30);
  EXPECT_EQ(r.Time, 95);
  // The battle moves to the stage after the one just won, 1001 to 1002.
  EXPECT_EQ(battleStage, (std::vector<int32_t>{1002}));
  EXPECT_EQ(missions, (std::vector<std::vector<int64_t>>{{static_cast<int64_t>(EMissionType::Clear), 1, 2, 1}}));

  // A lower result on the same stage keeps the best of each value.
  user.SetClearStage(kNormal, 1001, 1, 0.3f, 12, 60);
  EXPECT_EQ(Normal().ClearRewards[0].Star, 2);
  EXPECT_FLOAT_EQ(Normal().ClearRewards[0].Rate, 0.45f);
  EXPECT_EQ(Normal().ClearRewards[0].Time, 95);
  EXPECT_EQ(battleStage.size(), 1u) << "a replay of a cleared stage does not move the battle on";
}

TEST_F(StagePlayer, LossBeyondTheClearRecordsItsBestRoundAndTime) {
  user.SetClearStage(kNormal, 1001, 3, 1.0f, 30, 100);
  // The win above reported a mission of its own; emptying the list lets the check below see the
  // losses alone.
  missions.clear();
  user.SetClearStage(kNormal, 1002, 0, 0.0f, 8, 70);
  // Each best is kept separately, so the record mixes both battles: round 8 from the first and
  // time 90 from the second.
  user.SetClearStage(kNormal, 1002, 0, 0.0f, 5, 90);
  EXPECT_EQ(Normal().Clear, 1001);
  const UStage_ClearReward* r = Normal().GetClearReward_Idx(1002);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Star, 0);
  EXPECT_EQ(r->Round, 8);
  EXPECT_EQ(r->Time, 90);
  EXPECT_TRUE(missions.empty()) << "a loss is no clear";
  // One record for the win on 1001 and one shared by both losses on 1002.
  EXPECT_EQ(Normal().ClearRewards.size(), 2u);
}

TEST_F(StagePlayer, LossesBeforeTheFirstClearKeepOneRecord) {
  user.SetClearStage(kNormal, 1001, 0, 0.0f, 3, 20);
  user.SetClearStage(kNormal, 1001, 0, 0.0f, 6, 40);
  ASSERT_EQ(Normal().ClearRewards.size(), 1u);
  EXPECT_EQ(Normal().ClearRewards[0].Round, 6);
  // The first win has to upgrade the record left by the losses. A second record for 1001 would
  // leave lookups by stage with two candidates.
  user.SetClearStage(kNormal, 1001, 1, 0.5f, 7, 41);
  ASSERT_EQ(Normal().ClearRewards.size(), 1u);
  EXPECT_EQ(Normal().ClearRewards[0].Star, 1);
  // One star is a clear but not a perfect one, so 1001 remains the target even though the play
  // stage has moved on.
  EXPECT_EQ(Normal().GetNoPerfectIdx(), 1001);
}

TEST_F(StagePlayer, WinningTheLastStageAgainKeepsTheClear) {
  Normal().Clear = 1003;
  Normal().ClearRewards.push_back({kNormal, 1003, 1, {false, false, false}, 10, 80, 0.2f});
  user.SetClearStage(kNormal, 1003, 3, 0.9f, 12, 85);
  EXPECT_EQ(Normal().Clear, 1003);
  // The hook stays silent because 1003 was already cleared, although its stars rise from 1 to 3.
  EXPECT_TRUE(battleStage.empty());
  EXPECT_EQ(Normal().GetClearReward_Idx(1003)->Star, 3);
  // An older stage without a record (cleared before records were kept) gets none.
  user.SetClearStage(kNormal, 1002, 2, 0.5f, 9, 50);
  EXPECT_EQ(Normal().GetClearReward_Idx(1002), nullptr);
  EXPECT_EQ(Normal().Clear, 1003);
}

TEST_F(StagePlayer, BestRateStaysOnItsHundredthThroughLaterClears) {
  // 0.29 read from the server is a float just below 0.29; repeated clears must not wear it down.
  Answer answer(R"([[1, 1001, 2, 0, 0, 0, [10, 60, 29]]])");
  ASSERT_TRUE(user.READ_RES_STAGE_REWARDINFO(answer.Root()));
  Normal().Clear = 1001;
  // Three lower results in a row let any wear add up: losing one hundredth per clear would end at
  // 0.26.
  for (int i = 0; i < 3; ++i) user.SetClearStage(kNormal, 1001, 1, 0.1f, 1, 1);
  EXPECT_FLOAT_EQ(Normal().GetClearReward_Idx(1001)->Rate, 0.29f);
}

TEST_F(StagePlayer, FirstClearOfThePlayStageSendsItsAttributionEventOnce) {
  std::vector<RewardInfo> rewards{RewardInfo{ERewardType::Item, 2, 60, 0, nullptr, {}}};
  user.CheckFirstStageClear(kNormal, 1002, rewards);
  EXPECT_TRUE(attribution.empty()) << "not the play stage";
  // The check must come before SetClearStage. Nothing is cleared yet, so 1001 is the play stage;
  // once the win is recorded the play stage is 1002 and 1001 would no longer qualify.
  user.CheckFirstStageClear(kNormal, 1001, rewards);
  EXPECT_EQ(attribution, (std::vector<std::string>{"first_clear"}));
  EXPECT_EQ(rewards.size(), 1u) << "the rewards stay as they are";
  user.SetClearStage(kNormal, 1001, 3, 1.0f, 30, 100);
  user.CheckFirstStageClear(kNormal, 1002, rewards);
  EXPECT_EQ(attribution.size(), 1u) << "the next stage names no event";
  // The last stage replayed once cleared is not a first clear.
  Normal().Clear = 1003;
  // Gives the stage an event name, so that the silence below can only come from the stage being
  // cleared already.
  td.StageInfo.DIC_Idx[1003]->AF_Event = "last";
  user.CheckFirstStageClear(kNormal, 1003, rewards);
  EXPECT_EQ(attribution.size(), 1u);
}

TEST_F(StagePlayer, StageResultCountsDefeatsForTheClearPackage) {
  user.UserNo = 7;
  user.CheckSessionAccount();
  const TStageInfoData* stage = td.Get_TStageInfo(1002);
  user.SetStageResult(stage, kNormal, 1002, 0, 0.0f, 4, 60, false);
  // The first defeat offers a chance of 100. Reading consumes it, so the next call gives -1 until
  // another defeat arms it again.
  EXPECT_EQ(user.ConsumeClearPackageLoseChance(), 100);
  EXPECT_EQ(user.ConsumeClearPackageLoseChance(), -1);
  user.SetStageResult(stage, kNormal, 1002, 0, 0.0f, 4, 60, false);
  // From the second defeat the chance is the configured CLEARPKG_LOSE_PROB, 30 in this fixture.
  EXPECT_EQ(user.ConsumeClearPackageLoseChance(), 30);
  user.SetStageResult(stage, kNormal, 1002, 2, 0.6f, 20, 60, true);
  // A win ends the running streak but leaves the total of 2 defeats untouched.
  EXPECT_EQ(user.ClearPkg_CurrentLoseCount, 0);
  EXPECT_EQ(user.ClearPkg_TotalLoseCount, 2);
  EXPECT_TRUE(Normal().ClearRewards.empty()) << "the records wait for the server's answer";
}

// --- The horde dungeon -----------------------------------------------------------------------------

namespace {
// Eleven fields: theme, plays left, level per theme, level records, buffs, tier, week-score flag,
// settle flag, last season's result, the pair of highest reward tier and commander flag, and the
// automatic rewards as text.
constexpr const char* kDungeonAnswer = R"([
  2, 1, [3, 5],
  [[1103, 6, 0, [1, 0, 0, 0, 0, 0, 0, 0, 0, 0], 5400], [1205, 2, 1, [1, 0, 0, 0, 0, 0, 0, 0, 0, 0], 0]],
  [71, 72], 4, 1, 0,
  [3, 2, 15, 88000, [[1, 501, "Top", 12, 13, 4, 99000], [2, 502, "Next", 0, 0, 1, 95000]], 1],
  [5, 1],
  "2:1:100"
])";
}  // namespace

TEST_F(StagePlayer, DungeonAnswerFillsTheDungeonRecord) {
  user_test::AddDungeon(td, 1000, 3, 0);
  // One purchase raises the daily limit from the table's 3 to 4. With 1 play left in the answer,
  // the used count becomes 4 - 1 = 3.
  bought = 1;
  Answer answer(kDungeonAnswer);
  ASSERT_TRUE(user.READ_RES_DUNGEONINFO(answer.Root()));
  UStage_Dungeon& d = user.GetDungeonStage();
  EXPECT_EQ(d.Theme, 2);
  EXPECT_EQ(d.GetMaxCnt(), 4);
  EXPECT_EQ(d.Cnt, 3) << "the answer sends the plays left";
  // The time is stamped with the current clock so the count belongs to today; a stamp older than
  // the reset would make the plays read as unused.
  EXPECT_EQ(d.LTime, now);
  EXPECT_EQ(d.GetRemainCnt(), 1);
  EXPECT_EQ(d.Levels, (std::vector<int32_t>{3, 5}));
  ASSERT_EQ(d.Records.size(), 2u);
  EXPECT_EQ(d.Records[0].MaxLV, 6);
  EXPECT_EQ(d.Records[0].BestScore, 5400);
  EXPECT_TRUE(d.Records[1].ClearOpen);
  EXPECT_EQ(d.Records[0].RewardStates.size(), 10u);
  EXPECT_EQ(d.Buffs, (std::vector<int32_t>{71, 72}));
  EXPECT_EQ(d.Tier, 4);
  EXPECT_TRUE(d.IsWeekScore);
  EXPECT_FALSE(d.IsSettle);
  EXPECT_TRUE(d.IsSeasonReward);
  EXPECT_EQ(d.SeasonTier, 3);
  EXPECT_EQ(d.SeasonScore, 88000);
  ASSERT_EQ(d.SeasonTop3.size(), 2u);
  EXPECT_EQ(d.SeasonTop3[0].NickName, "Top");
  EXPECT_EQ(d.SeasonTop3[0].BunkerSkinIdx, 12);
  EXPECT_EQ(d.SeasonTop3[1].Score, 95000);
  EXPECT_TRUE(d.IsSeasonCommander);
  EXPECT_EQ(d.MaxRewardTier, 5);
  EXPECT_TRUE(d.IsCommander);
  EXPECT_EQ(d.AutoReward, "2:1:100");
  // Compares addresses: the lookup returns the stored record itself, so changes made through it
  // reach the player.
  EXPECT_EQ(d.GetRecord(1205), &d.Records[1]);
  EXPECT_EQ(d.GetRecord(1999), nullptr);
}

TEST_F(StagePlayer, DungeonAnswersWithoutASeasonAndWithMoreAutoRewards) {
  user_test::AddDungeon(td, 1000, 3, 0);
  Answer first(kDungeonAnswer);
  ASSERT_TRUE(user.READ_RES_DUNGEONINFO(first.Root()));
  // The empty season list turns the season flag off and clears the top three, but tier and
  // commander flag survive. The empty record list, in contrast, does replace the old records.
  Answer second(R"([1, 3, [3, 5], [], [], 4, 0, 0, [], [5, 0], "4:2:1"])");
  ASSERT_TRUE(user.READ_RES_DUNGEONINFO(second.Root()));
  // This reference stays in use across the later answers, which works because the dungeon reader
  // fills the existing record instead of making a new one.
  UStage_Dungeon& d = user.GetDungeonStage();
  EXPECT_FALSE(d.IsSeasonReward);
  EXPECT_TRUE(d.SeasonTop3.empty());
  EXPECT_EQ(d.SeasonTier, 3) << "the last season's result stays";
  EXPECT_TRUE(d.IsSeasonCommander);
  EXPECT_TRUE(d.Records.empty());
  // New automatic rewards are appended after a bar rather than replacing those already waiting;
  // the empty text of the third answer adds neither an entry nor a bar.
  EXPECT_EQ(d.AutoReward, "2:1:100|4:2:1");
  Answer third(R"([1, 3, [3, 5], [], [], 4, 0, 0, [], [5, 0], ""])");
  ASSERT_TRUE(user.READ_RES_DUNGEONINFO(third.Root()));
  EXPECT_EQ(d.AutoReward, "2:1:100|4:2:1");

  // An empty answer changes nothing; a broken one keeps what it cannot read.
  Answer empty("[]");
  EXPECT_TRUE(user.READ_RES_DUNGEONINFO(empty.Root()));
  EXPECT_EQ(d.Theme, 1);
  // Text stands where the level list belongs, a level record has only its index, and the answer
  // stops after field 8, so fields 9 and 10 are missing.
  Answer broken(R"([2, 3, "levels", [[1103]], [], 4, 0, 0, []])");
  LogCapture log;
  EXPECT_FALSE(user.READ_RES_DUNGEONINFO(broken.Root()));
  EXPECT_TRUE(log.Contains("DUNGEONINFO: expected an array"));
  EXPECT_TRUE(log.Contains("DUNGEONINFO: field 10 is missing"));
  EXPECT_EQ(d.Theme, 2);
  EXPECT_EQ(d.Levels, (std::vector<int32_t>{3, 5}));
  // The highest reward tier comes from the absent field 9, so the value of the previous answer
  // remains.
  EXPECT_EQ(d.MaxRewardTier, 5);
  EXPECT_EQ(d.AutoReward, "2:1:100|4:2:1");
}

TEST_F(StagePlayer, DungeonThemeStageAndPlayStage) {
  user_test::AddDungeon(td, 1000, 3, 0);
  user_test::AddStage(td, 1105, kHorde, 5, 0);
  user_test::AddStage(td, 40101, kHorde, 1, 0);
  UStage_Dungeon& d = user.GetDungeonStage();
  d.Levels = {3, 5};
  ASSERT_NE(d.GetThemeStage(2), nullptr);
  // Themes count from 1: theme 2 takes the second entry of Levels, 5, and resolves to stage 1105.
  // Theme 0 therefore has no entry.
  EXPECT_EQ(d.GetThemeStage(2)->Idx, 1105);
  EXPECT_EQ(d.GetThemeStage(0), nullptr);
  EXPECT_EQ(d.GetThemeStage(3), nullptr) << "a theme beyond the levels sent";
  d.Theme = 2;
  EXPECT_EQ(d.GetPlayStage()->Idx, 1105);
  d.Theme = 7;
  ASSERT_NE(d.GetPlayStage(), nullptr);
  EXPECT_EQ(d.GetPlayStage()->Idx, 40101) << "no theme stage: the content's first stage";
  d.Levels = {9, 9};
  d.Theme = 2;
  EXPECT_EQ(d.GetPlayStage()->Idx, 40101) << "a level the table lacks";
}

TEST_F(StagePlayer, DungeonPlaysCountFromTheDailyReset) {
  UStage_Dungeon& d = user.GetDungeonStage();
  EXPECT_EQ(d.GetMaxCnt(), 0) << "no table record";
  EXPECT_FALSE(d.IsOpenDate());
  // The last argument is the opening time in milliseconds. The bound is inclusive: closed one
  // millisecond before it, open exactly at it.
  user_test::AddDungeon(td, 1000, 3, now + 1);
  EXPECT_FALSE(d.IsOpenDate());
  now += 1;
  EXPECT_TRUE(d.IsOpenDate());
  d.AddPlayCnt(2);
  EXPECT_EQ(d.LTime, now);
  EXPECT_EQ(d.GetPlayCnt(), 2);
  EXPECT_EQ(d.GetRemainCnt(), 1);
  // Seven plays against a limit of 3 would give -4, so the remainder is held at 0.
  d.AddPlayCnt(5);
  EXPECT_EQ(d.GetRemainCnt(), 0) << "never below 0";
  // The next day's reset passed the last play: the count starts over, and so does a new play.
  reset = d.LTime + 1;
  EXPECT_EQ(d.GetPlayCnt(), 0);
  EXPECT_EQ(d.GetRemainCnt(), 3);
  // The clock has to pass the reset too; a play stamped before it would itself count as
  // yesterday's.
  now = reset + 10;
  d.AddPlayCnt(1);
  // The stale 7 is dropped before the new play is added, whereas TotalCnt ignores resets: 2 + 5 +
  // 1 = 8.
  EXPECT_EQ(d.Cnt, 1);
  EXPECT_EQ(d.TotalCnt, 8);
}

TEST(UStage_DungeonRecord, RewardSlotsOpenByLevelAndTheClear) {
  // Slot 0 opens at level 2 and slot 8 at level 18, while slot 9 depends on the clear and not on
  // the level. An empty list has nothing to claim even with the clear open, and a list shorter
  // than ten is judged by the slots it has.
  struct Case {
    int maxLV;
    bool clearOpen;
    std::vector<bool> states;
    bool can;
  } cases[] = {
      {1, false, std::vector<bool>(10, false), false},
      {2, false, std::vector<bool>(10, false), true},   // slot 0 at level 2
      {2, false, {true, false, false, false, false, false, false, false, false, false}, false},
      {18, false, {true, true, true, true, true, true, true, true, true, false}, false},  // slot 9 needs the clear
      {18, true, {true, true, true, true, true, true, true, true, true, false}, true},
      {0, true, {}, false},
      {20, false, {true, true, true, true, true, true, true, true, false}, true},  // slot 8 at level 18
  };
  for (const Case& c : cases) {
    UStage_DungeonRecord r;
    r.MaxLV = c.maxLV;
    r.ClearOpen = c.clearOpen;
    r.RewardStates = c.states;
    EXPECT_EQ(r.IsCanReward(), c.can) << c.maxLV << " " << c.clearOpen;
  }
}

TEST_F(StagePlayer, DungeonRedDotNeedsTheContentTheDateAndPlaysOrRewards) {
  EXPECT_FALSE(user.IsDungeonAlram()) << "no table record: not open";
  user_test::AddDungeon(td, 1000, 1, 0);
  EXPECT_TRUE(user.IsDungeonAlram());
  dungeonLocked = true;
  EXPECT_FALSE(user.IsDungeonAlram());
  dungeonLocked = false;
  UStage_Dungeon& d = user.GetDungeonStage();
  // Uses up the single daily play, so the dot goes out with the content still open and unlocked.
  d.AddPlayCnt(1);
  EXPECT_FALSE(user.IsDungeonAlram());
  // Level 4 with slot 0 unclaimed: a waiting reward lights the dot even without plays left.
  d.Records.push_back({1103, 4, false, std::vector<bool>(10, false), 100});
  EXPECT_TRUE(user.IsDungeonAlram());
}

// --- Copies and the saved state --------------------------------------------------------------------

TEST_F(StagePlayer, CopyKeepsTheDungeonKindAndReadsItsOwnState) {
  user_test::AddDungeon(td, 1000, 3, 0);
  user.GetDungeonStage().Levels = {4};
  Normal().Clear = 1001;
  user.GetClearList_Idx(1001).push_back({1001, "Ada", 1, 0, 10, {}});
  UserInfo copy(user);
  // Changed after copying, so a copy that shared its stage records with the original would show
  // 1002 below.
  Normal().Clear = 1002;
  EXPECT_EQ(copy.GetStage(kNormal).Clear, 1001);
  ASSERT_NE(copy.GetStage(kNormal).GetPlayStage(), nullptr) << "the copy's records reach the tables";
  EXPECT_EQ(copy.GetStage(kNormal).GetPlayStage()->Idx, 1002);
  // Levels exists only in the derived record, so a copy that sliced it down to a plain stage would
  // lose it.
  EXPECT_EQ(copy.GetDungeonStage().Levels, (std::vector<int32_t>{4}));
  EXPECT_EQ(copy.GetClearList_Idx(1001).size(), 1u);
  copy.GetDungeonStage().AddPlayCnt(1);
  EXPECT_EQ(user.GetDungeonStage().Cnt, 0);
}

TEST_F(StagePlayer, SavedStateKeepsTheDungeonRecord) {
  UStage_Dungeon& d = user.GetDungeonStage();
  d.Theme = 2;
  d.Levels = {3, 5};
  // Two reward flags instead of the usual ten show that the saved text keeps the list's length as
  // well as its values.
  d.Records.push_back({1103, 6, true, {true, false}, 5400});
  d.Buffs = {71};
  d.MaxRewardTier = 4;
  d.IsCommander = true;
  d.AutoReward = "2:1:100";
  Normal().Clear = 1002;
  // The loaded player gets its tables from the constructor. The last check needs them, because the
  // play stage is derived again from the loaded clear.
  UserInfo loaded(&td);
  ASSERT_TRUE(loaded.FromSaveText(user.ToSaveText()));
  UStage_Dungeon& l = loaded.GetDungeonStage();
  EXPECT_EQ(l.Theme, 2);
  EXPECT_EQ(l.Levels, d.Levels);
  ASSERT_EQ(l.Records.size(), 1u);
  EXPECT_EQ(l.Records[0].RewardStates, (std::vector<bool>{true, false}));
  EXPECT_EQ(l.Records[0].BestScore, 5400);
  EXPECT_EQ(l.Buffs, d.Buffs);
  EXPECT_EQ(l.MaxRewardTier, 4);
  EXPECT_TRUE(l.IsCommander);
  EXPECT_EQ(l.AutoReward, "2:1:100");
  EXPECT_EQ(loaded.GetStage(kNormal).GetPlayStage()->Idx, 1003);
}

// --- Base power ------------------------------------------------------------------------------------

TEST_F(StagePlayer, DefaultPowerAddsBaseEquipmentLevelsOptionsAndChips) {
  constexpr int kShieldBase = 10000;  // the base piece of position 1
  user_test::AddItem(td, kShieldBase, EItemType::Equip, {1, 50, 0, 0});
  user_test::AddItem(td, 3100, EItemType::Equip, {2, 30, 0, 0});
  // The second value of a chip names its option set, 700, and is not power itself; that set
  // supplies the 25.
  user_test::AddItem(td, 8200, EItemType::Chip, {0, 700, 0, 0});
  user_test::AddEquipLevelPower(td, EEquipType::Shield, 3, 20);
  // The first value of an option limits it to a hero and -1 leaves it open. The amounts for sets
  // 600 to 602 come from the equipment piece, while set 700 carries its own.
  user_test::AddOptionSet(td, 600, {{-1, -1, EOptionType::Power, 0.0f}});
  user_test::AddOptionSet(td, 601, {{-1, -1, EOptionType::Element_Fire_Power_Per, 0.0f}});
  user_test::AddOptionSet(td, 602, {{3, -1, EOptionType::Power, 0.0f}});  // another hero's option
  user_test::AddOptionSet(td, 700, {{-1, -1, EOptionType::ChipPower, 25.0f}});
  user.GetEquip(EEquipType::Shield).LV = 3;
  // The cast to a reference throws if the item is not equipment, so 3100 must be in the table as
  // equipment before GetItem is called.
  auto& piece = dynamic_cast<UItem_Equip&>(user.GetItem(3100, 77));
  // Each slot holds an option set and its amount: 15 flat power, a fire bonus of 1 meaning 100
  // percent, and 400 that must not count because set 602 belongs to another hero.
  piece.CurrentOptions = {{0, {600, 15}}, {1, {601, 1}}, {2, {602, 400}}};
  // -1 selects the active deck, the one whose equipment and chips count towards power.
  UDeck& deck = user.GetDeckInfo(-1);
  deck.Equip[EEquipType::Radar] = {3100, 77};
  deck.GetChips(EEquipType::Radar)[0] = 8200;
  deck.GetChips(EEquipType::Weapon)[2] = 9999;  // a chip the table does not know adds nothing

  // Equipment: base 50 + level 20 + piece 30 = 100, flat 15; chips 25; base power 70.
  EXPECT_EQ(user.GetDefaultPower(EElement::Water), 115 + 70 + 25);
  // The fire option doubles the equipment base for a fire hero.
  EXPECT_EQ(user.GetDefaultPower(EElement::Fire), 215 + 70 + 25);
  // A player with nothing worn has the base pieces' power (only position 1's is in the table).
  UserInfo bare(&td);
  EXPECT_EQ(bare.GetDefaultPower(EElement::Fire), 50 + 70);
  UserInfo noTables;
  EXPECT_EQ(noTables.GetDefaultPower(EElement::Fire), 70);
}

TEST(UserInfoStat, MissingStatIsAddedAsZero) {
  std::map<EOptionType, float> stats{{EOptionType::Power, 3.0f}};
  EXPECT_FLOAT_EQ(UserInfo::GetStat(stats, EOptionType::Power), 3.0f);
  // The lookup inserts the missing key, which is why it takes a map it can change; a caller
  // iterating over the map afterwards will meet the new zero entry.
  EXPECT_FLOAT_EQ(UserInfo::GetStat(stats, EOptionType::Power_Per), 0.0f);
  EXPECT_EQ(stats.count(EOptionType::Power_Per), 1u);
}

TEST_F(StagePlayer, MalformedStageAnswersNeverBreakTheReaders) {
  user_test::AddDungeon(td, 1000, 3, 0);
  using Reader = bool (UserInfo::*)(const MsgPackNode&);
  // Every text goes to every reader, so each also meets shapes meant for another answer.
  const Reader readers[] = {&UserInfo::READ_RES_STAGEINFO, &UserInfo::READ_RES_STAGE_REWARDINFO,
                            &UserInfo::READ_RES_STAGE_CLEARLIST, &UserInfo::READ_RES_DUNGEONINFO};
  // Wrong kinds at every depth: a nil, numbers for lists, lists for numbers, short elements.
  const char* answers[] = {
      "null", "7", R"("text")", "{}", "[null]", "[[]]", "[[[]]]", "[7, 8, 9]", R"([{"a": 1}])",
      R"([[1, [2], {"x": 1}, null, "t", [], [[[]]]]])", R"([[3, 1003, 2, 1, 0, 1, [1, [2], "3"]]])",
      R"([1, null, [null, "a"], [null, [1], [1, 2, 3, [null], "s"]], {}, [], 1, 1, [1, 2, 3, 4, [[null]], 1], null, 5])",
      R"([2, 1, [3, 5], [[1103, 6, 0, 5, 5400]], [71], 4, 1, 0, [3, 2, 15, 88000, 9, 1], [5], ["x"]])"};
  for (const char* text : answers) {
    // The player is not reset between texts, so later answers also run against whatever the
    // earlier ones left behind. Results are ignored, since some of these shapes are accepted: the
    // dungeon reader returns true for an empty list.
    Answer answer(text);
    for (Reader read : readers) {
      (user.*read)(answer.Root());
      for (const auto& [content, stage] : user.Stages) ASSERT_NE(stage, nullptr) << text;
    }
  }
  // Whatever the answers were, the records still answer their questions.
  UStage_Dungeon& d = user.GetDungeonStage();
  EXPECT_GE(d.GetRemainCnt(), 0);
  (void)d.GetPlayStage();
  (void)d.IsCanReward();
  (void)Normal().GetNoPerfectIdx();
}
