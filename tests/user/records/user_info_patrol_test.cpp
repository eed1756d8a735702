// The patrol's times on the player state: the patrol-info answer, the cap with its time boosts,
// whole gathered hours and the alarm.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tables/shop_tables.h"
#include "tables/stage_tables.h"

#include "tests/user/records/user_fixture.h"

namespace {

using user_test::Answer;
using user_test::Tables;

constexpr int64_t kHour = 3'600'000;
constexpr int64_t kNow = 1'800'000'000'000;  // server clock of the tests

class Patrol : public ::testing::Test {
protected:
  void SetUp() override {
    tables.Item(601, EItemType::AutoRewardTime, 50);  // +50 % patrol time while it runs
    tables.Item(602, EItemType::AutoRewardTime, 50);
    tables.Item(603, EItemType::AutoRewardTime, 30);
    tables.Item(604, EItemType::AutoReward, 50);  // a reward boost: no effect on the cap
    UserInfoHooks hooks;
    hooks.ServerTimeMs = [this] { return now; };
    hooks.IsLockContent = [this](EContentType c) { return c == EContentType::Patrol && locked; };
    user.SetHooks(hooks);
  }
  // Holds timed item `idx` for `days` more days.
  void Hold(int idx, int days) { user.AddItem(idx, days); }

