// The curved beam: its points lie on the quadratic curve from start through the control point's
// pull to the target, its texture moves on at most one frame per frame at its own pace, a missing
// point stops the drawing but not the texture, too few segments still draw a line, and the
// shipped field that carries it draws and animates in the engine's frame.
#include <gtest/gtest.h>

#include "battle/effects/flexible_laser.h"
#include "eff_fixture.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"

namespace bunker_test {
namespace {

using engine::Vec3;

struct Beam {
  engine::Engine engine;
  engine::Object* start = engine.CreateObject("Start");
  engine::Object* target = engine.CreateObject("Target");
  engine::Object* control = engine.CreateObject("Control");
  engine::Object* obj = engine.CreateObject("Beam");
  engine::render::LineRenderer* line = obj->AddComponent<engine::render::LineRenderer>();
  FlexibleLaser* laser = obj->AddComponent<FlexibleLaser>();
  Beam() {
    start->SetPosition({0.0f, 0.0f, 0.0f});
    control->SetPosition({2.0f, 4.0f, 0.0f});
    target->SetPosition({4.0f, 0.0f, 0.0f});
    laser->startPoint = engine::Ref<engine::Object>(start);
    laser->targetPoint = engine::Ref<engine::Object>(target);
    laser->controlPoint = engine::Ref<engine::Object>(control);
    laser->animationFrames = {"A", "B", "C"};
  }
  std::string Texture() const { return line->GetMaterial().MainTexture(); }
};

TEST(FlexibleLaser, ThirtyPointsLieOnTheCurveFromStartThroughTheControlPullToTarget) {
  Beam b;
  b.laser->Step(0.0f);
  ASSERT_EQ(b.line->PositionCount(), 30);
  for (int i = 0; i < 30; ++i) {
    const float t = static_cast<float>(i) / 29.0f;
    const Vec3 p = b.line->GetPosition(i);
    EXPECT_NEAR(p.x, 4.0f * t, 1e-4f) << i;
    EXPECT_NEAR(p.y, 8.0f * (1.0f - t) * t, 1e-4f) << i;
  }
  EXPECT_NEAR(b.line->GetPosition(29).x, 4.0f, 1e-5f);
}

TEST(FlexibleLaser, TheTextureMovesOnAtItsOwnPaceAndAtMostOneFramePerFrame) {
  struct Case {
    float dt;
    std::vector<std::string> seen;  // after each of four frames
  };
  for (const Case& c : {Case{0.05f, {"", "B", "B", "C"}}, Case{0.25f, {"B", "C", "A", "B"}}}) {
    SCOPED_TRACE(c.dt);
    Beam b;
    for (const std::string& want : c.seen) {
      b.laser->Step(c.dt);
      EXPECT_EQ(b.Texture(), want);
    }
  }
}

TEST(FlexibleLaser, AMissingPointStopsTheDrawingButNotTheTextureAndFewSegmentsStillDrawALine) {
  Beam b;
  b.laser->controlPoint.Reset();
  b.laser->Step(0.1f);
  EXPECT_EQ(b.Texture(), "B");
  EXPECT_FLOAT_EQ(b.line->GetPosition(29).x, 0.0f);  // never drawn
  b.laser->animationFrames.clear();
  b.laser->controlPoint = engine::Ref<engine::Object>(b.control);
  b.laser->Step(0.1f);
  EXPECT_FLOAT_EQ(b.line->GetPosition(29).x, 0.0f);  // no frames: nothing at all

  Beam one;
  one.laser->segmentCount = 1;
  one.laser->Step(0.0f);
  ASSERT_EQ(one.line->PositionCount(), 2);
  EXPECT_NEAR(one.line->GetPosition(0).x, 0.0f, 1e-5f);
  EXPECT_NEAR(one.line->GetPosition(1).x, 4.0f, 1e-5f);
}

TEST(FlexibleLaser, TheShippedElectricFieldDrawsItsArcInTheEnginesFrame) {
  EffFixture fx;
  OEff* field = fx.Load(EEffName::Xiahou_Dun_Electric_Field, {2.0f, 6.0f, 0.0f});
  ASSERT_NE(field, nullptr);
  auto* laser = field->GetObject()->GetComponentInChildren<FlexibleLaser>(true);
  ASSERT_NE(laser, nullptr);
  field->SetCastingTime(5.0f);
  field->OnPlay();
  fx.StepFrames(6, 1.0f / 60.0f);  // 0.1 s: one texture frame on
  ASSERT_NE(laser->Line(), nullptr);
  ASSERT_EQ(laser->Line()->PositionCount(), 30);
  EXPECT_EQ(laser->currentFrame, 1);
  const Vec3 mid = laser->Line()->GetPosition(15);
  EXPECT_GT(mid.y, 6.0f);  // bent toward the control point above the field
  EXPECT_NEAR(laser->Line()->GetPosition(0).x, 1.5f, 1e-3f);
}

}  // namespace
}  // namespace bunker_test
