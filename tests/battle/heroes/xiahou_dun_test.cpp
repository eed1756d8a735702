// Xiahou Dun on the real map: the charge that waits for a live target, the axe that jumps to
// enemies it has not passed (preferring those 3.5 away) and explodes at each landing, the extra
// explosion of the chip, the bolts (exactly their count, random aims kept out of the shield
// circle, the ring search by mode, the charge bolts capped in a long frame), the team-ups that
// call Zhao Yun, Guan Yu and Cao Cao, and an axe reused from the pool after its last landing,
// which the old explosion no longer reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "battle/effects/o_eff_throw.h"
#include "battle/effects/o_eff_tree.h"
#include "battle/heroes/xiahou_dun/o_unit_xiahou_dun.h"
#include "hero_field.h"

using engine::Vec3;
using hero_test::HeroField;
using hero_test::LiveEffects;
using table_test::Lines;
using Atk = OUnit_XiahouDun::AtkName;
using Mode = OUnit_XiahouDun::ElecTargetMode;
using EState = OUnit::EState;

namespace {
constexpr int kXiahouDun = 10;
constexpr int A(Atk a) { return static_cast<int>(a); }

std::map<std::string, std::string> Tables() {
  return {
      {"Datas/UnitInfo", Lines({"10,Unit,1060,1110,Xiahou_Dun_Base,UI/Unit/Icon_Xiahou_Dun,1109,18,1109,1",
                                "3,Unit,1053,1103,Zhao_Yun_Base,UI/Unit/Icon_Zhao_Yun,2003,1,0,1",
                                "5,Unit,1055,1105,Guan_Yu_Base,UI/Unit/Icon_Guan_Yu,2005,1,0,1",
                                "6,Unit,1056,1106,Cao_Cao_Base,UI/Unit/Icon_Cao_Cao,2006,1,0,1"})},
      // Slow walkers with plenty of life: positions hold through a scenario and nobody dies.
      {"Datas/EnemyInfo", Lines({"1001,1,1,None,Normal,Top,Near,Land,Normal,0,0,100000,10,1.0,1.5,1.2,"})},
  };
}

// Power 100, never critical; the axe flies at 30 with explosions of diameter 1 striking 10.
void PlainXiahouDun(StatMng_Player& s) {
  hero_test::SetPlainStats(s, kXiahouDun);
  s.SetOption(kXiahouDun, -1, EOptionType::Cri, -GameValue::USER_BASE_CRI);
  s.SetOption(kXiahouDun, A(Atk::Main_Explosion), EOptionType::AreaBase, 1.0f);
  s.SetOption(kXiahouDun, A(Atk::Main_Explosion), EOptionType::Mulavalue_Area, 0.1f);
  s.SetOption(kXiahouDun, A(Atk::Charge), EOptionType::CastingBase, 0.3f);
  s.SetOption(kXiahouDun, A(Atk::Electric), EOptionType::SpeedBase, 40.0f);
  s.SetOption(kXiahouDun, A(Atk::Electric), EOptionType::Move_Dis_Base, 6.0f);
  s.SetOption(kXiahouDun, A(Atk::Electric), EOptionType::Mulavalue_Area, 0.05f);
}

OUnit_XiahouDun* AddXiahouDun(HeroField& f) {
  auto* x = dynamic_cast<OUnit_XiahouDun*>(f.AddHero(kXiahouDun));
  if (x != nullptr) x->CoolTime.Init(100.0f);  // only the throws of the test
  return x;
}

float Taken(const OEnemy* e) { return e->MaxHP - e->HP; }
}  // namespace

