// Tweens and easing curves, driven through Engine::Step at 60 frames per second.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/tween.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct TweenTest : ::testing::Test {
  engine::Engine engine;
  engine::TweenManager& tweens = engine.Tweens();
  void StepFrames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kStep);
  }
};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndHasNoJumps) {
  for (int i = 0; i < engine::kEaseCount; ++i) {
    const auto ease = static_cast<engine::Ease>(i);
    SCOPED_TRACE(std::string(engine::EaseName(ease)));
    EXPECT_EQ(engine::Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(engine::Evaluate(ease, 1.0f), 1.0f);
    EXPECT_EQ(engine::Evaluate(ease, -1.0f), 0.0f);
    EXPECT_EQ(engine::Evaluate(ease, 2.0f), 1.0f);
    // No jump at the ends, and in-out curves join their halves at 0.5 (a wrong half shows as a
    // jump). Circular curves are vertical there, hence the small steps.
    EXPECT_NEAR(engine::Evaluate(ease, 1e-6f), 0.0f, 3e-3f);
    EXPECT_NEAR(engine::Evaluate(ease, 1.0f - 1e-6f), 1.0f, 3e-3f);
    EXPECT_NEAR(engine::Evaluate(ease, 0.5f - 1e-6f), engine::Evaluate(ease, 0.5f + 1e-6f), 3e-3f);
    engine::Ease parsed{};
    ASSERT_TRUE(engine::ParseEase(engine::EaseName(ease), parsed));
    EXPECT_EQ(parsed, ease);
  }
  engine::Ease parsed{};
  EXPECT_TRUE(engine::ParseEase("easeInOutCubic", parsed));
  EXPECT_EQ(parsed, engine::Ease::InOutCubic);
  EXPECT_TRUE(engine::ParseEase("out_quint", parsed));
  EXPECT_EQ(parsed, engine::Ease::OutQuint);
  EXPECT_FALSE(engine::ParseEase("wobbly", parsed));
}

TEST(Ease, MidpointsMatchPennersFormulas) {
  const float pi = std::numbers::pi_v<float>;
  const struct {
    engine::Ease ease;
    float t;
    float expected;
  } cases[] = {
      {engine::Ease::Linear, 0.3f, 0.3f},
      {engine::Ease::InQuad, 0.5f, 0.25f},
      {engine::Ease::OutQuad, 0.5f, 0.75f},
      {engine::Ease::InOutQuad, 0.25f, 0.125f},
      {engine::Ease::InCubic, 0.5f, 0.125f},
      {engine::Ease::InOutCubic, 0.25f, 0.0625f},
      {engine::Ease::InOutCubic, 0.75f, 0.9375f},
      {engine::Ease::OutQuint, 0.5f, 0.96875f},
      {engine::Ease::InSine, 0.5f, 1.0f - std::cos(pi / 4.0f)},
      {engine::Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
      {engine::Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {engine::Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
      {engine::Ease::OutBack, 0.5f, 1.0f - 2.70158f * 0.125f + 1.70158f * 0.25f},
      {engine::Ease::OutBounce, 0.5f, 0.765625f},
      {engine::Ease::InBounce, 0.5f, 0.234375f},
      {engine::Ease::OutElastic, 0.5f, 1.0f + std::pow(2.0f, -5.0f) * std::sin((5.0f - 0.75f) * 2.0f * pi / 3.0f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(engine::EaseName(c.ease)));
    EXPECT_NEAR(engine::Evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
}

// The in-out quad curve gives exactly what its two halves' formulas give (tweens feed positions
// that later frames build on: a rounding change would move them).
TEST(Ease, InOutQuadGivesItsHalvesFormulasToTheBit) {
  for (int i = 1; i < 4096; ++i) {
    const float t = static_cast<float>(i) / 4096.0f;
    const float expected = t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    ASSERT_EQ(engine::Evaluate(engine::Ease::InOutQuad, t), expected) << "t = " << t;
  }
  for (const float t : {0.5f, std::nextafter(0.5f, 0.0f), std::nextafter(0.5f, 1.0f), 1e-20f, std::nextafter(1.0f, 0.0f)}) {
    const float expected = t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    EXPECT_EQ(engine::Evaluate(engine::Ease::InOutQuad, t), expected) << "t = " << t;
  }
}

// A one-second value tween from 2 to 7 under every curve: exact end value in frame 60 and not
// before, and the quarter point on the curve in frame 15.
TEST_F(TweenTest, ValueTweenReachesItsEndOnTimeUnderEveryEase) {
  for (int i = 0; i < engine::kEaseCount; ++i) {
    const auto ease = static_cast<engine::Ease>(i);
    SCOPED_TRACE(std::string(engine::EaseName(ease)));
    float value = -1.0f;
    int completions = 0;
    tweens.Value(nullptr, 2.0f, 7.0f, 1.0f)
        .SetEase(ease)
        .OnUpdate([&](float v) { value = v; })
        .OnComplete([&] { ++completions; });
    StepFrames(15);
    EXPECT_NEAR(value, 2.0f + 5.0f * engine::Evaluate(ease, 0.25f), 1e-3f);
    StepFrames(44);
    EXPECT_EQ(completions, 0);
    StepFrames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, 7.0f);
    StepFrames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.Count(), 0u);
  }
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensNotUnscaledOnes) {
  float scaled = 0.0f;
  float unscaled = 0.0f;
  bool unscaledDone = false;
  tweens.Value(nullptr, 0.0f, 1.0f, 0.5f).SetEase(engine::Ease::Linear).OnUpdate([&](float v) { scaled = v; });
  tweens.Value(nullptr, 0.0f, 1.0f, 0.5f)
      .SetEase(engine::Ease::InOutQuad)
      .SetUnscaledTime()
      .OnUpdate([&](float v) { unscaled = v; })
      .OnComplete([&] { unscaledDone = true; });
  StepFrames(6);
  EXPECT_NEAR(scaled, 0.2f, 1e-4f);
  engine.GetTime().SetTimeScale(0.0f);
  StepFrames(24);
  EXPECT_NEAR(scaled, 0.2f, 1e-4f);  // frozen
  EXPECT_TRUE(unscaledDone);
  EXPECT_EQ(unscaled, 1.0f);
  engine.GetTime().SetTimeScale(1.0f);
  StepFrames(24);
  EXPECT_EQ(scaled, 1.0f);
}

TEST_F(TweenTest, DelayPostponesTheStartAndMovesReadTheirStartThen) {
  engine::Object* o = engine.CreateObject("Icon");
  o->SetLocalPosition({1.0f, 1.0f, 0.0f});
  tweens.MoveTo(o, {11.0f, 1.0f, 0.0f}, 0.5f).SetDelay(0.5f).SetEase(engine::Ease::Linear);
  StepFrames(15);
  o->SetLocalPosition({1.0f, 21.0f, 0.0f});  // moved again during the delay
  StepFrames(15);
  EXPECT_NEAR(o->Position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(o->Position().y, 21.0f, 1e-3f);
  StepFrames(15);
  EXPECT_NEAR(o->Position().x, 6.0f, 1e-3f);
  EXPECT_NEAR(o->Position().y, 11.0f, 1e-3f);
  StepFrames(15);
  EXPECT_EQ(o->Position(), (engine::Vec3{11.0f, 1.0f, 0.0f}));
}

TEST_F(TweenTest, PingPongRunsBackAndForthAndCountsPasses) {
  float value = -1.0f;
  int passes = 0;
  tweens.Value(nullptr, 0.0f, 10.0f, 0.5f)
      .SetEase(engine::Ease::Linear)
      .SetLoop(engine::TweenLoop::PingPong, 3)
      .OnUpdate([&](float v) { value = v; })
      .OnComplete([&] { ++passes; });
  StepFrames(30);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(passes, 1);
  StepFrames(15);
  EXPECT_NEAR(value, 5.0f, 1e-3f);
  StepFrames(15);
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(passes, 2);
  StepFrames(30);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(passes, 3);
  StepFrames(30);
  EXPECT_EQ(passes, 3);
  EXPECT_EQ(tweens.Count(), 0u);

  engine::Object* o = engine.CreateObject("Drop");
  tweens.MoveBy(o, {0.0f, 2.0f, 0.0f}, 0.25f, true).SetLoop(engine::TweenLoop::PingPong);  // forever
  StepFrames(600);
  EXPECT_TRUE(tweens.HasTweens(o));
  EXPECT_EQ(o->LocalPosition(), (engine::Vec3{0.0f, 0.0f, 0.0f}));  // 600 frames = 40 passes
}

TEST_F(TweenTest, APingPongGivesTheCurveOfItsShareForwardAndOfWhatIsLeftOnTheWayBack) {
  // Frames 7 and 22 of a pass of 30: a way back that read the forward share (or the other way
  // round) shows the mirror value.
  for (const engine::Ease ease : {engine::Ease::Linear, engine::Ease::InOutQuad, engine::Ease::OutExpo}) {
    SCOPED_TRACE(std::string(engine::EaseName(ease)));
    float value = -1.0f;
    const engine::TweenId id =
        tweens.Value(nullptr, 0.0f, 1.0f, 0.5f).SetEase(ease).SetLoop(engine::TweenLoop::PingPong).OnUpdate([&](float v) { value = v; }).Id();
    for (const bool back : {false, true}) {
      for (const int frame : {7, 22}) {
        StepFrames(frame - (frame == 7 ? 0 : 7));
        const float share = static_cast<float>(frame) / 30.0f;
        EXPECT_NEAR(value, engine::Evaluate(ease, back ? 1.0f - share : share), 1e-4f) << (back ? "back " : "forward ") << frame;
      }
      StepFrames(8);  // to the end of the pass
    }
    tweens.Stop(id);
  }
}

TEST_F(TweenTest, ScaleAndRelativeRotation) {
  engine::Object* lever = engine.CreateObject("Lever");
  lever->SetLocalRotation(30.0f);
  tweens.RotateBy(lever, -360.0f, 1.0f).SetEase(engine::Ease::InBack);
  tweens.ScaleTo(lever, {1.0f, 0.0f, 1.0f}, 0.5f).SetEase(engine::Ease::OutQuad);
  StepFrames(30);
  EXPECT_EQ(lever->LocalScale(), (engine::Vec3{1.0f, 0.0f, 1.0f}));
  StepFrames(30);
  EXPECT_EQ(lever->LocalRotation(), -330.0f);
}

TEST_F(TweenTest, StopsAllTweensOfAnObjectAndByName) {
  engine::Object* card = engine.CreateObject("Card");
  engine::Object* other = engine.CreateObject("Other");
  bool completed = false;
  tweens.MoveTo(card, {10.0f, 0.0f, 0.0f}, 1.0f).SetEase(engine::Ease::Linear).OnComplete([&] { completed = true; });
  tweens.ScaleTo(card, {0.3f, 0.3f, 1.0f}, 1.0f);
  tweens.ScaleTo(other, {2.0f, 2.0f, 1.0f}, 1.0f).SetName("SelectScale");
  StepFrames(30);
  tweens.Stop(card);
  const engine::Vec3 held = card->Position();
  StepFrames(60);
  EXPECT_FALSE(completed);
  EXPECT_EQ(card->Position(), held);
  EXPECT_NEAR(held.x, 5.0f, 1e-3f);
  EXPECT_EQ(other->LocalScale(), (engine::Vec3{2.0f, 2.0f, 1.0f}));

  tweens.Value(other, 1.05f, 0.95f, 1.0f).SetName("SelectScale").SetUnscaledTime();
  tweens.Value(other, 0.0f, 1.0f, 1.0f).SetName("Fade");
  ASSERT_NE(tweens.FirstTween(other), nullptr);
  EXPECT_EQ(tweens.FirstTween(other)->Name(), "SelectScale");
  EXPECT_EQ(tweens.FirstTween(card), nullptr);
  EXPECT_TRUE(tweens.IsRunning("SelectScale"));
  EXPECT_TRUE(tweens.IsRunning("SelectScale", other));
  EXPECT_FALSE(tweens.IsRunning("SelectScale", card));
  tweens.Stop("SelectScale");
  EXPECT_FALSE(tweens.IsRunning("SelectScale"));

  engine::Object* child = engine.CreateObject("Child", other);
  tweens.ScaleTo(child, {2.0f, 2.0f, 1.0f}, 1.0f);
  tweens.ScaleTo(card, {2.0f, 2.0f, 1.0f}, 1.0f);
  tweens.StopWithChildren(other);
  EXPECT_FALSE(tweens.HasTweens(other));
  EXPECT_FALSE(tweens.HasTweens(child));
  EXPECT_TRUE(tweens.HasTweens(card));
}

TEST_F(TweenTest, CompletionMayStartTheNextTweenOfTheSameName) {
  engine::Object* row = engine.CreateObject("Row");
  std::vector<float> seen;
  tweens.Value(row, 1.05f, 0.95f, 0.1f).SetName("SelectScale").OnUpdate([&](float v) { seen.push_back(v); }).OnComplete([&] {
    tweens.Value(row, 0.95f, 1.05f, 0.1f).SetName("SelectScale").OnUpdate([&](float v) { seen.push_back(v); });
  });
  StepFrames(6);
  EXPECT_EQ(seen.back(), 0.95f);
  EXPECT_TRUE(tweens.IsRunning("SelectScale", row));
  StepFrames(6);
  EXPECT_EQ(seen.back(), 1.05f);
  EXPECT_FALSE(tweens.IsRunning("SelectScale", row));
}

TEST_F(TweenTest, TweensOfDestroyedObjectsAreDroppedAndHiddenOnesWait) {
  engine::Object* gone = engine.CreateObject("Gone");
  engine::Object* hidden = engine.CreateObject("Hidden");
  int updates = 0;
  tweens.Value(gone, 0.0f, 1.0f, 1.0f).OnUpdate([&](float) { ++updates; });
  tweens.ScaleTo(hidden, {3.0f, 3.0f, 3.0f}, 0.5f).SetEase(engine::Ease::Linear);
  StepFrames(1);
  gone->Destroy();
  hidden->SetActive(false);
  StepFrames(60);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(tweens.Count(), 1u);
  EXPECT_EQ(hidden->LocalScale().x, 1.0f + 2.0f / 30.0f * 1.0f);
  hidden->SetActive(true);
  StepFrames(29);
  EXPECT_EQ(hidden->LocalScale(), (engine::Vec3{3.0f, 3.0f, 3.0f}));
}

// Asks for destruction from inside a frame, before the tween pass.
struct DestroyInUpdate : engine::Component {
  BUNKER_COMPONENT(DestroyInUpdate)
public:
  engine::Object* victim = nullptr;
  void Update() override {
    if (victim != nullptr) victim->Destroy();
    victim = nullptr;
  }
};

// A target destroyed during a frame, before its tween's turn in that frame's pass, gets no
// further step: by an update before the pass, through its parent, or by an earlier tween's
// callback; an object destroyed elsewhere leaves the other tweens running.
TEST_F(TweenTest, ATargetDestroyedInTheFrameGetsNoStepInIt) {
  struct Case {
    const char* name;
    bool throughParent;   // the parent is destroyed, the tween is on its child
    bool byEarlierTween;  // an earlier tween's update asks for it (else a component's Update)
    bool otherObject;     // something else is destroyed: the tween runs on
  } cases[] = {
      {"update destroys the target", false, false, false},
      {"update destroys the parent", true, false, false},
      {"earlier tween destroys the target", false, true, false},
      {"earlier tween destroys the parent", true, true, false},
      {"another object goes", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine eng;
    engine::TweenManager& tw = eng.Tweens();
    engine::Object* parent = eng.CreateObject("Parent");
    engine::Object* target = eng.CreateObject("Target", parent);
    engine::Object* other = eng.CreateObject("Other");
    engine::Object* victim = c.otherObject ? other : c.throughParent ? parent : target;
    engine::Object* host = eng.CreateObject("Host");
    auto* killer = host->AddComponent<DestroyInUpdate>();
    bool armed = false;
    tw.Value(nullptr, 0.0f, 1.0f, 10.0f).OnUpdate([&](float) {
      if (armed && c.byEarlierTween) victim->Destroy();
      armed = false;
    });
    int steps = 0;
    tw.Value(target, 0.0f, 1.0f, 10.0f).OnUpdate([&](float) { ++steps; });
    eng.Step(kStep);
    ASSERT_EQ(steps, 1);
    armed = true;
    if (!c.byEarlierTween) killer->victim = victim;
    eng.Step(kStep);
    EXPECT_EQ(steps, c.otherObject ? 2 : 1);
    eng.Step(kStep);
    EXPECT_EQ(steps, c.otherObject ? 3 : 1);
  }
}

}  // namespace

// Ended tweens leave their room to the next ones made: a new tween shows nothing of the one
// before it (settings, name, callbacks), and what an ended tween's callbacks held is let go
// when it is dropped.
TEST_F(TweenTest, ATweenMadeInTheRoomOfAnEndedOneStartsAfresh) {
  engine::Object* old = engine.CreateObject("Old");
  auto held = std::make_shared<int>(0);
  int oldCalls = 0;
  for (int i = 0; i < 40; ++i) {
    tweens.Value(old, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.5f)
        .SetEase(engine::Ease::InQuad)
        .SetDelay(0.25f)
        .SetLoop(engine::TweenLoop::PingPong, 3)
        .SetUnscaledTime()
        .SetName("Old")
        .OnUpdate([&oldCalls, held](float) { ++oldCalls; })
        .OnUpdateVector([&oldCalls, held](engine::Vec3) { ++oldCalls; })
        .OnComplete([&oldCalls, held] { ++oldCalls; });
  }
  StepFrames(20);
  const int callsBefore = oldCalls;
  ASSERT_GT(callsBefore, 0);
  EXPECT_EQ(held.use_count(), 1 + 3 * 40);
  tweens.StopAll();
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_EQ(tweens.Count(), 0u);

  engine::Object* fresh = engine.CreateObject("Fresh");
  std::vector<float> seen;
  int completed = 0;
  engine::Tween& value = tweens.Value(nullptr, 0.0f, 1.0f, 0.5f);
  value.OnUpdate([&](float v) { seen.push_back(v); }).OnComplete([&] { ++completed; });
  EXPECT_EQ(value.Name(), "");
  EXPECT_EQ(value.Target(), nullptr);
  EXPECT_EQ(value.GetKind(), engine::Tween::Kind::Value);
  EXPECT_TRUE(value.IsRunning());
  tweens.ScaleTo(fresh, {2.0f, 2.0f, 1.0f}, 0.5f);
  engine.GetTime().SetTimeScale(0.0f);
  StepFrames(5);  // scaled tweens hold their start while the game is paused: the old unscaled flag is gone
  ASSERT_EQ(seen.size(), 5u);
  for (float v : seen) EXPECT_EQ(v, 0.0f);
  seen.clear();
  engine.GetTime().SetTimeScale(1.0f);
  StepFrames(1);  // no delay left over from the old tween either
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], engine::Evaluate(engine::Ease::OutExpo, (1.0f / 60.0f) / 0.5f));
  StepFrames(40);
  EXPECT_EQ(completed, 1);  // one pass: no loop carried over
  EXPECT_EQ(seen.back(), 1.0f);
  EXPECT_EQ(fresh->LocalScale(), (engine::Vec3{2.0f, 2.0f, 1.0f}));
  EXPECT_EQ(oldCalls, callsBefore);
  EXPECT_FALSE(tweens.IsRunning("Old"));
  EXPECT_EQ(tweens.Count(), 0u);
}

// Once an object is freed (itself or through its parent), its tweens end, and
// an object made later (often at the same address) is never driven by them.
TEST_F(TweenTest, AFreedObjectsTweensNeverReachWhatTakesItsPlace) {
  for (const bool throughParent : {false, true}) {
    SCOPED_TRACE(throughParent ? "freed through its parent" : "freed itself");
    engine::Engine eng;
    engine::TweenManager& tw = eng.Tweens();
    engine::Object* parent = eng.CreateObject("Parent");
    std::vector<engine::Object*> doomed;
    for (int i = 0; i < 8; ++i) {
      engine::Object* o = eng.CreateObject("Doomed", parent);
      tw.MoveTo(o, {5.0f, 5.0f, 0.0f}, 1.0f).SetEase(engine::Ease::Linear);
      tw.ScaleTo(o, {3.0f, 3.0f, 1.0f}, 1.0f);
      doomed.push_back(o);
    }
    int freeRuns = 0;
    tw.Value(nullptr, 0.0f, 1.0f, 2.0f).OnUpdate([&](float) { ++freeRuns; });
    eng.Step(kStep);
    if (throughParent) {
      parent->Destroy();
    } else {
      for (engine::Object* o : doomed) o->Destroy();
    }
    eng.Step(kStep);
    EXPECT_EQ(tw.Count(), 1u);
    std::vector<engine::Object*> later;
    for (int i = 0; i < 16; ++i) later.push_back(eng.CreateObject("Later"));
    for (int i = 0; i < 70; ++i) eng.Step(kStep);
    for (engine::Object* o : later) {
      EXPECT_EQ(o->Position(), (engine::Vec3{0.0f, 0.0f, 0.0f}));
      EXPECT_EQ(o->LocalScale(), (engine::Vec3{1.0f, 1.0f, 1.0f}));
      EXPECT_FALSE(tw.HasTweens(o));
      EXPECT_EQ(tw.FirstTween(o), nullptr);
    }
    EXPECT_EQ(freeRuns, 72);
    // Tweens made for the later objects run as usual.
    tw.MoveTo(later[0], {1.0f, 0.0f, 0.0f}, 0.1f);
    for (int i = 0; i < 7; ++i) eng.Step(kStep);
    EXPECT_EQ(later[0]->Position(), (engine::Vec3{1.0f, 0.0f, 0.0f}));
  }
}
