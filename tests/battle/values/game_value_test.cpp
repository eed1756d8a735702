// Battle formulas and constants at their boundaries.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "tests/tables/table_fixture.h"
#include "battle/values/game_value.h"

using table_test::Lines;

// The first case is 100 × 1.5 × (1 + 0.2) + 10 = 190; adding the flat 10 before multiplying would
// give 198. The stat form is 100 × (1 + 0.1) + 5 = 115. A zero base leaves just the flat part, and
// -1.0 cancels the base entirely.
TEST(GameValue, AttackAndStatFormulasKeepTheirOrder) {
  EXPECT_DOUBLE_EQ(GameValue::Calc_Atk(100, 1.5, 0.2, 10), 190.0);
  EXPECT_DOUBLE_EQ(GameValue::Calc_Stat(100, 0.1, 5), 115.0);
  EXPECT_DOUBLE_EQ(GameValue::Calc_Atk(0, 1.5, 0.2, 10), 10.0);
  EXPECT_DOUBLE_EQ(GameValue::Calc_Stat(70, -1.0, 0), 0.0);
}

// Two generators with one seed show how many draws CheckProb takes: b repeats by hand the draws
// expected of a, and equal next numbers prove that they match. An extra or missing draw would
// shift each later roll of a seeded battle.
TEST(GameValue, ChanceRollBoundaries) {
  engine::Random a(7);
  engine::Random b(7);
  // Zero and negative chances fail without drawing: both generators stay in step.
  EXPECT_FALSE(GameValue::CheckProb(a, 0.0f, 100));
  EXPECT_FALSE(GameValue::CheckProb(a, -0.5f, 100));
  EXPECT_EQ(a.NextU32(), b.NextU32());
  // A certain chance still draws once.
  EXPECT_TRUE(GameValue::CheckProb(a, 1.0f, 100));
  // Takes from b the one draw that the certain chance took from a.
  b.Range(0.0f, 100.0f);
  EXPECT_EQ(a.NextU32(), b.NextU32());
  // A chance above 1 succeeds as well.
  EXPECT_TRUE(GameValue::CheckProb(a, 2.0f, 100));

  // 5 %: the draw decides; over many seeded draws the rate is close to 5 %.
  engine::Random r(42);
  // About 10000 hits are expected, with a standard deviation near 97. The tolerance of 0.003
  // allows 600 either way, so the check is not sensitive to the seed.
  int hits = 0;
  const int n = 200000;
  for (int i = 0; i < n; ++i) hits += GameValue::CheckProb(r, 0.05f, 100) ? 1 : 0;
  EXPECT_NEAR(static_cast<double>(hits) / n, 0.05, 0.003);
}

// The line runs from 0.1 at distance 0 to -0.1 at 49, that is 0.1 - 0.2 × d / 49, and stays at
// -0.1 beyond. The crossing at 24.5 uses an absolute tolerance because EXPECT_FLOAT_EQ, which
// allows a few representable steps, is far too strict around zero.
TEST(GameValue, DistanceBonusFallsLinearlyAndClamps) {
  EXPECT_FLOAT_EQ(GameValue::Get_Dis_AtkPer(0.0f), 0.1f);
  EXPECT_NEAR(GameValue::Get_Dis_AtkPer(24.5f), 0.0f, 1e-7);
  EXPECT_FLOAT_EQ(GameValue::Get_Dis_AtkPer(49.0f), -0.1f);
  EXPECT_FLOAT_EQ(GameValue::Get_Dis_AtkPer(100.0f), -0.1f);
}

// Both ends of the range are allowed, so the comparisons are inclusive.
TEST(GameValue, PushDistanceStaysInRange) {
  engine::Random r(3);
  for (int i = 0; i < 1000; ++i) {
    const float d = GameValue::Get_PushDis(r);
    EXPECT_GE(d, 5.25f);
    EXPECT_LE(d, 7.0f);
  }
  EXPECT_FLOAT_EQ(GameValue::Get_Base_BunkerDis(), 8.0f);
  EXPECT_FLOAT_EQ(GameValue::Get_Near_BunkerDis(), 8.0f);
}

TEST(GameValue, ConstantsKeepTheirBits) {
  // Compared as bits because the nearest float to 2/3 is 0x3F2AAAAB, one step higher: rewriting
  // the constant as 2.0f / 3.0f would change it.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(GameValue::BUNKER_SUB_BULLET_SCALE), 0x3F2AAAAAu);
  EXPECT_EQ(GameValue::USER_BASE_POWER, 70);
  EXPECT_EQ(GameValue::DECK_CNT, 5);
  // NuckBack does not count as a debuff, unlike Slow.
  EXPECT_FALSE(GameValue::IsDBuff(EBuffType::NuckBack));
  EXPECT_TRUE(GameValue::IsDBuff(EBuffType::Slow));
}

