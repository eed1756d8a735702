// A hero's damage hand-off: records, critical factor, distance and dungeon bonuses, the last
// step the enemy calls back, and the play-time snapshot; numbers worked out by hand.
#include <gtest/gtest.h>

#include <climits>

#include "tests/tables/table_fixture.h"
#include "battle/units/hero_damage.h"
#include "battle/values/stat_mng.h"

namespace {
constexpr int kHero = 2;

/// A player whose hero has power 100 and Mulavalue 1 on its main attack, nothing else.
struct Plain {
  StatMng_Player stat{0, nullptr};
  engine::Random random{7};
  HeroDamage dmg{stat, nullptr, kHero, random};
  HeroDmgBattle battle;
  Plain() {
    stat.SetOption(kHero, -1, EOptionType::PowerBase, 100.0f);
    stat.SetOption(kHero, 0, EOptionType::Mulavalue, 1.0f);
  }
};
}  // namespace

TEST(HeroDamage, DistanceBonusFallsFromTenPercentToMinusTen) {
  Plain p;
  const struct {
    float y;
    float per;
  } cases[] = {{0.0f, 0.1f}, {24.5f, 0.0f}, {-24.5f, 0.0f}, {49.0f, -0.1f}, {60.0f, -0.1f}};
  for (const auto& c : cases) {
    HeroDmgTarget t{c.y};
    float per = 0.0f;
    p.dmg.SetDisAtkUP(&t, false, per);
    EXPECT_NEAR(per, c.per, 1e-6f) << "y " << c.y;
    float none = 0.0f;
    p.dmg.SetDisAtkUP(&t, true, none);  // left out on request
    EXPECT_EQ(none, 0.0f);
  }
}

TEST(HeroDamage, CriticalMultipliesTheWholeDamageByOneAndAQuarter) {
  Plain p;
  HeroDmgTarget t{24.5f};  // distance bonus 0
  DmgData normal;
  p.dmg.SetAtkDmgData(0, &t, p.battle, normal, false, false);
  EXPECT_NEAR(normal.Calc(), 100.0, 1e-4);
  DmgData cri;
  p.dmg.SetAtkDmgData(0, &t, p.battle, cri, true, false);
  EXPECT_NEAR(cri.Calc(), 125.0, 1e-4);

  // Flat parts are multiplied too: CriDMG 10 with CriDMG_Per 0.15 gives c = 1.4 on (power + 10).
  p.stat.SetOption(kHero, 0, EOptionType::CriDMG, 10.0f);
  p.stat.SetOption(kHero, 0, EOptionType::CriDMG_Per, 0.15f);
  DmgData cri2;
  p.dmg.SetAtkDmgData(0, &t, p.battle, cri2, true, false);
  EXPECT_NEAR(cri2.Calc(), 1.4 * 110.0, 1e-3);
  // The largest critical damage takes the critical bonus as the record's per and CriDMG as its
  // flat part: 100 + 100 × 0.4 + 10.
  EXPECT_EQ(p.dmg.GetMaxCriDmg(0), 150);
}

TEST(HeroDamage, AreaFormReadsItsOwnKeys) {
  Plain p;
  p.stat.SetOption(kHero, 0, EOptionType::Mulavalue_Area, 0.5f);
  p.stat.SetOption(kHero, 0, EOptionType::Area_Atk_Per, 0.2f);
  p.stat.SetOption(kHero, 0, EOptionType::Area_Atk, 3.0f);
  p.stat.SetOption(kHero, 0, EOptionType::Atk_Per, 9.0f);  // direct form only
  DmgData area;
  p.dmg.SetAreaDmgData(0, nullptr, p.battle, area, false, true);
  EXPECT_NEAR(area.Calc(), 100 * 0.5 * 1.2 + 3, 1e-4);
  // Element bonus: water (3) reads keys 171 / 170.
  p.stat.SetOption(kHero, 0, EOptionType::Element, 3);
  p.stat.SetOption(kHero, 0, EOptionType::Element_Water_Atk_Per, 0.1f);
  p.stat.SetOption(kHero, 0, EOptionType::Element_Water_Atk, 2.0f);
  p.stat.SetOption(kHero, 0, EOptionType::Element_None_Atk, 50.0f);  // not this hero's element
  DmgData withEle;
  p.dmg.SetAreaDmgData(0, nullptr, p.battle, withEle, false, true);
  EXPECT_NEAR(withEle.per, 0.3f, 1e-6f);
  EXPECT_NEAR(withEle.add, 5.0f, 1e-6f);
}

