// The bunker's damage formulas: attack terms, distance, kills, critical hits, the last step and
// damage past the 32-bit range.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "battle/bunker/bunker_damage.h"
#include "battle/values/stat_mng.h"
#include "engine/core/random.h"

namespace {
/// A bunker with power 100, multiplier 1, +20 % and +5 on its main attack.
struct Fixture {
  // The order of these members matters: stats points at stat, and dmg is built from stats, the
  // chip effects inside stat and random, so each must exist before the next. The fixed seed makes
  // the critical rolls repeatable.
  StatMng_Player stat{0, nullptr};
  BunkerStats stats{&stat};
  engine::Random random{7};
  BunkerDamage dmg{stats, &stat.ChipOps.Effects, random};
  Fixture() {
    stat.SetOption(-1, 0, EOptionType::PowerBase, 100);
    stat.SetOption(0, 0, EOptionType::Mulavalue, 1);
    stat.SetOption(0, 0, EOptionType::Atk_Per, 0.2f);
    stat.SetOption(0, 0, EOptionType::Atk, 5);
  }
};
/// An enemy where the distance term is 0.
BunkerHitTarget Neutral() {
  // Half health also keeps the target out of the cards for enemies at full health or above 70 %,
  // so a test opts into those by raising HpRatio.
  BunkerHitTarget t;
  t.WorldY = 24.5f;
  t.HpRatio = 0.5f;
  return t;
}
}  // namespace

TEST(BunkerDamage, MainDamageFromTermsCriticalAndRounding) {
  Fixture f;
  const BunkerHitTarget e = Neutral();
  // 100 × 1 × (1 + 0.2) + 5 = 125, the plain hit that the other cases build on.
  EXPECT_EQ(f.dmg.GetDamage_Main(&e, false, false, 1.0f), 125);
  // Critical without options: c = 1.25, 100 × 1.25 × 1.2 + 5 × 1.25 = 156.25.
  EXPECT_EQ(f.dmg.GetDamage_Main(&e, true, false, 1.0f), 156);
  // Side bullets scale the whole hit, rounded halves to even: with +25 % (exact in binary)
  // 125 × 0.5 = 62.5 rounds to 62 and 127 × 0.5 = 63.5 to 64.
  Fixture h;
  // SetOption adds to what the fixture set: 0.2 + 0.05 gives +25 %, and 5 - 5 leaves no flat term.
  // The later +2 then makes the whole hit 127.
  h.stat.SetOption(0, 0, EOptionType::Atk_Per, 0.05f);
  h.stat.SetOption(0, 0, EOptionType::Atk, -5);
  EXPECT_EQ(h.dmg.GetDamage_Main(&e, false, false, 0.5f), 62);
  h.stat.SetOption(0, 0, EOptionType::Atk, 2);
  EXPECT_EQ(h.dmg.GetDamage_Main(&e, false, false, 0.5f), 64);
}

TEST(BunkerDamage, DistanceKillsUpgradesAndSteamAddToThePercentage) {
  struct Case {
    const char* name;
    float y;
    int kills;
    int upgrades;
    bool steam;
    int64_t want;
  };
  // Every row starts from 100 × 1.2 + 5 = 125, and its bonus joins the 0.2 before the
  // multiplication. At the bunker this is 100 × 1.3 + 5 = 135; for steam 100 × 1.3 + 5 + 20 = 155.
  // The distance term stays within ±0.1, and a negative y counts by its size.
  const Case cases[] = {
      {"far line", 24.5f, 0, 0, false, 125},
      {"at the bunker", 0.0f, 0, 0, false, 135},    // +0.1
      {"beyond the limit", 100.0f, 0, 0, false, 115},  // -0.1
      {"negative y", -49.0f, 0, 0, false, 115},
      {"44 kills", 24.5f, 44, 0, false, 127},       // two whole steps of 15 at 0.01
      {"10 upgrades", 24.5f, 0, 10, false, 135},    // 0.01 per step
      {"steam", 24.5f, 0, 0, true, 155},            // steam +10 % and +20
  };
  for (const Case& c : cases) {
    // A fresh fixture for each row, because options add up and would carry over into the next one.
    Fixture f;
    f.stat.SetOption(0, 0, EOptionType::Atk_Per_KillCnt, 0.01f);
    // These two belong to attack 1, the steam attack. They are set in every row, so the rows
    // without steam also show that they stay out of a plain hit.
    f.stat.SetOption(0, 1, EOptionType::Atk_Per, 0.1f);
    f.stat.SetOption(0, 1, EOptionType::Atk, 20);
    f.dmg.TotalKills = c.kills;
    f.stats.UpgradeCnt = c.upgrades;
    BunkerHitTarget e = Neutral();
    e.WorldY = c.y;
    EXPECT_EQ(f.dmg.GetDamage_Main(&e, false, c.steam, 1.0f), c.want) << c.name;
  }
}

