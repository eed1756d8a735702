// The patrol's times on the player state: the patrol-info answer, the cap with its time boosts,
// whole gathered hours and the alarm.
#include <gtest/gtest.h>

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

}  // namespace
