// Zhao Yun on the real map: the ricochet rule (nearest beyond the distance, else the farthest
// within, never a passed enemy), an arrow's legs, return and rest, the retarget without a spent
// reflection when the chased enemy ends first, small arrows that never strike their source and
// never return, per-enemy timers restarted rather than doubled and ended by the enemy's end, and
// the dust of Lu Bu's size with no Lu Bu on the field.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/effects/o_eff_timer.h"
#include "battle/effects/o_eff_zhao_yun_atk.h"
#include "battle/heroes/zhao_yun/o_unit_zhao_yun.h"
#include "engine/core/object.h"
#include "hero_field.h"

using engine::Vec3;
using hero_test::HeroField;
using table_test::Lines;
using Atk = OUnit_ZhaoYun::AtkName;
using EState = OUnit::EState;

namespace {
constexpr int kZhaoYun = 3;
constexpr int A(Atk a) { return static_cast<int>(a); }

std::map<std::string, std::string> Tables() {
  return {
      {"Datas/UnitInfo", Lines({"3,Unit,1053,1103,Zhao_Yun_Base,UI/Unit/Icon_Zhao_Yun,2003,1,0,1"})},
      {"Datas/EnemyInfo", Lines({"1001,1,1,None,Normal,Top,Near,Land,Normal,0,0,1000,10,1.0,1.5,1.2,"})},
  };
}

// Power 100, multiplier 1, never critical; arrows at speed 20 living 5 s, no ricochet yet.
void PlainZhaoYun(StatMng_Player& s) {
  s.SetOption(kZhaoYun, -1, EOptionType::PowerBase, 100.0f);
  s.SetOption(kZhaoYun, -1, EOptionType::Cri, -GameValue::USER_BASE_CRI);
  for (int atk : {0, 4}) s.SetOption(kZhaoYun, atk, EOptionType::Mulavalue, 1.0f);
  s.SetOption(kZhaoYun, 0, EOptionType::Atk_Dis_Base, 30.0f);
  s.SetOption(kZhaoYun, 0, EOptionType::SpeedBase, 20.0f);
  s.SetOption(kZhaoYun, 0, EOptionType::CastingBase, 5.0f);
  s.SetOption(kZhaoYun, 0, EOptionType::CoolTimeBase, 1.0f);
  s.SetOption(kZhaoYun, 0, EOptionType::Move_Dis_Base, 3.0f);
}

OUnit_ZhaoYun* AddZhaoYun(HeroField& f) {
  auto* z = dynamic_cast<OUnit_ZhaoYun*>(f.AddHero(kZhaoYun));
  if (z != nullptr) z->CoolTime.Init(100.0f);  // only the arrows launched by the test
  return z;
}

std::vector<OEff_ZhaoYun_Atk*> Playing(HeroField& f, EEffName name) {
  std::vector<OEff_ZhaoYun_Atk*> out;
  for (OEff_ZhaoYun_Atk* a : f.engine.FindObjectsOfType<OEff_ZhaoYun_Atk>()) {
    if (a->IsPlay && a->EffName == name) out.push_back(a);
  }
  return out;
}

bool Hit(const OEnemy* e) { return e->HP < e->MaxHP; }
}  // namespace

TEST(ZhaoYun, RicochetGoesToTheNearestBeyondTheDistanceElseTheFarthestWithin) {
  HeroField f(Tables());
  PlainZhaoYun(*f.stat);
  OUnit_ZhaoYun* z = AddZhaoYun(f);
  ASSERT_NE(z, nullptr);
  const Vec3 from{0.0f, 15.0f, 0.0f};
  EXPECT_EQ(z->Get_ArrowTarget(from, 4.0f, nullptr, false), nullptr);  // nobody on the field
  OEnemy* e2 = f.Spawn(1001, from + Vec3{2.0f, 0.0f, 0.0f});
  OEnemy* e5 = f.Spawn(1001, from + Vec3{-5.0f, 0.0f, 0.0f});
  OEnemy* e9 = f.Spawn(1001, from + Vec3{9.0f, 0.0f, 0.0f});
  f.Step();
  struct Case {
    float dis;
    std::vector<BattleObjBase*> passed;
    OEnemy* want;
  };
  for (const Case& c : {Case{4.0f, {}, e5}, Case{1.0f, {}, e2}, Case{10.0f, {}, e9}, Case{4.0f, {e5}, e9},
                        Case{10.0f, {e9}, e5}, Case{4.0f, {e2, e5, e9}, nullptr}}) {
    EXPECT_EQ(z->Get_ArrowTarget(from, c.dis, &c.passed, false), c.want) << c.dis << " " << c.passed.size();
  }
}

