// Team-ups between the hero kinds on the real map: each calls its partner for real, and rests
// without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "battle/effects/o_eff_zhao_yun_atk.h"
#include "battle/heroes/cao_cao/o_unit_cao_cao.h"
#include "battle/effects/o_eff_dis_rot.h"
#include "battle/heroes/dian_wei/o_unit_dian_wei.h"
#include "battle/heroes/diao_chan/o_unit_diao_chan.h"
#include "battle/heroes/sun_shangxiang/o_unit_sun_shangxiang.h"
#include "battle/heroes/zhang_fei/o_unit_zhang_fei.h"
#include "battle/heroes/liu_bei/o_unit_liu_bei.h"
#include "battle/heroes/lu_bu/o_unit_lu_bu.h"
#include "battle/heroes/zhao_yun/o_unit_zhao_yun.h"
#include "hero_field.h"

using engine::Vec3;
using hero_test::HeroField;
using table_test::Lines;

namespace {
// These ids are the first column of the UnitInfo rows below and the hero key of every SetOption
// call, so a changed id has to change in both places.
constexpr int kZhaoYun = 3;
constexpr int kCaoCao = 6;
constexpr int kDianWei = 1;
constexpr int kLuBu = 7;

// Shared by the first three tests. The later ones pass tables of their own, because they need
// other hero kinds or an enemy with more HP.
std::map<std::string, std::string> Tables() {
  return {
      {"Datas/UnitInfo", Lines({"3,Unit,1053,1103,Zhao_Yun_Base,UI/Unit/Icon_Zhao_Yun,2003,1,0,1",
                                "6,Unit,1056,1106,Cao_Cao_Base,UI/Unit/Icon_Cao_Cao,1069,1,0,1",
                                "1,Unit,1051,1101,Dian_Wei_Base,UI/Unit/Icon_Dian_Wei,1019,1,0,1",
                                "7,Unit,1057,1107,Lu_Bu_Base,UI/Unit/Icon_Lu_Bu,2007,1,0,1"})},
      {"Datas/BuffInfo", Lines({"6,Fire,1,2,1.0,5,1,0.02,0,0"})},
      {"Datas/EnemyInfo", Lines({"1001,1,1,None,Normal,Top,Near,Land,Normal,0,0,1000,10,1.0,1.5,1.2,"})},
  };
}

// The effect class alone does not identify the small arrow, so the name is checked as well, and an
// arrow counts only while it is in play.
std::vector<OEff_ZhaoYun_Atk*> SmallArrows(HeroField& f) {
  std::vector<OEff_ZhaoYun_Atk*> out;
  for (OEff_ZhaoYun_Atk* a : f.engine.FindObjectsOfType<OEff_ZhaoYun_Atk>()) {
    if (a->IsPlay && a->EffName == EEffName::Zhao_Yun_Atk_Small) out.push_back(a);
  }
  return out;
}
}  // namespace

