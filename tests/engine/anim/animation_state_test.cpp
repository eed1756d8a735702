#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton.h"

using engine::anim::AnimationState;
using engine::anim::Event;
using engine::anim::Skeleton;
using engine::anim::SkeletonData;
using engine::anim::TrackEntry;

namespace {

// A small skeleton: "attack" (0.8 s, event "attack" at 0.4), "loop" (1 s, events at 0 and 0.5),
// "idle" (1 s) turning the arm to 60 degrees, "swing" turning it to -60.
constexpr const char* kSkeleton = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1}],
  "slots": [{"name": "arm", "bone": "arm", "attachment": "a"}],
  "events": {"attack": {}, "tick": {"int": 7}},
  "animations": {
    "attack": {"duration": 0.8, "events": [{"time": 0.4, "name": "attack"}]},
    "loop": {"duration": 1.0, "events": [{"time": 0, "name": "tick"}, {"time": 0.5, "name": "tick", "int": 8}]},
    "idle": {"duration": 1.0, "bones": {"arm": {"rotate": [{"time": 0, "value": 60}]}}},
    "swing": {"duration": 1.0, "bones": {"arm": {"rotate": [{"time": 0, "value": -60}]}}},
    "empty": {"duration": 0}
  }
})";

std::shared_ptr<const SkeletonData> Data() {
  static const auto data = SkeletonData::Parse(kSkeleton, "test").data;
  return data;
}

/// Records every notice with the state's clock at the time.
struct Recorder {
  std::vector<std::string> log;
  float clock = 0.0F;
  explicit Recorder(AnimationState& state) {
    state.AddEventListener([this](TrackEntry& e, const Event& ev) {
      log.push_back(e.Animation().name + ":" + ev.Name() + "@" + std::to_string(clock));
    });
    state.AddCompleteListener([this](TrackEntry& e) { log.push_back(e.Animation().name + ":complete"); });
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& l : log) n += l.rfind(text, 0) == 0 ? 1 : 0;
    return n;
  }
};

/// Updates the state in steps of dt (the last one shorter) until `total` seconds have passed.
void StepFor(AnimationState& state, float dt, float total) {
  float t = 0.0F;
  while (t < total - 1e-4F) {
    const float step = std::min(dt, total - t);
    state.Update(step);
    t += step;
  }
}

}  // namespace

TEST(AnimationState, EventAndCompletionFireOnceInTheFrameThatCrossesThem) {
  AnimationState state(Data());
  std::vector<int> eventFrames;
  std::vector<int> completeFrames;
  int frame = 0;
  state.AddEventListener([&](TrackEntry&, const Event& e) {
    if (e.Name() == "attack") eventFrames.push_back(frame);
  });
  state.AddCompleteListener([&](TrackEntry&) { completeFrames.push_back(frame); });
  ASSERT_NE(state.SetAnimation(0, "attack", false), nullptr);
  // 1/60 steps: 0.4 s is crossed in frame 24 (t = 24/60 = 0.4), the end 0.8 in frame 48.
  for (frame = 1; frame <= 100; ++frame) state.Update(1.0F / 60.0F);
  ASSERT_EQ(eventFrames.size(), 1U);
  EXPECT_NEAR(eventFrames[0], 24, 1);
  ASSERT_EQ(completeFrames.size(), 1U);
  EXPECT_NEAR(completeFrames[0], 48, 1);
  EXPECT_TRUE(state.GetCurrent(0)->IsComplete());
  EXPECT_FLOAT_EQ(state.GetCurrent(0)->AnimationTime(), 0.8F);
}

TEST(AnimationState, OneLongStepReportsTheEventBeforeTheCompletion) {
  AnimationState state(Data());
  Recorder rec(state);
  state.SetAnimation(0, "attack", false);
  state.Update(5.0F);
  ASSERT_EQ(rec.log.size(), 2U);
  EXPECT_EQ(rec.log[0].substr(0, 13), "attack:attack");
  EXPECT_EQ(rec.log[1], "attack:complete");
  state.Update(1.0F);
  EXPECT_EQ(rec.log.size(), 2U);  // a finished one-shot stays quiet
}

