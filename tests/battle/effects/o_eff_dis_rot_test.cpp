// The orbiting blade on the real map: turns by its angular speed, counts full turns, stands for its
// stop time and ends, hits nothing in its first placing step, speeds up only after a full no-hit
// time, calls its owner on an interval, lays trail points and splits into a mirrored twin.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/effects/o_eff_dis_rot.h"
#include "engine/core/object.h"
#include "eff_fixture.h"

namespace bunker_test {
namespace {

using engine::Vec3;

/// A blade on an orbit of radius 5 around the origin, starting straight up (angle 0).
OEff_DisRot* Blade(EffFixture& fx, float speed, float rotTime, float stopTime) {
  auto* b = fx.LoadAs<OEff_DisRot>(EEffName::Lu_Bu_Atk);
  if (b == nullptr) return nullptr;
  b->SetStartPos({});
  b->SetDis(5.0f);
  b->StartAngle(0.0f);
  b->SetSpeed(speed);
  b->SetRotMoveTime(rotTime);
  b->SetStopTime(stopTime);
  return b;
}

void ExpectAt(const OEff_DisRot& b, float x, float y) {
  EXPECT_NEAR(b.GetPosition().x, x, 1e-3f);
  EXPECT_NEAR(b.GetPosition().y, y, 1e-3f);
}

TEST(OEffDisRot, TurnsByItsSpeedThenStandsAndEnds) {
  EffFixture fx;
  // 180 degrees a second for one second: half a turn, from the top of the orbit to its bottom.
  OEff_DisRot* b = Blade(fx, 180.0f, 1.0f, 0.5f);
  ASSERT_NE(b, nullptr);
  b->OnPlay();
  ExpectAt(*b, 0.0f, 5.0f);
  fx.StepFrames(4, 0.125f);
  ExpectAt(*b, -5.0f, 0.0f);  // counter-clockwise: a quarter turn leads to the left
  fx.StepFrames(4, 0.125f);
  ExpectAt(*b, 0.0f, -5.0f);
  EXPECT_EQ(b->GetState(), OEff_DisRot::EState::Stop);
  fx.StepFrames(3, 0.125f);
  ExpectAt(*b, 0.0f, -5.0f);  // standing
  EXPECT_TRUE(b->IsPlay);
  fx.Step(0.125f);
  EXPECT_FALSE(b->IsPlay);
}

TEST(OEffDisRot, CountsFullTurnsEitherWay) {
  EffFixture fx;
  OEff_DisRot* b = Blade(fx, -360.0f, 2.5f, 0.0f);
  ASSERT_NE(b, nullptr);
  b->SetUseRotCnt(true);
  b->OnPlay();
  fx.StepFrames(19, 0.125f);
  ASSERT_TRUE(b->IsPlay);
  fx.Step(0.125f);
  EXPECT_EQ(b->GetRotCnt(), 2);
  EXPECT_NEAR(b->RotAngle, 180.0f, 1e-3f);
  // A stop time of 0 ends the blade as soon as its circling does.
  EXPECT_FALSE(b->IsPlay);
}

TEST(OEffDisRot, PlacingStepHitsNothingAndSweptEnemiesAreHitOnce) {
  EffFixture fx;
  StandInEnemy* atStart = fx.AddEnemy({0.0f, 5.0f, 0.0f}, 0.4f);
  StandInEnemy* onPath = fx.AddEnemy({-5.0f, 0.0f, 0.0f}, 0.4f);
  StandInEnemy* offPath = fx.AddEnemy({0.0f, -2.0f, 0.0f}, 0.4f);
  fx.Step();
  OEff_DisRot* b = Blade(fx, 180.0f, 0.75f, 0.0f);
  ASSERT_NE(b, nullptr);
  std::vector<BattleObjBase*> hits;
  b->SetTriggerCB([&](OEff* e, BattleObjBase* t) {
    hits.push_back(t);
    e->SetPassTarget(t, 0.0f);
  });
  b->OnPlay();
  EXPECT_TRUE(hits.empty());
  fx.StepFrames(45);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front(), atStart);  // swept by the first real step
  EXPECT_EQ(std::count(hits.begin(), hits.end(), onPath), 1);
  EXPECT_EQ(std::count(hits.begin(), hits.end(), offPath), 0);
}

TEST(OEffDisRot, SpeedsUpOnlyAfterAFullTimeWithoutHits) {
  EffFixture fx;
  OEff_DisRot* b = Blade(fx, 90.0f, 10.0f, 0.0f);
  ASSERT_NE(b, nullptr);
  b->SetStatUPTime(2.0f);
  b->SetUPSpeed(1.0f, 10.0f);  // 90 × 2 + 10
  b->OnPlay();
  auto turned = [&](int frames) {
    const float a0 = b->Angle.z;
    fx.StepFrames(frames, 0.125f);
    float d = b->Angle.z - a0;
    while (d < 0.0f) d += 360.0f;
    return d;
  };
  // A hit every second keeps the speed-up off.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(turned(8), 90.0f, 1e-2f);
    b->Check_Hit(nullptr);
  }
  EXPECT_FALSE(b->IsActiveStatUP());
  fx.StepFrames(16, 0.125f);  // two seconds without a hit
  EXPECT_TRUE(b->IsActiveStatUP());
  EXPECT_NEAR(turned(4), 95.0f, 1e-2f);  // half a second at 190 degrees a second
}

