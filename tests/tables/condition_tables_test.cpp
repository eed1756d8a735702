// Activation conditions (lobby and battle) and the reset timers of shop offers.
#include <gtest/gtest.h>

#include "table_fixture.h"

using table_test::Lines;

namespace {
// Checks activation conditions against facts set by hand, then reset timers against times worked
// out by hand. Facts stands in for the game's state: a test fills its maps, and the conditions
// loaded by Fixture or built in place ask it through IsActive. A hero or card missing from the
// maps counts as 0, while a content without progress gives nullopt, which is not the same as stage
// 0. The timer tests need no tables; they pass the purchase time, the purchase count, the present
// and the reset offset, all times in milliseconds.
struct Facts : ConditionFacts {
  bool battle = false;
  int lv = 10;
  std::map<int, int> unitLv, rank, cards;
  std::map<EContentType, int> cleared;
  bool InBattle() const override { return battle; }
  int UserLV() const override { return lv; }
  int UnitLV(int unit) const override { return unitLv.count(unit) ? unitLv.at(unit) : 0; }
  std::optional<int> ClearStageNo(EContentType c) const override {
    if (!cleared.count(c)) return std::nullopt;
    return cleared.at(c);
  }
  bool HasSkin(int skin) const override { return skin == 200; }
  int64_t ItemCnt(int item) const override { return item == 31001 ? 1 : 0; }
  std::optional<std::pair<int, bool>> DungeonProgress() const override { return std::make_pair(2, false); }
  int UnitRank(int unit) const override { return rank.count(unit) ? rank.at(unit) : 0; }
  int CardCnt(int card) const override { return cards.count(card) ? cards.at(card) : 0; }
};

// The fifth cell is the group number. Patrol opens either by group 1 (user level 5 and hero 3 at
// level 10) or by group 2 (stage 4 cleared). Cards 105 and 106 both need card 104, but only 105
// has an icon path.
std::unique_ptr<ToolData> Fixture() {
  return table_test::Load({
      {"Datas/ActiveCondition_Content", Lines({"Patrol,0,UI/Lock/Patrol,92000,1,UserLV,5,0",
                                               "Patrol,0,UI/Lock/Patrol,92000,1,UnitLV,10,3",
                                               "Patrol,0,,92000,2,StageClear,1,4",
                                               "SeasonPass,0,,0,1,CommingSoon,0,0"})},
      {"Datas/ActiveCondition_Card", Lines({"Card,105,UI/C,0,1,ActiveCard,104,0", "Card,106,,0,1,ActiveCard,104,0",
                                            "Card,104,,0,1,Rank,0,5"})},
      {"Datas/StageInfo", Lines({"1004,0,Stage_Normal,4,1,1,1,1,0,,0,,0,,,0,,,0,,0,0,0,"})},
      {"Datas/String_Msg_en", Lines({"2,Coming soon.", "3,Clear stage {0} first.", "6,Reach level {0}."})},
  });
}

TEST(ActiveConditions, GroupsAreAlternativesWhoseConditionsHoldTogether) {
  auto td = Fixture();
  const TActiveConditionGroupData* g = td->GetActiveCondition(EContentType::Patrol, 0);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Content.Content, EContentType::Patrol);
  ASSERT_EQ(g->Conditions.size(), 2u);
  EXPECT_EQ(g->Get_ConditionList(1)->size(), 2u);
  EXPECT_EQ(g->Get_ConditionList(3), nullptr);
  Facts f;
  // Hero 3 is one level short of 10, so group 1 fails although the user level, 10 by default,
  // meets its 5. Only the cleared stage 4 is left to open Patrol.
  f.unitLv[3] = 9;
  f.cleared[EContentType::Stage_Normal] = 4;
  EXPECT_TRUE(g->IsActive(f)) << "group 2 alone holds";
  EXPECT_EQ(g->Get_Disable_Condition(f), nullptr);
  f.cleared.clear();
  EXPECT_FALSE(g->IsActive(f));
  // Now both groups fail. The condition reported comes from group 1, and its user level is met, so
  // it is the hero level: 9 where 10 is needed.
  const ActiveCondition* unmet = g->Get_Disable_Condition(f);
  ASSERT_NE(unmet, nullptr);
  EXPECT_EQ(unmet->Condition, EConditionType::UnitLV);
  // Reaching the level exactly is enough.
  f.unitLv[3] = 10;
  EXPECT_TRUE(g->IsActive(f));
  // With no group there is no alternative that could hold, so a default-made group is inactive
  // rather than open to everyone.
  TActiveConditionGroupData empty;
  EXPECT_FALSE(empty.IsActive(f));
}

