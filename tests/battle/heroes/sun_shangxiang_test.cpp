// Sun Shangxiang on the real map: a volley through her real animations (0.65 s before the first
// shot, then one shot per attack animation), Zhuge Liang doubling its shots when asked once per
// volley, marks for more targets than enemies aiming at nothing, marks reused while looping and
// played out at the volley's end, and the burn tried before a damage the enemy refuses.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/effects/o_eff_sun_shangxiang_aming.h"
#include "battle/heroes/sun_shangxiang/o_unit_sun_shangxiang.h"
#include "battle/heroes/zhuge_liang/o_unit_zhuge_liang.h"
#include "hero_field.h"

using engine::Vec3;
using hero_test::HeroField;
using table_test::Lines;
using Atk = OUnit_SunShangxiang::AtkName;
using EState = OUnit::EState;

namespace {
constexpr int kSun = 9;
constexpr int kZhuge = 2;
constexpr int A(Atk a) { return static_cast<int>(a); }

std::map<std::string, std::string> Tables() {
  return {
      {"Datas/UnitInfo", Lines({"9,Unit,1059,1109,Sun_Shangxiang_Base,UI/Unit/Icon_Sun_Shangxiang,2009,1,0,1",
                                "2,Unit,1052,1102,Zhuge_Liang_Base,UI/Unit/Icon_Zhuge_Liang,1029,1,0,1"})},
      {"Datas/EnemyInfo", Lines({"1001,1,1,None,Normal,Top,Near,Land,Normal,0,0,100000,10,1.0,1.5,1.2,"})},
      {"Datas/BuffInfo", Lines({"9,EleDMG_Fire,1,2,1.0,4,1,0.03,0,0"})},
  };
}

// Power 100, multiplier 1, never critical, three shots a volley, cool time 5 s.
void PlainSun(StatMng_Player& s) {
  s.SetOption(kSun, -1, EOptionType::PowerBase, 100.0f);
  s.SetOption(kSun, -1, EOptionType::Cri, -GameValue::USER_BASE_CRI);
  s.SetOption(kSun, 0, EOptionType::Mulavalue, 1.0f);
  s.SetOption(kSun, 0, EOptionType::Atk_Dis_Base, 30.0f);
  s.SetOption(kSun, 0, EOptionType::CoolTimeBase, 5.0f);
  s.SetOption(kSun, 0, EOptionType::Add, 3.0f);
}

/// Times at which an enemy's HP dropped.
std::vector<float> DropTimes(HeroField& f, const OEnemy& e, int frames) {
  std::vector<float> out;
  float last = e.HP;
  for (int i = 0; i < frames; ++i) {
    f.Step();
    if (e.HP < last) out.push_back(f.Now());
    last = e.HP;
  }
  return out;
}

int PlayingMarks(HeroField& f) {
  int n = 0;
  for (OEff_Sun_Shangxiang_Aming* m : f.engine.FindObjectsOfType<OEff_Sun_Shangxiang_Aming>()) n += m->IsPlay ? 1 : 0;
  return n;
}
}  // namespace

TEST(SunShangxiang, AVolleyWaitsThenShootsOncePerAttackAnimationAndZhugeLiangDoublesIt) {
  for (const bool zhuge : {false, true}) {
    HeroField f(Tables());
    PlainSun(*f.stat);
    if (zhuge) {
      f.stat->UseSubAtk(kZhuge, static_cast<int>(OUnit_ZhugeLiang::AtkName::Unit_SunShangxiang));
      f.stat->SetOption(kZhuge, static_cast<int>(OUnit_ZhugeLiang::AtkName::Unit_SunShangxiang), EOptionType::StartBase, 2.0f);
      f.stat->SetOption(kZhuge, 0, EOptionType::CastingBase, 30.0f);
      f.stat->SetOption(kZhuge, 0, EOptionType::AreaBase, 4.0f);
    }
    auto* sun = dynamic_cast<OUnit_SunShangxiang*>(f.AddHero(kSun));
    ASSERT_NE(sun, nullptr);
    OEnemy* e = f.Spawn(1001, {0.0f, 15.0f, 0.0f});
    ASSERT_NE(e, nullptr);
    if (zhuge) {
      auto* z = dynamic_cast<OUnit_ZhugeLiang*>(f.AddHero(kZhuge));
      ASSERT_NE(z, nullptr);
      z->CoolTime.Init(100.0f);
      ASSERT_NE(z->StartAtk_Main_Field(e->GetPosition()), nullptr);
    }
    ASSERT_TRUE(f.StepUntil([&] { return sun->State == EState::attack_start; }, 60));
    const float start = f.Now();
    const std::vector<float> shots = DropTimes(f, *e, 360);
    ASSERT_EQ(shots.size(), zhuge ? 6u : 3u);
    // attack_start (0.35 s), 0.65 s of aim, then the attack's event 0.4 s in.
    EXPECT_NEAR(shots[0] - start, 0.35f + 0.65f + 0.4f, 3.0f / 60.0f);
    // Later shots follow one attack animation (0.8 s) after another.
    for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], 0.8f, 3.0f / 60.0f);
    // The last attack animation, then attack_end, then idle with the aim dropped.
    ASSERT_TRUE(f.StepUntil([&] { return sun->State == EState::idle; }, 60));
    EXPECT_TRUE(sun->Targets.empty());
  }
}