// The two passes differ only in whether Zhao Yun stands on the field. His arrow stats are set in
// both, so an empty result in the second pass comes from the missing hero and not from missing
// stats.
TEST(TeamUp, CaoCaoFiresZhaoYunsSmallArrowAwayFromTheEnemyHeStruck) {
  for (const bool withZhaoYun : {true, false}) {
    HeroField f(Tables());
    f.stat->UseSubAtk(kCaoCao, static_cast<int>(OUnit_CaoCao::AtkName::Unit_ZhaoYun));
    // StartBase is the chance of the team-up. At 1 it happens on each call, so one call is enough
    // and the test does not depend on luck.
    f.stat->SetOption(kCaoCao, static_cast<int>(OUnit_CaoCao::AtkName::Unit_ZhaoYun), EOptionType::StartBase, 1.0f);
    f.stat->SetOption(kZhaoYun, static_cast<int>(OUnit_ZhaoYun::AtkName::Sub), EOptionType::Move_Dis_Base, 30.0f);
    f.stat->SetOption(kZhaoYun, static_cast<int>(OUnit_ZhaoYun::AtkName::Sub), EOptionType::SpeedBase, 10.0f);
    f.stat->SetOption(kZhaoYun, static_cast<int>(OUnit_ZhaoYun::AtkName::Sub), EOptionType::CastingBase, 2.0f);
    auto* cao = dynamic_cast<OUnit_CaoCao*>(f.AddHero(kCaoCao));
    ASSERT_NE(cao, nullptr);
    // A cool time of 100 s outlasts the test. Without it the hero could attack on his own during
    // the half second stepped below and add effects to the count.
    cao->CoolTime.Init(100.0f);
    if (withZhaoYun) {
      OUnit* z = f.AddHero(kZhaoYun);
      ASSERT_NE(dynamic_cast<OUnit_ZhaoYun*>(z), nullptr);
      z->CoolTime.Init(100.0f);
    }
    // Two enemies make the choice of target unambiguous: with the struck one ruled out, the other,
    // 5 away and well within the arrow's distance of 30, is the only one left.
    OEnemy* struck = f.Spawn(1001, {0.0f, 15.0f, 0.0f});
    OEnemy* other = f.Spawn(1001, {5.0f, 15.0f, 0.0f});
    f.Step(30);
    cao->StartAtk_Unit_ZhaoYun(struck);
    const std::vector<OEff_ZhaoYun_Atk*> arrows = SmallArrows(f);
    if (!withZhaoYun) {
      EXPECT_TRUE(arrows.empty());
      continue;
    }
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0]->GetMoveTarget(), other);
    // The struck enemy has to be in the arrow's list of passed targets already at launch. The move
    // target alone would not show that the arrow treats it as done with.
    const std::vector<BattleObjBase*> passed = arrows[0]->GetPassTargets();
    EXPECT_NE(std::find(passed.begin(), passed.end(), struck), passed.end());
  }
}

TEST(TeamUp, DianWeisKillFiresZhaoYunsSmallArrowFromTheFallenEnemy) {
  for (const bool withZhaoYun : {true, false}) {
    HeroField f(Tables());
    // No StartBase is set here, unlike for Cao Cao. What decides in this test is whether the enemy
    // passed in is dead, so the same call is made once before and once after its HP reaches 0.
    f.stat->UseSubAtk(kDianWei, static_cast<int>(OUnit_DianWei::AtkName::Unit_ZhaoYun));
    f.stat->SetOption(kZhaoYun, static_cast<int>(OUnit_ZhaoYun::AtkName::Sub), EOptionType::Move_Dis_Base, 30.0f);
    f.stat->SetOption(kZhaoYun, static_cast<int>(OUnit_ZhaoYun::AtkName::Sub), EOptionType::SpeedBase, 10.0f);
    f.stat->SetOption(kZhaoYun, static_cast<int>(OUnit_ZhaoYun::AtkName::Sub), EOptionType::CastingBase, 2.0f);
    auto* dian = dynamic_cast<OUnit_DianWei*>(f.AddHero(kDianWei));
    ASSERT_NE(dian, nullptr);
    dian->CoolTime.Init(100.0f);
    if (withZhaoYun) f.AddHero(kZhaoYun)->CoolTime.Init(100.0f);
    OEnemy* fallen = f.Spawn(1001, {0.0f, 15.0f, 0.0f});
    OEnemy* other = f.Spawn(1001, {5.0f, 15.0f, 0.0f});
    f.Step(30);
    dian->StartAtk_Unit_ZhaoYun(fallen);  // alive: nothing
    EXPECT_TRUE(SmallArrows(f).empty());
    // HP is written directly and the call follows without a frame between, so the map has had no
    // step in which to clear the fallen enemy away.
    fallen->HP = 0.0f;
    dian->StartAtk_Unit_ZhaoYun(fallen);
    const std::vector<OEff_ZhaoYun_Atk*> arrows = SmallArrows(f);
    if (!withZhaoYun) {
      EXPECT_TRUE(arrows.empty());
      continue;
    }
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0]->GetMoveTarget(), other);
  }
}