TEST(BunkerDamage, ElementOptionsOfTheBunkersElementOnly) {
  Fixture f;
  f.stat.SetOption(0, 0, EOptionType::Element, static_cast<float>(EElement::Fire));
  f.stat.SetOption(0, 0, EOptionType::Element_Fire_Atk_Per, 0.3f);
  f.stat.SetOption(0, 0, EOptionType::Element_Fire_Atk, 10);
  // Large on purpose: if the water or the no-element option leaked into a fire bunker's hit, the
  // result would be off by well over a thousand.
  f.stat.SetOption(0, 0, EOptionType::Element_Water_Atk, 1000);
  f.stat.SetOption(0, 0, EOptionType::Element_None_Atk, 1000);
  const BunkerHitTarget e = Neutral();
  EXPECT_EQ(f.dmg.GetDamage_Main(&e, false, false, 1.0f), 165);  // 100 × 1.5 + 15
}

TEST(BunkerDamage, ShieldWaveAndShieldSkillDamage) {
  Fixture f;
  f.stat.SetOption(0, 5, EOptionType::Mulavalue, 3);  // not used by the wave
  f.stat.SetOption(0, 5, EOptionType::Atk_Per, 0.5f);
  BunkerHitTarget e = Neutral();
  e.WorldY = 0.0f;  // no distance term for the wave either
  // The wave takes the +50 % of attack 5 but the multiplier 1 of attack 0, giving 150. The main
  // attack's +20 % and +5 are left out, and a distance term at y 0 would have shown as 10 more.
  EXPECT_DOUBLE_EQ(f.dmg.GetDamage_Shield_Wave(&e), 100.0 * 1.0 + 100.0 * 0.5 + 0.0);
  EXPECT_DOUBLE_EQ(f.dmg.GetDamage_ShieldSkill(50.0f), 50.0);
}

TEST(BunkerDamage, LastStepKeepsAtLeastOneAndAppliesTheCardBonuses) {
  Fixture f;
  const BunkerHitTarget e = Neutral();
  EXPECT_EQ(f.dmg.CalcLastDmg(0.4, 0, &e), 1);
  EXPECT_EQ(f.dmg.CalcLastDmg(-5.0, 0, &e), 1);
  // The last step rounds halves to even as well, so 62.5 becomes 62 and not 63.
  EXPECT_EQ(f.dmg.CalcLastDmg(62.5, 0, &e), 62);
  f.stat.SetOption(0, 0, EOptionType::DMGLast_Per, 0.5f);
  f.stat.SetOption(0, 0, EOptionType::DMGLast, 10);
  // The percentage comes before the flat part: 100 × 1.5 + 10 = 160.
  EXPECT_EQ(f.dmg.CalcLastDmg(100.0, 0, &e), 160);
  EXPECT_EQ(f.dmg.CalcLastDmg(100.0, -1, &e), 100);  // shield skills and reflections skip the options
  ChipEffects& fx = f.stat.ChipOps.Effects;
  fx.DMGLAST_PER_UP_SPECIAL_ENEMY = {true, 0.5f};
  fx.DMGLAST_PER_UP_DBUFF_ENEMY = {true, 1.0f};
  fx.DMGLAST_PER_UP_ENEMY_HP70 = {true, 1.0f};
  BunkerHitTarget boss = e;
  boss.Grade = EEnemyGrade::Boss;
  // Only the special-enemy card applies to this boss, which has no debuff and half health: 160 ×
  // 1.5 = 240. The cards multiply the result after the options.
  EXPECT_EQ(f.dmg.CalcLastDmg(100.0, 0, &boss), 240);
  boss.DbuffCnt = 1;
  boss.HpRatio = 0.8f;
  // With a debuff and 80 % health the other two cards double the hit once each: 240 × 2 × 2 = 960.
  EXPECT_EQ(f.dmg.CalcLastDmg(100.0, 0, &boss), 960);
}

