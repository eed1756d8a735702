// Enemy kinds: flat stats from the enemy tables and the ability records their options switch on.
#include <gtest/gtest.h>

#include "tests/tables/table_fixture.h"
#include "battle/values/stat_mng_enemy.h"

using table_test::Lines;

namespace {
// The last column of enemy 1001 lists option ids 1 to 10, and each id picks the EnemyOption rows
// that start with it, so one Load reaches each group below. Row order inside a group matters,
// because some reads stop at a repeat.
std::unique_ptr<ToolData> Fixture() {
  return table_test::Load({
      {"Datas/EnemyInfo", Lines({"1001,2001,2101,Wood,Normal,Top,Far,Sky,Circle,0,-1,100,8,1.2,12,1.5,1|2|3|4|5|6|7|8|9|10"})},
      {"Datas/EnemyOption",
       Lines({"1,HP,50", "1,Def,5",                                                // plain stats
              "2,Shield_Time,2", "2,Shield,3", "2,Shield_CoolTime,10", "2,HP,999",  // shield, head not first
              "3,Shield,9", "3,Shield_Time,9",                                      // a second shield: ignored
              "4,Split,201", "5,Split,202",                                          //
              "6,Summon,301", "6,Summon,302", "6,Summon,301", "6,Summon_CoolTime,5", //
              "7,BossHPLine,0.5", "7,BossHPLine,0.5", "7,BossHPLine,0.25",          //
              "8,ImmuneBuff,3",                                                     //
              "9,AreaHeal,4", "9,AreaHeal_HP,0.1", "9,AreaHeal_Start,0.5", "9,AreaHeal_Casting,1", "9,AreaHeal_CoolTime,8",
              "10,StealthArea,3", "10,StealthArea_Time,2", "10,StealthArea_CoolTime,6"})},
  });
}
}  // namespace

TEST(StatMng_Enemy, StatsAndAbilitiesFromTheTables) {
  auto td = Fixture();
  StatMng_Enemy stat(1001, td.get());
  stat.Load(*td);
  // The result is 50, not 1049: the HP row of 999 sits in the shield's group and does not reach
  // the stats.
  EXPECT_FLOAT_EQ(stat.GetStat(0, EOptionType::HP), 50.0f);
  EXPECT_FLOAT_EQ(stat.GetStat(0, EOptionType::HPBase), 100.0f);
  EXPECT_FLOAT_EQ(stat.GetStat(0, EOptionType::Def), 5.0f);
  EXPECT_FLOAT_EQ(stat.GetStat(3, 7, EOptionType::PowerBase), 8.0f);  // unit and attack unused

  ASSERT_TRUE(stat.SHIELD.IsUse());
  // Group 3 also carries a shield, of 9, but the first group stays, so the count is neither 9 nor
  // 12.
  EXPECT_EQ(stat.SHIELD.Cnt, 3);
  EXPECT_FLOAT_EQ(stat.SHIELD.ActiveTime, 2.0f);
  EXPECT_FLOAT_EQ(stat.SHIELD.CoolTime, 10.0f);
  EXPECT_FLOAT_EQ(stat.GetStat(0, EOptionType::Shield_Time), 0.0f);  // ability options are no stats

  ASSERT_TRUE(stat.SPLIT.IsUse());
  EXPECT_EQ(stat.SPLIT.GetCnt(), 2);
  // Options 4 and 5 bring one enemy each, and the list keeps the order of the option ids.
  EXPECT_EQ(stat.SPLIT.GetIdx(0), 201);
  EXPECT_EQ(stat.SPLIT.GetIdx(1), 202);

  EXPECT_EQ(stat.SUMMON.Enemys, (std::vector<int>{301, 302}));
  EXPECT_FLOAT_EQ(stat.SUMMON.CoolTime, 0.0f);  // the walk ended at the repeated 301
  // A repeated line is dropped here without ending the walk, so 0.25 behind the second 0.5 still
  // arrives. Summon differs: its repeat cuts off the rows after it.
  EXPECT_EQ(stat.BOSSHPLINE.Lines, (std::vector<float>{0.5f, 0.25f}));
  EXPECT_TRUE(stat.IMMUNEBUFF.IsUse(EBuffType::Slow));
  EXPECT_FALSE(stat.IMMUNEBUFF.IsUse(EBuffType::Fire));
  EXPECT_FLOAT_EQ(stat.AREAHEAL.Heal, 0.1f);
  EXPECT_FLOAT_EQ(stat.AREAHEAL.Start, 0.5f);
  EXPECT_FLOAT_EQ(stat.AREAHEAL.CoolTime, 8.0f);
  EXPECT_FLOAT_EQ(stat.STEALTH.Area, 3.0f);
  EXPECT_FLOAT_EQ(stat.STEALTH.CastingTime, 2.0f);
}

TEST(StatMng_Enemy, SplitCountsAndSummonDraws) {
  StatMng_Enemy::SPLIT_DATA split;
  // A single listed enemy still splits in two, and both parts are that same enemy. From two
  // entries on, the count is the list's size.
  split.Idxs = {201};
  EXPECT_EQ(split.GetCnt(), 2);
  EXPECT_EQ(split.GetIdx(0), 201);
  EXPECT_EQ(split.GetIdx(1), 201);
  split.Idxs = {201, 202, 203};
  EXPECT_EQ(split.GetCnt(), 3);
  EXPECT_EQ(split.GetIdx(2), 203);
  EXPECT_EQ(split.GetIdx(3), -1);

  StatMng_Enemy::SUMMON_DATA summon;
  engine::Random random(1);
  // With nothing to summon the draw answers -1, so a caller has to check for it before using the
  // index.
  EXPECT_EQ(summon.GetEnemy(random), -1);
  summon.Enemys = {301, 302};
  int first = 0;
  // 2000 even draws spread by about 0.011 around one half, so the margin of 0.05 is over four
  // times that, and the fixed seed keeps the result repeatable.
  for (int i = 0; i < 2000; ++i) first += summon.GetEnemy(random) == 301 ? 1 : 0;
  EXPECT_NEAR(first / 2000.0, 0.5, 0.05);

  StatMng_Enemy::IMMUNEBUFF_DATA immune;
  // The All entry covers a kind that was never set itself, here Freezing.
  immune.ImmuneBuff[EBuffType::All] = true;
  EXPECT_TRUE(immune.IsUse(EBuffType::Freezing));

  // Built without tables: index -1 needs none for its stats or its fixed name.
  StatMng_Enemy zero(-1);
  zero.SetOption(0, 0, EOptionType::Def, 0.0f);
  EXPECT_FLOAT_EQ(zero.GetStat(0, EOptionType::Def), 0.0f);
  EXPECT_EQ(zero.EnemyName(), "전체");
}
