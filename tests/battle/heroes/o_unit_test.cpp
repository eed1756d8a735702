// The hero base on the real map, stepped frame by frame: a hero in its slot finds the nearest
// target, attacks on its cool time, its shots hit for the hand-worked damage (critical
// boundaries, saturation), its timers and gauges, and the active skill whose gauge fills.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "hero_field.h"

using engine::Vec3;
using hero_test::HeroField;
using table_test::Lines;
using EState = OUnit::EState;

namespace {
constexpr int kZhuge = 2;
constexpr float kDt = HeroField::kDt;

// Enemies that stand still (direction 0) with 1000 HP; 1002 is an elite.
std::map<std::string, std::string> Tables(const char* activeSkillCard = "1028") {
  const std::string unit = std::string("2,Unit,1002,1102,Zhuge_Liang_Base,UI/Unit/Icon_Zhuge_Liang,1029,1,") +
                           activeSkillCard + ",1";
  return {
      {"Datas/UnitInfo", Lines({unit.c_str()})},
      {"Datas/CardInfo", Lines({"1028,ActiveSkill,1,1,x,2,1,1,0,0,1,2,1000,CoolTimeBase,5,1,Add",
                                "1029,ActiveSkill,1,1,x,2,1,1,100,0,1,2,1000,Active,2,1,Add"})},
      {"Datas/EnemyInfo", Lines({"1001,1,1,None,Normal,Top,Near,Land,Normal,0,0,1000,10,1.0,1.5,1.2,",
                                 "1002,1,1,None,Elite,Top,Near,Land,Normal,0,0,1000,10,1.0,1.5,1.2,"})},
      {"Datas/BuffInfo", Lines({"3,Slow,1,2,1.0,30,0,0.3,0,0.6", "2,AtkDown,1,2,1.0,10,0,0.2,3,0"})},
  };
}

// The plain stats, never critical on the main attack.
void PlainHero(StatMng_Player& s) {
  hero_test::SetPlainStats(s, kZhuge);
  s.SetOption(kZhuge, 0, EOptionType::Cri, -GameValue::USER_BASE_CRI);
}

/// Every drop of an enemy's HP with its time, frame by frame.
struct HpLog {
  std::vector<float> drops;
  std::vector<float> times;
  float last;
  explicit HpLog(const OEnemy& e) : last(e.HP) {}
  void Take(const OEnemy& e, float now) {
    if (e.HP < last) {
      drops.push_back(last - e.HP);
      times.push_back(now);
    }
    last = e.HP;
  }
};

HpLog Watch(HeroField& f, OEnemy& e, float seconds) {
  HpLog log(e);
  const int frames = static_cast<int>(std::lround(seconds / kDt));
  for (int i = 0; i < frames; ++i) {
    f.Step();
    log.Take(e, f.Now());
  }
  return log;
}
}  // namespace

TEST(OUnit, StandsInItsSlotFindsTheTargetAttacksOnCoolTimeAndItsShotsHit) {
  HeroField f(Tables());
  PlainHero(*f.stat);
  OUnit* hero = f.AddHero(kZhuge);
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->GetUnitIdx(), kZhuge);
  EXPECT_EQ(f.slot.unit, hero);
  // Slot 0 lies at 135° from the bunker: lower left.
  EXPECT_LT(hero->GetPosition().x, 0.0f);
  EXPECT_LT(hero->GetPosition().y, 0.0f);

  // Nothing in range: the hero waits in idle.
  f.Step(30);
  EXPECT_EQ(hero->State, EState::idle);
  EXPECT_EQ(hero->CoolTimeCnt, 0);

  // Two enemies in range: the one nearer the bunker comes first in the map's order once the map
  // has sorted its list (after a frame; the hero's cool time holds it until then).
  hero->SetCoolTime(0.05f);
  OEnemy* far = f.Spawn(1001, {-3.0f, 24.5f, 0.0f});
  OEnemy* near = f.Spawn(1001, {3.0f, 24.5f - 4.0f, 0.0f});
  ASSERT_NE(far, nullptr);
  ASSERT_NE(near, nullptr);
  ASSERT_TRUE(f.StepUntil([&] { return hero->State == EState::attack; }, 10));
  hero->CoolTimeCnt = 0;
  EXPECT_EQ(hero->Target, near);
  // A target to the right turns the skeleton round.
  ASSERT_NE(hero->Spine.Get(), nullptr);
  EXPECT_TRUE(hero->Spine->FlipX());

  // The "attack" event of the animation (0.4 s in) starts the cool time and the casting time.
  const float atkStart = f.Now();
  ASSERT_TRUE(f.StepUntil([&] { return hero->CoolTimeCnt == 1; }, 60));
  EXPECT_NEAR(f.Now() - atkStart, 0.4f, 2.5f * kDt);
  EXPECT_FLOAT_EQ(hero->CoolTime.Max, 1.0f);
  EXPECT_FLOAT_EQ(hero->CastingTime.Max, 1.0f);
  // The cool time stands still while the casting time runs.
  f.Step(30);
  EXPECT_FLOAT_EQ(hero->CoolTime.Now, 1.0f);
  EXPECT_GT(f.slot.gauge, 0.4f);

  // The weapon lands, the field strikes every 0.3 s for 100 (distance bonus 0 at |y| = 24.5 ...
  // the near enemy stands 4 lower: +10 % - 20 % × 20.5 / 49).
  HpLog log = Watch(f, *near, 3.0f);
  ASSERT_GE(log.drops.size(), 3u);
  const float per = GameValue::Get_Dis_AtkPer(20.5f);
  const float expect = std::nearbyint(100.0f * (1.0f + per));
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(log.drops[i], expect) << i;
  EXPECT_NEAR(log.times[1] - log.times[0], 0.3f, 1.5f * kDt);
  EXPECT_NEAR(log.times[2] - log.times[1], 0.3f, 1.5f * kDt);
  EXPECT_FLOAT_EQ(far->HP, far->MaxHP);  // one weapon per volley: the other enemy is untouched
  // The second attack waited for the casting time and then the whole cool time.
  EXPECT_EQ(hero->CoolTimeCnt, 2);
}

