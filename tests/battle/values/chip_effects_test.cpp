// Chip option effects: how chips of one family merge, and the rules the battle asks of them.
#include <gtest/gtest.h>

#include "tests/tables/table_fixture.h"
#include "battle/values/stat_mng.h"

using table_test::Lines;

namespace {
std::unique_ptr<ToolData> Fixture() {
  return table_test::Load({
      {"Datas/ItemOptionInfo",
       Lines({"45,0,-1,-1,Value,0.1,1", "45,0,-1,-1,Value,0.2,1", "46,0,-1,-1,Value,0.2,1", "46,0,-1,-1,Value,0.3,1",
              "71,0,-1,-1,Value,0.05,1", "72,0,-1,-1,Value,0.1,1", "209,0,-1,-1,Value,0.2,1",
              "157,0,-1,-1,Value,1,1", "158,0,-1,-1,Value,2,1", "314,0,-1,-1,Value,3,1", "153,0,-1,-1,Value,5,1",
              "33,0,-1,-1,Value,1,1", "291,0,-1,-1,Value,3,1", "292,0,-1,-1,Value,4,1", "293,0,-1,-1,Value,999,1",
              "10,0,-1,-1,ChipPowerBase,0,1"})},
      {"Datas/BuffInfo", Lines({"3,Slow,1,2,0.3,3,0,0.3,0,0", "4,Slow,1,2,0.3,2,0,0.3,0,0"})},
  });
}
}  // namespace

TEST(ChipEffects, FamiliesMergeByTheirRule) {
  auto td = Fixture();
  StatMng_Player stat(0, td.get());
  for (int idx : {45, 46, 71, 72, 157, 158, 291, 292, 293, 10, 9999}) stat.SetItemOP(idx);
  const ChipEffects& e = stat.ChipOps.Effects;
  EXPECT_FLOAT_EQ(e.ALL_ATK_PER_UP_RANDOM.A, 0.3f);
  EXPECT_FLOAT_EQ(e.ALL_ATK_PER_UP_RANDOM.B, 0.5f);
  EXPECT_FLOAT_EQ(e.COOLTIME_INIT_UNIT_ATK_PROB.Prob, 0.1f);  // the larger, not the sum
  EXPECT_EQ(e.IMMUNITY_CNT_REFLECTION_DMG50.Cnt, 3);
  EXPECT_FLOAT_EQ(e.IMMUNITY_CNT_REFLECTION_DMG50.Per, 1.0f);
  // Slow buffs: the longer one stays; a number without a buff record changes nothing.
  ASSERT_TRUE(e.UNIT_ZHAOYUN_USE_BUFF_SLOW.IsUse());
  EXPECT_EQ(e.UNIT_ZHAOYUN_USE_BUFF_SLOW.Buff->Idx, 3);
  // Counted with or without an effect; unknown numbers are not counted.
  EXPECT_EQ(stat.GetUseItemOPCnt(10), 1);
  EXPECT_EQ(stat.GetUseItemOPCnt(9999), 0);
  EXPECT_EQ(stat.ChipOps.GetUseItemOP({9999, 72, 45}), 72);
  EXPECT_EQ(stat.ChipOps.GetUseItemOP({1, 2}), -1);

  // Every damage record gets between 0.3 and 0.5 from the random family.
  engine::Random random(4);
  ChipEffects::DamageFacts facts;
  for (int i = 0; i < 1000; ++i) {
    const float per = e.GetAtkPer(facts, random);
    EXPECT_GE(per, 0.3f);
    EXPECT_LE(per, 0.5f);
  }
}

TEST(ChipEffects, ShieldWavesFollowLostHpAndNeverReArm) {
  auto td = Fixture();
  ChipOptions chips;
  chips.SetItemOP(*td, 209);
  ChipEffects& e = chips.Effects;
  EXPECT_EQ(e.UseShieldWave(1000, 550), 2);
  EXPECT_EQ(e.UseShieldWave(1000, 390), 1);
  EXPECT_EQ(e.UseShieldWave(1000, 1000), 0);
  EXPECT_EQ(e.UseShieldWave(1000, 550), 0);
  EXPECT_EQ(e.BUNKER_SHIELD_WAVE_HP_PER.GapHP, 200);
}

TEST(ChipEffects, ChargesVolleysAndTheOnceOnlyWindow) {
  auto td = Fixture();
  ChipOptions chips;
  for (int idx : {157, 158, 314, 153}) chips.SetItemOP(*td, idx);
  ChipEffects& e = chips.Effects;
  int blocked = 0;
  for (int i = 0; i < 5; ++i) blocked += e.UseReflection() ? 1 : 0;
  EXPECT_EQ(blocked, 3);

  std::vector<int> volleys;
  for (int attack = 1; attack <= 10; ++attack) {
    if (e.UsePiercingVolley()) volleys.push_back(attack);
  }
  EXPECT_EQ(volleys, (std::vector<int>{4, 7, 10}));

  e.UseLowHpImmunity(0.5f, 0.1f);
  EXPECT_FALSE(e.IsImmunity());
  e.UseLowHpImmunity(0.2f, 1.0f);  // opens a 5 s window
  EXPECT_TRUE(e.IsImmunity());
  for (int i = 0; i < 5; ++i) e.UseLowHpImmunity(0.2f, 1.0f);
  EXPECT_FALSE(e.IsImmunity());
  e.UseLowHpImmunity(1.0f, 1.0f);  // healed ...
  e.UseLowHpImmunity(0.1f, 1.0f);  // ... and low again: no second window
  EXPECT_FALSE(e.IsImmunity());

  EXPECT_FLOAT_EQ(ChipEffects::OneMoreDamage(ChipPair{true, 0.1f, 2.0f}, 1000.0f, 30.0f), 60.0f);
  EXPECT_FLOAT_EQ(ChipEffects::OneMoreDamage(ChipPair{true, 0.0f, 2.0f}, 1000.0f, 30.0f), 1.0f);
}