TEST(XiahouDun, TheAxeExplodesOnceAndThenOnEachJumpAtAnEnemyItHasNotPassed) {
  struct Case {
    int jumps;
    std::vector<Vec3> enemies;  // the first is the target
    std::vector<int> struck;    // landing order, by index
  };
  // From the target (0, 14): the second enemy is within 3.5, the third beyond it.
  const std::vector<Vec3> four{{0.0f, 14.0f, 0.0f}, {2.0f, 14.0f, 0.0f}, {-6.0f, 14.0f, 0.0f}, {9.0f, 14.0f, 0.0f}};
  for (const Case& c : {Case{0, four, {0}}, Case{2, four, {0, 2, 1}}, Case{5, {four[0], four[2]}, {0, 1}},
                        Case{2, {four[0]}, {0}}}) {
    SCOPED_TRACE(c.jumps);
    HeroField f(Tables());
    PlainXiahouDun(*f.stat);
    f.stat->SetOption(kXiahouDun, 0, EOptionType::Add, static_cast<float>(c.jumps));
    OUnit_XiahouDun* x = AddXiahouDun(f);
    ASSERT_NE(x, nullptr);
    std::vector<OEnemy*> es;
    for (Vec3 p : c.enemies) es.push_back(f.Spawn(1001, p));
    f.Step();
    x->SetTargetPos(static_cast<BattleObjBase*>(es[0]));
    OEff_Throw* axe = x->StartAtk_Main();
    ASSERT_NE(axe, nullptr);
    std::vector<OEnemy*> order;
    std::set<OEff*> explosions;
    ASSERT_TRUE(f.StepUntil([&] {
      for (OEff* e : LiveEffects(f, EEffName::Xiahou_Dun_Explosion)) explosions.insert(e);
      for (OEnemy* e : es)
        if (Taken(e) > 0.0f && std::find(order.begin(), order.end(), e) == order.end()) order.push_back(e);
      return !axe->IsPlay;
    }, 600));
    f.Step();
    EXPECT_EQ(explosions.size(), c.struck.size());
    ASSERT_EQ(order.size(), c.struck.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
      EXPECT_EQ(order[i], es[static_cast<std::size_t>(c.struck[i])]) << i;
      EXPECT_FLOAT_EQ(Taken(order[i]), 10.0f) << i;  // one explosion each
    }
  }
}

TEST(XiahouDun, TheExtraExplosionStrikesAgainWithoutCountingPassingOrRollingAgain) {
  HeroField f(Tables());
  PlainXiahouDun(*f.stat);
  f.stat->ChipOps.Effects.UNIT_XIAHOUDUN_ONE_MORE_PROB = {true, 1.0f};
  OUnit_XiahouDun* x = AddXiahouDun(f);
  ASSERT_NE(x, nullptr);
  OEnemy* e = f.Spawn(1001, {0.0f, 12.0f, 0.0f});
  f.Step();
  x->SetTargetPos(static_cast<BattleObjBase*>(e));
  OEff_Throw* axe = x->StartAtk_Main();
  ASSERT_NE(axe, nullptr);
  ASSERT_TRUE(f.StepUntil([&] { return LiveEffects(f, EEffName::Xiahou_Dun_Explosion).size() >= 2; }, 120));
  // The explosion and the extra one (each with the distance bonus of the enemy's place).
  EXPECT_NEAR(Taken(e), 2.0f * std::round(x->GetDamage_Main_Explosion(e, false)), 1.0f);
  int extra = 0;
  for (OEff* ex : LiveEffects(f, EEffName::Xiahou_Dun_Explosion)) {
    const bool isExtra = ex->GetValueAs<bool>(OUnit_XiahouDun::XIAHOUDUN_VALUE_KEY_ONE_MORE_STATE).value_or(false);
    extra += isExtra ? 1 : 0;
    EXPECT_EQ(ex->GetValueAs<int>(OUnit_XiahouDun::EXPLOSION_VALUE_KEY_HITCNT).value_or(-1), isExtra ? 0 : 1);
    if (isExtra) {
      EXPECT_FALSE(ex->HasValue(OUnit_XiahouDun::EXPLOSION_VALUE_KEY_MAIN_EFF));
      EXPECT_FALSE(ex->GetValueAs<bool>(OUnit_XiahouDun::EXPLOSION_VALUE_KEY_ONE_MORE).value_or(true));
    }
  }
  EXPECT_EQ(extra, 1);
}