TEST(HeroDamage, CriticalRollBoundaries) {
  Plain p;
  HeroDmgTarget full{0.0f, 1.0f};
  HeroDmgTarget hurt{0.0f, 0.5f};
  // A chance of 0 or less never hits, 1 or more always does.
  p.stat.SetOption(kHero, 0, EOptionType::Cri, -GameValue::USER_BASE_CRI);
  for (int i = 0; i < 200; ++i) ASSERT_FALSE(p.dmg.CheckCri(&hurt, 0));
  p.stat.SetOption(kHero, 0, EOptionType::Cri, 1.0f);
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(p.dmg.CheckCri(&hurt, 0));
  // The full-HP chip forces it whatever the chance; with CirDmgPer 1 it leaves the factor alone.
  Plain q;
  q.stat.SetOption(kHero, 0, EOptionType::Cri, -1.0f);
  q.stat.ChipOps.Effects.CRI_AND_CRIDMG_PER_UP_MAX_HP_ENEMY = {true, 1.0f};
  EXPECT_TRUE(q.dmg.CheckCri(&full, 0));
  EXPECT_FALSE(q.dmg.CheckCri(&hurt, 0));
  float mula = 1.0f, add = 0.0f;
  q.dmg.SetCirDmgData(0, &full, mula, add);
  EXPECT_FLOAT_EQ(mula, 1.25f);
  q.stat.ChipOps.Effects.CRI_AND_CRIDMG_PER_UP_MAX_HP_ENEMY.Per = 2.0f;
  mula = 1.0f;
  q.dmg.SetCirDmgData(0, &full, mula, add);
  EXPECT_FLOAT_EQ(mula, 2.5f);
  mula = 1.0f;
  q.dmg.SetCirDmgData(0, &hurt, mula, add);  // not at full HP: no multiplier
  EXPECT_FLOAT_EQ(mula, 1.25f);
}

TEST(HeroDamage, LastStepRoundsHalfToEvenAndHoldsAtLeastOne) {
  Plain p;
  const struct {
    double in;
    int atkno;
    int out;
  } cases[] = {{2.5, 0, 2}, {3.5, 0, 4}, {0.3, 0, 1}, {-5.0, 0, 1}, {2.5, -1, 2}, {0.0, -2, 1}};
  for (const auto& c : cases) EXPECT_EQ(p.dmg.CalcLastDmg(c.in, c.atkno, nullptr), c.out) << c.in << " " << c.atkno;
}

TEST(HeroDamage, LastStepSaturatesInsteadOfWrapping) {
  Plain p;
  p.stat.SetOption(kHero, 0, EOptionType::DMGLast_Per, 3.0f);
  // 1e9 × 4 is past the int range: held at its top, never negative.
  EXPECT_EQ(p.dmg.CalcLastDmg(1e9, 0, nullptr), INT_MAX);
  EXPECT_EQ(p.dmg.CalcLastDmg(1e300, -1, nullptr), INT_MAX);
  EXPECT_EQ(p.dmg.CalcLastDmg(2147483646.0, -1, nullptr), 2147483646);
  p.stat.SetOption(kHero, -1, EOptionType::PowerBase, 3e9f);
  EXPECT_EQ(p.dmg.GetMaxCriDmg(0), INT_MAX);
}

TEST(HeroDamage, LastStepStatsAndChipsByAttackNumber) {
  Plain p;
  p.stat.SetOption(kHero, 0, EOptionType::DMGLast_Per, 0.5f);
  p.stat.SetOption(kHero, 0, EOptionType::DMGLast, 10.0f);
  auto& chips = p.stat.ChipOps.Effects;
  chips.DMGLAST_PER_UP_ENEMY_HP70 = {true, 0.1f};
  chips.DMGLAST_PER_UP_DBUFF_ENEMY = {true, 0.2f};
  chips.DMGLAST_PER_UP_SPECIAL_ENEMY = {true, 0.5f};
  HeroDmgTarget boss{0.0f, 0.9f, 1, true};
  HeroDmgTarget plain{0.0f, 0.7f, 0, false};  // 0.7 is not above 0.7
  // 100 → 100 × 1.5 + 10 = 160 → × 1.1 × 1.2 × 1.5 = 316.8.
  EXPECT_EQ(p.dmg.CalcLastDmg(100.0, 0, &boss), 317);
  EXPECT_EQ(p.dmg.CalcLastDmg(100.0, 0, &plain), 160);
  // -2: only the chip factors; -1: only rounding.
  EXPECT_EQ(p.dmg.CalcLastDmg(100.0, GameValue::ATKNO_LASTCHIP_ONLY, &boss), 198);
  EXPECT_EQ(p.dmg.CalcLastDmg(100.0, -1, &boss), 100);
}

