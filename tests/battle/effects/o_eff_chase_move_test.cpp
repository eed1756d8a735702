// The homing missile on the real map: its launch curve, the search that hovers, the chase that
// ends on its target.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/effects/o_eff_chase_move.h"
#include "engine/core/object.h"
#include "eff_fixture.h"
#include "tests/battle/heroes/hero_field.h"

namespace bunker_test {
namespace {

using Missile = OEff_ChaseMove;
using State = OEff_ChaseMove::EState;

std::map<std::string, std::string> MissileTemplate() {
  return {{"World/Eff/Dian_Wei_Atk", R"({
    "components": [
      {"type": "OEff_ChaseMove"},
      {"type": "BattleCollider", "fields": {"kind": "Circle", "radius": 0.2, "layer": 0}}
    ]})"}};
}

TEST(OEff_ChaseMove, RecordsAndTheirSetUp) {
  Missile::StartData start;
  start.Init({1, 2, 0}, 0.0f, 0.0f, 5.0f);  // heading along the facing: a straight curve of 7
  EXPECT_NEAR(Missile::StartData::CurveLength(start.P0, start.P1, start.P2), 7.0f, 1e-3f);
  EXPECT_NEAR(start.P2.y - start.P0.y, 7.0f, 1e-3f);
  EXPECT_FLOAT_EQ(start.MoveTime, 1.4f);
  const engine::Vec3 mid = Missile::Bezier({0, 0, 0}, {1, 2, 0}, {2, 0, 0}, 0.5f);
  EXPECT_NEAR(mid.x, 1.0f, 1e-6f);
  EXPECT_NEAR(mid.y, 1.0f, 1e-6f);

  Missile::RotData rot;
  EXPECT_NEAR(rot.MoveSpeed(), 6.2832f, 1e-3f);
  rot.Init({0, 0, 0}, {0, -3, 0}, 0.0f);  // straight behind
  EXPECT_EQ(rot.Dir, 1.0f);
  rot.Init({0, 0, 0}, {-3, 0, 0}, 0.0f);  // to the left of an upward heading
  EXPECT_EQ(rot.Dir, -1.0f);
}

TEST(OEff_ChaseMove, GivenTargetIsStruckAfterTheLaunchWithoutHovering) {
  EffFixture fx(MissileTemplate());
  StandInEnemy* enemy = fx.AddEnemy({5, 8}, 0.5f);
  auto* missile = fx.LoadAs<Missile>(EEffName::Dian_Wei_Atk, {5, -4});
  ASSERT_NE(missile, nullptr) << fx.templates->LastError();
  int struck = 0;
  missile->SetTargetTriggerCB([&](OEff*, BattleObjBase* t) {
    ++struck;
    EXPECT_EQ(t, enemy);
  });
  missile->SetCastingTime(6.0f);
  missile->SetSpeed(5.0f);
  missile->SetStartAngle(0.0f);
  missile->SetTarget(enemy);
  missile->OnPlay();
  int searchFrames = 0;
  fx.StepUntil(
      [&] {
        if (missile->IsPlay && missile->State == State::OEff_ChaseMove_EState_Search) ++searchFrames;
        return !missile->IsPlay;
      },
      600);
  EXPECT_EQ(struck, 1);
  EXPECT_EQ(searchFrames, 0);
  EXPECT_FALSE(missile->IsPlay);
  EXPECT_NEAR(missile->GetPosition().x, 5.0f, 0.6f);
  EXPECT_GT(missile->GetPosition().y, 6.5f);
}

TEST(OEff_ChaseMove, WithNothingInRangeItHoversAndSwingsUntilItsTimeRunsOut) {
  EffFixture fx(MissileTemplate());
  fx.AddEnemy({-8, -8}, 0.5f);  // far outside the search radius
  auto* missile = fx.LoadAs<Missile>(EEffName::Dian_Wei_Atk, {5, 0});
  int timeEnds = 0;
  missile->SetTimeEndCB([&](OEff*) { ++timeEnds; });
  missile->SetCastingTime(4.0f);
  missile->SetSpeed(2.0f);
  missile->SetSearchMinDis(1.0f);
  missile->OnPlay();
  fx.StepFrames(90);  // the launch (1.4 s) is over
  ASSERT_EQ(missile->State, State::OEff_ChaseMove_EState_Search);
  const engine::Vec3 hover = missile->GetPosition();
  float minFacing = 1e9f;
  float maxFacing = -1e9f;
  fx.StepUntil(
      [&] {
        if (missile->IsPlay) {
          EXPECT_NEAR((missile->GetPosition() - hover).Length(), 0.0f, 1e-5f);
          const float f = missile->GetObject()->Rotation();
          minFacing = std::min(minFacing, f);
          maxFacing = std::max(maxFacing, f);
        }
        return !missile->IsPlay;
      },
      400);
  EXPECT_EQ(timeEnds, 1);
  EXPECT_GE(minFacing, -91.0f);
  EXPECT_LE(maxFacing, 91.0f);
  EXPECT_GT(maxFacing - minFacing, 30.0f);  // it swings
}

// The launch ends right on the target's aim point: the chase hands it to the dash at once, and
// the dash must strike it that frame instead of passing it back and forth with the circle.
TEST(OEff_ChaseMove, AMissileOnItsTargetsAimPointStrikesItThatFrame) {
  EffFixture fx(MissileTemplate());
  StandInEnemy* enemy = fx.AddEnemy({5, 8}, 0.5f);
  auto* missile = fx.LoadAs<Missile>(EEffName::Dian_Wei_Atk, {5, 1});
  ASSERT_NE(missile, nullptr);
  int struck = 0;
  missile->SetTargetTriggerCB([&](OEff*, BattleObjBase*) { ++struck; });
  missile->SetCastingTime(6.0f);
  missile->SetSpeed(5.0f);  // a straight launch of 1.4 s × 5 = 7 up: onto the aim point
  missile->SetStartAngle(0.0f);
  missile->SetTarget(enemy);
  missile->OnPlay();
  ASSERT_TRUE(fx.StepUntil([&] { return missile->State != State::OEff_ChaseMove_EState_Start; }, 120));
  EXPECT_EQ(struck, 1);
  EXPECT_FALSE(missile->IsPlay) << "it ends in the frame its launch ends on the target";
}

TEST(OEff_ChaseMove, TargetThatEndsSendsItSearching) {
  EffFixture fx(MissileTemplate());
  StandInEnemy* enemy = fx.AddEnemy({5, 9}, 0.5f);
  auto* missile = fx.LoadAs<Missile>(EEffName::Dian_Wei_Atk, {5, 0});
  missile->SetCastingTime(4.0f);
  missile->SetSpeed(2.0f);
  missile->SetTarget(enemy);
  missile->OnPlay();
  fx.StepFrames(90);
  ASSERT_NE(missile->State, State::OEff_ChaseMove_EState_Search);
  enemy->OnEnd();
  EXPECT_EQ(missile->GetTarget(), nullptr);
  EXPECT_EQ(missile->State, State::OEff_ChaseMove_EState_Search);
}

// An enemy brushed by a missile ends and comes back from the pool during the flight: it is a
// new enemy, brushed again; while it lives it is brushed only once.
TEST(OEff_ChaseMove, AnEnemyReusedFromThePoolDuringAFlightIsBrushedAgain) {
  hero_test::HeroField f(
      {{"Datas/EnemyInfo", table_test::Lines({"1001,1,1,None,Normal,Top,Near,Land,Normal,0,0,1000,10,1.0,1.5,1.2,"})}});
  auto* missile = dynamic_cast<Missile*>(f.map->Load_Eff(EEffName::Dian_Wei_Atk, EElement::None, 1));
  ASSERT_NE(missile, nullptr);
  const engine::Vec3 at{2.0f, 20.0f, 0.0f};
  std::vector<BattleObjBase*> brushed;
  missile->SetMoveTriggerCB([&](OEff*, BattleObjBase* t) { brushed.push_back(t); });
  missile->SetCastingTime(10.0f);
  missile->SetSpeed(0.001f);
  missile->SetPosition(at);
  missile->OnPlay();
  OEnemy* e = f.Spawn(1001, at);
  ASSERT_NE(e, nullptr);
  missile->CheckTrigger_Move(at);
  missile->CheckTrigger_Move(at);
  ASSERT_EQ(brushed.size(), 1u) << "once per life";
  e->Remove();
  EXPECT_TRUE(missile->MoveTriggerPass.empty()) << "it leaves with its end";
  OEnemy* again = f.Spawn(1001, at);
  ASSERT_EQ(again, e) << "the pool hands out the same enemy";
  const std::size_t subscribers = again->EndCBCount();
  missile->CheckTrigger_Move(at);
  EXPECT_EQ(brushed.size(), 2u) << "the reused enemy is brushed as the new enemy it is";
  missile->Remove();
  EXPECT_EQ(again->EndCBCount(), subscribers) << "the missile's end lets go of what it brushed";
}

}  // namespace
}  // namespace bunker_test
