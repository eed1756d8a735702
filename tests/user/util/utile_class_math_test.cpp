// Math and geometry of the battlefield: tolerances, headings, arcs, crossings, movement, rounding.
#include "user/util/utile_class_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/engine.h"

namespace {

using M = Utile_Class_Math;
using engine::Vec2;
using engine::Vec3;

// Checks the math helpers against values that can be worked out by hand: tolerances, angles,
// reflections, crossings, movement, rounding and camera sizes. Vector results go through one
// shared comparison that tests each component within a tolerance, since the helpers compute in
// floating point. Most calls are static and need no setup; the object forms need an engine with
// placed objects, and the random draws need seeded instances. Two angle conventions appear, one
// measured from up and one from the positive x axis, so expected values can't be moved freely
// between helpers.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MathChecks, BelowZeroAndTolerances) {
  EXPECT_TRUE(M::CheckBelowZero(0.0f));
  EXPECT_TRUE(M::CheckBelowZero(-0.0f));
  EXPECT_TRUE(M::CheckBelowZero(-1.0f));
  // The smallest positive float already fails, so the limit is exactly zero with no tolerance.
  EXPECT_FALSE(M::CheckBelowZero(std::numeric_limits<float>::denorm_min()));
  EXPECT_TRUE(M::CheckFloatValue(1.0f, 1.0f + 5e-7f));
  EXPECT_FALSE(M::CheckFloatValue(1.0f, 1.00001f));
  // The gap of 0.5 is 5e-7 of the value, the same ratio that passes at 1.0 above. A fixed
  // tolerance that small would reject it.
  EXPECT_TRUE(M::CheckFloatValue(1000000.0f, 1000000.5f));  // relative tolerance
  EXPECT_TRUE(M::CheckFloatValue(3.0f, 3));
  EXPECT_TRUE(M::CheckFloatZero(0.0f));
  // With zero on one side a relative tolerance shrinks to almost nothing, so even 1e-30 counts as
  // different.
  EXPECT_FALSE(M::CheckFloatZero(1e-30f));
  EXPECT_FLOAT_EQ(M::GetLimitValue(5, 0, 3), 3);
  EXPECT_FLOAT_EQ(M::GetLimitValue(-5, 0, 3), 0);
  EXPECT_FLOAT_EQ(M::GetLimitValue(1, 4, 2), 4);  // min wins
}