TEST(TeamUp, LuBusHalberdSetsDianWeisFireOnTheEnemyItStrikes) {
  for (const bool withDianWei : {true, false}) {
    HeroField f(Tables());
    const int a = static_cast<int>(OUnit_LuBu::AtkName::Unit_DianWei);
    f.stat->SetOption(kLuBu, -1, EOptionType::PowerBase, 100.0f);
    // Power 100 with an area multiplier of 1 stays far below the enemy's 1000 HP, so it survives
    // the hit and can still be asked for its buff.
    f.stat->SetOption(kLuBu, 0, EOptionType::Mulavalue_Area, 1.0f);
    f.stat->SetOption(kLuBu, 0, EOptionType::Atk_Dis_Base, 10.0f);
    f.stat->UseSubAtk(kLuBu, a);
    // The 6 is the id of the Fire row in BuffInfo. It has nothing to do with kCaoCao, which
    // happens to be the same number.
    f.stat->SetOption(kLuBu, a, EOptionType::Use_Buff, 6.0f);
    auto* lu = dynamic_cast<OUnit_LuBu*>(f.AddHero(kLuBu));
    ASSERT_NE(lu, nullptr);
    lu->CoolTime.Init(100.0f);
    if (withDianWei) f.AddHero(kDianWei)->CoolTime.Init(100.0f);
    OEnemy* e = f.Spawn(1001, {0.0f, 15.0f, 0.0f});
    f.Step(30);
    // The halberd is real, but its hit is reported by hand on the next lines, so the result does
    // not depend on when the weapon would reach the enemy.
    OEff_DisRot* h = lu->StartAtk_Main();
    ASSERT_NE(h, nullptr);
    lu->OnTrigger_Main(h, e);
    // The damage must land in both passes. Otherwise the pass without Dian Wei would also succeed
    // when the halberd simply missed.
    ASSERT_LT(e->HP, e->MaxHP);
    EXPECT_EQ(e->IsBuff(EBuffType::Fire), withDianWei);
  }
}