struct CriCase {
  const char* name;
  float cri;     ///< Cri stat of the main attack (the base chance 0.05 is added)
  float criPer;  ///< CriDMG_Per
  float hit;     ///< damage of one field hit
};

class OUnitCritical : public ::testing::TestWithParam<CriCase> {};

TEST_P(OUnitCritical, FieldHitsAtTheCriticalBoundaries) {
  const CriCase& c = GetParam();
  HeroField f(Tables());
  PlainHero(*f.stat);
  f.stat->SetOption(kZhuge, 0, EOptionType::Cri, c.cri);
  f.stat->SetOption(kZhuge, 0, EOptionType::CriDMG_Per, c.criPer);
  OUnit* hero = f.AddHero(kZhuge);
  ASSERT_NE(hero, nullptr);
  OEnemy* e = f.Spawn(1001, {2.0f, 24.5f, 0.0f});
  ASSERT_NE(e, nullptr);
  HpLog log = Watch(f, *e, 2.5f);
  ASSERT_GE(log.drops.size(), 3u);
  for (float d : log.drops) EXPECT_FLOAT_EQ(d, c.hit);
}

INSTANTIATE_TEST_SUITE_P(Chances, OUnitCritical,
                         ::testing::Values(CriCase{"Never", -0.05f, 0.0f, 100.0f},
                                           CriCase{"BelowZeroNever", -0.5f, 0.0f, 100.0f},
                                           CriCase{"Always", 0.95f, 0.0f, 125.0f},
                                           CriCase{"AlwaysWithBonus", 1.0f, 0.25f, 150.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OUnit, HandOffSaturatesHugeDamage) {
  HeroField f(Tables());
  PlainHero(*f.stat);
  f.stat->SetOption(kZhuge, -1, EOptionType::PowerBase, 5e12f);
  OUnit* hero = f.AddHero(kZhuge);
  OEnemy* e = f.Spawn(1001, {2.0f, 24.5f, 0.0f});
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(e, nullptr);
  // The last step holds the number at the top of the int range; it never wraps negative.
  EXPECT_EQ(hero->CalcLastDmg(5e12f, 0, e), INT_MAX);
  EXPECT_EQ(hero->CalcLastDmg(0.3f, 0, e), 1);
  EXPECT_EQ(hero->GetMaxCriDmg(0, e), INT_MAX);
  // The first field hit kills instead of healing.
  ASSERT_TRUE(f.StepUntil([&] { return e->IsDie() || !e->IsPlay; }, 400));
}

TEST(OUnit, TimersAndCounts) {
  HeroField f(Tables());
  PlainHero(*f.stat);
  OUnit* hero = f.AddHero(kZhuge);
  ASSERT_NE(hero, nullptr);
  // A cool time below 0.1 s starts at 0.1 s; each start is counted.
  hero->SetCoolTime(0.01f);
  EXPECT_FLOAT_EQ(hero->CoolTime.Max, OUnit::COOLTIME_MIN);
  EXPECT_EQ(hero->CoolTimeCnt, 1);
  hero->SetCoolTime(2.0f);
  hero->AddCoolTime(5.0f);
  EXPECT_FLOAT_EQ(hero->CoolTime.Now, 2.0f);  // never above Max
  hero->MulCoolTime(-1.0f);
  EXPECT_FLOAT_EQ(hero->CoolTime.Now, 0.0f);  // never below 0
  hero->AddCoolTime(1.0f);
  EXPECT_FLOAT_EQ(hero->CoolTime.Now, 0.0f);  // nothing once it has run out
  hero->SetCoolTime(2.0f);
  hero->AddCoolTime_Ratio(-0.25f);
  EXPECT_FLOAT_EQ(hero->CoolTime.Now, 1.5f);

  // A frame in which the casting time ends with 0.05 s to spare counts the cool time down by 0.05.
  hero->SetCoolTime(1.0f);
  hero->SetCastingTime(0.2f);
  hero->Proc(0.25f, 0.0f);
  EXPECT_NEAR(hero->CoolTime.Now, 0.95f, 1e-5f);

  // Counts go to the nearest integer, halves to even.
  f.stat->SetOption(kZhuge, 5, EOptionType::Add, 2.5f);
  f.stat->SetOption(kZhuge, 6, EOptionType::Add, 3.5f);
  EXPECT_EQ(hero->GetCnt(5, 1), 3);
  EXPECT_EQ(hero->GetCnt(6, 1), 5);
  // Outside a dungeon battle the dungeon factor is exactly 1.
  EXPECT_EQ(hero->GetDungeonBuffCoolTimeMul(0), 1.0f);
  EXPECT_FLOAT_EQ(hero->GetCoolTime(0, true), 1.0f);
  f.stat->SetOption(kZhuge, 0, EOptionType::CoolTime_Acc_Per, 1.0f);
  EXPECT_FLOAT_EQ(hero->GetCoolTime(0, true), 0.5f);
  EXPECT_FLOAT_EQ(hero->GetCoolTime(0, false), 1.0f);
}

TEST(OUnit, ActiveSkillFiresWhenItsGaugeIsFull) {
  HeroField f(Tables("1028"));
  PlainHero(*f.stat);
  OUnit* hero = f.AddHero(kZhuge);
  ASSERT_NE(hero, nullptr);
  // The skill's card supplies its cool time under attack 1000.
  ASSERT_EQ(f.pickedCards, std::vector<int>{1028});
  ASSERT_TRUE(hero->HasActiveSkill());
  EXPECT_FLOAT_EQ(hero->ActiveSkillTime.Max, 5.0f);
  EXPECT_FALSE(hero->IsReadyActiveSkill());

  f.Step(150);  // 2.5 s: half full
  EXPECT_NEAR(f.slot.activeGauge, 0.5f, 0.02f);
  EXPECT_TRUE(f.slot.activeStates.empty());
  ASSERT_TRUE(f.StepUntil([&] { return hero->IsReadyActiveSkill(); }, 200));
  f.Step();
  EXPECT_FLOAT_EQ(f.slot.activeGauge, 1.0f);
  EXPECT_EQ(f.slot.activeStates, std::vector<int>{1});

  // The player confirms: the skill runs and its cool time starts again.
  hero->StartActiveSkill();
  EXPECT_FALSE(hero->IsReadyActiveSkill());
  f.Step();
  EXPECT_LT(f.slot.activeGauge, 0.05f);
}

TEST(OUnit, APlayCardInTheSkillSlotIsNotPickedAgain) {
  // Our tables give the kind's play card (which brings the hero) as its skill card too: picking it
  // from the hero's own set-up would load the hero again and again.
  HeroField f(Tables("1029"));
  PlainHero(*f.stat);
  OUnit* hero = f.AddHero(kZhuge);
  ASSERT_NE(hero, nullptr);
  EXPECT_TRUE(f.pickedCards.empty());
  EXPECT_EQ(f.map->UnitCnt(0), 1);
}

TEST(OUnit, EndedBattleFreezesTheHero) {
  HeroField f(Tables());
  PlainHero(*f.stat);
  bool ended = false;
  f.unitHooks->IsEnd = [&] { return ended; };
  OUnit* hero = f.AddHero(kZhuge);
  f.Spawn(1001, {2.0f, 24.5f, 0.0f});
  ASSERT_TRUE(f.StepUntil([&] { return hero->State == EState::attack; }, 10));
  ended = true;
  const float track = hero->Spine->TrackTime(0);
  f.Step(60);
  EXPECT_EQ(hero->CoolTimeCnt, 0);
  EXPECT_FLOAT_EQ(hero->Spine->TrackTime(0), track);
}

TEST(OUnit, ClickShowsTheAttackRange) {
  HeroField f(Tables());
  PlainHero(*f.stat);
  OUnit* hero = f.AddHero(kZhuge);
  hero->OnClick();
  EXPECT_TRUE(f.map->GetAreaView().active);
  EXPECT_FLOAT_EQ(f.map->GetAreaView().radius, 30.0f);
  f.Step(static_cast<int>(2.6f / kDt));
  EXPECT_FALSE(f.map->GetAreaView().active);
}

TEST(OUnit, EveryHeroKindOfTheTablesHasItsTemplate) {
  HeroField f({{"Datas/UnitInfo", hero_test::ShippedLines("UnitInfo")}});
  f.map->SetUnitMaxCnt(12);
  int loaded = 0;
  for (const TUnitInfoData* info : f.td->Get_TUnitInfos()) {
    if (info->Unit == 0) continue;  // the bunker
    OUnit* hero = f.AddHero(info->Unit);
    ASSERT_NE(hero, nullptr) << info->Unit;
    EXPECT_EQ(hero->GetUnitIdx(), info->Unit);
    EXPECT_EQ(hero->TUnit, info);
    ASSERT_NE(hero->Spine.Get(), nullptr);
    EXPECT_TRUE(hero->Spine->HasAnimation("attack"));
    ++loaded;
  }
  EXPECT_EQ(loaded, 11);
  f.Step(10);
  for (OUnit* u : f.map->GetAllUnits(0)) EXPECT_EQ(u->State, EState::idle);
}