  Tables tables;
  UserInfo user{&tables.td};
  int64_t now = kNow;
  bool locked = false;
};

TEST_F(Patrol, TheAnswerSetsTheTimesAndAMissingEntryMeansZero) {
  user.RecentPatrolTime = 5;
  user.PatrolChipStack = 5;
  ASSERT_TRUE(user.READ_RES_PATROLINFO(Answer("[1700000000000, 3]").Root()));
  EXPECT_EQ(user.RecentPatrolTime, 1'700'000'000'000);
  EXPECT_EQ(user.PatrolChipStack, 3);
  ASSERT_TRUE(user.READ_RES_PATROLINFO(Answer("[1700000000001]").Root()));
  EXPECT_EQ(user.RecentPatrolTime, 1'700'000'000'001);
  EXPECT_EQ(user.PatrolChipStack, 0);
  ASSERT_TRUE(user.READ_RES_PATROLINFO(Answer("[]").Root()));
  EXPECT_EQ(user.RecentPatrolTime, 0);
}

TEST_F(Patrol, ABrokenAnswerKeepsTheTimes) {
  for (const char* broken : {R"({"a": 1})", R"(["soon", 1])", "[1700000000000, \"x\"]", "[-5, 1]", "[1, -2]", "7"}) {
    SCOPED_TRACE(broken);
    user.RecentPatrolTime = 42;
    user.PatrolChipStack = 2;
    EXPECT_FALSE(user.READ_RES_PATROLINFO(Answer(broken).Root()));
    EXPECT_EQ(user.RecentPatrolTime, 42);
    EXPECT_EQ(user.PatrolChipStack, 2);
  }
}

TEST_F(Patrol, TheCapIsEightHoursPlusItsRunningBoosts) {
  EXPECT_EQ(user.GetPatrolMaxTime(), 8 * kHour);
  EXPECT_EQ(user.GetPatrolMaxStack(), 8);
  Hold(604, 1);  // not a time boost
  EXPECT_EQ(user.GetPatrolMaxTime(), 8 * kHour);
  Hold(601, 1);
  EXPECT_EQ(user.GetPatrolMaxTime(), 12 * kHour) << "50 adds 4 hours";
  Hold(602, 1);
  EXPECT_EQ(user.GetPatrolMaxStack(), 16) << "two of them add 8";
  Hold(603, 1);
  EXPECT_EQ(user.GetPatrolMaxStack(), 18) << "8 x 1.3 = 10.4 hours, cut to 10";
  now += 2 * 86'400'000;  // every boost has run out
  EXPECT_EQ(user.GetPatrolMaxTime(), 8 * kHour);
}

TEST_F(Patrol, GatheredHoursAreWholeAndCapped) {
  struct Case {
    int64_t elapsed;
    int hours;
  };
  const Case cases[] = {{0, 0}, {kHour - 1, 0}, {kHour, 1}, {5 * kHour + 59 * 60'000, 5}, {8 * kHour, 8}, {30 * kHour, 8},
                        {-3 * kHour, 0}};  // a start ahead of the clock gathers nothing
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    user.RecentPatrolTime = now - c.elapsed;
    EXPECT_EQ(user.GetPatrolTime(), c.elapsed);
    EXPECT_EQ(user.GetPatrolStack(user.GetPatrolTime()), c.hours);
  }
}

TEST_F(Patrol, TheAlarmTurnsOnExactlyAtTheCapWhileThePatrolIsOpen) {
  user.RecentPatrolTime = now - (8 * kHour - 1);
  EXPECT_FALSE(user.IsPatrolAlram());
  user.RecentPatrolTime = now - 8 * kHour;
  EXPECT_TRUE(user.IsPatrolAlram());
  user.RecentPatrolTime = now - 20 * kHour;
  EXPECT_TRUE(user.IsPatrolAlram());
  locked = true;
  EXPECT_FALSE(user.IsPatrolAlram());
  locked = false;
  Hold(601, 1);  // the cap moves to 12 hours: not full any more
  user.RecentPatrolTime = now - 8 * kHour;
  EXPECT_FALSE(user.IsPatrolAlram());
  // Never started: no alarm, although the server clock is far past any cap.
  for (int64_t never : {int64_t{0}, int64_t{-1}}) {
    user.RecentPatrolTime = never;
    EXPECT_FALSE(user.IsPatrolAlram()) << never;
  }
}

TEST_F(Patrol, ACopyOfThePlayerKeepsThePatrol) {
  user.RecentPatrolTime = 123;
  user.PatrolChipStack = 3;
  const UserInfo copy(user);
  EXPECT_EQ(copy.RecentPatrolTime, 123);
  EXPECT_EQ(copy.PatrolChipStack, 3);
}

// A player at normal stage 20 and elite stage 4, whose stage 20 skips to chip box 700 (a box of
// chip box 701, which holds chip 702).
class PatrolRewards : public Patrol {
protected:
  void SetUp() override {
    Patrol::SetUp();
    tables.Item(700, EItemType::Gacha, 70);
    tables.Item(701, EItemType::Gacha, 71);
    tables.Item(702, EItemType::Chip);
    Prize(70, 701);
    Prize(71, 702);
    Stage(1020, EContentType::Stage_Normal, 20, 700);
    Stage(2004, EContentType::Stage_Elite, 4, 0);
    user.GetStage(EContentType::Stage_Normal).Clear = 1020;
  }
  void Stage(int idx, EContentType content, int no, int skipBox) {
    auto rec = std::make_unique<TStageInfoData>();
    rec->Idx = idx;
    rec->Content = content;
    rec->StageNo = no;
    if (skipBox != 0) rec->SkipRewards.push_back(Reward(skipBox, 1));
    tables.td.StageInfo.DIC_Idx[idx] = rec.get();
    tables.td.StageInfo.DIC_FirstIdx[content] = idx;
    tables.td.StageInfo.m_Store.push_back(std::move(rec));
  }
  void Prize(int group, int item) {
    auto prize = std::make_unique<TGachaData>();
    prize->m_Info = Reward(item, 1);
    prize->m_Prob = 1;
    auto g = std::make_unique<TGachaGroupData>();
    g->m_Idx = group;
    g->Add(prize.get());
    tables.td.Gadha.DIC_Idx[group] = std::move(g);
    tables.td.Gadha.m_Store.push_back(std::move(prize));
  }
  static RewardInfo Reward(int idx, int cnt) {
    RewardInfo r;
    r.Type = ERewardType::Item;
    r.Idx = idx;
    r.Cnt = cnt;
    return r;
  }
  static std::string Text(const std::vector<RewardInfo>& list) {
    std::string out;
    for (const RewardInfo& r : list) out += (out.empty() ? "" : "|") + r.SendData();
    return out;
  }
};

TEST_F(PatrolRewards, TheCollectedPatrolPaysTheWholeHoursByProgressBonusAndChipHours) {
  struct Case {
    int64_t elapsed;
    int chipStack;
    bool bonus;       ///< a patrol bonus of 50 held
    bool eliteClear;  ///< elite stage 4 cleared
    const char* rewards;
  };
  // Coins 8 + (20 + 4) / 2 = 20 an hour, 30 with the bonus; random kits 2 + 24 / 8 = 5, 7 with
  // it; one base kit an hour; a chip box per 4 hours with the carried ones.
  for (const Case& c : {
           Case{kHour - 1, 3, false, true, ""},
           Case{8 * kHour, 0, false, true, "Item|2|160|Item|8|40|Item|1000|8|Item|700|1"},
           Case{5 * kHour, 3, false, true, "Item|2|100|Item|8|25|Item|1000|5|Item|700|1"},
           // No elite clear: the elite progress is its first stage's, and every box the normal one's.
           Case{8 * kHour, 0, false, false, "Item|2|160|Item|8|40|Item|1000|8|Item|700|2"},
           // Capped at 8 hours; the bonus raises coins and random kits only.
           Case{30 * kHour, 0, true, true, "Item|2|240|Item|8|56|Item|1000|8|Item|700|1"},
       }) {
    SCOPED_TRACE(c.rewards);
    if (c.bonus) Hold(604, 1);  // held from here on
    user.GetStage(EContentType::Stage_Elite).Clear = c.eliteClear ? 2004 : 0;
    user.RecentPatrolTime = now - c.elapsed;
    user.PatrolChipStack = c.chipStack;
    EXPECT_EQ(Text(user.GetPatrolReward()), c.rewards);
  }
}

TEST_F(PatrolRewards, TheFastPatrolPaysOneHourOfItsOwnRulesOnTheRowInTurn) {
  // Coins 150 + 24 / 5 x 4 = 166, random kits 45 + 24 / 10 x 3 = 51.
  EXPECT_EQ(Text(user.GetFastPatrolReward()), "Item|2|166|Item|8|51|Item|1000|5|Item|1|15");
  EXPECT_EQ(user.GetPatrolGachaReward(EContentType::Stage_Normal, EItemType::Chip, 3).SendData(), "Item|700|3");
  EXPECT_EQ(user.GetPatrolGachaReward(EContentType::Stage_Normal, EItemType::Equip, 1).Idx, 0)
      << "the stage names no equipment box";
  EXPECT_EQ(user.GetPatrolBuyInfo().Idx, 39);
  tables.Item(20, EItemType::InfinityPatrol);
  Hold(20, 1);
  EXPECT_EQ(user.GetPatrolBuyInfo().Idx, 41) << "the endless patrol runs";
}

}  // namespace