TEST(AnimationState, TimeScalesStretchEventTimes) {
  struct Case {
    float stateScale;
    float entryScale;
    float eventAt;  // seconds of real time
  };
  for (const Case c : {Case{1, 1, 0.4F}, Case{2, 1, 0.2F}, Case{1, 0.5F, 0.8F}, Case{2, 0.25F, 0.8F}}) {
    SCOPED_TRACE(c.stateScale);
    AnimationState state(Data());
    state.timeScale = c.stateScale;
    state.SetAnimation(0, "attack", false)->timeScale = c.entryScale;
    float firedAt = -1.0F;
    float clock = 0.0F;
    state.AddEventListener([&](TrackEntry&, const Event&) { firedAt = clock; });
    const float dt = 0.01F;
    for (int i = 0; i < 200 && firedAt < 0.0F; ++i) {
      clock += dt;
      state.Update(dt);
    }
    EXPECT_NEAR(firedAt, c.eventAt, dt + 1e-4F);
  }
  AnimationState frozen(Data());
  frozen.timeScale = 0.0F;
  frozen.SetAnimation(0, "attack", false);
  int fired = 0;
  frozen.AddEventListener([&](TrackEntry&, const Event&) { ++fired; });
  for (int i = 0; i < 100; ++i) frozen.Update(0.1F);
  EXPECT_EQ(fired, 0);
  EXPECT_FLOAT_EQ(frozen.GetCurrent(0)->TrackTime(), 0.0F);
}

TEST(AnimationState, LoopingReportsEveryKeyOncePerPassAndCompletesEachLoop) {
  for (const float dt : {1.0F / 60.0F, 0.25F, 0.5F, 0.7F, 2.5F}) {
    SCOPED_TRACE(dt);
    AnimationState state(Data());
    Recorder rec(state);
    state.SetAnimation(0, "loop", true);
    // A hair past 2.5 s, so that summed float steps surely pass the 0.5 key of the third pass.
    StepFor(state, dt, 2.51F);
    // Passes 0, 1 and half of 2: the time-0 key fires 3 times, the 0.5 key 3 times, 2 completions.
    EXPECT_EQ(rec.Count("loop:tick"), 6);
    EXPECT_EQ(rec.Count("loop:complete"), 2);
    EXPECT_NEAR(state.GetCurrent(0)->AnimationTime(), 0.51F, 1e-3F);
    EXPECT_NEAR(state.GetCurrent(0)->TrackTime(), 2.51F, 1e-3F);
  }
}

TEST(AnimationState, AnimationsWithoutEventKeysCompleteOncePerPassInTrackOrder) {
  // "idle" (1 s) has no event keys, "loop" (1 s) has two: both count their passes alike (a hair
  // past 5.5 s, so that summed float steps surely pass the 0.5 key of the sixth pass).
  for (const float dt : {1.0F / 60.0F, 0.25F, 0.7F, 2.5F, 5.5F}) {
    SCOPED_TRACE(dt);
    AnimationState state(Data());
    Recorder rec(state);
    state.SetAnimation(0, "idle", true);
    state.SetAnimation(1, "swing", false);  // a one-shot without keys
    state.SetAnimation(2, "loop", true);
    StepFor(state, dt, 5.51F);
    EXPECT_EQ(rec.Count("idle:complete"), 5);
    EXPECT_EQ(rec.Count("swing:complete"), 1);
    EXPECT_EQ(rec.Count("loop:complete"), 5);
    EXPECT_EQ(rec.Count("loop:tick"), 12);
  }
  // Within one update the tracks report in order, each pass's completion in its place.
  AnimationState state(Data());
  Recorder rec(state);
  state.SetAnimation(0, "idle", true);
  state.SetAnimation(1, "loop", true);
  state.Update(1.2F);
  const std::vector<std::string> expected{"idle:complete", "loop:tick@", "loop:tick@", "loop:complete", "loop:tick@"};
  ASSERT_EQ(rec.log.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rec.log[i].rfind(expected[i], 0), 0U) << rec.log[i];
  // A huge step is cut at the same number of passes with and without keys; later steps count on.
  AnimationState huge(Data());
  Recorder hugeRec(huge);
  huge.SetAnimation(0, "idle", true);
  huge.SetAnimation(1, "loop", true);
  huge.Update(5000.0F);
  EXPECT_EQ(hugeRec.Count("idle:complete"), 1000);
  EXPECT_EQ(hugeRec.Count("loop:complete"), 1000);
  huge.Update(1.0F);
  EXPECT_EQ(hugeRec.Count("idle:complete"), 1001);
  EXPECT_EQ(hugeRec.Count("loop:complete"), 1001);
}