TEST(XiahouDun, TheChargeWaitsForALiveTargetSearchingEveryTenthOfASecond) {
  HeroField f(Tables());
  PlainXiahouDun(*f.stat);
  OUnit_XiahouDun* x = AddXiahouDun(f);
  ASSERT_NE(x, nullptr);
  x->CoolTime.Init(0.0f);
  f.Step(10);
  EXPECT_EQ(x->State, EState::idle);  // nobody in range
  OEnemy* first = f.Spawn(1001, {0.0f, 12.0f, 0.0f});
  ASSERT_TRUE(f.StepUntil([&] { return x->State == EState::charge; }, 10));
  first->Remove();
  // The charge of 0.3 s runs out, the charge animation gives way to its idle, no throw.
  f.Step(60);
  EXPECT_EQ(x->State, EState::charge_idle);
  EXPECT_TRUE(LiveEffects(f, EEffName::Xiahou_Dun_Atk).empty());
  f.Spawn(1001, {3.0f, 12.0f, 0.0f});
  int frames = 0;
  ASSERT_TRUE(f.StepUntil([&] { return ++frames, x->State == EState::attack; }, 30));
  EXPECT_LE(frames, 8);  // found within one search pause of 0.1 s
  ASSERT_TRUE(f.StepUntil([&] { return !LiveEffects(f, EEffName::Xiahou_Dun_Atk).empty(); }, 60));
  // The throw's attack animation leads straight back to idle.
  ASSERT_TRUE(f.StepUntil([&] { return x->State == EState::idle; }, 120));
}

TEST(XiahouDun, BoltsComeExactlyByCountAndRandomAimsStayOutOfTheShieldCircle) {
  HeroField f(Tables(), 11);
  PlainXiahouDun(*f.stat);
  OUnit_XiahouDun* x = AddXiahouDun(f);
  ASSERT_NE(x, nullptr);
  // From beside the bunker, with nobody around: every aim is random, many would fall inside.
  const Vec3 from{0.0f, 2.0f, 0.0f};
  const std::vector<Vec3> aims = x->Pley_Electric(from, 12, 3.0f, 1.0f, -1.0f);  // bounds reversed
  ASSERT_EQ(aims.size(), 12u);
  EXPECT_EQ(LiveEffects(f, EEffName::Xiahou_Dun_Electric_Atk).size(), 12u);
  int moved = 0;
  for (Vec3 a : aims) {
    EXPECT_GE(a.x * a.x + a.y * a.y, 16.0f - 1e-3f);
    const float fromStart = Vec3::Distance(a, from);
    if (fromStart > 3.0f + 1e-3f) {
      ++moved;
      EXPECT_LT(a.y, 0.0f);  // moved to the side away from the start
    }
  }
  EXPECT_GT(moved, 0);
  // With enemies in the ring, they are aimed at first; a bolt strikes each enemy it crosses once.
  OEnemy* near = f.Spawn(1001, {0.0f, 16.0f, 0.0f});
  OEnemy* beyond = f.Spawn(1001, {0.0f, 18.0f, 0.0f});
  f.Step();
  const std::vector<Vec3> at = x->Pley_Electric({0.0f, 12.0f, 0.0f}, 1, 2.0f, 5.0f, 10.0f);
  ASSERT_EQ(at.size(), 1u);
  EXPECT_NEAR(at[0].x, 0.0f, 1e-3f);
  f.Step(40);
  EXPECT_FLOAT_EQ(Taken(near), 5.0f);
  EXPECT_FLOAT_EQ(Taken(beyond), 5.0f);
}