TEST(ZhaoYun, NoEnemyInRangeMeansNoArrowAndNoCoolTime) {
  HeroField f(Tables());
  PlainZhaoYun(*f.stat);
  OUnit_ZhaoYun* z = AddZhaoYun(f);
  ASSERT_NE(z, nullptr);
  z->CoolTime.Init(0.0f);
  z->StateChange(EState::attack, 0.0f, 0.0f);
  z->StartActiveAtk();
  EXPECT_TRUE(Playing(f, EEffName::Zhao_Yun_Atk).empty());
  EXPECT_FALSE(z->CoolTime.IsPlay());
}

TEST(ZhaoYun, ArrowRicochetsByTheRuleThenReturnsAndRests) {
  HeroField f(Tables());
  PlainZhaoYun(*f.stat);
  f.stat->SetOption(kZhaoYun, 0, EOptionType::Reflection, 1.0f);  // two legs
  OUnit_ZhaoYun* z = AddZhaoYun(f);
  ASSERT_NE(z, nullptr);
  const Vec3 hero = z->GetAtkPosition();
  OEnemy* first = f.Spawn(1001, hero + Vec3{0.0f, 8.0f, 0.0f});
  OEnemy* within = f.Spawn(1001, hero + Vec3{2.0f, 8.0f, 0.0f});   // inside the ricochet distance
  OEnemy* beyond = f.Spawn(1001, hero + Vec3{-6.0f, 8.0f, 0.0f});  // the nearest beyond it
  f.Step(30);
  OEff_ZhaoYun_Atk* arrow = z->StartAtk_Main(first);
  ASSERT_NE(arrow, nullptr);
  ASSERT_TRUE(f.StepUntil([&] { return Hit(beyond); }, 120));
  EXPECT_TRUE(Hit(first));
  EXPECT_FALSE(Hit(within));
  // Back to the hero, where it rests: no trigger, no speed, the weapon hidden, still in play.
  ASSERT_TRUE(f.StepUntil([&] { return arrow->GetSpeed() == 0.0f; }, 120));
  EXPECT_LT(engine::Vec3::Distance(arrow->GetPosition(), z->GetOffsetPosition()), 1.0f);
  EXPECT_FALSE(arrow->TriggerCB);
  ASSERT_NE(arrow->Weapon.Get(), nullptr);
  EXPECT_FALSE(arrow->Weapon->ActiveSelf());
  EXPECT_TRUE(arrow->IsPlay);
  EXPECT_EQ(arrow->GetReflection(), 0);
  EXPECT_FALSE(Hit(within));
  ASSERT_TRUE(f.StepUntil([&] { return !arrow->IsPlay; }, 400));  // its lifetime of 5 s
}

TEST(ZhaoYun, AChasedEnemyThatEndsFirstTurnsTheArrowWithoutSpendingAReflection) {
  HeroField f(Tables());
  PlainZhaoYun(*f.stat);
  OUnit_ZhaoYun* z = AddZhaoYun(f);
  ASSERT_NE(z, nullptr);
  const Vec3 hero = z->GetAtkPosition();
  OEnemy* chased = f.Spawn(1001, hero + Vec3{0.0f, 14.0f, 0.0f});
  OEnemy* other = f.Spawn(1001, hero + Vec3{8.0f, 14.0f, 0.0f});
  OEnemy* touched = f.Spawn(1001, hero + Vec3{-8.0f, 14.0f, 0.0f});
  f.Step(30);
  OEff_ZhaoYun_Atk* arrow = z->StartAtk_Main(chased);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->GetMoveTarget(), chased);
  f.Step(5);
  chased->Remove();
  EXPECT_NE(arrow->GetMoveTarget(), nullptr);
  EXPECT_EQ(arrow->GetReflection(), 1);  // none spent
  OEnemy* next = arrow->GetMoveTarget();
  EXPECT_TRUE(next == other || next == touched);
  ASSERT_TRUE(f.StepUntil([&] { return Hit(next); }, 120));
  // Touched first, the chased enemy's later end tells nothing: the leg keeps its point.
  EXPECT_EQ(arrow->GetMoveTarget(), nullptr);
  const Vec3 point = arrow->Position;
  next->Remove();
  EXPECT_EQ(arrow->GetReflection(), 1);
  EXPECT_FLOAT_EQ(arrow->Position.x, point.x);
  EXPECT_FLOAT_EQ(arrow->Position.y, point.y);
}