TEST(TeamUp, DiaoChansBladeAndSunShangxiangsKillSendXiahouDunsBolts) {
  constexpr int kXiahouDun = 10, kDiaoChan = 11, kSun = 9;
  for (const bool withXiahouDun : {true, false}) {
    SCOPED_TRACE(withXiahouDun);
    HeroField f({{"Datas/UnitInfo", Lines({"10,Unit,1060,1110,Xiahou_Dun_Base,UI/Unit/Icon_Xiahou_Dun,1109,18,1109,1",
                                           "11,Unit,1061,1111,Diao_Chan_Base,UI/Unit/Icon_Diao_Chan,1119,1,0,1",
                                           "9,Unit,1059,1109,Sun_Shangxiang_Base,UI/Unit/Icon_Sun,2009,1,0,1"})},
                 {"Datas/EnemyInfo", Lines({"1001,1,1,None,Normal,Top,Near,Land,Normal,0,0,1000,10,1.0,1.5,1.2,"})}});
    const int d = static_cast<int>(OUnit_DiaoChan::AtkName::Unit_XiahouDun);
    f.stat->UseSubAtk(kDiaoChan, d);
    f.stat->SetOption(kDiaoChan, d, EOptionType::IntervalBase, 0.5f);
    // Two bolts per interval, although three enemies stand on the field, so the count expected
    // below follows this stat and not the number of enemies.
    f.stat->SetOption(kDiaoChan, d, EOptionType::Add, 2.0f);
    f.stat->SetOption(kDiaoChan, d, EOptionType::StartBase, 1.0f);
    f.stat->SetOption(kDiaoChan, d, EOptionType::EndBase, 30.0f);
    const int s = static_cast<int>(OUnit_SunShangxiang::AtkName::Unit_XiahouDun);
    f.stat->UseSubAtk(kSun, s);
    f.stat->SetOption(kSun, s, EOptionType::StartBase, 1.0f);  // always
    // At speed 20 a bolt covers its distance of 5 in 0.25 s. That is long enough to be seen
    // shortly after the interval ends and short enough to be gone after the 30 frames stepped
    // later.
    f.stat->SetOption(kXiahouDun, 3, EOptionType::SpeedBase, 20.0f);
    f.stat->SetOption(kXiahouDun, 3, EOptionType::Move_Dis_Base, 5.0f);
    auto* diao = dynamic_cast<OUnit_DiaoChan*>(f.AddHero(kDiaoChan));
    auto* sun = dynamic_cast<OUnit_SunShangxiang*>(f.AddHero(kSun));
    ASSERT_NE(diao, nullptr);
    ASSERT_NE(sun, nullptr);
    diao->CoolTime.Init(100.0f);
    sun->CoolTime.Init(100.0f);
    if (withXiahouDun) f.AddHero(kXiahouDun)->CoolTime.Init(100.0f);
    std::vector<OEnemy*> es;
    // The nearest of the three stands 6 from where the blade is placed, more than the 5 a bolt
    // flies.
    for (float dx : {-6.0f, 0.0f, 6.0f}) es.push_back(f.Spawn(1001, {dx, 18.0f, 0.0f}));
    f.Step();
    auto bolts = [&] {
      int n = 0;
      for (OEff* e : f.engine.FindObjectsOfType<OEff>()) n += e->IsPlay && e->EffName == EEffName::Xiahou_Dun_Electric_Atk;
      return n;
    };
    // The blade is loaded straight from the map, since Diao Chan's own attack is held back by her
    // cool time. The team-up check is called on it before OnPlay.
    OEff* blade = f.map->Load_Eff(EEffName::Diao_Chan_Atk, EElement::None, kDiaoChan);
    ASSERT_NE(blade, nullptr);
    blade->SetPosition({0.0f, 12.0f, 0.0f});
    diao->Check_Unit_XiahouDun(blade);
    blade->OnPlay();
    // 35 frames are about 0.58 s: past the first interval at 0.5 s, well before a second at 1.0 s,
    // and with the first bolts still in flight.
    f.Step(35);  // one interval of 0.5 s
    EXPECT_EQ(bolts(), withXiahouDun ? 2 : 0);
    // With the blade gone no further interval can send bolts, so the count falls to 0 and whatever
    // appears next belongs to Sun Shangxiang's kill.
    blade->Remove();
    f.Step(30);  // the bolts have flown their distance
    ASSERT_EQ(bolts(), 0);
    sun->StartAtk_Unit_XiahouDun(es[1]);  // alive: nothing
    EXPECT_EQ(bolts(), 0);
    es[1]->HP = 0.0f;
    sun->StartAtk_Unit_XiahouDun(es[1]);
    EXPECT_EQ(bolts(), withXiahouDun ? 1 : 0);
  }
}

