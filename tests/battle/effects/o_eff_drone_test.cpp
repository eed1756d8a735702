// The drone on the real map: its turning records, volleys that fall due inside one long frame,
// two drones in one spot parting in opposite senses, a drone with nothing to seek flying home
// without a shot, the trail look by grade, and targets and shots that end or come back from their
// pools while a drone holds them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/effects/o_eff_drone.h"
#include "battle/enemies/o_enemy.h"
#include "engine/core/object.h"
#include "tests/battle/heroes/hero_field.h"
#include "user/util/utile_class_math.h"

using engine::Vec3;
using hero_test::HeroField;
using table_test::Lines;
using State = OEff_Drone::EState;

namespace {
std::map<std::string, std::string> Tables() {
  return {{"Datas/EnemyInfo", Lines({"1001,1,1,None,Normal,Top,Near,Land,Normal,0,0,1000,10,1.0,1.5,1.2,"})}};
}

struct DroneField {
  HeroField f{Tables()};
  std::vector<OEff_Drone*> drones;
  std::vector<float> volleys;  ///< leftover times handed to the attack callback

  /// A playing drone at `at` heading `rot`, seeking `target` (none: the search finds nothing).
  OEff_Drone* Drone(Vec3 at, float rot, OEnemy* target, int shots = 2, float interval = 0.5f) {
    auto* d = dynamic_cast<OEff_Drone*>(f.map->Load_Eff(EEffName::Liu_Bei_Weapon, EElement::None, 8));
    if (d == nullptr) return nullptr;
    d->SetSpeed(6.0f);
    d->SetIntervalTime(interval);
    d->SetAttackCnt(shots);
    d->SetMoveDis(2.0f);
    d->SetIdleDelay(0.0f);
    d->SetEndPos({0.0f, 0.0f, 0.0f});
    d->SetPosition(at);
    d->GetObject()->SetRotation(rot);
    d->SetTarget(target);
    d->SetSearchFunc([](Vec3) -> OEnemy* { return nullptr; });
    d->SetGetDronsFunc([this]() { return &drones; });
    d->SetAttackCB([this](OEff_Drone*, float t) { volleys.push_back(t); });
    drones.push_back(d);
    d->OnPlay();
    return d;
  }
};
}  // namespace

TEST(OEff_Drone, TurningRecordsAndTrailGrades) {
  OEff_Drone::RotData rot;
  EXPECT_FLOAT_EQ(rot.GetAllowDeg(0.0f), 180.0f);
  EXPECT_NEAR(rot.GetAllowDeg(1.0f), 30.0f, 1e-4f);  // asin(0.5 / 1)
  EXPECT_FLOAT_EQ(rot.GetAllowDeg(0.25f), 90.0f);    // clamped to 1
  // The rate limit: the lower of 180°/s and 0.8 rad per unit of speed.
  EXPECT_NEAR(rot.GetStepDeg(1.0f, 0.5f), 0.8f * 57.29578f * 0.5f, 1e-3f);
  EXPECT_NEAR(rot.GetStepDeg(10.0f, 0.5f), 90.0f, 1e-4f);
  EXPECT_FLOAT_EQ(rot.GetStepDeg(0.0f, 0.5f), 0.0f);
  // A target at the drone's spot or inside the cone needs no turn; one behind does.
  EXPECT_FALSE(rot.Init({1, 1, 0}, {1, 1, 0}, 0.0f));
  EXPECT_FALSE(rot.Init({0, 0, 0}, {0.2f, 5, 0}, 0.0f));
  EXPECT_TRUE(rot.Init({0, 0, 0}, {-5, 0, 0}, 0.0f));
  EXPECT_EQ(rot.Dir, 1.0f);  // to the left of an upward heading: counter-clockwise
  EXPECT_TRUE(rot.Init({0, 0, 0}, {5, 0, 0}, 0.0f));
  EXPECT_EQ(rot.Dir, -1.0f);
  // The roll eases at 90°/s towards ±35°, or jumps when it has no rate.
  EXPECT_FLOAT_EQ(rot.ProcBank(0.2f, 1.0f), 18.0f);
  EXPECT_FLOAT_EQ(rot.ProcBank(1.0f, 1.0f), 35.0f);
  rot.BankSpeed = 0.0f;
  EXPECT_FLOAT_EQ(rot.ProcBank(0.1f, -3.0f), -35.0f);

  DroneField df;
  OEff_Drone* d = df.Drone({0, 5, 0}, 0.0f, nullptr);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->GradeTrails.size(), 3u);
  struct Case {
    int grade;
    std::size_t entry;
  };
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{5, 2}}) {
    d->SetTrailGrade(c.grade);
    EXPECT_FLOAT_EQ(d->Trail->widthMultiplier, d->GradeTrails[c.entry].Width) << "grade " << c.grade;
    EXPECT_EQ(d->UseTrailCore, d->GradeTrails[c.entry].UseCore) << "grade " << c.grade;
  }
}

