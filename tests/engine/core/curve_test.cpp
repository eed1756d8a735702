// Keyframed curves: Hermite segments, steps and wrap modes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <limits>

#include "engine/core/curve.h"

namespace {

TEST(Curve, InterpolatesWithTangents) {
  // From (0, 0) to (2, 4) the slope is 2, so 0.5 gives 1 and 1.5 gives 3.
  const engine::Curve line = engine::Curve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
  EXPECT_NEAR(line.Evaluate(0.5f), 1.0f, 1e-6f);
  EXPECT_NEAR(line.Evaluate(1.5f), 3.0f, 1e-6f);
  const engine::Curve smooth = engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-6f);
  // Flat tangents at both ends give 0.1875 - 0.03125 = 0.15625.
  EXPECT_NEAR(smooth.Evaluate(0.25f), 3.0f * 0.0625f - 2.0f * 0.015625f, 1e-6f);  // 3t^2 - 2t^3
  // A steep out tangent overshoots before settling at the next key.
  const engine::Curve kick({{0.0f, 0.0f, 0.0f, 4.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
  // The slope 6s^2 - 10s + 4 is zero at s = 2/3, where the value is about 1.037, above both keys.
  EXPECT_NEAR(kick.Evaluate(2.0f / 3.0f), 28.0f / 27.0f, 1e-5f);  // the peak of 2s^3 - 5s^2 + 4s
  EXPECT_EQ(kick.Evaluate(1.0f), 1.0f);
}

TEST(Curve, EmptySingleAndStepKeys) {
  // A curve without keys evaluates to 0 everywhere.
  EXPECT_EQ(engine::Curve().Evaluate(3.0f), 0.0f);
  EXPECT_EQ(engine::Curve::Constant(2.5f).Evaluate(-9.0f), 2.5f);
  const float inf = std::numeric_limits<float>::infinity();
  // An infinite tangent turns the segment into a step: the first value holds right up to the next
  // key's time.
  const engine::Curve step({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 5.0f, inf, 0.0f}});
  EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(Curve, WrapsClampLoopAndPingPong) {
  engine::Curve c({{2.0f, 10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});  // sorted on build
  ASSERT_EQ(c.Keys().front().time, 1.0f);
  EXPECT_EQ(c.Evaluate(0.0f), 0.0f);
  EXPECT_EQ(c.Evaluate(5.0f), 10.0f);
  c.SetWrap(engine::CurveWrap::Loop);
  // The keys span 1 to 2, so the period is 1: 2.5 wraps to 1.5, and 0.25 wraps forward to 1.25.
  EXPECT_NEAR(c.Evaluate(2.5f), c.Evaluate(1.5f), 1e-5f);
  EXPECT_NEAR(c.Evaluate(0.25f), c.Evaluate(1.25f), 1e-5f);
  c.SetWrap(engine::CurveWrap::PingPong);
  // Past the end the curve runs backwards: 2.25 is 0.25 beyond the last key and reads 1.75, and 3
  // is back at the first key.
  EXPECT_NEAR(c.Evaluate(2.25f), c.Evaluate(1.75f), 1e-5f);
  EXPECT_NEAR(c.Evaluate(3.0f), 0.0f, 1e-5f);
  // The new key is put in its place by time, between the other two.
  c.AddKey({1.5f, 20.0f, 0.0f, 0.0f});
  EXPECT_EQ(c.Keys()[1].value, 20.0f);
  EXPECT_EQ(c.Evaluate(1.5f), 20.0f);
  engine::CurveWrap w{};
  EXPECT_TRUE(engine::ParseCurveWrap("pingpong", w));
  EXPECT_EQ(w, engine::CurveWrap::PingPong);
}

TEST(Curve, ReadsAndWritesTemplateJson) {
  engine::Curve c;
  std::string error;
  // Keys may be [time, value] pairs or objects, in any order. "wrap" sets both ends and "postWrap"
  // then replaces the one after the last key.
  ASSERT_TRUE(engine::Curve::FromJson(nlohmann::json::parse(R"({"keys": [[1, 2], {"time": 0, "value": 0, "out": 4}],
                                                                   "wrap": "Loop", "postWrap": "pingpong"})"),
                                      c, error))
      << error;
  ASSERT_EQ(c.KeyCount(), 2u);
  EXPECT_EQ(c.Keys()[0].outTangent, 4.0f);
  EXPECT_EQ(c.PreWrap(), engine::CurveWrap::Loop);
  EXPECT_EQ(c.PostWrap(), engine::CurveWrap::PingPong);
  engine::Curve back;
  // Writing and reading back must lose neither tangents nor wrap modes.
  ASSERT_TRUE(engine::Curve::FromJson(c.ToJson(), back, error));
  EXPECT_EQ(back.Evaluate(0.3f), c.Evaluate(0.3f));
  EXPECT_EQ(back.PostWrap(), engine::CurveWrap::PingPong);
  ASSERT_TRUE(engine::Curve::FromJson(nlohmann::json::parse("[[0, 1], [2, 3]]"), back, error));
  EXPECT_EQ(back.Evaluate(2.0f), 3.0f);

  const char* broken[] = {R"({"keys": [[1]]})", R"({"keys": [["a", 1]]})", R"({"keys": [{"time": 1}]})",
                          R"({"keys": [], "wrap": "Sideways"})", R"({"nokeys": 1})", "5"};
  // These are all valid JSON, so the refusal has to come from FromJson itself.
  for (const char* text : broken) {
    // Cleared each time, so that every refusal has to write its own message.
    error.clear();
    EXPECT_FALSE(engine::Curve::FromJson(nlohmann::json::parse(text), c, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
