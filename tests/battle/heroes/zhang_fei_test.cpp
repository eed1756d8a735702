// Zhang Fei on the real map: a burst of 1 + count bullets, each on the next "attack" event of his
// animation, then the needle fan; the fan blast opening at a bullet's last hit however the bullet
// ends, growing with the hit order and never striking the enemy the bullet hit last; the
// explosion only on the blast's enemies; mines scattered out of the shield circle, armed by
// their run time and keeping the damage and last-damage values of their laying; and an enemy
// killed by a bullet and reused from the pool before the bullet ends, which the blast strikes.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "battle/effects/o_eff_zhang_fei_shot.h"
#include "battle/heroes/zhang_fei/o_unit_zhang_fei.h"
#include "hero_field.h"

using engine::Vec3;
using hero_test::HeroField;
using hero_test::LiveEffects;
using table_test::Lines;
using Atk = OUnit_ZhangFei::AtkName;
using EState = OUnit::EState;

namespace {
constexpr int kZhangFei = 4;
constexpr int A(Atk a) { return static_cast<int>(a); }

std::map<std::string, std::string> Tables(const std::string& hp = "100000") {
  return {
      {"Datas/UnitInfo", Lines({"4,Unit,1054,1104,Zhang_Fei_Base,UI/Unit/Icon_Zhang_Fei,1049,3,1049,1"})},
      {"Datas/EnemyInfo", Lines({("1001,1,1,None,Normal,Top,Near,Land,Normal,0,0," + hp + ",10,1.0,1.5,1.2,").c_str()})},
  };
}

// Power 100, never critical, range 30, cool time 1 s; bullets at 30 piercing one enemy, flying
// 30; a fan of 60 degrees reaching 4 with an area multiplier of 0.1. (Options add up.)
void PlainZhangFei(StatMng_Player& s) {
  s.SetOption(kZhangFei, -1, EOptionType::PowerBase, 100.0f);
  s.SetOption(kZhangFei, -1, EOptionType::Cri, -GameValue::USER_BASE_CRI);
  s.SetOption(kZhangFei, 0, EOptionType::Atk_Dis_Base, 30.0f);
  s.SetOption(kZhangFei, 0, EOptionType::CoolTimeBase, 1.0f);
  s.SetOption(kZhangFei, 0, EOptionType::CastingBase, 1.0f);
  s.SetOption(kZhangFei, 0, EOptionType::SpeedBase, 30.0f);
  s.SetOption(kZhangFei, 0, EOptionType::Mulavalue, 1.0f);
  s.SetOption(kZhangFei, 0, EOptionType::Mulavalue_Area, 0.1f);
  s.SetOption(kZhangFei, 0, EOptionType::Piercing, 1.0f);
  s.SetOption(kZhangFei, 0, EOptionType::Move_Dis_Base, 30.0f);
  s.SetOption(kZhangFei, 0, EOptionType::Size_Base, 60.0f);
  s.SetOption(kZhangFei, 0, EOptionType::AreaBase, 8.0f);
}

OUnit_ZhangFei* AddZhangFei(HeroField& f) {
  auto* z = dynamic_cast<OUnit_ZhangFei*>(f.AddHero(kZhangFei));
  if (z != nullptr) z->CoolTime.Init(100.0f);
  return z;
}

float Taken(const OEnemy* e) { return e->MaxHP - e->HP; }
}  // namespace

TEST(ZhangFei, ABurstFiresOnePlusCountBulletsOnSuccessiveAttackEventsThenTheNeedles) {
  for (const int count : {0, 2}) {
    SCOPED_TRACE(count);
    HeroField f(Tables());
    PlainZhangFei(*f.stat);
    f.stat->SetOption(kZhangFei, 0, EOptionType::Add, static_cast<float>(count));
    const int s = A(Atk::Sub_Pirecing);
    f.stat->UseSubAtk(kZhangFei, s);
    f.stat->SetOption(kZhangFei, s, EOptionType::Add, 3.0f);
    f.stat->SetOption(kZhangFei, s, EOptionType::Size_Base, 40.0f);
    f.stat->SetOption(kZhangFei, s, EOptionType::SpeedBase, 20.0f);
    f.stat->SetOption(kZhangFei, s, EOptionType::Move_Dis_Base, 10.0f);
    OUnit_ZhangFei* z = AddZhangFei(f);
    ASSERT_NE(z, nullptr);
    f.Spawn(1001, {0.0f, 14.0f, 0.0f});
    f.Step();
    z->CoolTime.Init(0.0f);
    std::vector<int> shotFrames;
    std::set<OEff*> live;
    int needles = 0;
    for (int frame = 0; frame < 150; ++frame) {
      f.Step();
      std::set<OEff*> now;
      for (OEff* b : LiveEffects(f, EEffName::Zhang_Fei_Atk)) {
        now.insert(b);
        if (live.count(b) == 0) shotFrames.push_back(frame);
      }
      live = now;
      needles = std::max(needles, static_cast<int>(LiveEffects(f, EEffName::Zhang_Fei_Atk_Small).size()));
      if (static_cast<int>(shotFrames.size()) == count + 1 && needles > 0) break;
    }
    ASSERT_EQ(static_cast<int>(shotFrames.size()), count + 1);
    // Each further bullet waits for the attack event of the restarted animation (0.4 s in).
    for (std::size_t i = 1; i < shotFrames.size(); ++i) EXPECT_NEAR(shotFrames[i] - shotFrames[i - 1], 24, 1) << i;
    EXPECT_EQ(needles, 3);
    EXPECT_EQ(z->PlayAddCnt, -1);
  }
}

