// The three walk patterns as maths: the straight walk with its zig-zag, circling and the spiral,
// each stepped with a fixed frame until the enemy stands at range.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/enemies/enemy_move.h"

using engine::Vec3;
using namespace enemy_move;

namespace {
constexpr float kDt = 1.0f / 60.0f;

Course StraightCourse(float side = 0.0f) {
  Course c;
  c.bunker = {0.0f, 0.0f, 0.0f};
  c.endDis = 3.0f;
  c.forwardSpeed = 2.0f;
  c.side = side;
  c.zigHalfTime = 1.0f;
  return c;
}
}  // namespace

TEST(EnemyMove, EndDistanceAddsHalfOfEachBody) {
  EXPECT_FLOAT_EQ(MoveEndDis(1.5f, 4.0f, 1.0f), 4.0f);
  Course c = StraightCourse();
  EXPECT_TRUE(IsAtRange({0.0f, 3.0f, 0.0f}, c));   // exactly at range counts
  EXPECT_FALSE(IsAtRange({0.0f, 3.01f, 0.0f}, c));
}

TEST(EnemyMove, StraightWalkReachesRangeWithoutPassingIt) {
  Course c = StraightCourse();
  Walker w{{0.0f, 10.0f, 0.0f}};
  int frames = 0;
  while (!StepNormal(w, c, kDt) && frames < 1000) ++frames;
  // 7 units at 2 per second: 3.5 s, then one more frame finds it at range.
  EXPECT_NEAR(frames, 210, 1);
  EXPECT_NEAR(w.position.y, 3.0f, 1e-4f);
  EXPECT_FLOAT_EQ(w.position.x, 0.0f);
  EXPECT_FLOAT_EQ(w.modeValue, 0.0f);  // no zig-zag without a side speed
}

TEST(EnemyMove, ZigZagFlipsAfterHalfPeriodThenEveryFullPeriod) {
  Course c = StraightCourse(0.5f);
  c.forwardSpeed = 0.1f;  // slow, so that several legs happen before range
  Walker w{{0.0f, 20.0f, 0.0f}, 1.0f, 0.0f};
  std::vector<int> flips;
  float lastDir = w.moveDir;
  for (int f = 1; f <= 60 * 6; ++f) {
    StepNormal(w, c, kDt);
    if (w.moveDir != lastDir) {
      flips.push_back(f);
      lastDir = w.moveDir;
    }
  }
  ASSERT_GE(flips.size(), 3u);
  EXPECT_NEAR(flips[0], 60, 1);          // first leg: ZigHalfTime
  EXPECT_NEAR(flips[1] - flips[0], 120, 1);  // later legs: twice as long
  EXPECT_NEAR(flips[2] - flips[1], 120, 1);
}

TEST(EnemyMove, SideStepStopsInTheFrameThatReachesRange) {
  Course c = StraightCourse(5.0f);
  Walker w{{0.0f, 3.01f, 0.0f}, 1.0f, 0.0f};
  EXPECT_FALSE(StepNormal(w, c, kDt));  // forward step is clipped to the remaining 0.01
  EXPECT_FLOAT_EQ(w.position.x, 0.0f);  // and no side step in that frame
  EXPECT_NEAR(w.position.y, 3.0f, 1e-5f);
  EXPECT_TRUE(StepNormal(w, c, kDt));
}

TEST(EnemyMove, EnemyOnTheBunkerCentreStepsUp) {
  Course c = StraightCourse();
  c.endDis = -1.0f;  // range not reached even at distance 0
  Walker w{{0.0f, 0.0f, 0.0f}};
  EXPECT_FALSE(StepNormal(w, c, kDt));
  EXPECT_GT(w.position.y, 0.0f);
  EXPECT_FLOAT_EQ(w.position.x, 0.0f);
}

TEST(EnemyMove, MoveDirZeroCountsAsPlusOne) {
  Course c = StraightCourse(1.0f);
  Walker w{{0.0f, 10.0f, 0.0f}, 0.0f, 0.0f};
  StepNormal(w, c, kDt);
  EXPECT_FLOAT_EQ(w.moveDir, 1.0f);
  // Walking down (-y) the side direction p = (d.y, -d.x) = (-1, 0): +1 steps to -x.
  EXPECT_LT(w.position.x, 0.0f);
}

TEST(EnemyMove, CirclingClosesInAndOrbitsAtRange) {
  Course c = StraightCourse(90.0f);  // 90 degrees per second
  Walker w{{0.0f, 5.0f, 0.0f}, 1.0f, 0.0f};
  for (int f = 0; f < 60; ++f) StepCircle(w, c, kDt);
  // One second: radius 5 - 2 = 3 (= range), angle 90 (pointing to -x).
  EXPECT_NEAR(w.modeValue, 90.0f, 1e-3f);
  EXPECT_NEAR(w.position.x, -3.0f, 1e-3f);
  EXPECT_NEAR(w.position.y, 0.0f, 1e-3f);
  for (int f = 0; f < 60; ++f) StepCircle(w, c, kDt);
  EXPECT_NEAR((w.position - c.bunker).Length(), 3.0f, 1e-4f);  // never inside range
  EXPECT_NEAR(w.modeValue, 180.0f, 1e-3f);
}

TEST(EnemyMove, CircleAngleRemainderKeepsTheSign) {
  Course c = StraightCourse(-400.0f);
  Walker w{{0.0f, 5.0f, 0.0f}, 1.0f, 0.0f};
  StepCircle(w, c, 1.0f);
  EXPECT_FLOAT_EQ(w.modeValue, -40.0f);
}

TEST(EnemyMove, SpiralSnapsExactlyToRange) {
  Course c = StraightCourse(0.5f);
  Walker w{{4.0f, 4.0f, 0.25f}, -1.0f, 0.0f};
  int frames = 0;
  while (!StepSpiral(w, c, kDt) && frames < 2000) ++frames;
  ASSERT_LT(frames, 2000);
  EXPECT_NEAR((w.position - Vec3{0.0f, 0.0f, w.position.z}).Length(), 3.0f, 1e-5f);
  EXPECT_FLOAT_EQ(w.position.z, 0.25f);  // z kept
  // Standing at range it snaps again and reports range.
  EXPECT_TRUE(StepSpiral(w, c, kDt));
}

TEST(EnemyMove, SpiralAtTheCentreUsesTheOrbitAngle) {
  Course c = StraightCourse();
  Walker w{{0.0f, 0.0f, 0.0f}, 1.0f, 90.0f};
  EXPECT_TRUE(StepSpiral(w, c, kDt));
  EXPECT_NEAR(w.position.x, -3.0f, 1e-5f);
  EXPECT_NEAR(w.position.y, 0.0f, 1e-5f);
}
