// Liu Bei on the real map: the fan of drone headings a launch sends one interval apart, each
// drone seeking its own enemy, an attack event with nothing in range, no new attack while drones
// fly and the full cool time again when the last one ends, and a table of card sets: upgrades by
// volleys, a split on a kill, the first-volley and last-volley pulse waves, and Cao Cao's link.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "battle/effects/o_eff_drone.h"
#include "battle/effects/o_eff_liu_bei_pulse_wave.h"
#include "battle/heroes/liu_bei/o_unit_liu_bei.h"
#include "engine/core/object.h"
#include "hero_field.h"

using engine::Vec3;
using hero_test::HeroField;
using table_test::Lines;
using Atk = OUnit_LiuBei::AtkName;

namespace {
constexpr int kLiu = 8;
constexpr int kCao = 6;
constexpr int A(Atk a) { return static_cast<int>(a); }

std::map<std::string, std::string> Tables(const char* hp = "100000") {
  const std::string enemy = std::string("1001,1,1,None,Normal,Top,Near,Land,Normal,0,0,") + hp + ",10,1.0,1.5,1.2,";
  return {
      {"Datas/UnitInfo", Lines({"8,Unit,1058,1108,Liu_Bei_Base,UI/Unit/Icon_Liu_Bei,1089,1,0,1",
                                "6,Unit,1056,1106,Cao_Cao_Base,UI/Unit/Icon_Cao_Cao,1069,1,0,1"})},
      {"Datas/EnemyInfo", Lines({enemy.c_str()})},
  };
}

/// `drones` drones a launch (options add up), 0.3 s apart, flying 6 a second to hover 2 from their enemy and fire three
/// volleys of one shot (piercing 1) every 0.5 s.
void PlainLiu(StatMng_Player& s, int drones = 4, float cool = 3.0f) {
  hero_test::SetPlainStats(s, kLiu);
  s.SetOption(kLiu, -1, EOptionType::Cri, -GameValue::USER_BASE_CRI);
  s.SetOption(kLiu, 0, EOptionType::Add, static_cast<float>(drones));
  s.SetOption(kLiu, 0, EOptionType::CoolTimeBase, cool - 1.0f);
  const int d = A(Atk::Drone);
  s.SetOption(kLiu, d, EOptionType::SpeedBase, 6.0f);
  s.SetOption(kLiu, d, EOptionType::Add, 3.0f);
  s.SetOption(kLiu, d, EOptionType::IntervalBase, 0.5f);
  s.SetOption(kLiu, d, EOptionType::Atk_Dis_Base, 2.0f);
  s.SetOption(kLiu, d, EOptionType::AreaBase, 1.0f);
  const int a = A(Atk::DroneAtk);
  s.SetOption(kLiu, a, EOptionType::Mulavalue, 1.0f);
  s.SetOption(kLiu, a, EOptionType::SpeedBase, 20.0f);
  s.SetOption(kLiu, a, EOptionType::CastingBase, 1.0f);
  s.SetOption(kLiu, a, EOptionType::Add, 1.0f);
  s.SetOption(kLiu, a, EOptionType::Piercing, 1.0f);
}

OUnit_LiuBei* AddLiu(HeroField& f) { return dynamic_cast<OUnit_LiuBei*>(f.AddHero(kLiu)); }

int Grade(const OEff_Drone* d) { return d->GetValueAs<int>(OEff_Drone::DRONE_VALUE_GRADE).value_or(0); }

/// Counts pulse waves as they start, frame by frame.
struct WaveWatch {
  std::set<OEff*> last;
  std::vector<float> starts;  ///< battle time of each start
  void Look(HeroField& f) {
    std::set<OEff*> now;
    for (OEff_Liu_Bei_PulseWave* w : f.engine.FindObjectsOfType<OEff_Liu_Bei_PulseWave>())
      if (w->IsPlay) now.insert(w);
    for (OEff* w : now)
      if (last.count(w) == 0) starts.push_back(f.Now());
    last = std::move(now);
  }
};
}  // namespace

TEST(LiuBei, ALaunchFansItsDronesOutOneIntervalApartEachSeekingItsOwnEnemy) {
  HeroField f(Tables());
  PlainLiu(*f.stat);
  OUnit_LiuBei* u = AddLiu(f);
  ASSERT_NE(u, nullptr);
  OEnemy* near = f.Spawn(1001, {0.0f, 12.0f, 0.0f});
  OEnemy* far = f.Spawn(1001, {6.0f, 20.0f, 0.0f});
  ASSERT_TRUE(f.StepUntil([&] { return !u->Drones.empty(); }, 240));
  ASSERT_EQ(u->Drones.size(), 4u);
  const std::vector<float> headings = {0.0f, 22.5f, -22.5f, 45.0f};
  const float idle0 = u->Drones[0]->sData.Idle.Now;
  for (std::size_t i = 0; i < 4; ++i) {
    const OEff_Drone* d = u->Drones[i];
    EXPECT_NEAR(d->GetObject()->Rotation(), headings[i], 1e-3f) << "drone " << i;
    EXPECT_NEAR(d->sData.Idle.Now - idle0, 0.3f * static_cast<float>(i), 1e-4f) << "drone " << i;
    EXPECT_EQ(Grade(d), 1);
  }
  // Each seeks its own enemy while one is free; then the nearest again.
  EXPECT_EQ(u->Drones[0]->GetTarget(), near);
  EXPECT_EQ(u->Drones[1]->GetTarget(), far);
  EXPECT_EQ(u->Drones[2]->GetTarget(), near);
  EXPECT_EQ(u->Drones[3]->GetTarget(), near);
  EXPECT_EQ(u->AttackCnt, 1);
}