TEST(BunkerDamage, HitsPastTheThirtyTwoBitRangeAreNotWrapped) {
  Fixture f;
  f.stat.SetOption(-1, 0, EOptionType::PowerBase, 3e9f);
  const BunkerHitTarget e = Neutral();
  // About 3e9 × 1.2 + 5 = 3.6e9, past even the unsigned 32-bit range. A double holds whole numbers
  // of this size exactly, so the last step must return the same value.
  const int64_t main = f.dmg.GetDamage_Main(&e, false, false, 1.0f);
  EXPECT_GT(main, int64_t{3'000'000'000});
  EXPECT_EQ(f.dmg.CalcLastDmg(static_cast<double>(main), 0, &e), main);
  // Values outside the 64-bit range stop at its ends and NaN becomes 0; a bare cast of either to
  // int64_t would be undefined behaviour.
  EXPECT_EQ(f.dmg.CalcLastDmg(1e30, 0, &e), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(RoundDamage(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(RoundDamage(-1e30), std::numeric_limits<int64_t>::min());
  EXPECT_GT(f.dmg.GetMaxCriDmg(BunkerAtk::Main), int64_t{3'000'000'000});
}

TEST(BunkerDamage, CriticalRateFollowsTheFormulaOverManyRolls) {
  Fixture f;
  f.stat.SetOption(0, 0, EOptionType::Cri, 0.15f);
  f.stat.SetOption(0, 1, EOptionType::Cri, 0.1f);
  const BunkerHitTarget e = Neutral();
  // With 20000 rolls the standard deviation of the rate is about 0.003, so the tolerance of 0.015
  // is more than four deviations wide, yet far narrower than the 0.10 between the two rates.
  constexpr int kRolls = 20000;
  int plain = 0, steam = 0;
  for (int i = 0; i < kRolls; ++i) {
    plain += f.dmg.CheckCri(&e, BunkerAtk::Main, false, 0.0f) ? 1 : 0;
    steam += f.dmg.CheckCri(&e, BunkerAtk::Main, true, 0.0f) ? 1 : 0;
  }
  EXPECT_NEAR(plain / double(kRolls), 0.20, 0.015);  // 5 % base + 15 %
  EXPECT_NEAR(steam / double(kRolls), 0.30, 0.015);  // + the steam attack's own 10 %
  // A full-HP enemy is always hit critically while the card is on.
  f.stat.ChipOps.Effects.CRI_AND_CRIDMG_PER_UP_MAX_HP_ENEMY = {true, 1.0f};
  BunkerHitTarget full = e;
  full.HpRatio = 1.0f;
  // At the ordinary 20 % rate, fifty critical hits in a row would be practically impossible, so
  // this passes only when the card forces them.
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(f.dmg.CheckCri(&full, BunkerAtk::Main, false, 0.0f));
  // With CirDmgPer 1 the card only forces the hit; 3 triples the critical factor.
  EXPECT_EQ(f.dmg.GetDamage_Main(&full, true, false, 1.0f), 156);
  f.stat.ChipOps.Effects.CRI_AND_CRIDMG_PER_UP_MAX_HP_ENEMY.Per = 3.0f;
  EXPECT_EQ(f.dmg.GetDamage_Main(&full, true, false, 1.0f), 469);  // 100 × 3.75 × 1.2 + 5 × 3.75 = 468.75
}