TEST(ZhangFei, AnAttackEventWithNoEnemyAtTheStartOfABurstDoesNothing) {
  HeroField f(Tables());
  PlainZhangFei(*f.stat);
  OUnit_ZhangFei* z = AddZhangFei(f);
  ASSERT_NE(z, nullptr);
  z->CoolTime.Init(0.0f);
  z->StateChange(EState::attack, 0.0f, 0.0f);
  z->StartActiveAtk();
  EXPECT_TRUE(LiveEffects(f, EEffName::Zhang_Fei_Atk).empty());
  EXPECT_FALSE(z->CoolTime.IsPlay());
  EXPECT_EQ(z->PlayAddCnt, -1);
}

TEST(ZhangFei, TheBlastGrowsByHitOrderAndSkipsTheEnemyTheBulletHitLast) {
  HeroField f(Tables());
  PlainZhangFei(*f.stat);
  const int g = A(Atk::Main_Add_AreaDMG);
  f.stat->UseSubAtk(kZhangFei, g);
  f.stat->SetOption(kZhangFei, g, EOptionType::StartBase, 0.5f);
  f.stat->SetOption(kZhangFei, g, EOptionType::EndBase, 0.8f);
  f.stat->SetOption(kZhangFei, 0, EOptionType::Mulavalue_Area, 0.9f);
  OUnit_ZhangFei* z = AddZhangFei(f);
  ASSERT_NE(z, nullptr);
  // Along the fan's axis (facing +x, heading -90), all at one height: one base damage.
  const Vec3 o{-4.0f, 12.0f, 0.0f};
  OEnemy* hit = f.Spawn(1001, o + Vec3{0.5f, 0.0f, 0.0f});
  std::vector<OEnemy*> row;
  for (float dx : {1.5f, 2.5f, 3.5f}) row.push_back(f.Spawn(1001, o + Vec3{dx, 0.0f, 0.0f}));
  f.Step();
  OEff_Zhang_Fei_Shot* blast = z->Start_Main_Shot(o, -90.0f, hit);
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(Taken(hit), 0.0f);
  const float base = Taken(row[0]);
  ASSERT_GT(base, 0.0f);
  EXPECT_NEAR(Taken(row[1]), std::round(base * 1.5f), 1.0f);
  EXPECT_NEAR(Taken(row[2]), std::round(base * 1.8f), 1.0f);  // capped at the end value
  EXPECT_EQ(blast->GetValueAs<int>(OUnit_ZhangFei::SHOT_VALUE_KEY_HIT_ORDER).value_or(-1), 3);
}

TEST(ZhangFei, TheExplosionStrikesOnlyTheBlastsEnemiesButNeverTheLastHit) {
  HeroField f(Tables());
  PlainZhangFei(*f.stat);
  f.stat->SetOption(kZhangFei, 0, EOptionType::Mulavalue_Area, -0.1f);  // the blast deals its minimum, 1
  const int e1 = A(Atk::Main_Explosion);
  f.stat->UseSubAtk(kZhangFei, e1);
  f.stat->SetOption(kZhangFei, e1, EOptionType::StartBase, 1.5f);
  f.stat->SetOption(kZhangFei, e1, EOptionType::Mulavalue, 0.5f);
  OUnit_ZhangFei* z = AddZhangFei(f);
  ASSERT_NE(z, nullptr);
  const Vec3 o{0.0f, 12.0f, 0.0f};
  OEnemy* hit = f.Spawn(1001, o + Vec3{0.0f, 0.5f, 0.0f});
  OEnemy* inFan = f.Spawn(1001, o + Vec3{0.0f, 2.0f, 0.0f});
  OEnemy* behind = f.Spawn(1001, o + Vec3{0.0f, -2.0f, 0.0f});  // inside the explosion, not the fan
  f.Step();
  OEff_Zhang_Fei_Shot* blast = z->Start_Main_Shot(o, 0.0f, hit);
  ASSERT_NE(blast, nullptr);
  ASSERT_NE(z->StartAtk_Explosion(o, 0.0f, blast, hit), nullptr);
  EXPECT_FLOAT_EQ(Taken(inFan), 1.0f);
  f.Step(20);  // the explosion's check, 0.1 s in
  EXPECT_GT(Taken(inFan), 1.0f);
  EXPECT_EQ(Taken(behind), 0.0f);
  EXPECT_EQ(Taken(hit), 0.0f);
}

