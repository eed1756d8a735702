// The bunker's stat reads: cool time with its floor, defence, counts rounded halves to even.
#include <gtest/gtest.h>

#include "battle/bunker/bunker_stats.h"
#include "battle/values/stat_mng.h"

#include <vector>

namespace {
struct Opt {
  int atk;
  EOptionType op;
  float value;
};
StatMng_Player With(const std::vector<Opt>& opts) {
  StatMng_Player stat(0, nullptr);
  for (const Opt& o : opts) stat.SetOption(0, o.atk, o.op, o.value);
  return stat;
}
}  // namespace

TEST(BunkerStats, CoolTimeFollowsItsOptionsAndNeverDropsBelowTheFloor) {
  struct Case {
    const char* name;
    std::vector<Opt> opts;
    bool steam;
    float want;
  };
  const Case cases[] = {
      {"base", {{0, EOptionType::CoolTimeBase, 0.8f}}, false, 0.8f},
      {"percentage", {{0, EOptionType::CoolTimeBase, 0.8f}, {0, EOptionType::CoolTime_Per, -0.5f}}, false, 0.4f},
      {"acceleration", {{0, EOptionType::CoolTimeBase, 0.8f}, {0, EOptionType::CoolTime_Acc_Per, 1.0f}}, false, 0.4f},
      // Negative cool-time cards would fire every frame: held at the heroes' floor.
      {"negative", {{0, EOptionType::CoolTimeBase, 0.8f}, {0, EOptionType::CoolTime, -2.0f}}, false, 0.1f},
      // An acceleration of -100 % would divide by zero (never fire again): ignored.
      {"acc -1", {{0, EOptionType::CoolTimeBase, 0.8f}, {0, EOptionType::CoolTime_Acc_Per, -1.0f}}, false, 0.8f},
      {"acc -3", {{0, EOptionType::CoolTimeBase, 0.8f}, {0, EOptionType::CoolTime_Acc_Per, -3.0f}}, false, 0.8f},
      // Steam: the main attack's time becomes the base, the steam attack's own modifiers apply.
      {"steam",
       {{0, EOptionType::CoolTimeBase, 1.0f},
        {0, EOptionType::CoolTime_Per, -0.2f},
        {1, EOptionType::CoolTime_Per, -0.5f},
        {1, EOptionType::CoolTime, 0.1f}},
       true,
       0.5f},
      {"steam off",
       {{0, EOptionType::CoolTimeBase, 1.0f}, {0, EOptionType::CoolTime_Per, -0.2f}, {1, EOptionType::CoolTime_Per, -0.5f}},
       false,
       0.8f},
  };
  for (const Case& c : cases) {
    StatMng_Player stat = With(c.opts);
    BunkerStats stats(&stat);
    EXPECT_NEAR(stats.GetCoolTime(BunkerAtk::Main, c.steam), c.want, 1e-5f) << c.name;
  }
}

TEST(BunkerStats, DefenceReducesDamageAndPercentageBonusesReduceItFurther) {
  struct Case {
    float def, defPer, extraPer, dmg, want;
  };
  const Case cases[] = {
      {5, 0, 0, 100, 95},      // flat defence comes off
      {5, 0.2f, 0, 100, 76},   // a positive percentage is a reduction, never a raise
      {5, 0, 0.5f, 100, 47.5}, // the low-HP card bonus adds to the percentage
      {5, 0, 0, 3, 0},         // defence above the hit leaves nothing
      {0, 1.5f, 0, 100, 0},    // percentages past 100 % do not heal
      {0, -0.1f, 0, 100, 110}, // a lowered defence lets more through
  };
  for (const Case& c : cases) {
    StatMng_Player stat = With({{0, EOptionType::Def, c.def}, {0, EOptionType::Def_Per, c.defPer}});
    BunkerStats stats(&stat);
    EXPECT_NEAR(stats.Calc_Def(c.dmg, c.extraPer), c.want, 1e-3f) << c.def << " " << c.defPer << " " << c.dmg;
  }
}

TEST(BunkerStats, CountsRoundHalvesToEvenAndDerivedValuesUseCalcStat) {
  const std::pair<float, int> adds[] = {{0.5f, 1}, {1.5f, 3}, {2.0f, 3}, {2.5f, 3}};
  for (auto [add, want] : adds) {
    StatMng_Player stat = With({{0, EOptionType::Add, add}});
    EXPECT_EQ(BunkerStats(&stat).GetCnt(BunkerAtk::Main, 1), want) << add;
  }
  StatMng_Player stat = With({{0, EOptionType::SpeedBase, 14},
                              {0, EOptionType::Speed_Per, 0.5f},
                              {0, EOptionType::Speed, 1},
                              {0, EOptionType::Atk_Dis_Base, 22},
                              {0, EOptionType::HPBase, 1000},
                              {0, EOptionType::HP_Per, 0.1f},
                              {0, EOptionType::HP, 50},
                              {0, EOptionType::HP_Buff_Mul_Per, 1.0f}});
  stat.SetOption(-1, -1, EOptionType::Atk_Dis_Per, 0.5f);  // player-wide options count for the bunker
  BunkerStats stats(&stat);
  EXPECT_FLOAT_EQ(stats.GetSpeed(BunkerAtk::Main), 22.0f);
  EXPECT_FLOAT_EQ(stats.GetAtk_DIS(BunkerAtk::Main, 0.0f, 0.0f), 33.0f);
  EXPECT_FLOAT_EQ(stats.GetAtk_DIS(BunkerAtk::Main, 0.5f, 1.0f), 45.0f);
  EXPECT_FLOAT_EQ(stats.GetStatHP(), 2300.0f);
  // No stat manager: every read is 0, the cool time its floor.
  BunkerStats none;
  EXPECT_EQ(none.GetStat(0, EOptionType::HPBase), 0.0f);
  EXPECT_FLOAT_EQ(none.GetCoolTime(BunkerAtk::Main, false), BunkerStats::COOLTIME_MIN);
}