TEST(OEff_Drone, ALongFrameFiresEveryVolleyDueInItAndSendsTheDroneHome) {
  DroneField df;
  OEnemy* e = df.f.Spawn(1001, {0.0f, 12.0f, 0.0f});
  ASSERT_NE(e, nullptr);
  // Already inside the hover distance of its aim point: it hovers at once.
  OEff_Drone* d = df.Drone(e->GetOffsetPosition() + Vec3{0.0f, -1.5f, 0.0f}, 0.0f, e);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(df.f.StepUntil([&] { return d->State == State::Atk; }, 120));
  EXPECT_EQ(d->GetAttackCnt(), 2);
  EXPECT_TRUE(df.volleys.empty()) << "the first volley comes one interval after the hover begins";
  // One frame of 1.2 s: volleys at 0.5 s and 1.0 s into it.
  df.f.map->OnUpdate(1.2f, df.f.Now());
  ASSERT_EQ(df.volleys.size(), 2u);
  EXPECT_NEAR(df.volleys[0], 0.7f, 1e-4f);
  EXPECT_NEAR(df.volleys[1], 0.2f, 1e-4f);
  EXPECT_EQ(d->GetAttackCnt(), 0);
  EXPECT_TRUE(d->State == State::EndRot || d->State == State::End);
  EXPECT_EQ(d->GetTarget(), nullptr) << "going home lets go of the target";
  ASSERT_TRUE(df.f.StepUntil([&] { return !d->IsPlay; }, 600)) << "it leaves at its end point";
  EXPECT_EQ(df.volleys.size(), 2u);
}

TEST(OEff_Drone, TwoDronesInOneSpotPartInOppositeSenses) {
  DroneField df;
  OEnemy* e = df.f.Spawn(1001, {0.0f, 12.0f, 0.0f});
  const Vec3 spot = e->GetOffsetPosition() + Vec3{0.0f, -2.0f, 0.0f};
  OEff_Drone* first = df.Drone(spot, 0.0f, e, 5);
  OEff_Drone* second = df.Drone(spot, 0.0f, e, 5);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(df.f.StepUntil([&] { return first->State == State::Atk && second->State == State::Atk; }, 120));
  // Still in one spot, both facing the target: the first moves to its right, the second to its left.
  first->SetPosition(spot);
  second->SetPosition(spot);
  df.f.Step();
  const Vec3 right = Utile_Class_Math::AngleToDir(first->GetObject()->Rotation() - 90.0f);
  EXPECT_GT(Vec3::Dot(first->GetPosition() - spot, right), 0.01f);
  EXPECT_LT(Vec3::Dot(second->GetPosition() - spot, right), -0.01f);
  // Both keep their hover distance from the aim point.
  EXPECT_NEAR(Vec3::Distance(first->GetPosition(), e->GetOffsetPosition()), 2.0f, 1e-3f);
  EXPECT_NEAR(Vec3::Distance(second->GetPosition(), e->GetOffsetPosition()), 2.0f, 1e-3f);
}