TEST(AnimationState, EventKeysCarryTheirOwnValues) {
  AnimationState state(Data());
  std::vector<int> values;
  state.AddEventListener([&](TrackEntry&, const Event& e) { values.push_back(e.intValue); });
  state.SetAnimation(0, "loop", true);
  state.Update(0.6F);
  EXPECT_EQ(values, (std::vector<int>{7, 8}));
}

TEST(AnimationState, MixBlendsThePoseAndSilencesTheOldEntry) {
  AnimationState state(Data());
  Skeleton skeleton(Data());
  Recorder rec(state);
  auto swing = state.SetAnimation(0, "swing", true);
  state.Update(0.1F);
  auto idle = state.SetAnimation(0, "idle", true);
  idle->mixDuration = 0.4F;
  int ended = 0;
  state.AddEndListener([&](TrackEntry& e) { ended += e.Animation().name == "swing" ? 1 : 0; });
  state.Update(0.2F);  // halfway through the mix
  state.Apply(skeleton);
  EXPECT_EQ(idle->MixingFrom(), swing);
  // From -60 toward +60 halfway: 0 degrees.
  EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 0.0F, 1e-3F);
  EXPECT_EQ(ended, 0);
  state.Update(0.2F);
  state.Apply(skeleton);
  EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 60.0F, 1e-3F);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(swing->IsDisposed());
  EXPECT_EQ(idle->MixingFrom(), nullptr);

  // The entry mixing out fires no more events.
  AnimationState quiet(Data());
  Recorder quietRec(quiet);
  quiet.SetAnimation(0, "attack", false);
  quiet.Update(0.3F);
  quiet.SetAnimation(0, "idle", true)->mixDuration = 0.3F;
  quiet.Update(0.2F);  // attack passes its 0.4 event while mixing out
  EXPECT_EQ(quietRec.Count("attack:attack"), 0);
}

TEST(AnimationState, ListenersMaySetTheNextAnimation) {
  // The hero pattern: when "attack" completes, the complete handler switches to "idle".
  AnimationState state(Data());
  int attacks = 0;
  state.AddEventListener([&](TrackEntry&, const Event& e) { attacks += e.Name() == "attack" ? 1 : 0; });
  state.AddCompleteListener([&](TrackEntry& e) {
    if (!e.loop) state.SetAnimation(0, "idle", true);
  });
  state.SetAnimation(0, "attack", false);
  for (int i = 0; i < 60; ++i) state.Update(1.0F / 60.0F);
  EXPECT_EQ(attacks, 1);
  EXPECT_EQ(state.GetCurrent(0)->Animation().name, "idle");
  EXPECT_NEAR(state.GetCurrent(0)->TrackTime(), 0.2F, 0.02F);
}

TEST(AnimationState, RemovedListenersStopHearing) {
  AnimationState state(Data());
  int a = 0;
  int b = 0;
  AnimationState::ListenerId idB = 0;
  state.AddEventListener([&](TrackEntry&, const Event&) {
    ++a;
    state.RemoveListener(idB);  // removal from inside a listener takes effect at once
  });
  idB = state.AddEventListener([&](TrackEntry&, const Event&) { ++b; });
  state.SetAnimation(0, "loop", true);
  state.Update(0.6F);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 0);
}

TEST(AnimationState, QueuedEntryStartsWhenThePreviousEnds) {
  AnimationState state(Data());
  state.SetAnimation(0, "attack", false);
  auto next = state.AddAnimation(0, "idle", true, 0.0F);
  state.Update(0.5F);
  EXPECT_EQ(state.GetCurrent(0)->Animation().name, "attack");
  state.Update(0.5F);
  EXPECT_EQ(state.GetCurrent(0), next);
  EXPECT_NEAR(next->TrackTime(), 0.2F, 1e-4F);
}