TEST(ActiveConditions, EachKindInTheLobbyAndInABattle) {
  Facts lobby, battle;
  battle.battle = true;
  auto cond = [](EConditionType t, int a, int b) {
    ActiveCondition c;
    c.Condition = t;
    c.Value = {a, b};
    return c;
  };
  EXPECT_TRUE(cond(EConditionType::Rank, 9, 5).IsActive(lobby)) << "ranks count only in a battle";
  EXPECT_FALSE(cond(EConditionType::Rank, 0, 5).IsActive(battle)) << "rank 0: the hero is not in the deck";
  battle.rank[5] = 2;
  EXPECT_TRUE(cond(EConditionType::Rank, 2, 5).IsActive(battle));
  EXPECT_FALSE(cond(EConditionType::ActiveCard, 104, 0).IsActive(battle));
  battle.cards[104] = 1;
  EXPECT_TRUE(cond(EConditionType::ActiveCard, 104, 0).IsActive(battle));
  // In a battle a stage condition holds without looking at progress: nothing is cleared here and
  // stage 99 still passes. The same kind in the lobby fails below for want of progress.
  EXPECT_TRUE(cond(EConditionType::StageClear, 1, 99).IsActive(battle));
  EXPECT_FALSE(cond(EConditionType::StageClear, 1, 1).IsActive(lobby)) << "no progress in the content";
  EXPECT_TRUE(cond(EConditionType::Skin, 200, 0).IsActive(lobby));
  EXPECT_FALSE(cond(EConditionType::Item, 5, 0).IsActive(battle));
  EXPECT_TRUE(cond(EConditionType::DungeonTier, 2, 0).IsActive(lobby));
  EXPECT_FALSE(cond(EConditionType::DungeonTier, 3, 0).IsActive(lobby));
  // Tier 1 is covered by the tier 2 that Facts reports; it is the second value, 1, that asks for
  // the commander flag as well.
  EXPECT_FALSE(cond(EConditionType::DungeonTier, 1, 1).IsActive(lobby)) << "commander flag not set";
  EXPECT_FALSE(cond(EConditionType::CommingSoon, 0, 0).IsActive(lobby));
  EXPECT_FALSE(cond(EConditionType::UserLV, 11, 0).IsActive(battle));
}

TEST(ActiveConditions, MessagesOfUnmetConditions) {
  auto td = Fixture();
  auto cond = [](EConditionType t, int a, int b) {
    ActiveCondition c;
    c.Condition = t;
    c.Value = {a, b};
    return c;
  };
  EXPECT_EQ(cond(EConditionType::UserLV, 7, 0).GetErrorMsg(*td), "Reach level 7.");
  EXPECT_EQ(cond(EConditionType::StageClear, 1, 4).GetErrorMsg(*td), "Clear stage 4 first.");
  // Stage 4 is in the stage table and 9 is not, yet both messages show the number asked for, so a
  // missing row does not spoil the text.
  EXPECT_EQ(cond(EConditionType::StageClear, 1, 9).GetErrorMsg(*td), "Clear stage 9 first.") << "missing stage";
  EXPECT_EQ(cond(EConditionType::CommingSoon, 0, 0).GetErrorMsg(*td), "Coming soon.");
  // This kind has no message, and the answer is an empty string.
  EXPECT_EQ(cond(EConditionType::Rank, 1, 1).GetErrorMsg(*td), "");
}

TEST(ActiveConditions, BaseDataLookUps) {
  auto td = Fixture();
  // Counts lines, not groups: two from group 1 and one from group 2.
  EXPECT_EQ(td->GetActiveCondition_BaseDatas(EContentType::Patrol).size(), 3u);
  EXPECT_TRUE(td->GetActiveCondition_BaseDatas(EContentType::Dungeon).empty());
  // Looks the other way round, from a condition to the contents that wait for it: cards 105 and
  // 106 need card 104. With the last argument true, 106 drops out because its icon cell is empty.
  EXPECT_EQ(td->GetActiveCondition_BaseDatas(EConditionType::ActiveCard, 104, 0, false).size(), 2u);
  auto withIcon = td->GetActiveCondition_BaseDatas(EConditionType::ActiveCard, 104, 0, true);
  ASSERT_EQ(withIcon.size(), 1u);
  EXPECT_EQ(withIcon[0]->Content.Value, 105);
  EXPECT_EQ(td->GetActiveCondition(EContentType::Card, 999), nullptr);
  EXPECT_EQ(td->GetActiveCondition(EContentType::Dungeon, 0), nullptr);
}

constexpr int64_t kMin = 60'000;
constexpr int64_t kHour = 60 * kMin;
constexpr int64_t kDay = 24 * kHour;
// 2024-01-01 00:00 UTC, a Monday.
constexpr int64_t kMonday = 1704067200000LL;

TimeInitInfo Timer(ETimeInitType type, int value) {
  TimeInitInfo t;
  t.Type = type;
  t.Value = value;
  return t;
}