TEST(XiahouDun, TheRingSearchPicksByItsMode) {
  HeroField f(Tables());
  PlainXiahouDun(*f.stat);
  OUnit_XiahouDun* x = AddXiahouDun(f);
  ASSERT_NE(x, nullptr);
  const Vec3 c{0.0f, 15.0f, 0.0f};
  std::vector<OEnemy*> outer;
  for (float dx : {-6.0f, 0.0f, 6.0f}) outer.push_back(f.Spawn(1001, c + Vec3{dx, 5.0f, 0.0f}));
  OEnemy* inner = f.Spawn(1001, c + Vec3{1.0f, 0.0f, 0.0f});
  f.Step();
  struct Case {
    Mode mode;
    int count;
    std::size_t outerPicks, innerPicks;
    bool distinct;
  };
  for (const Case& k : {Case{Mode::All, 2, 2, 1, true}, Case{Mode::Out, 2, 2, 0, true}, Case{Mode::In, 3, 0, 1, true},
                        Case{Mode::Out_Target, 6, 6, 0, false}, Case{Mode::All, 0, 0, 0, true}}) {
    SCOPED_TRACE(static_cast<int>(k.mode));
    const std::vector<OEnemy*> got = x->Search_Target_Electric(c, k.count, 3.0f, 10.0f, k.mode);
    std::size_t o = 0, i = 0;
    for (OEnemy* e : got) (e == inner ? i : o) += 1;
    EXPECT_EQ(o, k.outerPicks);
    EXPECT_EQ(i, k.innerPicks);
    if (k.distinct) {
      EXPECT_EQ(std::set<OEnemy*>(got.begin(), got.end()).size(), got.size());
    }
  }
  // Fresh first, then touched ones repeated up to the count.
  const std::vector<BattleObjBase*> hits{outer[0], outer[1], outer[2]};
  const std::vector<OEnemy*> fresh = x->Search_Target_Electric_Hit(c, 4, 10.0f, hits);
  ASSERT_EQ(fresh.size(), 4u);
  EXPECT_EQ(fresh[0], inner);
  EXPECT_EQ(x->Search_Target_Electric_Hit(c + Vec3{0.0f, -8.0f, 0.0f}, 3, 0.5f, hits).size(), 0u);
}

TEST(XiahouDun, ChargeBoltsNeverPassTheirCountEvenInOneLongFrame) {
  HeroField f(Tables());
  PlainXiahouDun(*f.stat);
  const int c = A(Atk::Charge_Electric);
  f.stat->UseSubAtk(kXiahouDun, c);
  f.stat->SetOption(kXiahouDun, c, EOptionType::IntervalBase, 0.1f);
  f.stat->SetOption(kXiahouDun, c, EOptionType::Add, 3.0f);
  f.stat->SetOption(kXiahouDun, c, EOptionType::EndBase, 30.0f);
  f.stat->SetOption(kXiahouDun, c, EOptionType::Move_Dis_Base, 8.0f);
  OUnit_XiahouDun* x = AddXiahouDun(f);
  ASSERT_NE(x, nullptr);
  x->Set_Charge_Electric_Interval();
  x->Check_Charge_Electric_Interval(1.0f);  // no enemy within reach: nothing
  EXPECT_EQ(x->Charge_Electric_Cnt, 0);
  f.Spawn(1001, {0.0f, 12.0f, 0.0f});
  f.Step();
  x->Set_Charge_Electric_Interval();
  x->Check_Charge_Electric_Interval(0.25f);  // two intervals in one frame
  EXPECT_EQ(x->Charge_Electric_Cnt, 2);
  x->Check_Charge_Electric_Interval(5.0f);
  EXPECT_EQ(x->Charge_Electric_Cnt, 3);
  EXPECT_EQ(LiveEffects(f, EEffName::Xiahou_Dun_Electric_Atk).size(), 3u);
}