TEST(ZhaoYun, SmallArrowsFromTheFirstTwoHitsNeverStrikeTheirSourceAndNeverReturn) {
  HeroField f(Tables());
  PlainZhaoYun(*f.stat);
  f.stat->SetOption(kZhaoYun, 0, EOptionType::Reflection, 3.0f);
  f.stat->UseSubAtk(kZhaoYun, A(Atk::Sub));
  f.stat->SetOption(kZhaoYun, A(Atk::Sub), EOptionType::Add, 2.0f);
  f.stat->SetOption(kZhaoYun, A(Atk::Sub), EOptionType::SpeedBase, 20.0f);
  f.stat->SetOption(kZhaoYun, A(Atk::Sub), EOptionType::CastingBase, 3.0f);
  f.stat->SetOption(kZhaoYun, A(Atk::Sub), EOptionType::AreaBase, 1.0f);
  f.stat->SetOption(kZhaoYun, A(Atk::Sub), EOptionType::Move_Dis_Base, 30.0f);
  OUnit_ZhaoYun* z = AddZhaoYun(f);
  ASSERT_NE(z, nullptr);
  const Vec3 hero = z->GetAtkPosition();
  std::vector<OEnemy*> es;
  for (float dx : {0.0f, 6.0f, 12.0f, 18.0f}) es.push_back(f.Spawn(1001, hero + Vec3{dx - 9.0f, 10.0f, 0.0f}));
  f.Step(30);
  OEff_ZhaoYun_Atk* arrow = z->StartAtk_Main(es[0]);
  ASSERT_NE(arrow, nullptr);
  int released = 0;
  std::vector<OEff_ZhaoYun_Atk*> seen;
  for (int i = 0; i < 180; ++i) {
    f.Step();
    for (OEff_ZhaoYun_Atk* s : Playing(f, EEffName::Zhao_Yun_Atk_Small)) {
      if (std::find(seen.begin(), seen.end(), s) != seen.end()) continue;
      seen.push_back(s);
      ++released;
      // Its source is passed for its whole life.
      EXPECT_FALSE(s->GetPassTargets().empty());
    }
  }
  EXPECT_EQ(arrow->GetHitCnt(), 2);
  EXPECT_EQ(released, 2);
  for (OEff_ZhaoYun_Atk* s : seen) {
    if (!s->IsPlay) continue;
    EXPECT_EQ(s->GetSpeed(), 0.0f);  // at rest where its last leg ended, not at the hero
    EXPECT_GT(engine::Vec3::Distance(s->GetPosition(), hero), 3.0f);
  }
}

TEST(ZhaoYun, PerEnemyTimersAreRestartedNotDoubledAndEndWithTheEnemy) {
  HeroField f(Tables());
  PlainZhaoYun(*f.stat);
  const int a = A(Atk::Main_Interval_SubAtk);
  f.stat->UseSubAtk(kZhaoYun, a);
  f.stat->SetOption(kZhaoYun, a, EOptionType::CastingBase, 2.0f);
  f.stat->SetOption(kZhaoYun, a, EOptionType::IntervalBase, 0.5f);
  OUnit_ZhaoYun* z = AddZhaoYun(f);
  ASSERT_NE(z, nullptr);
  OEnemy* e = f.Spawn(1001, z->GetAtkPosition() + Vec3{0.0f, 10.0f, 0.0f});
  f.Step(30);
  z->Check_Main_IntervalSub(e);
  ASSERT_EQ(z->Main_IntervalSub_Timers.size(), 1u);
  OEff_Timer* timer = z->Main_IntervalSub_Timers.begin()->second.Timer.Get();
  ASSERT_NE(timer, nullptr);
  f.Step(60);
  z->Check_Main_IntervalSub(e);
  ASSERT_EQ(z->Main_IntervalSub_Timers.size(), 1u);
  EXPECT_EQ(z->Main_IntervalSub_Timers.begin()->second.Timer.Get(), timer);
  EXPECT_NEAR(timer->EndTime.Now, 2.0f, 1e-4f);  // the present casting time, from the top
  const std::size_t subscribers = e->EndCBCount();
  e->Remove();
  EXPECT_TRUE(z->Main_IntervalSub_Timers.empty());
  EXPECT_FALSE(timer->IsPlay);
  EXPECT_LE(e->EndCBCount(), subscribers);
}

TEST(ZhaoYun, DustTakesLuBusAreaWithNoLuBuOnTheField) {
  HeroField f(Tables());
  PlainZhaoYun(*f.stat);
  const int d = A(Atk::Unit_LuBu);
  f.stat->UseSubAtk(kZhaoYun, d);
  f.stat->SetOption(kZhaoYun, d, EOptionType::IntervalBase, 0.1f);
  f.stat->SetOption(kZhaoYun, d, EOptionType::CastingBase, 1.0f);
  f.stat->SetOption(7, 0, EOptionType::AreaBase, 2.5f);
  OUnit_ZhaoYun* z = AddZhaoYun(f);
  ASSERT_NE(z, nullptr);
  OEnemy* e = f.Spawn(1001, z->GetAtkPosition() + Vec3{0.0f, 12.0f, 0.0f});
  f.Step(30);
  ASSERT_NE(z->StartAtk_Main(e), nullptr);
  f.Step(30);
  int dust = 0;
  for (OEff* o : f.engine.FindObjectsOfType<OEff>()) {
    if (!o->IsPlay || o->EffName != EEffName::Zhao_Yun_Dust) continue;
    ++dust;
    EXPECT_FLOAT_EQ(o->GetObject()->LocalScale().x, 2.5f);
  }
  EXPECT_GE(dust, 3);
}