TEST(HeroDamage, DungeonBonusSteps) {
  auto td = table_test::Load({{"Datas/CardInfo", table_test::Lines({"1011,Normal,1,1,x,1,0,1,5,0,0,1,0,Atk,1,1,Add",
                                                                     "1021,Normal,1,1,x,2,0,1,5,0,0,2,0,Atk,1,1,Add",
                                                                     "1031,Normal,1,1,x,3,0,1,5,0,0,3,0,Atk,1,1,Add"})}});
  StatMng_Player stat(0, td.get());
  engine::Random random(1);
  HeroDamage dmg(stat, td.get(), kHero, random);
  stat.SetOption(kHero, 0, EOptionType::Element, 3);
  stat.SetOption(1, 0, EOptionType::Element, 3);
  stat.SetOption(kHero, 0, EOptionType::Atk_Per_ElementOverlap, 0.5f);
  stat.SetOption(kHero, 0, EOptionType::Atk_Per_Middle, 0.25f);
  stat.SetOption(kHero, 0, EOptionType::Atk_Per_OtherCard, 0.01f);
  stat.SetOption(kHero, 0, EOptionType::Atk_Per_AtkCnt, 0.1f);
  stat.SetOption(kHero, 0, EOptionType::Atk_Per_KillCnt, 0.2f);
  stat.SetOption(kHero, 0, EOptionType::Atk_Per_LVUP, 0.001f);
  stat.SetOption(kHero, 0, EOptionType::Atk_Per_BunkerHPKeep, 1.0f);
  stat.SetCardCnt(1011);
  stat.SetCardCnt(1011);
  stat.SetCardCnt(1021);  // own card: not counted
  stat.SetCardCnt(1031);  // hero 3 is not on the map

  HeroDmgBattle b;
  float outside = 0.0f;
  dmg.SetDungeonBuffAtkUP(0, b, outside);
  EXPECT_EQ(outside, 0.0f);  // nothing outside the dungeon

  b.isDungeon = true;
  b.unitKinds = {1, 2};
  b.unitElements = {EElement::Water, EElement::Water};
  b.selfIndex = 1;
  // The attack-count bonus steps at 3, 6, 9 started cool times.
  const struct {
    int atkCnt;
    float step;
  } steps[] = {{0, 0.0f}, {2, 0.0f}, {3, 0.1f}, {5, 0.1f}, {6, 0.2f}, {9, 0.3f}};
  for (const auto& s : steps) {
    b.coolTimeCnt = s.atkCnt;
    float per = 0.0f;
    dmg.SetDungeonBuffAtkUP(0, b, per);
    EXPECT_NEAR(per, 0.5f + 0.02f + s.step, 1e-6f) << s.atkCnt;
  }
  b.coolTimeCnt = 0;
  b.selfIndex = 2;  // middle place
  b.killCnt = 31;   // two steps of 15
  b.stageLV = 15;   // 14 level-ups and the HP-keep bonus
  float per = 0.0f;
  dmg.SetDungeonBuffAtkUP(0, b, per);
  EXPECT_NEAR(per, 0.5f + 0.25f + 0.02f + 0.4f + 0.014f + 1.0f, 1e-5f);
  b.bunkerHPHalfDown = true;
  per = 0.0f;
  dmg.SetDungeonBuffAtkUP(0, b, per);
  EXPECT_NEAR(per, 0.5f + 0.25f + 0.02f + 0.4f + 0.014f, 1e-5f);
}

TEST(HeroDamage, ConditionChipsJoinTheRecord) {
  Plain p;
  auto& chips = p.stat.ChipOps.Effects;
  chips.ALL_ATK_PER_UP_UNIT_CNT = {true, 0.05f};
  chips.ALL_ATK_PER_UP_NEAR_BUNKER = {true, 0.3f};
  chips.ALL_ATK_PER_UP_BUNKER_HP30 = {true, 0.4f};
  p.battle.unitCnt = 3;
  p.battle.bunkerHpRatio = 0.2f;
  HeroDmgTarget nearBunker{-7.0f};
  DmgData d;
  p.dmg.SetAtkDmgData(0, &nearBunker, p.battle, d, false, false);
  const float dis = GameValue::Get_Dis_AtkPer(7.0f);
  EXPECT_NEAR(d.per, 0.15f + 0.3f + 0.4f + dis, 1e-5f);
  // Without the distance bonus the near-bunker chip goes with it.
  DmgData noDis;
  p.dmg.SetAtkDmgData(0, &nearBunker, p.battle, noDis, false, true);
  EXPECT_NEAR(noDis.per, 0.15f + 0.4f, 1e-5f);
}

TEST(HeroDamage, SnapshotHoldsBothForms) {
  Plain p;
  p.stat.SetOption(kHero, 0, EOptionType::Mulavalue_Area, 0.5f);
  p.stat.SetOption(kHero, 0, EOptionType::Atk, 4.0f);
  const auto snap = p.dmg.BuildPlayDmg(0, p.battle);
  EXPECT_FLOAT_EQ(snap[0], 100.0f);
  EXPECT_FLOAT_EQ(snap[1], 1.0f);
  EXPECT_FLOAT_EQ(snap[3], 4.0f);
  EXPECT_FLOAT_EQ(snap[4], 100.0f);
  EXPECT_FLOAT_EQ(snap[5], 0.5f);
  EXPECT_FLOAT_EQ(snap[7], 0.0f);
}