TEST(XiahouDun, AnAxeReusedAfterItsLastLandingIsNotMarkedByTheOldExplosion) {
  HeroField f(Tables());
  PlainXiahouDun(*f.stat);
  OUnit_XiahouDun* x = AddXiahouDun(f);
  ASSERT_NE(x, nullptr);
  OEnemy* a = f.Spawn(1001, {0.0f, 12.0f, 0.0f});
  OEnemy* b = f.Spawn(1001, {8.0f, 12.0f, 0.0f});
  f.Step();
  x->SetTargetPos(static_cast<BattleObjBase*>(a));
  OEff_Throw* first = x->StartAtk_Main();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(f.StepUntil([&] { return !first->IsPlay; }, 120));
  const std::vector<OEff*> old = LiveEffects(f, EEffName::Xiahou_Dun_Explosion);
  ASSERT_EQ(old.size(), 1u);
  x->SetTargetPos(static_cast<BattleObjBase*>(a));
  OEff_Throw* second = x->StartAtk_Main();
  ASSERT_EQ(second, first);  // the pool's axe, in its next use
  // A late strike of the old explosion hurts b but marks nothing on the axe's new flight.
  x->OnTrigger_Main_Explosion(old[0], b);
  EXPECT_GT(Taken(b), 0.0f);
  EXPECT_FALSE(second->IsPassTarget(b));
  EXPECT_TRUE(second->GetPassTargets().empty());
}

TEST(XiahouDun, TeamUpsCallZhaoYunGuanYuAndCaoCao) {
  HeroField f(Tables());
  PlainXiahouDun(*f.stat);
  for (Atk t : {Atk::Unit_ZhaoYun, Atk::Unit_GuanYu, Atk::Unit_CaoCao}) f.stat->UseSubAtk(kXiahouDun, A(t));
  f.stat->SetOption(kXiahouDun, A(Atk::Unit_ZhaoYun), EOptionType::EndBase, 2.5f);  // 2 arrows (half to even)
  f.stat->SetOption(kXiahouDun, A(Atk::Unit_CaoCao), EOptionType::Add, 2.0f);
  f.stat->SetOption(kXiahouDun, A(Atk::Charge), EOptionType::CastingBase, 1.0f);
  for (int partner : {3, 5, 6}) hero_test::SetPlainStats(*f.stat, partner);
  f.stat->SetOption(3, 4, EOptionType::SpeedBase, 20.0f);
  f.stat->SetOption(3, 4, EOptionType::CastingBase, 2.0f);
  f.stat->SetOption(3, 4, EOptionType::Move_Dis_Base, 20.0f);
  f.stat->SetOption(5, 3, EOptionType::EndBase, 4.0f);  // rupture length
  f.stat->SetOption(5, 3, EOptionType::IntervalBase, 0.5f);
  OUnit_XiahouDun* x = AddXiahouDun(f);
  ASSERT_NE(x, nullptr);
  for (int partner : {3, 5, 6}) {
    OUnit* u = f.AddHero(partner);
    ASSERT_NE(u, nullptr) << partner;
    u->CoolTime.Init(100.0f);
  }
  OEnemy* e = f.Spawn(1001, {0.0f, 12.0f, 0.0f});
  for (float dx : {-4.0f, 4.0f}) f.Spawn(1001, {dx, 13.0f, 0.0f});
  f.Step();
  // The charge borrows Cao Cao's links, as many as the card says.
  x->StateChange(EState::charge, 0.0f, 0.0f);
  EXPECT_EQ(x->Unit_CaoCao_Reflexs.size(), 2u);
  EXPECT_EQ(LiveEffects<OEff_Tree>(f, EEffName::Cao_Cao_Atk).size(), 2u);
  // The explosion cuts Guan Yu's rupture and sends Zhao Yun's small arrows.
  x->SetTargetPos(static_cast<BattleObjBase*>(e));
  ASSERT_NE(x->StartAtk_Main(), nullptr);
  ASSERT_TRUE(f.StepUntil([&] { return !LiveEffects(f, EEffName::Xiahou_Dun_Explosion).empty(); }, 120));
  EXPECT_EQ(LiveEffects(f, EEffName::Zhao_Yun_Atk_Small).size(), 2u);
  EXPECT_FALSE(LiveEffects(f, EEffName::Guan_Yu_Atk).empty());
  // The lent links leave the list as they end.
  ASSERT_TRUE(f.StepUntil([&] { return x->Unit_CaoCao_Reflexs.empty(); }, 180));
}