TEST(OEff_Drone, WithNothingToSeekItTurnsHomeAndLeavesWithoutAShot) {
  DroneField df;
  OEff_Drone* d = df.Drone({4.0f, 10.0f, 0.0f}, 0.0f, nullptr);
  ASSERT_NE(d, nullptr);
  std::vector<State> seen;
  ASSERT_TRUE(df.f.StepUntil(
      [&] {
        if (seen.empty() || seen.back() != d->State) seen.push_back(d->State);
        return !d->IsPlay;
      },
      600));
  EXPECT_TRUE(df.volleys.empty());
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], State::Idle);
  EXPECT_TRUE(seen[1] == State::EndRot || seen[1] == State::End);
  EXPECT_LT(Vec3::Distance(d->GetPosition(), {0, 0, 0}), 0.5f + 1e-3f);
}

TEST(OEff_Drone, TargetsAndShotsThatEndOrComeBackFromTheirPoolsAreNeverReachedThroughTheDrone) {
  DroneField df;
  OEnemy* a = df.f.Spawn(1001, {0.0f, 14.0f, 0.0f});
  OEnemy* b = df.f.Spawn(1001, {8.0f, 14.0f, 0.0f});
  OEff_Drone* d = df.Drone({0.0f, 6.0f, 0.0f}, 0.0f, a, 50, 0.2f);
  ASSERT_NE(d, nullptr);
  // The search hands out b once a is gone.
  d->SetSearchFunc([&](Vec3) -> OEnemy* { return b->IsPlay ? b : nullptr; });
  ASSERT_TRUE(df.f.StepUntil([&] { return d->State == State::Atk; }, 240));
  // A shot of the drone carries it until the shot ends.
  OEff* shot = df.f.map->Load_Eff(EEffName::Liu_Bei_Atk, EElement::None, 8);
  ASSERT_NE(shot, nullptr);
  shot->SetCastingTime(5.0f);
  d->AddAtk(shot);
  shot->OnPlay();
  EXPECT_EQ(shot->GetValueAs<OEff_Drone*>(OEff_Drone::DRONEATK_VALUE_MYDRONE).value_or(nullptr), d);

  // a ends and comes back from the pool: the drone has turned to b and never holds the reused a.
  a->Remove();
  EXPECT_EQ(d->GetTarget(), b);
  OEnemy* again = df.f.Spawn(1001, {-6.0f, 10.0f, 0.0f});
  EXPECT_EQ(again, a) << "the pool hands out the same enemy";
  EXPECT_NE(d->GetTarget(), again);
  const std::size_t subscribers = again->EndCBCount();
  df.f.Step(30);
  // b ends too: with nothing left to seek the drone goes home.
  b->Remove();
  EXPECT_EQ(d->GetTarget(), nullptr);
  EXPECT_TRUE(d->State == State::EndRot || d->State == State::End);
  EXPECT_EQ(again->EndCBCount(), subscribers) << "the drone never subscribed to the reused enemy";

  // The shot ends first: the drone lets go of it; then the drone ends: later shots find no drone.
  shot->Remove();
  EXPECT_TRUE(d->AtkEffs.empty());
  EXPECT_FALSE(shot->HasValue(OEff_Drone::DRONEATK_VALUE_MYDRONE));
  OEff* second = df.f.map->Load_Eff(EEffName::Liu_Bei_Atk, EElement::None, 8);
  ASSERT_NE(second, nullptr);
  second->SetCastingTime(5.0f);
  d->AddAtk(second);
  second->OnPlay();
  d->Remove();
  EXPECT_FALSE(second->HasValue(OEff_Drone::DRONEATK_VALUE_MYDRONE));
  EXPECT_TRUE(second->IsPlay);
  // The drone comes back from its pool for another use: the old shot's end never reaches it.
  auto* reused = dynamic_cast<OEff_Drone*>(df.f.map->Load_Eff(EEffName::Liu_Bei_Weapon, EElement::None, 8));
  ASSERT_EQ(reused, d);
  EXPECT_TRUE(reused->AtkEffs.empty());
  second->Remove();
  EXPECT_TRUE(reused->AtkEffs.empty());
  df.f.Step(2);
}