TEST(OEffDisRot, CallsItsOwnerOnTheIntervalAndLaysTrailPoints) {
  EffFixture fx;
  OEff_DisRot* b = Blade(fx, 90.0f, 1.0f, 1.0f);
  ASSERT_NE(b, nullptr);
  int calls = 0;
  b->SetIntervalTime(0.25f);
  b->SetIntervalCB([&](OEff_DisRot*) { ++calls; });
  std::vector<Vec3> points;
  std::vector<float> overs;
  b->SetTailTime(0.2f, [&](OEff*, Vec3 p, float over) {
    points.push_back(p);
    overs.push_back(over);
  });
  b->OnPlay();
  // One long frame of 0.5 s: two intervals, two trail points at 0.2 s and 0.4 s of the path.
  fx.Step(0.5f);
  EXPECT_EQ(calls, 2);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(overs[0], 0.3f, 1e-4f);
  EXPECT_NEAR(overs[1], 0.1f, 1e-4f);
  const Vec3 p0 = b->OrbitPoint(18.0f), p1 = b->OrbitPoint(36.0f);
  EXPECT_NEAR(points[0].x, p0.x, 1e-3f);
  EXPECT_NEAR(points[0].y, p0.y, 1e-3f);
  EXPECT_NEAR(points[1].x, p1.x, 1e-3f);
  EXPECT_NEAR(points[1].y, p1.y, 1e-3f);
  // The interval runs on while the blade stands.
  fx.Step(0.5f);
  fx.Step(0.5f);
  EXPECT_EQ(b->GetState(), OEff_DisRot::EState::Stop);
  EXPECT_EQ(calls, 6);
}

TEST(OEffDisRot, SplitTwinStartsTogetherMovesApartAndEndsWithItsParent) {
  EffFixture fx;
  OEff_DisRot* b = Blade(fx, 90.0f, 2.0f, 0.0f);
  ASSERT_NE(b, nullptr);
  b->SetUseRotCnt(true);
  b->SetValue(7, 42);
  b->OnPlay();
  fx.StepFrames(4, 0.125f);
  OEff_DisRot* twin = b->Split();
  ASSERT_NE(twin, nullptr);
  ASSERT_NE(twin, b);
  EXPECT_NEAR((twin->GetPosition() - b->GetPosition()).Length(), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(twin->Speed, -90.0f);
  EXPECT_EQ(twin->GetValueAs<int>(7), 42);
  EXPECT_FALSE(twin->UseRotCnt);
  fx.StepFrames(4, 0.125f);
  // Mirrored about the line through the centre and the split point (45 degrees): apart.
  EXPECT_GT((twin->GetPosition() - b->GetPosition()).Length(), 5.0f);
  EXPECT_NEAR(b->Angle.z, 90.0f, 1e-2f);
  EXPECT_NEAR(twin->Angle.z, 0.0f, 1e-2f);
  fx.StepFrames(7, 0.125f);
  EXPECT_TRUE(b->IsPlay);
  EXPECT_TRUE(twin->IsPlay);
  fx.Step(0.125f);
  EXPECT_FALSE(b->IsPlay);
  EXPECT_FALSE(twin->IsPlay);
}

}  // namespace
}  // namespace bunker_test
