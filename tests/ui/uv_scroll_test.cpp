// A sliding texture: its offset is the game time since start times the speed, set whole each
// frame, so skipped frames and a slow frame land on the same offset; with no speed it stays put.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "ui/uv_scroll.h"

namespace {

class UVscrollTest : public ::testing::Test {
protected:
  UVscroll* Make(float x, float y, int material = 0) {
    engine::Object* o = engine.CreateObject("Belt");
    sprite = o->AddComponent<engine::render::SpriteRenderer>();
    UVscroll* s = o->AddComponent<UVscroll>();
    s->scrollSpeedX = x;
    s->scrollSpeedY = y;
    s->materialId = material;
    return s;
  }
  engine::Vec2 Offset() { return sprite->GetMaterial().GetTextureOffset("_MainTex"); }
  engine::Engine engine;
  engine::render::SpriteRenderer* sprite = nullptr;
};

TEST_F(UVscrollTest, TheOffsetFollowsTheTimeSinceStartWhateverTheFrames) {
  Make(0.5f, -0.25f);
  for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60.0f);
  engine.Step(0.1f);  // one slow frame
  const double t = engine.GetTime().GameTime();
  EXPECT_NEAR(Offset().x, t * 0.5, 1e-4);
  EXPECT_NEAR(Offset().y, t * -0.25, 1e-4);
}

TEST_F(UVscrollTest, WithoutSpeedOrWithAnotherMaterialTheTextureStaysPut) {
  Make(0.0f, 0.0f);
  for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
  EXPECT_EQ(Offset().x, 0.0f);
  EXPECT_EQ(Offset().y, 0.0f);
  Make(1.0f, 1.0f, 2);
  for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
  EXPECT_EQ(Offset().x, 0.0f);
}

}  // namespace
