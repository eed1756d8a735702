/*
 * Tests the animator without an engine: a controller is parsed from JSON, an Animator is made from
 * it, and Update is called with chosen time steps. Parameters set between updates decide which
 * transitions the next Update takes, and clip events reach handlers registered by function name.
 * Most tests share one controller, whose short clip lengths let the expected times be worked out
 * by hand. The last test feeds the parser broken documents and checks an animator that has no
 * controller.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"

using engine::anim::AnimationEvent;
using engine::anim::Animator;
using engine::anim::AnimatorController;
using engine::anim::AnimatorParameterType;

namespace {

// A card: "Idle" loops; trigger "Appear" cross-fades (0.1 s) into the one-shot "Appear" (0.5 s,
// event "AnimEndCB" at its end) which leaves for "Idle" at its exit time; "Lock" cuts at once.
// Layer 1 "Band" holds a 2 s one-shot for scrubbing.
constexpr const char* kCard = R"({
  "parameters": [
    {"name": "Appear", "type": "Trigger"}, {"name": "Lock", "type": "trigger"},
    {"name": "Full", "type": "Bool"}, {"name": "Level", "type": "Int", "default": 2}, {"name": "Rate", "type": "Float"}
  ],
  "clips": [
    {"name": "Card_Idle", "length": 1.0, "loop": true, "events": [{"time": 0.25, "function": "Tick"}]},
    {"name": "Card_Appear", "length": 0.5, "events": [{"time": 0.5, "function": "AnimEndCB", "int": 3}]},
    {"name": "Card_Lock", "length": 0.2},
    {"name": "Band", "length": 2.0}
  ],
  "layers": [
    {"name": "Base", "default": "Idle",
     "states": [{"name": "Idle", "clip": "Card_Idle"}, {"name": "Appear", "clip": "Card_Appear"},
                {"name": "Lock", "clip": "Card_Lock"}, {"name": "Full", "clip": "Card_Lock"}],
     "transitions": [
       {"from": "Any", "to": "Appear", "duration": 0.1, "conditions": [{"param": "Appear"}]},
       {"from": "Any", "to": "Lock", "conditions": [{"param": "Lock", "mode": "if"}]},
       {"from": "Appear", "to": "Idle", "exitTime": 1.0},
       {"from": "Idle", "to": "Full", "conditions": [{"param": "Full", "mode": "If"},
                                                      {"param": "Level", "mode": "Greater", "threshold": 2}]}
     ]},
    {"name": "Band", "weight": 0.5, "states": [{"name": "Band", "clip": "Band"}]}
  ]
})";

// Parses the shared controller afresh for each caller. The check is EXPECT because GoogleTest's
// ASSERT macros return without a value and so cannot be used in a function that returns an
// Animator.
Animator MakeCard() {
  const auto loaded = AnimatorController::Parse(kCard, "card");
  EXPECT_TRUE(loaded.Ok()) << loaded.error;
  return Animator(loaded.controller);
}

}  // namespace

TEST(Animator, TriggerCrossFadesIntoAOneShotThatReturnsAtItsExitTime) {
  Animator anim = MakeCard();
  std::vector<int> ends;
  anim.AddEventHandler("AnimEndCB", [&](const AnimationEvent& e) { ends.push_back(e.intParameter); });
  EXPECT_TRUE(anim.GetCurrentStateInfo(0).IsName("Idle"));
  anim.SetTrigger("Appear");
  EXPECT_TRUE(anim.IsTriggerSet("Appear"));
  anim.Update(0.0F);  // a zero step still takes the transition
  EXPECT_FALSE(anim.IsTriggerSet("Appear"));  // consumed
  // The 0.1 s fade has begun but no time has passed, so Idle is still the current state and Appear
  // is reported as the next one.
  EXPECT_TRUE(anim.IsInTransition(0));
  EXPECT_TRUE(anim.GetNextStateInfo(0).IsName("Appear"));
  anim.Update(0.05F);
  EXPECT_TRUE(anim.IsInTransition(0));
  anim.Update(0.05F);
  EXPECT_FALSE(anim.IsInTransition(0));
  const auto info = anim.GetCurrentStateInfo(0);
  EXPECT_TRUE(info.IsName("Appear"));
  EXPECT_FLOAT_EQ(info.length, 0.5F);
  EXPECT_FALSE(info.loop);
  // The incoming clip runs during the fade: 0.05 + 0.05 = 0.1 s of a 0.5 s clip is 0.2 when the
  // fade ends.
  EXPECT_NEAR(info.normalizedTime, 0.2F, 1e-5F);
  for (int i = 0; i < 19; ++i) anim.Update(0.02F);  // 0.48 s into the clip
  EXPECT_TRUE(anim.GetCurrentStateInfo(0).IsName("Appear"));
  EXPECT_TRUE(ends.empty());
  // This step brings the clip from 0.48 s to 0.5 s. The event at the clip's end must fire and the
  // exit at normalised time 1.0 must be taken in the same Update, so an end event is not lost when
  // the state is left.
  anim.Update(0.02F);
  EXPECT_EQ(ends, std::vector<int>{3});
  EXPECT_TRUE(anim.GetCurrentStateInfo(0).IsName("Idle"));
}

TEST(Animator, ConditionsOnBoolsAndIntsAndUnknownNamesAreIgnored) {
  Animator anim = MakeCard();
  anim.SetBool("Full", true);
  // Both conditions of the transition must hold. The bool is now true, but Level still has its
  // default of 2 and Greater is strict.
  anim.Update(0.1F);
  EXPECT_TRUE(anim.GetCurrentStateInfo(0).IsName("Idle"));  // Level 2 is not greater than 2
  anim.SetInteger("Level", 3);
  anim.Update(0.0F);
  // This transition has no duration, so even a zero step makes Full the current state, with no
  // fade in between.
  EXPECT_TRUE(anim.GetCurrentStateInfo(0).IsName("Full"));

  EXPECT_TRUE(anim.HasParameter("Rate"));
  EXPECT_TRUE(anim.HasParameter("Rate", AnimatorParameterType::Float));
  EXPECT_FALSE(anim.HasParameter("Rate", AnimatorParameterType::Bool));
  EXPECT_FALSE(anim.HasParameter("Nope"));
  // Setting an unknown name does nothing, and reading one as an integer below gives 0.
  anim.SetFloat("Nope", 1.0F);
  anim.SetTrigger("Full");  // a bool, not a trigger: ignored
  anim.SetFloat("Rate", 0.5F);
  EXPECT_FLOAT_EQ(anim.GetFloat("Rate"), 0.5F);
  EXPECT_EQ(anim.GetInteger("Nope"), 0);
  anim.SetTrigger("Lock");
  // A trigger stays pending until an Update consumes it. Clearing it first means the Any to Lock
  // transition finds nothing set, and the state remains Full.
  anim.ResetAllTriggers();
  anim.Update(0.0F);
  EXPECT_TRUE(anim.GetCurrentStateInfo(0).IsName("Full"));
}

TEST(Animator, PlayAtANormalisedTimeScrubsEachLayer) {
  Animator anim = MakeCard();
  anim.speed = 0.0F;  // a scrubbed screen: time comes only from Play
  // ASSERT, since the checks below address layer 1.
  ASSERT_EQ(anim.LayerCount(), 2);
  EXPECT_EQ(anim.GetLayerIndex("Band"), 1);
  EXPECT_FLOAT_EQ(anim.GetLayerWeight(1), 0.5F);
  for (const float t : {0.0F, 0.25F, 0.75F, 1.0F}) {
    // An empty state name replays the layer's current state, here Idle, at the given time.
    ASSERT_TRUE(anim.Play("", 0, t));
    ASSERT_TRUE(anim.Play("Band", 1, t));
    anim.Update(1.0F / 60.0F);
    // Idle loops, yet a time of 1.0 is reported as 1.0 and not wrapped to 0. With speed 0 the 1/60
    // s step adds nothing.
    EXPECT_NEAR(anim.GetCurrentStateInfo(0).normalizedTime, t, 1e-6F);
    EXPECT_NEAR(anim.GetCurrentStateInfo(1).normalizedTime, t, 1e-6F);
  }
  EXPECT_FALSE(anim.Play("NoSuchState", 0, 0.0F));
  // The controller has two layers, so index 5 is refused with false.
  EXPECT_FALSE(anim.Play("Band", 5, 0.0F));
  ASSERT_TRUE(anim.Play("Appear", 0, 0.0F));
  // Play changes the current state at once; no Update is needed before the query.
  EXPECT_TRUE(anim.GetCurrentStateInfo(0).IsName("Appear"));
}

TEST(Animator, LoopingClipEventsFireEveryPassAndSpeedScalesTime) {
  Animator anim = MakeCard();
  int ticks = 0;
  const auto id = anim.AddEventHandler("Tick", [&](const AnimationEvent&) { ++ticks; });
  anim.speed = 2.0F;
  anim.Update(1.0F);  // 2 s of a 1 s loop
  // The event sits at 0.25 s of a 1 s clip, so 2 s of clip time passes it at 0.25 and 1.25. One
  // large step must report both passes.
  EXPECT_EQ(ticks, 2);
  // Normalised time keeps counting passes: 2 s over a 1 s length is 2.0.
  EXPECT_NEAR(anim.GetCurrentStateInfo(0).normalizedTime, 2.0F, 1e-5F);
  anim.RemoveEventHandler(id);
  // These 2 s would pass the event twice more, at 2.25 and 3.25, so an unchanged count shows that
  // the handler is gone.
  anim.Update(1.0F);
  EXPECT_EQ(ticks, 2);
}

TEST(Animator, ClipListAndBrokenControllers) {
  Animator anim = MakeCard();
  ASSERT_EQ(anim.Clips().size(), 4U);
  // Clips keep the order of the JSON list.
  EXPECT_EQ(anim.Clips()[1].name, "Card_Appear");
  EXPECT_FLOAT_EQ(anim.Clips()[1].length, 0.5F);

  // In order: cut-off JSON, no layers, a state naming an undefined clip, an unknown parameter
  // type, a transition to an undefined state, a transition from A to itself with neither
  // conditions nor an exit time, an event at 2 s in a 1 s clip, an integer of 1e12 that does not
  // fit 32 bits, and a length of 1e39, above the largest float of about 3.4e38.
  for (const char* bad : {
           "{",
           R"({"layers": []})",
           R"({"layers": [{"states": [{"name": "A", "clip": "missing"}]}]})",
           R"({"parameters": [{"name": "T", "type": "Vector"}], "layers": [{"states": [{"name": "A"}]}]})",
           R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]}]})",
           R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]}]})",
           R"({"clips": [{"name": "C", "length": 1, "events": [{"time": 2, "function": "F"}]}], "layers": [{"states": [{"name": "A"}]}]})",
           R"({"clips": [{"name": "C", "length": 1, "events": [{"time": 0, "function": "F", "int": 1e12}]}], "layers": [{"states": [{"name": "A"}]}]})",
           R"({"clips": [{"name": "C", "length": 1e39}], "layers": [{"states": [{"name": "A"}]}]})",
       }) {
    SCOPED_TRACE(bad);
    const auto result = AnimatorController::Parse(bad, "bad.json");
    EXPECT_FALSE(result.Ok());
    // The name given to Parse must appear in the error, so that a bad document can be found from
    // the message alone.
    EXPECT_NE(result.error.find("bad.json"), std::string::npos);
  }
  Animator empty;  // no controller: every query answers empty
  empty.SetTrigger("Appear");
  empty.Update(1.0F);
  EXPECT_FALSE(empty.IsInTransition(0));
  EXPECT_TRUE(empty.GetCurrentStateInfo(0).name.empty());
  EXPECT_TRUE(empty.Clips().empty());
}