TEST(TeamUp, ZhangFeiTradesStrikesWithLuBuPullsWithDiaoChanAndLaysMinesForZhaoYunAndSun) {
  constexpr int kZhangFei = 4, kDiaoChan = 11, kSun = 9;
  for (const bool withZhangFei : {true, false}) {
    SCOPED_TRACE(withZhangFei);
    HeroField f({{"Datas/UnitInfo", Lines({"4,Unit,1054,1104,Zhang_Fei_Base,UI/Unit/Icon_Zhang_Fei,1049,3,1049,1",
                                           "7,Unit,1057,1107,Lu_Bu_Base,UI/Unit/Icon_Lu_Bu,2007,1,0,1",
                                           "3,Unit,1053,1103,Zhao_Yun_Base,UI/Unit/Icon_Zhao_Yun,2003,1,0,1",
                                           "9,Unit,1059,1109,Sun_Shangxiang_Base,UI/Unit/Icon_Sun,2009,1,0,1",
                                           "11,Unit,1061,1111,Diao_Chan_Base,UI/Unit/Icon_Diao_Chan,1119,1,0,1"})},
                 {"Datas/EnemyInfo", Lines({"1001,1,1,None,Normal,Top,Near,Land,Normal,0,0,100000,10,1.0,1.5,1.2,"})}});
    auto& s = *f.stat;
    for (int u : {kZhangFei, kLuBu}) {
      s.SetOption(u, -1, EOptionType::PowerBase, 100.0f);
      // Each area hit is worth about 100 × 0.1 = 10 against 100000 HP, so no enemy dies during the
      // test and changes who can be targeted.
      s.SetOption(u, 0, EOptionType::Mulavalue_Area, 0.1f);
    }
    s.SetOption(kLuBu, 0, EOptionType::Atk_Dis_Base, 10.0f);
    const int lz = static_cast<int>(OUnit_LuBu::AtkName::Unit_ZhangFei);
    s.UseSubAtk(kLuBu, lz);
    s.SetOption(kLuBu, lz, EOptionType::StartBase, 1.0f);  // every hit
    s.SetOption(kLuBu, lz, EOptionType::Add, 3.0f);
    s.SetOption(kLuBu, lz, EOptionType::Size_Base, 30.0f);
    s.SetOption(kLuBu, 1, EOptionType::SpeedBase, 5.0f);
    s.SetOption(kLuBu, 1, EOptionType::AreaBase, 0.5f);
    s.SetOption(kLuBu, 0, EOptionType::CastingBase, 3.0f);
    s.SetOption(kZhangFei, 4, EOptionType::SpeedBase, 10.0f);
    s.SetOption(kZhangFei, 4, EOptionType::Move_Dis_Base, 6.0f);
    for (OUnit_ZhangFei::AtkName a : {OUnit_ZhangFei::AtkName::Unit_LuBu, OUnit_ZhangFei::AtkName::Unit_DiaoChan})
      s.UseSubAtk(kZhangFei, static_cast<int>(a));
    s.SetOption(kZhangFei, static_cast<int>(OUnit_ZhangFei::AtkName::Unit_DiaoChan), EOptionType::PullBase, 2.0f);
    s.SetOption(kZhangFei, 0, EOptionType::Size_Base, 90.0f);
    s.SetOption(kZhangFei, 0, EOptionType::AreaBase, 8.0f);
    s.SetOption(kZhangFei, 6, EOptionType::CastingBase, 5.0f);
    s.SetOption(kZhangFei, 6, EOptionType::Size_Base, 1.0f);
    s.SetOption(kZhangFei, 6, EOptionType::AreaBase, 1.0f);
    const int zm = static_cast<int>(OUnit_ZhaoYun::AtkName::Unit_ZhangFei);
    s.UseSubAtk(kZhaoYun, zm);
    s.SetOption(kZhaoYun, zm, EOptionType::StartBase, 1.0f);  // always
    s.UseSubAtk(kSun, static_cast<int>(OUnit_SunShangxiang::AtkName::Unit_ZhangFei));

    auto* lu = dynamic_cast<OUnit_LuBu*>(f.AddHero(kLuBu));
    auto* zhao = dynamic_cast<OUnit_ZhaoYun*>(f.AddHero(kZhaoYun));
    auto* sun = dynamic_cast<OUnit_SunShangxiang*>(f.AddHero(kSun));
    ASSERT_NE(f.AddHero(kDiaoChan), nullptr);
    // Null in the second pass. It is dereferenced only after the check for mines, where that pass
    // has already left the loop.
    OUnit_ZhangFei* zhang = withZhangFei ? dynamic_cast<OUnit_ZhangFei*>(f.AddHero(kZhangFei)) : nullptr;
    ASSERT_NE(lu, nullptr);
    ASSERT_NE(zhao, nullptr);
    ASSERT_NE(sun, nullptr);
    // Done once all heroes are in, so it also covers Diao Chan, whose pointer is not kept.
    for (OUnit* u : f.map->GetAllUnits(0)) u->CoolTime.Init(100.0f);
    auto playing = [&](EEffName name) {
      int n = 0;
      for (OEff* e : f.engine.FindObjectsOfType<OEff>()) n += e->IsPlay && e->EffName == name;
      return n;
    };

    // Lu Bu's halberd hit fires Zhang Fei's needles.
    OEnemy* e = f.Spawn(1001, {0.0f, 10.0f, 0.0f});
    f.Step();
    OEff_DisRot* h = lu->StartAtk_Main();
    ASSERT_NE(h, nullptr);
    lu->OnTrigger_Main(h, e);
    EXPECT_EQ(playing(EEffName::Zhang_Fei_Atk_Small), withZhangFei ? 3 : 0);
    // Zhao Yun lays a mine right at the enemy; Sun's is moved out of the shield circle.
    OEnemy* close = f.Spawn(1001, {1.0f, 1.0f, 0.0f});
    f.Step();
    zhao->StartAtk_Unit_ZhangFei(e);
    sun->StartAtk_Unit_ZhangFei(close);
    std::vector<OEff*> mines;
    for (OEff* m : f.engine.FindObjectsOfType<OEff>())
      if (m->IsPlay && m->EffName == EEffName::Zhang_Fei_Land_Mine) mines.push_back(m);
    if (!withZhangFei) {
      EXPECT_TRUE(mines.empty());
      continue;
    }
    ASSERT_EQ(mines.size(), 2u);
    int atEnemy = 0, outside = 0;
    for (OEff* m : mines) {
      const Vec3 p = m->GetPosition();
      atEnemy += Vec3::Distance(p, e->GetPosition()) < 1e-3f;
      // The shield circle has radius 4, hence 16 for the squared distance. The enemy at (1, 1) has
      // 1 + 1 = 2 and lies inside, so its mine is moved out to the rim; the one at (0, 10) has 100
      // and keeps its mine on the spot. Where on the rim the mine lands is not checked.
      outside += std::fabs(p.x * p.x + p.y * p.y - 16.0f) < 1e-2f;
    }
    EXPECT_EQ(atEnemy, 1);
    EXPECT_EQ(outside, 1);
    // The blast pulls toward its middle with Diao Chan and lends Lu Bu a small strike per hit.
    const int blades = playing(EEffName::Lu_Bu_Atk_Move);
    OEnemy* pulled = f.Spawn(1001, {2.5f, 14.0f, 0.0f});
    f.Step();
    // The blast is centred on x = 0 and the enemy starts at x = 2.5, about 3.2 from the centre and
    // within the area of 8. A smaller absolute x therefore means it was drawn inward.
    const float before = std::fabs(pulled->GetPosition().x);
    zhang->Start_Main_Shot({0.0f, 12.0f, 0.0f}, 0.0f, nullptr);
    EXPECT_EQ(playing(EEffName::Lu_Bu_Atk_Move), blades + 1);
    f.Step(10);
    EXPECT_LT(std::fabs(pulled->GetPosition().x), before);
  }
}