TEST(LiuBei, AnAttackEventWithNothingInRangeLaunchesNothingAndStartsNoCoolTime) {
  HeroField f(Tables());
  PlainLiu(*f.stat);
  OUnit_LiuBei* u = AddLiu(f);
  ASSERT_NE(u, nullptr);
  f.Spawn(1001, {0.0f, 45.0f, 0.0f});  // beyond the main attack distance of 30
  f.Step();
  const int cools = u->CoolTimeCnt;
  u->State = OUnit::EState::attack;
  u->StartActiveAtk();
  EXPECT_EQ(u->AttackCnt, 1) << "counted all the same";
  EXPECT_TRUE(u->Drones.empty());
  EXPECT_EQ(u->CoolTimeCnt, cools);
}

TEST(LiuBei, NoNewAttackWhileDronesFlyAndTheFullCoolTimeWhenTheLastEnds) {
  HeroField f(Tables());
  PlainLiu(*f.stat);
  OUnit_LiuBei* u = AddLiu(f);
  ASSERT_NE(u, nullptr);
  f.Spawn(1001, {0.0f, 12.0f, 0.0f});
  ASSERT_TRUE(f.StepUntil([&] { return !u->Drones.empty(); }, 240));
  const int cools = u->CoolTimeCnt;
  EXPECT_NEAR(u->CoolTime.Max, 3.0f, 1e-4f) << "the cool time of the attack event";
  // The drones fly far longer than the cool time: the cool time runs out, yet no attack comes.
  ASSERT_TRUE(f.StepUntil([&] { return u->CoolTime.IsEnd(); }, 240));
  ASSERT_FALSE(u->Drones.empty());
  ASSERT_TRUE(f.StepUntil([&] { return u->Drones.empty(); }, 1200));
  EXPECT_EQ(u->AttackCnt, 1);
  EXPECT_EQ(u->CoolTimeCnt, cools + 1) << "set again when the last drone ended";
  EXPECT_NEAR(u->CoolTime.Now, u->CoolTime.Max, 1e-4f);
  EXPECT_NEAR(u->CoolTime.Max, 3.0f, 1e-4f);
  // Then the next launch comes after that whole cool time.
  const float ended = f.Now();
  ASSERT_TRUE(f.StepUntil([&] { return u->AttackCnt == 2; }, 600));
  EXPECT_GE(f.Now() - ended, 3.0f - 1e-3f);
}

