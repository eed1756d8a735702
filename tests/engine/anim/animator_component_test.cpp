/*
 * Tests two components as the engine drives them: one that runs a controller of states, clips and
 * triggers, and one that swaps a sprite's frame names. Each test builds its object from a JSON
 * template or directly in code, moves time with engine steps or by hand, then checks event counts,
 * state names or the sprite's current frame. Broken templates are expected to fail in Parse with a
 * telling message, before anything is instantiated.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/animator_component.h"
#include "engine/anim/register_anim.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/engine.h"
#include "engine/data/assets.h"
#include "engine/data/templates.h"
#include "engine/render/register_render.h"
#include "engine/render/sprite_renderer.h"

using engine::anim::AnimationEvent;
using engine::anim::AnimatorComponent;
using engine::anim::SpriteAnimClip;
using engine::anim::SpriteFrameAnimator;

namespace {

constexpr float kFrame = 1.0F / 60.0F;

// GoogleTest constructs a new fixture for each test, so the time scale set to zero in one test
// does not reach the next. Templates is built from the engine and the assets and so must be
// declared after both. The constructor registers the component types before a test body parses a
// template that names them.
struct AnimatorFixture : ::testing::Test {
  engine::Engine engine;
  engine::Assets assets{{"", std::filesystem::path(BUNKER_SOURCE_DIR) / "content"}};
  engine::Templates templates{engine, assets};
  AnimatorFixture() {
    engine::anim::RegisterAnimComponents(templates);
    engine::render::RegisterRenderComponents(templates);
  }
};

}  // namespace

TEST_F(AnimatorFixture, TemplateControllerRunsOnRealTimeWhileTheGameIsPaused) {
  std::string error;
  const auto tpl = templates.Parse("Test/Popup", R"({
    "components": [{"type": "AnimatorComponent", "fields": {"controller": {
      "parameters": [{"name": "Close", "type": "Trigger"}],
      "clips": [{"name": "Popup_Open", "length": 0.25, "events": [{"time": 0.25, "function": "OnOpenEnd"}]},
                {"name": "Popup_Close", "length": 0.2, "events": [{"time": 0.2, "function": "OnCloseEnd"}]}],
      "layers": [{"default": "Open",
        "states": [{"name": "Open", "clip": "Popup_Open"}, {"name": "Close", "clip": "Popup_Close"}],
        "transitions": [{"from": "Any", "to": "Close", "conditions": [{"param": "Close"}]}]}]}}}]
  })", error);
  // ASSERT stops the test here, because the next line dereferences the pointer.
  ASSERT_NE(tpl, nullptr) << error;
  engine::Object* popup = templates.Instantiate(*tpl);
  ASSERT_NE(popup, nullptr) << templates.LastError();
  auto* anim = popup->GetComponent<AnimatorComponent>();
  int opened = 0;
  int closed = 0;
  anim->animator.AddEventHandler("OnOpenEnd", [&](const AnimationEvent&) { ++opened; });
  anim->animator.AddEventHandler("OnCloseEnd", [&](const AnimationEvent&) { ++closed; });
  engine.GetTime().SetTimeScale(0.0F);  // a popup over a paused battle still animates
  // 20 steps of 1/60 s make about 0.33 s, past the event at 0.25 s. The clip does not loop, so the
  // count stays at one.
  for (int i = 0; i < 20; ++i) engine.Step(kFrame);
  EXPECT_EQ(opened, 1);
  // The transition has no duration and starts from Any, so the popup leaves Open at once. Another
  // 0.33 s covers the 0.2 s closing clip, and with no transition out of Close the state stays
  // there.
  anim->SetTrigger("Close");
  for (int i = 0; i < 20; ++i) engine.Step(kFrame);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(anim->animator.GetCurrentStateInfo(0).IsName("Close"));

  const auto bad = templates.Parse("Test/Bad", R"({"components": [{"type": "AnimatorComponent",
      "fields": {"controller": {"layers": []}}}]})", error);
  EXPECT_EQ(bad, nullptr);
  EXPECT_NE(error.find("no layers"), std::string::npos) << error;
}

TEST_F(AnimatorFixture, FlipBookShowsItsFramesOnTheSprite) {
  engine::Object* runner = engine.CreateObject("Runner");
  auto* sprite = runner->AddComponent<engine::render::SpriteRenderer>();
  auto* flip = runner->AddComponent<SpriteFrameAnimator>();
  flip->clips.push_back(SpriteAnimClip::FromFps("run", {"run_0", "run_1", "run_2", "run_3"}, 10.0F, true));
  EXPECT_FALSE(flip->Play("walk"));
  ASSERT_TRUE(flip->Play("run"));
  // Play shows the first frame itself, before any engine step.
  EXPECT_EQ(sprite->sprite, "run_0");
  for (int i = 0; i < 15; ++i) engine.Step(kFrame);  // 0.25 s at 10 frames per second
  // 0.25 s times 10 gives 2.5, which falls in frame index 2.
  EXPECT_EQ(sprite->sprite, "run_2");
  sprite->flipX = true;
  for (int i = 0; i < 12; ++i) engine.Step(kFrame);  // wraps past the last frame
  // 27 steps are 0.45 s. Four frames last 0.4 s, so the loop is 0.05 s into its second pass, on
  // frame 0.
  EXPECT_EQ(sprite->sprite, "run_0");
  EXPECT_TRUE(sprite->flipX);
}

TEST_F(AnimatorFixture, FlipBookClipsComeFromTheTemplate) {
  std::string error;
  const auto tpl = templates.Parse("Test/Runner", R"({
    "components": [{"type": "SpriteRenderer"},
                   {"type": "SpriteFrameAnimator", "fields": {"manualUpdate": true, "clips": [
                     {"name": "attack", "fps": 10, "frames": ["a0", "a1", "a2"], "eventFrames": [1]}]}}]
  })", error);
  ASSERT_NE(tpl, nullptr) << error;
  engine::Object* o = templates.Instantiate(*tpl);
  ASSERT_NE(o, nullptr) << templates.LastError();
  auto* flip = o->GetComponent<SpriteFrameAnimator>();
  int hits = 0;
  flip->player.onFrameEvent = [&](int) { ++hits; };
  ASSERT_TRUE(flip->Play("attack"));
  EXPECT_FLOAT_EQ(flip->player.Clip().playTime, 0.3F);
  engine.Step(1.0F);  // updated by hand only
  EXPECT_EQ(hits, 0);
  flip->Advance(0.15F);
  // Frame 1 starts at 0.1 s, so a move from 0 to 0.15 s enters it once.
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(o->GetComponent<engine::render::SpriteRenderer>()->sprite, "a1");

  // Event frame 4 lies outside a clip with a single frame.
  const auto bad = templates.Parse("Test/BadRunner", R"({"components": [{"type": "SpriteFrameAnimator",
      "fields": {"clips": [{"name": "x", "frames": ["a"], "eventFrames": [4]}]}}]})", error);
  EXPECT_EQ(bad, nullptr);
  EXPECT_NE(error.find("event frame"), std::string::npos) << error;
}
