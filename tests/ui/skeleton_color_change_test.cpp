// Skeleton tint forced after each animation update, with fades on game time.
#include <gtest/gtest.h>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "ui/skeleton_color_change.h"

namespace {
class Tint : public ::testing::Test {
protected:
  void SetUp() override {
    object = engine.CreateObject("Hero");
    tint = object->AddComponent<SkeletonColorChange>();
  }
  // Frames last 1/60 s, so 30 of them make half a second of game time at scale 1.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
  }
  engine::Engine engine;
  engine::Object* object = nullptr;
  SkeletonColorChange* tint = nullptr;
};
}  // namespace

TEST_F(Tint, AlphaSettersLimitButSetColorKeepsValues) {
  tint->SetAlpha(3.0f);
  EXPECT_FLOAT_EQ(tint->GetAlpha(), 1.0f);
  tint->SetColor({2.0f, 1.0f, 1.0f, 1.5f});
  EXPECT_FLOAT_EQ(tint->GetColor().r, 2.0f);
  EXPECT_FLOAT_EQ(tint->GetAlpha(), 1.5f);
  // A zero duration takes effect at once, without a step, and its target replaces the 1.5 that
  // SetColor let through.
  tint->FadeAlpha(1.0f, 0.0f);
  EXPECT_FLOAT_EQ(tint->GetAlpha(), 1.0f);
}

TEST_F(Tint, FadeRunsOnGameTimeAndHoldsWhilePaused) {
  tint->SetAlpha(0.0f);
  tint->FadeAlpha(2.0f, 1.0f);  // limited to 1
  Step(30);
  // Halfway to the limited target is 0.5; a fade towards the unlimited 2 would already be near 1.
  EXPECT_NEAR(tint->GetAlpha(), 0.5f, 0.05f);
  engine.GetTime().SetTimeScale(0.0f);
  const float held = tint->GetAlpha();
  Step(30);
  EXPECT_FLOAT_EQ(tint->GetAlpha(), held);
  engine.GetTime().SetTimeScale(1.0f);
  // With the earlier 30 frames this makes 70, ten more than the one-second fade needs, so the
  // alpha must rest exactly on its target.
  Step(40);
  EXPECT_FLOAT_EQ(tint->GetAlpha(), 1.0f);
  EXPECT_FALSE(tint->IsFading());
}

TEST_F(Tint, NewFadeStartsFromTheColourReachedAndSwitchingOffStopsIt) {
  tint->SetAlpha(0.0f);
  tint->FadeAlpha(1.0f, 1.0f);
  Step(30);
  const float reached = tint->GetAlpha();
  tint->FadeAlpha(0.0f, 1.0f);
  Step(1);
  // One frame from about 0.5 towards 0 drops the alpha by less than 0.01; a jump to either end
  // would break one of these bounds.
  EXPECT_LT(tint->GetAlpha(), reached);
  EXPECT_GT(tint->GetAlpha(), reached - 0.05f);
  // Deactivating the object ends the fade where it stands, neither finishing it nor restoring the
  // earlier colour.
  object->SetActive(false);
  const float stopped = tint->GetAlpha();
  Step(30);
  EXPECT_FLOAT_EQ(tint->GetAlpha(), stopped);
  EXPECT_FALSE(tint->IsFading());
}