TEST(SunShangxiang, MarksForMoreTargetsThanEnemiesAimAtNothingAndAreReusedWhileLooping) {
  HeroField f(Tables());
  PlainSun(*f.stat);
  f.stat->SetOption(kSun, A(Atk::Main_Add), EOptionType::Add, 2.0f);  // three targets a shot
  auto* sun = dynamic_cast<OUnit_SunShangxiang*>(f.AddHero(kSun));
  ASSERT_NE(sun, nullptr);
  EXPECT_FALSE(sun->Search_Target(3).has_value());  // nobody on the field
  OEnemy* e = f.Spawn(1001, {0.0f, 15.0f, 0.0f});
  ASSERT_TRUE(f.StepUntil([&] { return sun->State == EState::attack_idle; }, 120));
  ASSERT_EQ(sun->Targets.size(), 3u);
  EXPECT_EQ(sun->Targets[0]->Target(), e);
  EXPECT_EQ(sun->Targets[1]->Target(), nullptr);
  EXPECT_EQ(sun->Targets[2]->Target(), nullptr);
  std::vector<OEff_Sun_Shangxiang_Aming*> marks;
  for (const auto& t : sun->Targets) marks.push_back(t->Aming());
  for (OEff_Sun_Shangxiang_Aming* m : marks) ASSERT_NE(m, nullptr);
  EXPECT_EQ(PlayingMarks(f), 3);
  // One hit per shot on the one enemy; the same marks aim again after each shot.
  const std::vector<float> shots = DropTimes(f, *e, 150);
  EXPECT_EQ(shots.size(), 2u);
  ASSERT_EQ(sun->Targets.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(sun->Targets[i]->Aming(), marks[i]);
  // At the volley's end the marks play out their cycle (0.8 s), then leave the field.
  ASSERT_TRUE(f.StepUntil([&] { return sun->State == EState::attack_end; }, 120));
  EXPECT_TRUE(marks[0]->IsEndPlay());
  EXPECT_EQ(marks[0]->GetTarget(), nullptr);
  EXPECT_EQ(PlayingMarks(f), 3);
  f.Step(50);
  EXPECT_EQ(PlayingMarks(f), 0);
}

TEST(SunShangxiang, TheBurnIsTriedBeforeADamageTheEnemyRefuses) {
  HeroField f(Tables());
  PlainSun(*f.stat);
  f.stat->SetOption(kSun, 0, EOptionType::Use_Buff, 9.0f);
  auto* sun = dynamic_cast<OUnit_SunShangxiang*>(f.AddHero(kSun));
  ASSERT_NE(sun, nullptr);
  sun->CoolTime.Init(100.0f);
  OEnemy* e = f.Spawn(1001, {0.0f, 15.0f, 0.0f});
  f.Step(30);
  f.map->IsBattlePlay = [] { return false; };  // every damage is refused now
  sun->OnTrigger_Main(nullptr, e);
  EXPECT_FLOAT_EQ(e->HP, e->MaxHP);
  EXPECT_TRUE(e->IsBuff(EBuffType::EleDMG_Fire));
  f.map->IsBattlePlay = nullptr;
  // Already burning: not burned again; the damage lands this time.
  const BuffInfo* burn = e->GetBuff(EBuffType::EleDMG_Fire);
  ASSERT_NE(burn, nullptr);
  const float left = burn->Time;
  f.Step();
  sun->OnTrigger_Main(nullptr, e);
  EXPECT_LT(e->HP, e->MaxHP);
  EXPECT_LT(e->GetBuff(EBuffType::EleDMG_Fire)->Time, left);
}