TEST(MathAngles, HeadingsPointUpAndTurnCounterClockwise) {
  ExpectNear(M::AngleToDir(0), {0, 1, 0});
  ExpectNear(M::AngleToDir(90), {-1, 0, 0});
  ExpectNear(M::AngleToDir(-90), {1, 0, 0});
  EXPECT_NEAR(M::GetAngle_Z(Vec3{0, 0}, Vec3{0, 1}), 0, 1e-4);
  EXPECT_NEAR(M::GetAngle_Z(Vec3{0, 0}, Vec3{1, 0}), -90, 1e-4);
  EXPECT_NEAR(M::GetAngle_Z(Vec3{0, 0}, Vec3{-1, 0}), 90, 1e-4);
  // Straight down is reported as -180, not 180, which matters to callers that compare signs.
  EXPECT_NEAR(M::GetAngle_Z(Vec3{0, 0}, Vec3{0, -1}), -180, 1e-4);
  // The one-argument form takes a direction. The tiny y tilts it about 0.006 degrees from the x
  // axis, giving 89.994, within the 0.01 allowed.
  EXPECT_NEAR(M::GetAngle_Z(Vec3{-1, 0.0001f}), 89.99, 1e-2);
  // GetAngle_Z undoes AngleToDir.
  for (float a : {-170.0f, -45.0f, 0.0f, 30.0f, 89.0f}) EXPECT_NEAR(M::GetAngle_Z(M::AngleToDir(a)), a, 1e-3) << a;
  // This angle starts at the positive x axis and runs from 0 up to 360, so down is 270 here.
  EXPECT_NEAR(M::GetAngle360(Vec2{0, -1}), 270, 1e-3);
  EXPECT_NEAR(M::GetAngle360(Vec2{1, 0}), 0, 1e-6);
  // The third argument is the axis that decides the sign: about +z, turning from x to y is 90, and
  // turning to -y is 270 rather than -90.
  EXPECT_NEAR(M::GetAngle360_3D({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 90, 1e-3);
  EXPECT_NEAR(M::GetAngle360_3D({1, 0, 0}, {0, -1, 0}, {0, 0, 1}), 270, 1e-3);
}

TEST(MathAngles, EulerAnglesOfTheTurnTowardATarget) {
  ExpectNear(M::GetAngle({0, 0, 0}, {-1, 0, 0}), {0, 0, 90}, 1e-3f);
  // The same turn as a heading of -90, given here as 270.
  ExpectNear(M::GetAngle({0, 0, 0}, {1, 0, 0}), {0, 0, 270}, 1e-3f);
  ExpectNear(M::GetAngle({0, 0, 0}, {0, 5, 0}), {0, 0, 0}, 1e-3f);
  ExpectNear(M::GetAngle({1, 1, 0}, {1.001f, 1, 0}), {0, 0, 0});  // too close: zero
  // A half turn has no single axis, so several sets of Euler angles describe it. The check accepts
  // 180 on whichever component carries it.
  const Vec3 down = M::GetAngle({0, 0, 0}, {0, -1, 0});  // half a turn
  EXPECT_TRUE(std::fabs(down.x - 180) < 1e-2 || std::fabs(down.z - 180) < 1e-2 || std::fabs(down.y - 180) < 1e-2);
  const auto q = M::GetRotation({0, 0, 0}, {-1, 0, 0});
  // A turn of 90 degrees about z has z = sin 45 and w = cos 45, both the square root of one half.
  EXPECT_NEAR(q.z, std::sqrt(0.5f), 1e-5);
  EXPECT_NEAR(q.w, std::sqrt(0.5f), 1e-5);
}

TEST(MathAngles, ObjectFormsUseWorldPositions) {
  engine::Engine engine;
  engine::Object* parent = engine.CreateObject("Parent");
  parent->SetPosition({1, 1, 0});
  engine::Object* unit = engine.CreateObject("Unit", parent);
  // The local position is zero while the world position is (1,1). Using local coordinates would
  // aim from (0,0) to (0,1) and give 0 instead of 90.
  unit->SetLocalPosition({0, 0, 0});
  engine::Object* target = engine.CreateObject("Target");
  target->SetPosition({0, 1, 0});
  EXPECT_NEAR(M::GetAngle_Z(*unit, target->Position()), 90, 1e-3);  // (1,1) toward (0,1): -x
  ExpectNear(M::GetAngle(*unit, *target), {0, 0, 90}, 1e-3f);
  EXPECT_NEAR(M::GetRotation(*unit, *target).w, std::sqrt(0.5f), 1e-5);
}

TEST(MathAngles, ArcsAndSweeps) {
  struct Case {
    float angle, start, sweep;
    bool inside;
  } cases[] = {
      {10, 0, 90, true},  {90, 0, 90, true},  {91, 0, 90, false}, {-1, 0, 90, false},
      {350, 340, 40, true}, {15, 340, 40, true}, {21, 340, 40, false}, {0, 0, 0, true},
  };
  // Both ends of the arc count as inside, and arcs wrap past 360: from 340 a sweep of 40 ends at
  // 20, so 15 is in and 21 is out. An angle of -1 stands for 359.
  for (const auto& c : cases) EXPECT_EQ(M::IsAngleInRange(c.angle, c.start, c.sweep), c.inside) << c.angle << " " << c.start;
  // Half the size, 1, is as large as the distance, so the result is 180 and not the 90 an arcsine
  // would give.
  EXPECT_FLOAT_EQ(M::GetSizeHalfAngle(2, 1), 180);
  EXPECT_FLOAT_EQ(M::GetSizeHalfAngle(0, 5), 0);
  // Half the size over the distance is 1/2, whose arcsine is 30 degrees.
  EXPECT_NEAR(M::GetSizeHalfAngle(2, 2), 30, 1e-3);
}

TEST(MathAngles, Reflections) {
  EXPECT_NEAR(M::GetReflectionAngle360({1, -1}, {0, 1}), 45, 1e-9);
  EXPECT_NEAR(M::GetReflectionAngle360({1, 0}, {-1, 0}), 180, 1e-9);
  // The normal has length 5, so it must be normalized first; used as it is, the reflected y would
  // be 49 instead of 1.
  ExpectNear(M::CalculateReflection({1, -1, 0}, {0, 5, 0}), {1, 1, 0});
  ExpectNear(M::CalculateReflection({1, -1, 0}, {0, 0, 0}), {1, -1, 0});  // no normal: unchanged
}

TEST(MathCrossing, SegmentsCrossOnlyWithinBoth) {
  Vec2 p{9, 9};
  EXPECT_TRUE(M::Check_CrossPoint({0, 0}, {1, 1}, {0, 1}, {1, 0}, p));
  EXPECT_NEAR(p.x, 0.5, 1e-6);
  EXPECT_NEAR(p.y, 0.5, 1e-6);
  EXPECT_FALSE(M::Check_CrossPoint({0, 0}, {1, 0}, {0, 1}, {1, 1}, p));  // parallel
  // A failed check resets the output point to zero, so the earlier (0.5, 0.5) does not linger.
  EXPECT_EQ(p, (Vec2{0, 0}));
  // These segments share the stretch from x = 1 to 2, but with no single crossing point the answer
  // is false.
  EXPECT_FALSE(M::Check_CrossPoint({0, 0}, {2, 0}, {1, 0}, {3, 0}, p));  // collinear
  // The lines meet at (1,1), the end of the first segment but one length before the start of the
  // second.
  EXPECT_FALSE(M::Check_CrossPoint({0, 0}, {1, 1}, {2, 0}, {3, -1}, p));  // lines cross outside
  EXPECT_TRUE(M::Check_CrossPoint({0, 0}, {2, 0}, {2, -1}, {2, 1}, p));   // touching at an end
  EXPECT_NEAR(p.x, 2, 1e-6);
}

TEST(MathMovement, StepsTowardTheEndAndArrives) {
  // A path of 10 covered in 2 s: 5 per second.
  ExpectNear(M::MoveTowords(Vec3{0, 0}, Vec3{0, 0}, Vec3{10, 0}, 0.5f, 2.0f), {2.5f, 0, 0});
  // A full step of 2.5 would reach 11.5, so the move stops at the end point.
  ExpectNear(M::MoveTowords(Vec3{9, 0}, Vec3{0, 0}, Vec3{10, 0}, 0.5f, 2.0f), {10, 0, 0});
  ExpectNear(M::MoveTowords(Vec3{10, 0}, Vec3{10, 0}, 10.0f, 0.5f, 2.0f), {10, 0, 0});
  // Zero duration and zero elapsed time must not turn into 0/0; the result is the end point.
  const Vec3 noTime = M::MoveTowords(Vec3{0, 0}, Vec3{10, 0}, 10.0f, 0.0f, 0.0f);
  EXPECT_FALSE(std::isnan(noTime.x));
  ExpectNear(noTime, {10, 0, 0});
  // One of two time units puts the straight line at (2,1), and the curve raises y by 2.
  ExpectNear(M::Get_Position([](float r) { return r * 2; }, {0, 0, 0}, {4, 2, 0}, 2.0f, 1.0f), {2, 3, 0});
  ExpectNear(M::Get_Position(nullptr, {0, 0, 0}, {4, 2, 0}, 0.0f, 5.0f), {4, 2, 0});  // clamped, no curve
  // Angle zero points along +x here, unlike AngleToDir, where it points up.
  const Vec2 p = M::Get_Position(Vec2{1, 1}, 0.0f, 2.0f);
  EXPECT_NEAR(p.x, 3, 1e-6);
  EXPECT_NEAR(p.y, 1, 1e-6);
  // After 2 seconds the rise is 2 * 2 = 4 and the fall is half of 9.81 * 2 * 2.
  ExpectNear(M::Get_Throw_Parabola_Position({0, 0, 0}, {1, 2, 0}, 2.0f), {2, 4 - 2 * 9.81f, 0}, 1e-3f);
  const Vec2 arc = M::Get_Throw_Parabola_Position({0, 0, 0}, {6, 0, 0}, 1.0f, 0.5f);
  EXPECT_NEAR(arc.x, 3, 1e-5);
  EXPECT_NEAR(arc.y, 1 + 2, 1e-4);
}

TEST(MathCounts, NeedCntSequencesAndRounding) {
  EXPECT_EQ(M::NeedCnt(10, 3), 4);
  EXPECT_EQ(M::NeedCnt(0, 3), 0);
  EXPECT_EQ(M::NeedCnt(9, 3), 3);
  EXPECT_EQ(M::NeedCnt(5, 0), 0);
  // The quotient 1073741823.5 rounds up. Adding the divisor before dividing would exceed 32 bits.
  EXPECT_EQ(M::NeedCnt(std::numeric_limits<int32_t>::max(), 2), 1073741824);  // no overflow
  EXPECT_EQ(M::NeedCnt(int64_t{10}, int64_t{3}), 4);
  EXPECT_EQ(M::NeedCnt(std::numeric_limits<int64_t>::max(), int64_t{2}), int64_t{4611686018427387904});
  EXPECT_FLOAT_EQ(M::GetArithmeticSequence(1, 0, 5), 0);
  EXPECT_FLOAT_EQ(M::GetArithmeticSequence(1, 2, 4), (2 + 4 - 1) * 4 * 0.5f * 2);
  struct Case {
    double value;
    int32_t expected;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {2.5001, 3}, {0.5, 0}, {1.5, 2},
               {-0.5, 0}, {1e20, std::numeric_limits<int32_t>::max()}, {-1e20, std::numeric_limits<int32_t>::min()}};
  // Exact halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, and values beyond the
  // 32-bit range stop at its limits.
  for (const auto& c : cases) EXPECT_EQ(M::RoundToint(c.value), c.expected) << c.value;
  EXPECT_EQ(M::RoundToint(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(M::RoundToint(2.5f), 2);
  // A 64-bit integer keeps its low 32 bits instead of stopping at the limit as a double does.
  EXPECT_EQ(M::RoundToint(int64_t{0x1'0000'0005}), 5);
  EXPECT_EQ(M::RoundToint(std::string_view("3.5")), 4);
  EXPECT_EQ(M::RoundToint(std::string_view("junk")), 0);
}

TEST(MathCamera, ViewSizes) {
  EXPECT_FLOAT_EQ(M::GetCameraHeight(true, 5, 60, 10), 10);
  // Twice the distance times the tangent of half the view angle: 2 * 10 * tan 45 = 20. The width
  // below multiplies that by the aspect of 2.
  EXPECT_NEAR(M::GetCameraHeight(false, 5, 90, 10), 20, 1e-4);
  EXPECT_NEAR(M::GetCameraWidth(false, 5, 90, 2, 10), 40, 1e-4);
}

TEST(MathRandom, DrawsFromTheSharedSeededGenerator) {
  M a;
  M b;
  a.SeedRandom(42);
  b.SeedRandom(42);
  for (int i = 0; i < 20; ++i) {
    const int v = a.Get_Random(0, 10);
    // Draws from a and b alternate, so equal values show that each instance advances its own
    // sequence.
    EXPECT_EQ(v, b.Get_Random(0, 10));
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 10);
    const float f = a.Get_Random(-1.0f, 1.0f);
    EXPECT_EQ(f, b.Get_Random(-1.0f, 1.0f));
    EXPECT_GE(f, -1.0f);
    // The float form may return its maximum, while the integer form above stays below it.
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_EQ(a.Get_Random(5, 5), 5);
  const Vec3 v = a.Get_RandomVector3(2, 3);
  for (float c : {v.x, v.y, v.z}) {
    EXPECT_GE(c, 2);
    EXPECT_LE(c, 3);
  }
}

}  // namespace