TEST(TeamUp, EachOfLiuBeisDroneVolleysSendsOneOfXiahouDunsBolts) {
  constexpr int kLiu = 8, kXiahouDun = 10;
  for (const bool withXiahouDun : {true, false}) {
    SCOPED_TRACE(withXiahouDun);
    HeroField f({{"Datas/UnitInfo", Lines({"8,Unit,1058,1108,Liu_Bei_Base,UI/Unit/Icon_Liu_Bei,1089,1,0,1",
                                           "10,Unit,1060,1110,Xiahou_Dun_Base,UI/Unit/Icon_Xiahou_Dun,1109,18,1109,1"})},
                 {"Datas/EnemyInfo", Lines({"1001,1,1,None,Normal,Top,Near,Land,Normal,0,0,100000,10,1.0,1.5,1.2,"})}});
    auto& s = *f.stat;
    // The plain stats go in first, so that the values set below replace them.
    hero_test::SetPlainStats(s, kLiu);
    s.SetOption(kLiu, 0, EOptionType::Add, 1.0f);  // one drone
    // Liu Bei must attack by himself here to bring out the drone, so his cool time is not blocked.
    // At 98 s it outlasts the whole watch of at most 240 + 1200 frames, or 24 s, and no second
    // drone joins in.
    s.SetOption(kLiu, 0, EOptionType::CoolTimeBase, 98.0f);
    const int d = static_cast<int>(OUnit_LiuBei::AtkName::Drone);
    s.SetOption(kLiu, d, EOptionType::SpeedBase, 6.0f);
    s.SetOption(kLiu, d, EOptionType::Add, 3.0f);  // three volleys
    s.SetOption(kLiu, d, EOptionType::IntervalBase, 0.5f);
    s.SetOption(kLiu, d, EOptionType::Atk_Dis_Base, 2.0f);
    s.SetOption(kLiu, d, EOptionType::AreaBase, 1.0f);
    const int a = static_cast<int>(OUnit_LiuBei::AtkName::DroneAtk);
    s.SetOption(kLiu, a, EOptionType::SpeedBase, 20.0f);
    s.SetOption(kLiu, a, EOptionType::CastingBase, 1.0f);
    s.SetOption(kLiu, a, EOptionType::Add, 1.0f);
    s.SetOption(kLiu, a, EOptionType::Piercing, 1.0f);
    const int x = static_cast<int>(OUnit_LiuBei::AtkName::Unit_XiahouDun);
    s.UseSubAtk(kLiu, x);
    s.SetOption(kLiu, x, EOptionType::StartBase, 1.0f);  // always
    // A bolt lives 3 / 30 = 0.1 s, about six frames, while volleys are 0.5 s apart. Each bolt is
    // thus seen in some frame and is gone before the next volley.
    s.SetOption(kXiahouDun, 3, EOptionType::SpeedBase, 30.0f);
    s.SetOption(kXiahouDun, 3, EOptionType::Move_Dis_Base, 3.0f);
    auto* liu = dynamic_cast<OUnit_LiuBei*>(f.AddHero(kLiu));
    ASSERT_NE(liu, nullptr);
    if (withXiahouDun) f.AddHero(kXiahouDun)->CoolTime.Init(100.0f);
    f.Spawn(1001, {0.0f, 12.0f, 0.0f});
    ASSERT_TRUE(f.StepUntil([&] { return !liu->Drones.empty(); }, 240));
    OEff* drone = liu->Drones[0];
    // Bolts in play in the previous frame. The condition below runs after each step and compares
    // against it, because a plain count per frame would add the same bolt several times.
    std::set<OEff*> live;
    int bolts = 0;
    f.StepUntil(
        [&] {
          std::set<OEff*> now;
          for (OEff* e : f.engine.FindObjectsOfType<OEff>())
            if (e->IsPlay && e->EffName == EEffName::Xiahou_Dun_Electric_Atk) now.insert(e);
          // Only a bolt that was absent a frame ago counts: with one bolt in live and that bolt
          // plus a new one in now, the sum grows by 1. An effect object used again for a later
          // volley is counted again, since it has dropped out of live in the meantime.
          for (OEff* b : now) bolts += live.count(b) == 0;
          live = std::move(now);
          return !drone->IsPlay;
        },
        1200);
    // Three volleys with one bolt each.
    EXPECT_EQ(bolts, withXiahouDun ? 3 : 0);
  }
}
