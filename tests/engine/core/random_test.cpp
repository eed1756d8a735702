// The engine's random generator: seeded sequences and the ends of each range.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/random.h"

namespace {

// Checks the generator by its outputs: equal seeds and pinned values for repeatability, then many
// draws against the limits of the integer, float, circle and sphere calls. The seeds are
// constants, so a failure shows again on the next run. The last test reads the generator through
// two engines built from one config.
TEST(Random, SameSeedSameSequenceOnEveryPlatform) {
  engine::Random a(1234);
  engine::Random b(1234);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextU32(), b.NextU32());
  // Fixed values: the battle replays depend on them. A change here changes every replay.
  engine::Random c(7);
  EXPECT_EQ(c.NextU32(), 1801096769u);
  EXPECT_EQ(c.NextU32(), 1554325924u);
  EXPECT_EQ(c.Range(0, 1000), 696);
  EXPECT_FLOAT_EQ(c.Range(0.0f, 10.0f), 8.35624695f);
  // Seeding again must rewind the sequence whatever was drawn before: after four calls, the next
  // value is the first one again.
  c.Seed(7);
  EXPECT_EQ(c.NextU32(), 1801096769u);
  EXPECT_EQ(c.GetSeed(), 7u);
  engine::Random zero(0);
  EXPECT_NE(zero.NextU32() | zero.NextU32(), 0u);  // a zero seed still gives a live sequence
}

TEST(Random, IntegerRangeExcludesTheTopAndCoversTheRest) {
  engine::Random r(99);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    seen.insert(v);
  }
  // -3 up to but not including 4 holds seven values, -3 to 3.
  EXPECT_EQ(seen.size(), 7u);
  // An empty or reversed range gives back its first argument instead of failing.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  // This span is 4294967295, too wide for an int, so a width worked out in int would overflow.
  const int wide = r.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(Random, FloatRangeIncludesBothEnds) {
  engine::Random r(5);
  float low = 1.0f;
  float high = 0.0f;
  for (int i = 0; i < 200000; ++i) {
    const float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  // Of 200000 even draws, about 20 fall within 1e-4 of each end.
  EXPECT_LT(low, 1e-4f);
  EXPECT_GT(high, 1.0f - 1e-4f);
  const float v = r.Range(2.0f, 3.0f);
  EXPECT_GE(v, 2.0f);
  EXPECT_LE(v, 3.0f);
  EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, CirclesAndSpheres) {
  engine::Random r(11);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_NEAR(r.OnUnitCircle().Length(), 1.0f, 1e-5f);
    EXPECT_LE(r.InsideUnitCircle().Length(), 1.0f + 1e-5f);
    EXPECT_NEAR(r.OnUnitSphere().Length(), 1.0f, 1e-5f);
    EXPECT_LE(r.InsideUnitSphere().Length(), 1.0f + 1e-5f);
  }
}

TEST(Random, EngineGeneratorTakesTheConfiguredSeed) {
  engine::EngineConfig config;
  config.seed = 42;
  engine::Engine a(config);
  engine::Engine b(config);
  EXPECT_EQ(a.GetRandom().Range(0, 1000000), b.GetRandom().Range(0, 1000000));
  EXPECT_EQ(a.GetRandom().GetSeed(), 42u);
}

}  // namespace