TEST(ZhangFei, MinesLieOutsideTheShieldArmByRunTimeAndKeepTheirLayingValues) {
  HeroField f(Tables());
  PlainZhangFei(*f.stat);
  const int m = A(Atk::Sub_Land_Mine);
  f.stat->UseSubAtk(kZhangFei, m);
  f.stat->SetOption(kZhangFei, m, EOptionType::Add, 12.0f);
  f.stat->SetOption(kZhangFei, m, EOptionType::StartBase, 2.0f);  // 7 from the fan's point ...
  f.stat->SetOption(kZhangFei, m, EOptionType::EndBase, 0.25f);   // ... and 1: drawn between them
  f.stat->SetOption(kZhangFei, m, EOptionType::CastingBase, 10.0f);
  f.stat->SetOption(kZhangFei, m, EOptionType::Size_Base, 1.0f);
  f.stat->SetOption(kZhangFei, m, EOptionType::AreaBase, 1.0f);
  f.stat->SetOption(kZhangFei, m, EOptionType::CoolTimeBase, 0.5f);  // arming
  f.stat->SetOption(kZhangFei, m, EOptionType::DMGLast_Per, 1.0f);
  OUnit_ZhangFei* z = AddZhangFei(f);
  ASSERT_NE(z, nullptr);
  z->Check_Sub_Land_Mine({0.0f, 1.0f, 0.0f}, 180.0f, 90.0f, 4.0f);
  const std::vector<OEff*> scattered = LiveEffects(f, EEffName::Zhang_Fei_Land_Mine);
  ASSERT_EQ(scattered.size(), 12u);
  for (const OEff* mine : scattered) {
    const Vec3 p = mine->GetPosition();
    EXPECT_GE(p.x * p.x + p.y * p.y, 16.0f - 1e-3f) << p.x << "," << p.y;
  }
  for (OEff* mine : scattered) mine->Remove();
  EXPECT_EQ(OUnit_ZhangFei::Get_Sub_Land_Mine_Pos({0.0f, 0.0f, 1.0f}).x, 4.0f);

  OEnemy* e = f.Spawn(1001, {0.0f, 12.0f, 0.0f});
  f.Step();
  OEff* mine = z->Start_Sub_Land_Mine(e->GetPosition());
  ASSERT_NE(mine, nullptr);
  const float laid = mine->GetValueAs<float>(OUnit_ZhangFei::MINE_VALUE_KEY_DMG).value_or(0.0f);
  // Later cards change neither the burst nor its last damage.
  f.stat->SetOption(kZhangFei, 0, EOptionType::Mulavalue, 3.0f);
  f.stat->SetOption(kZhangFei, m, EOptionType::DMGLast_Per, -1.0f);
  f.Step(20);
  EXPECT_TRUE(mine->IsPlay);  // touched before it is armed: it stays
  EXPECT_EQ(Taken(e), 0.0f);
  ASSERT_TRUE(f.StepUntil([&] { return !mine->IsPlay; }, 30));
  EXPECT_NEAR(Taken(e), std::round(2.0f * laid), 1.0f);
  EXPECT_FALSE(LiveEffects(f, EEffName::Zhang_Fei_Land_Mine_Explosion).empty());
}

TEST(ZhangFei, AnEnemyKilledByABulletAndReusedBeforeTheBulletEndsIsStruckByTheBlast) {
  HeroField f(Tables("50"));
  PlainZhangFei(*f.stat);
  f.stat->SetOption(kZhangFei, 0, EOptionType::Piercing, 1.0f);       // 2 in all
  f.stat->SetOption(kZhangFei, 0, EOptionType::SpeedBase, -24.0f);    // 6 in all
  f.stat->SetOption(kZhangFei, 0, EOptionType::Move_Dis_Base, -18.0f);  // 12 in all
  OUnit_ZhangFei* z = AddZhangFei(f);
  ASSERT_NE(z, nullptr);
  const Vec3 from = z->GetAtkPosition();
  OEnemy* victim = f.Spawn(1001, from + Vec3{0.0f, 6.0f, 0.0f});
  f.Step();
  OEff* bullet = z->StartAtk_Main(victim, true);
  ASSERT_NE(bullet, nullptr);
  ASSERT_TRUE(f.StepUntil([&] { return victim->IsDie(); }, 120));
  const Vec3 hitAt = *bullet->GetValueAs<Vec3>(OUnit_ZhangFei::MAIN_VALUE_KEY_HIT_POS);
  victim->Remove();
  ASSERT_TRUE(bullet->IsPlay);
  // The pool hands the same enemy out again, inside where the blast will open.
  OEnemy* again = f.Spawn(1001, hitAt + Vec3{0.0f, 1.0f, 0.0f});
  ASSERT_EQ(again, victim);
  ASSERT_EQ(Taken(again), 0.0f);
  ASSERT_TRUE(f.StepUntil([&] { return !bullet->IsPlay; }, 240));  // the bullet flies its distance out
  ASSERT_FALSE(LiveEffects(f, EEffName::Zhang_Fei_Shot).empty());
  EXPECT_GT(Taken(again), 0.0f);
}