TEST(GameValue, ElementOptionsMapAndConvert) {
  // None is an element in its own right, while End means that the option belongs to no element.
  // Element_Wood_Chart gives End in spite of the element in its name.
  EXPECT_EQ(GameValue::GetOptionElement(EOptionType::Element_None_Atk), EElement::None);
  EXPECT_EQ(GameValue::GetOptionElement(EOptionType::Element_Fire_Atk_Per), EElement::Fire);
  EXPECT_EQ(GameValue::GetOptionElement(EOptionType::Element_Metal_Atk), EElement::Metal);
  EXPECT_EQ(GameValue::GetOptionElement(EOptionType::Element_Wood_Chart), EElement::End);
  EXPECT_EQ(GameValue::GetOptionElement(EOptionType::Atk), EElement::End);

  using V = std::vector<EOptionType>;
  // An option of the unit's own element turns into the plain option. Attack options become two
  // entries, for Atk and Area_Atk, while power options become one. Options of another element, and
  // options without one, come back unchanged.
  EXPECT_EQ(GameValue::ConvertItemOption(EOptionType::Element_Fire_Atk, EElement::Fire),
            (V{EOptionType::Atk, EOptionType::Area_Atk}));
  EXPECT_EQ(GameValue::ConvertItemOption(EOptionType::Element_Fire_Atk, EElement::Water),
            (V{EOptionType::Element_Fire_Atk}));
  EXPECT_EQ(GameValue::ConvertItemOption(EOptionType::Element_None_Atk_Per, EElement::None),
            (V{EOptionType::Atk_Per, EOptionType::Area_Atk_Per}));
  EXPECT_EQ(GameValue::ConvertItemOption(EOptionType::Element_Earth_Power, EElement::Earth), (V{EOptionType::Power}));
  EXPECT_EQ(GameValue::ConvertItemOption(EOptionType::Element_Metal_Power_Per, EElement::Metal),
            (V{EOptionType::Power_Per}));
  EXPECT_EQ(GameValue::ConvertItemOption(EOptionType::Atk, EElement::Fire), (V{EOptionType::Atk}));
  // End matches no element, so nothing is converted.
  EXPECT_EQ(GameValue::ConvertItemOption(EOptionType::Element_Fire_Atk, EElement::End),
            (V{EOptionType::Element_Fire_Atk}));
}

TEST(GameValue, StageCardWeightOnEarlyNormalStages) {
  // Stage 2001 has the same stage number as 1001 but is Elite, which shows that the raised weight
  // depends on the content too.
  auto td = table_test::Load({{"Datas/StageInfo", Lines({"1001,0,Stage_Normal,1,1,1,1,1,0,,0,,0,,,0,,,0,,0,0,0,",
                                                         "1002,0,Stage_Normal,2,1,1,1,1,0,,0,,0,,,0,,,0,,0,0,0,",
                                                         "1003,0,Stage_Normal,3,1,1,1,1,0,,0,,0,,,0,,,0,,0,0,0,",
                                                         "2001,0,Stage_Elite,1,1,1,1,1,0,,0,,0,,,0,,,0,,0,0,0,"})}});
  const TStageInfoData* s1 = td->Get_TStageInfo(1001);
  const TStageInfoData* s2 = td->Get_TStageInfo(1002);
  const TStageInfoData* s3 = td->Get_TStageInfo(1003);
  const TStageInfoData* e1 = td->Get_TStageInfo(2001);
  // Needed before the checks below: a null stage also gives 1.0, so a record that failed to load
  // could pass some of them unnoticed.
  ASSERT_TRUE(s1 && s2 && s3 && e1);
  EXPECT_FLOAT_EQ(GameValue::Get_StageCardProb(s1, 0), 1.5f);
  // On stage 2 the raised weight still holds at 1 and ends at 2.
  EXPECT_FLOAT_EQ(GameValue::Get_StageCardProb(s2, 1), 1.5f);
  EXPECT_FLOAT_EQ(GameValue::Get_StageCardProb(s2, 2), 1.0f);
  EXPECT_FLOAT_EQ(GameValue::Get_StageCardProb(s3, 0), 1.0f);
  EXPECT_FLOAT_EQ(GameValue::Get_StageCardProb(e1, 0), 1.0f);
  EXPECT_FLOAT_EQ(GameValue::Get_StageCardProb(nullptr, 0), 1.0f);
}

TEST(GameValue, ItemOptionsAddUpWithLevelBoundChipPower) {
  auto td = table_test::Load({{"Datas/ItemOptionInfo",
                               Lines({"500,0,-1,-1,Element_Fire_Atk,10,1", "500,0,-1,0,Atk,5,1", "500,0,2,-1,Atk,99,1",
                                      "11,0,-1,-1,ChipPowerBase,3,1", "11,0,-1,-1,ChipPower,2,1", "11,0,-1,-1,ChipPower,40,1"})}});
  const TItemOptionInfoData* fire = td->GetItemOptionInfo(500);
  const TItemOptionInfoData* chip = td->GetItemOptionInfo(11);
  ASSERT_TRUE(fire && chip);
  OptionStats stats;
  // The unit's element is Fire, so the 10 of Element_Fire_Atk lands in both Atk and Area_Atk. The
  // results are keyed by the record's target column: -1 for the first row, 0 for the second.
  GameValue::ItemOpToStat(*td, stats, -1, *fire, EElement::Fire, 1);
  EXPECT_FLOAT_EQ(stats[-1][EOptionType::Atk], 10.0f);
  EXPECT_FLOAT_EQ(stats[-1][EOptionType::Area_Atk], 10.0f);
  EXPECT_FLOAT_EQ(stats[0][EOptionType::Atk], 5.0f);
  // Asked with count because a lookup with [] could create the very entry that must be absent.
  EXPECT_EQ(stats.count(2), 0u);  // another unit's option stays out

  OptionStats chips;
  GameValue::ItemOpToStat(*td, chips, -1, *chip, EElement::None, 7);
  // 3 from the record itself, then min(2 × level 7, 40) = 14.
  EXPECT_FLOAT_EQ(chips[-1][EOptionType::ChipPowerBase], 17.0f);
  // A fresh OptionStats, so the total comes from this call alone: 3 + min(2 × 30, 40) = 43.
  OptionStats capped;
  GameValue::ItemOpToStat(*td, capped, -1, *chip, EElement::None, 30);
  EXPECT_FLOAT_EQ(capped[-1][EOptionType::ChipPowerBase], 43.0f);
}