TEST(LiuBei, CardSetsUpgradeSplitAndFirePulseWaves) {
  struct Case {
    const char* name;
    std::vector<int> subs;  ///< sub attacks in use
    const char* hp;         ///< enemy HP
    int drones;             ///< drones a launch
  };
  const Case cases[] = {
      {"upgrade at the third volley", {A(Atk::Atk_DroneUp2)}, "100000", 1},
      {"strong launch every attack", {A(Atk::Create_DroneUP2)}, "100000", 2},
      {"a split on a kill", {A(Atk::Split1), A(Atk::Split2)}, "50", 1},
      {"first and last volley pulse waves", {A(Atk::PulseWave), A(Atk::PulseWave_End)}, "100000", 3},
  };
  for (const Case& c : cases) {
    HeroField f(Tables(c.hp));
    PlainLiu(*f.stat, c.drones, 99.0f);
    for (int s : c.subs) f.stat->UseSubAtk(kLiu, s);
    f.stat->SetOption(kLiu, A(Atk::Atk_DroneUp2), EOptionType::StartBase, 3.0f);
    f.stat->SetOption(kLiu, A(Atk::Create_DroneUP2), EOptionType::StartBase, 1.0f);
    f.stat->SetOption(kLiu, A(Atk::PulseWave), EOptionType::SpeedBase, 6.0f);
    f.stat->SetOption(kLiu, A(Atk::PulseWave), EOptionType::AreaBase, 2.0f);
    f.stat->SetOption(kLiu, A(Atk::PulseWave), EOptionType::Move_Dis_Base, 3.0f);
    OUnit_LiuBei* u = AddLiu(f);
    ASSERT_NE(u, nullptr) << c.name;
    std::vector<OEnemy*> enemies;
    for (int i = 0; i < 3; ++i) enemies.push_back(f.Spawn(1001, {-6.0f + 6.0f * static_cast<float>(i), 12.0f, 0.0f}));
    ASSERT_TRUE(f.StepUntil([&] { return !u->Drones.empty(); }, 240)) << c.name;
    OEff_Drone* first = u->Drones[0];
    const std::string name = c.name;
    if (name == "upgrade at the third volley") {
      ASSERT_TRUE(f.StepUntil([&] { return first->IntervalTime.LoopCnt == 2; }, 600));
      EXPECT_EQ(Grade(first), 1);
      EXPECT_EQ(first->GetValueAs<int>(OEff_Drone::DRONE_VALUE_ATTACK_CNT).value_or(-1), 2);
      ASSERT_TRUE(f.StepUntil([&] { return first->IntervalTime.LoopCnt == 3; }, 600));
      EXPECT_EQ(Grade(first), 2) << "the third volley upgrades";
      EXPECT_EQ(first->GetValueAs<int>(OEff_Drone::DRONE_VALUE_ATTACK_CNT).value_or(-1), 0) << "counted anew";
    } else if (name == "strong launch every attack") {
      for (const OEff_Drone* d : u->Drones) EXPECT_EQ(Grade(d), 2);
    } else if (name == "a split on a kill") {
      ASSERT_TRUE(f.StepUntil([&] { return u->Drones.size() == 2; }, 600)) << "the killing shot splits the drone";
      OEff_Drone* twin = u->Drones[1];
      EXPECT_EQ(first->GetValueAs<int>(OEff_Drone::DRONE_VALUE_SPLIT_CNT).value_or(0), 1);
      EXPECT_EQ(twin->GetValueAs<int>(OEff_Drone::DRONE_VALUE_SPLIT_CNT).value_or(0), -1);
      EXPECT_EQ(Grade(twin), 2) << "the split grade card";
      const auto setting = u->Get_DroneSetting(twin);
      EXPECT_FALSE(setting->UseSplit);
      EXPECT_FALSE(setting->UsePulseWave);
      // Every enemy falls to the two of them: the first drone split once and the twin never.
      int joined = 0;
      std::size_t size = u->Drones.size();
      f.StepUntil(
          [&] {
            if (u->Drones.size() > size) ++joined;
            size = u->Drones.size();
            return u->Drones.empty();
          },
          1200);
      EXPECT_EQ(joined, 0);
      EXPECT_TRUE(std::all_of(enemies.begin(), enemies.end(), [](OEnemy* e) { return e->IsDie() || !e->IsPlay; }));
    } else {
      WaveWatch w;
      float firstVolley = -1.0f;
      float lastVolley = -1.0f;
      f.StepUntil(
          [&] {
            w.Look(f);
            for (const OEff_Drone* d : u->Drones)
              if (firstVolley < 0.0f && d->IntervalTime.LoopCnt > 0) firstVolley = f.Now();
            if (lastVolley < 0.0f && u->Drones.size() == 3 &&
                std::all_of(u->Drones.begin(), u->Drones.end(), [](const OEff_Drone* d) { return d->GetAttackCnt() == 0; }))
              lastVolley = f.Now();
            return u->Drones.empty();
          },
          1200);
      ASSERT_EQ(w.starts.size(), 2u) << "one wave at the launch's first volley, one at its last";
      EXPECT_NEAR(w.starts[0], firstVolley, 1e-4f);
      EXPECT_NEAR(w.starts[1], lastVolley, 1e-4f);
    }
  }
}

TEST(LiuBei, WithCaoCaoOnTheSideEachVolleyStrengthensTheDronesLaterShots) {
  for (const bool withCao : {false, true}) {
    HeroField f(Tables());
    PlainLiu(*f.stat, 1, 99.0f);
    f.stat->UseSubAtk(kLiu, A(Atk::Unit_CaoCao));
    f.stat->SetOption(kLiu, A(Atk::Unit_CaoCao), EOptionType::StartBase, 0.1f);
    OUnit_LiuBei* u = AddLiu(f);
    ASSERT_NE(u, nullptr);
    if (withCao) {
      hero_test::SetPlainStats(*f.stat, kCao);
      f.stat->SetOption(kCao, 0, EOptionType::Atk_Dis_Base, -30.0f);  // Cao Cao stands idle
      ASSERT_NE(f.AddHero(kCao), nullptr);
    }
    OEnemy* e = f.Spawn(1001, {0.0f, 12.0f, 0.0f});
    ASSERT_TRUE(f.StepUntil([&] { return !u->Drones.empty(); }, 240));
    OEff_Drone* d = u->Drones[0];
    std::vector<float> hits;
    float hp = e->HP;
    f.StepUntil(
        [&] {
          if (e->HP < hp) hits.push_back(hp - e->HP);
          hp = e->HP;
          return !d->IsPlay;
        },
        1200);
    ASSERT_EQ(hits.size(), 3u) << (withCao ? "with" : "without") << " Cao Cao";
    const float step = withCao ? 0.1f : 0.0f;
    EXPECT_NEAR(hits[1] / hits[0], 1.0f + step, 0.02f);  // the walk changes the distance bonus a little
    EXPECT_NEAR(hits[2] / hits[0], 1.0f + 2.0f * step, 0.02f);
  }
}