TEST(ResetTimers, BuyTimeAndNone) {
  const int64_t t = kMonday + 5 * kHour;
  EXPECT_EQ(Timer(ETimeInitType::BuyTime, 60).GetRemainingTime(t, 1, t + 59 * kMin, 0), kMin);
  // One minute past the hour gives 0, not -1 minute: the remaining time does not go below zero,
  // and IsActive then reports the offer as available again.
  EXPECT_EQ(Timer(ETimeInitType::BuyTime, 60).GetRemainingTime(t, 1, t + 61 * kMin, 0), 0);
  EXPECT_TRUE(Timer(ETimeInitType::BuyTime, 60).IsActive(t, 1, t + 61 * kMin, 0));
  EXPECT_EQ(Timer(ETimeInitType::None, 60).GetRemainingTime(t, 1, t, 0), 0);
}

TEST(ResetTimers, ServerResetTimeAtMidnight) {
  const int64_t bought = kMonday + 15 * kHour;
  // 1440 minutes are one day, counted from the midnight before the purchase: bought at 15:00, the
  // offer returns 9 hours later. A second purchase adds a whole day, 9 + 24 = 33 hours.
  EXPECT_EQ(Timer(ETimeInitType::ServerResetTime, 1440).GetRemainingTime(bought, 1, bought, 0), 9 * kHour);
  EXPECT_EQ(Timer(ETimeInitType::ServerResetTime, 1440).GetRemainingTime(bought, 2, bought, 0), 33 * kHour);
}

// Issue "daily reset a day early": with the reset at 09:00 UTC the server clock keeps the
// offset as -15 h. An offer bought at 10:00, after that day's reset, must wait for 09:00 the
// next day, not count as reset already.
TEST(ResetTimers, ServerResetTimeWithAResetHourCountsFromTheResetAtOrBeforeThePurchase) {
  const int64_t reset = -15 * kHour;
  const auto daily = Timer(ETimeInitType::ServerResetTime, 1440);
  const int64_t afterReset = kMonday + 10 * kHour;
  // The period began at 09:00 and lasts 24 hours, so at 10:00 there are 23 left. For the purchase
  // at 08:00 it began at 09:00 on Sunday, which leaves 1 hour.
  EXPECT_EQ(daily.GetRemainingTime(afterReset, 1, afterReset, reset), 23 * kHour);
  const int64_t beforeReset = kMonday + 8 * kHour;
  EXPECT_EQ(daily.GetRemainingTime(beforeReset, 1, beforeReset, reset), 1 * kHour);
  EXPECT_EQ(TimeInitInfo::DayReset(afterReset, reset), kMonday + 9 * kHour);
  EXPECT_EQ(TimeInitInfo::DayReset(beforeReset, reset), kMonday - 15 * kHour);
  // -15 h and +9 h differ by exactly 24 hours, so they name the same time of day and must give the
  // same reset.
  EXPECT_EQ(TimeInitInfo::DayReset(afterReset, 9 * kHour), kMonday + 9 * kHour) << "same moment either way it is written";
}

TEST(ResetTimers, DayOfWeekAndDayOfMonth) {
  const auto weekly = Timer(ETimeInitType::DayOfWeek, 8);  // 8 mod 7 = Monday
  const int64_t mondayNoon = kMonday + 12 * kHour;
  // A purchase on the reset day itself waits for the next one: 168 - 12 = 156 hours, not 0.
  EXPECT_EQ(weekly.GetRemainingTime(mondayNoon, 1, mondayNoon, 0), 7 * kDay - 12 * kHour) << "the following Monday";
  const int64_t sunday = kMonday - 12 * kHour;
  EXPECT_EQ(weekly.GetRemainingTime(sunday, 1, sunday, 0), 12 * kHour);
  // With a 09:00 reset, Monday 08:00 still belongs to Sunday's period: the weekly reset is at 09:00.
  EXPECT_EQ(weekly.GetRemainingTime(kMonday + 8 * kHour, 1, kMonday + 8 * kHour, -15 * kHour), kHour);
  // 31 January 20:00. With value 0 the monthly reset falls on the first day of the next month.
  const int64_t jan31 = kMonday + 30 * kDay + 20 * kHour;
  const auto monthly = Timer(ETimeInitType::DayOfMonth, 0);
  EXPECT_EQ(monthly.GetRemainingTime(jan31, 1, jan31, 0), 4 * kHour) << "1 February 00:00";
  // 31 December 01:00, so the next month lies in another year and is 23 hours away.
  const int64_t dec31 = kMonday - kDay + kHour;
  EXPECT_EQ(monthly.GetRemainingTime(dec31, 1, dec31, 0), 23 * kHour) << "over the year's end";
}
}  // namespace
