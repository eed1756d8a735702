// The enemy's numbers: stats of whole and split enemies, one attack's damage (held to 64 bits),
// tenth-of-HP steps and the experience of a kill.
#include <gtest/gtest.h>

#include <limits>

#include "tests/tables/table_fixture.h"
#include "battle/enemies/enemy_rules.h"

using table_test::Lines;
using namespace enemy_rules;

namespace {
std::unique_ptr<ToolData> Fixture() {
  return table_test::Load({
      {"Datas/EnemyInfo", Lines({"1001,1,1,Wood,Normal,Top,Near,Land,Normal,0,-1,100,8,1.2,1.5,1.5,1"})},
      {"Datas/EnemyOption", Lines({"1,HP_Per,0.5", "1,Power,2", "1,Size_Per,-3", "1,Atk_Dis,0.5"})},
  });
}
}  // namespace

TEST(EnemyRules, StatsOfWholeAndSplitEnemies) {
  auto td = Fixture();
  StatMng_Enemy stat(1001, td.get());
  stat.Load(*td);
  const RoundOp op{2.0, 3.0};
  EXPECT_DOUBLE_EQ(StatHP(stat, op, false), 2.0 * (100 * 1.5));
  EXPECT_DOUBLE_EQ(StatHP(stat, op, true), 2.0 * (50 * 1.5));
  EXPECT_DOUBLE_EQ(Power(stat, op, false), 3.0 * (8 + 2));
  EXPECT_DOUBLE_EQ(Power(stat, op, true), 3.0 * (6 + 2));
  // 1.2 × -3 + 1.2 is negative: a negative size becomes 1, then a child is 0.6 of it.
  EXPECT_FLOAT_EQ(Size(stat, false), 1.0f);
  EXPECT_FLOAT_EQ(Size(stat, true), 0.6f);
  EXPECT_FLOAT_EQ(AtkDis(stat, 0.0f, 0.0f), 2.0f);
  EXPECT_FLOAT_EQ(AtkDis(stat, 1.0f, 1.0f), 1.5f * 2 + 1.5f);
}

TEST(EnemyRules, DamageRoundsHalvesToEvenAndSaturates) {
  struct Case {
    double power;
    bool atkDown;
    float value;
    int64_t expected;
  };
  const Case cases[] = {
      {10.5, false, 0, 10},
      {11.5, false, 0, 12},
      {100, true, 0.25f, 75},
      {100, true, 0.95f, 10},  // never below ATKDOWN_MIN of the power
      {3.0e9, false, 0, 3000000000LL},  // past 2^31: no wrap, no "at least 1"
      {1.0e30, false, 0, std::numeric_limits<int64_t>::max()},
      {std::numeric_limits<double>::quiet_NaN(), false, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AttackDamage(c.power, c.atkDown, c.value), c.expected) << c.power;
  }
}

TEST(EnemyRules, HitStepsCountTenthsOfHP) {
  EXPECT_EQ(HitHPStep(100, 100), 10);
  EXPECT_EQ(HitHPStep(91, 100), 10);
  EXPECT_EQ(HitHPStep(90, 100), 9);
  EXPECT_EQ(HitHPStep(1, 100), 1);
  EXPECT_EQ(HitHPStep(0, 100), 0);
  EXPECT_EQ(HitHPStep(5, 4), 0);  // a tenth that rounds to 0
  EXPECT_EQ(HitHPStep(4.0e9, 5.0e9), 8);  // large HP do not wrap
}

TEST(EnemyRules, ExperienceOfAKill) {
  EXPECT_EQ(Exp(false, false, 0, false), 1);
  EXPECT_EQ(Exp(false, false, 0, true), 0);   // the splitting parent
  EXPECT_EQ(Exp(false, true, 1, false), 0);   // a child with a sibling left
  EXPECT_EQ(Exp(false, true, 0, false), 1);   // the last child
  EXPECT_EQ(Exp(true, true, 0, false), 0);    // summoned children never give any
  EXPECT_EQ(Exp(true, false, 0, false), 0);
}