TEST(AnimationState, QueuedEntriesTakeOverOneAfterAnotherWithinOneUpdate) {
  AnimationState state(Data());
  Recorder rec(state);
  auto attack = state.SetAnimation(0, "attack", false);
  auto idle = state.AddAnimation(0, "idle", false, 0.0F);  // at 0.8 s of the attack
  auto loop = state.AddAnimation(0, "loop", true, 0.0F);   // at 1 s of the idle
  state.Update(2.0F);
  ASSERT_EQ(state.GetCurrent(0), loop);
  EXPECT_NEAR(loop->TrackTime(), 0.2F, 1e-4F);
  // The first entry is let go when the third comes in; the second mixes out under the third.
  EXPECT_TRUE(attack->IsDisposed());
  EXPECT_FALSE(idle->IsDisposed());
  EXPECT_EQ(loop->MixingFrom(), idle);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"attack:attack@0.000000", "attack:complete", "idle:complete",
                                               "loop:tick@0.000000"}));
  state.Update(0.5F);
  EXPECT_EQ(rec.Count("loop:tick"), 2);
}

// Track 0 and the tracks above it are kept apart: tracks set out of order and with gaps, cleared,
// and grown by a listener in the middle of an update, each keep their own entry and report in order.
TEST(AnimationState, TracksSetInAnyOrderKeepTheirOwnEntries) {
  AnimationState state(Data());
  Recorder rec(state);
  state.SetAnimation(2, "loop", true);
  state.SetAnimation(0, "idle", true);
  EXPECT_EQ(state.GetCurrent(0)->Animation().name, "idle");
  EXPECT_EQ(state.GetCurrent(1), nullptr);
  EXPECT_EQ(state.GetCurrent(2)->Animation().name, "loop");
  EXPECT_EQ(state.GetCurrent(3), nullptr);
  state.AddCompleteListener([&state](TrackEntry& e) {
    if (e.Animation().name == "idle") state.SetAnimation(4, "swing", false);
  });
  state.Update(1.0F);
  ASSERT_NE(state.GetCurrent(4), nullptr);
  EXPECT_EQ(state.GetCurrent(4)->Animation().name, "swing");
  EXPECT_EQ(state.GetCurrent(2)->Animation().name, "loop");
  state.ClearTrack(0);
  EXPECT_EQ(state.GetCurrent(0), nullptr);
  rec.log.clear();
  state.Update(1.0F);
  EXPECT_EQ(rec.Count("loop:complete"), 1);
  EXPECT_EQ(rec.Count("idle:"), 0);
  ASSERT_FALSE(rec.log.empty());
  EXPECT_EQ(rec.log.back(), "swing:complete");
  // The last track set poses last: the one-shot on track 4 holds the arm at -60 over track 2's loop.
  Skeleton skeleton(Data());
  state.SetAnimation(2, "idle", true);
  state.Apply(skeleton);
  EXPECT_NEAR(skeleton.FindBone("arm")->rotation, -60.0F, 1e-3F);
  state.ClearTracks();
  for (int track = 0; track <= 4; ++track) EXPECT_EQ(state.GetCurrent(track), nullptr) << track;
}

TEST(AnimationState, MissingAnimationsAndTracksAreHarmless) {
  AnimationState state(Data());
  EXPECT_EQ(state.SetAnimation(0, "nope", true), nullptr);
  EXPECT_EQ(state.GetCurrent(0), nullptr);
  EXPECT_EQ(state.GetCurrent(5), nullptr);
  EXPECT_FALSE(state.HasAnimation("nope"));
  EXPECT_FLOAT_EQ(state.GetAnimationLength("nope"), 0.0F);
  EXPECT_FLOAT_EQ(state.GetAnimationLength("attack"), 0.8F);
  state.ClearTrack(3);
  state.Update(1.0F);
  // A zero-length one-shot completes at its first update.
  int complete = 0;
  state.AddCompleteListener([&](TrackEntry&) { ++complete; });
  state.SetAnimation(0, "empty", false);
  state.Update(0.0F);
  EXPECT_EQ(complete, 1);
  // A huge step on a loop is bounded.
  state.SetAnimation(0, "loop", true);
  state.Update(1e9F);
  SUCCEED();
}
