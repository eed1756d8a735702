// Stacking of repeated card options, card weights from pick counts, and the hero a card brings.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/tables/table_fixture.h"
#include "battle/values/card_values.h"

using table_test::Lines;

namespace {
// The type is the same for all cases; value and stacking rule are what the tests vary.
OptionInfo Op(float v, ECardOpStack stack) {
  OptionInfo o;
  o.Type = EOptionType::Atk_Per;
  o.Value = v;
  o.Stack = stack;
  return o;
}
}  // namespace

// Each expected number is what one pick adds, not the running total. Mul grows as 1.1, 1.21,
// 1.331, so the steps are 0.1, 0.11, 0.121. Div with -0.2 uses s = 0.2 / 0.8 = 0.25 and the ratio
// 1 / (1 + s × cnt): 0.8, 0.6667, 0.5714, giving steps of -0.2, -0.1333, -0.0952. A Div value of
// -1 would make the divisor of s zero, and adds nothing.
TEST(CardOption, StackValuesPerPick) {
  struct Case {
    float v;
    ECardOpStack stack;
    float picks[3];
  };
  const Case cases[] = {
      {0.1f, ECardOpStack::Add, {0.1f, 0.1f, 0.1f}},
      {0.1f, ECardOpStack::Mul, {0.1f, 0.11f, 0.121f}},
      {-0.2f, ECardOpStack::Div, {-0.2f, -0.1333333f, -0.0952381f}},
      {-1.0f, ECardOpStack::Div, {0.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    const OptionInfo op = Op(c.v, c.stack);
    float total = 0.0f;
    for (int i = 0; i < 3; ++i) {
      // Picks count from 1, hence i + 1.
      const float add = CardOption::GetStackValue(op, i + 1);
      EXPECT_NEAR(add, c.picks[i], 1e-5) << "v " << c.v << " pick " << i + 1;
      total += add;
    }
    // The steps must sum to the closed form after three picks: 1 / 1.75 - 1 = -0.4285714.
    if (c.stack == ECardOpStack::Div && c.v == -0.2f) {
      EXPECT_NEAR(total, -0.4285714f, 1e-5);
    }
  }
  // The speed is s itself. The ratio compares one pick with the pick before it, so Mul gives 1.3
  // at any count, while Div at pick 2 gives (1 + 0.25) / (1 + 0.5).
  EXPECT_FLOAT_EQ(CardOption::GetStackSpeed(Op(-0.2f, ECardOpStack::Div)), 0.25f);
  EXPECT_FLOAT_EQ(CardOption::GetStackRatio(Op(0.3f, ECardOpStack::Mul), 4), 1.3f);
  EXPECT_NEAR(CardOption::GetStackRatio(Op(-0.2f, ECardOpStack::Div), 2), 1.25f / 1.5f, 1e-6);
}

TEST(CardOption, PositiveDivValueNeverTurnsInfinite) {
  // v = 0.5: s = -1/3, and 1 + s × cnt reaches 0 at the third pick.
  const OptionInfo op = Op(0.5f, ECardOpStack::Div);
  // The first pick gives 1 / (1 - 1/3) = 1.5, an addition of 0.5, equal to the option's own value.
  EXPECT_NEAR(CardOption::GetStackValue(op, 1), 0.5f, 1e-6);
  for (int cnt = 2; cnt < 10; ++cnt) {
    const float v = CardOption::GetStackValue(op, cnt);
    EXPECT_TRUE(std::isfinite(v)) << cnt;
    if (cnt >= 3) {
      EXPECT_EQ(v, 0.0f) << cnt;
    }
  }
}

// The weight is 100 - 30 × picks, held at 0: the fifth entry would be -20.
TEST(CardRules, WeightFallsWithPicksAndStopsAtTheLimit) {
  TCardInfoData card;
  card.Prob = 100;
  card.ProbDown = 30;
  const int want[] = {100, 70, 40, 10, 0, 0};
  for (int n = 0; n < 6; ++n) EXPECT_EQ(CardRules::GetProb(card, n), want[n]) << n;
  // The limit overrides the weight: two picks would still leave 40, but UseCnt 2 is reached.
  card.UseCnt = 2;
  EXPECT_EQ(CardRules::GetProb(card, 1), 70);
  EXPECT_EQ(CardRules::GetProb(card, 2), 0);
}

// The result is the hero number, not a yes or no, and 0 means none. Card 2 has two rows with
// Use_Card in the second, so looking at the first option alone would miss it.
TEST(CardRules, ActiveCardFollowsUseCardAndSurvivesRings) {
  auto td = table_test::Load({{"Datas/CardInfo",
                               Lines({"1,Normal,1,1,x,1,0,1,10,0,0,-1,-1,Active,6,1,Add",
                                      "2,Normal,1,1,x,1,0,1,10,0,0,-1,-1,Atk,1,1,Add",
                                      "2,Normal,1,1,x,1,0,1,10,0,0,-1,-1,Use_Card,1,1,Add",
                                      "3,Normal,1,1,x,1,0,1,10,0,0,-1,-1,Use_Card,3,1,Add",
                                      "4,Normal,1,1,x,1,0,1,10,0,0,-1,-1,Use_Card,5,1,Add",
                                      "5,Normal,1,1,x,1,0,1,10,0,0,-1,-1,Use_Card,4,1,Add",
                                      "6,Normal,1,1,x,1,0,1,10,0,0,-1,-1,Use_Card,999,1,Add",
                                      "7,Normal,1,1,x,1,0,1,10,0,0,-1,-1,Atk,1,1,Add"})}});
  auto active = [&](int idx) { return CardRules::IsActiveCard(*td, *td->Get_TCardInfo(idx)); };
  EXPECT_EQ(active(1), 6);
  EXPECT_EQ(active(2), 6);  // through card 1
  EXPECT_EQ(active(3), 0);  // names itself
  EXPECT_EQ(active(4), 0);  // 4 -> 5 -> 4
  EXPECT_EQ(active(6), 0);  // names a card the table lacks
  EXPECT_EQ(active(7), 0);
}

// The other two arguments must not give a duration to a buff whose own time is zero.
TEST(BuffTime, NoTimeStaysZero) {
  TBuffInfoData buff;
  buff.Time = 0.0f;
  EXPECT_EQ(GetBuffTime(buff, 0.5f, 3.0f), 0.0f);
  buff.Time = 2.0f;
  EXPECT_FLOAT_EQ(GetBuffTime(buff, 0.5f, 1.0f), 4.0f);
}
