// The effect base on the real map: lifetime, interval hits, pass targets, piercing, pooled reuse,
// option values and quality hiding.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/effects/o_eff.h"
#include "battle/effects/o_eff_move.h"
#include "battle/effects/o_eff_timer.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "eff_fixture.h"

namespace bunker_test {
namespace {

// Binary-exact frame: interval and life ends land exactly on frame boundaries.
constexpr float kStep = 0.125f;

/// Counts end notifications of an effect's current use.
struct EndCounter {
  int ends = 0;
  void Watch(OEff* eff) {
    eff->SetEndCB([this](BattleObjBase*) { ++ends; });
  }
};

// Hello world: a timed field with an interval hits the enemy standing in it once per completed
// interval, and not in the frame in which its own lifetime runs out.
TEST(OEff, IntervalHitsOncePerCompletedInterval) {
  struct Case {
    bool tickOnEnd;
    int hits;
  };
  for (const Case c : {Case{false, 3}, Case{true, 4}}) {
    EffFixture fx;
    StandInEnemy* enemy = fx.AddEnemy({5, 5});
    OEff* field = fx.Load(EEffName::Timer, {5, 5});
    ASSERT_NE(field, nullptr);
    field->SetTriggerCB([](OEff*, BattleObjBase* t) { ++static_cast<StandInEnemy*>(t)->hits; });
    field->SetCastingTime(1.0f);
    field->SetIntervalTime(0.25f);
    if (c.tickOnEnd) field->SetValue(OEff::VALUE_KEY_TICK_ON_END, true);
    field->OnPlay();
    std::vector<int> hitsByFrame;
    for (int i = 0; i < 8; ++i) {
      fx.Step(kStep);
      hitsByFrame.push_back(enemy->hits);
    }
    // Ticks at 0.25, 0.5, 0.75 (and 1.0 only with the option); the frame at 1.0 ends it.
    EXPECT_EQ(hitsByFrame[1], 1) << c.tickOnEnd;
    EXPECT_EQ(hitsByFrame[3], 2);
    EXPECT_EQ(hitsByFrame[5], 3);
    EXPECT_EQ(enemy->hits, c.hits);
    EXPECT_FALSE(field->IsPlay);
    EXPECT_EQ(fx.map->EffPoolCount(EEffName::Timer), 1u);
  }
}

TEST(OEff, LongFrameRunsSeveralChecksAndCarriesTheRest) {
  EffFixture fx;
  StandInEnemy* enemy = fx.AddEnemy({5, 5});
  OEff* field = fx.Load(EEffName::Timer, {5, 5});
  field->SetTriggerCB([](OEff*, BattleObjBase* t) { ++static_cast<StandInEnemy*>(t)->hits; });
  field->SetIntervalTime(0.2f);
  field->OnPlay();
  fx.Step(0.5f);
  EXPECT_EQ(enemy->hits, 2);
  EXPECT_NEAR(field->IntervalTime.Now, 0.1f, 1e-5f);
  EXPECT_TRUE(field->IsPlay);  // no lifetime of its own: it stays
}

// A field removed by its own interval hit in the frame its lifetime also runs out is ended and
// parked once: two later loads hand out two different objects.
TEST(OEff, RemovedByItsIntervalHitIsNotRemovedAgainByItsLifetime) {
  EffFixture fx;
  fx.AddEnemy({5, 5});
  OEff* field = fx.Load(EEffName::Timer, {5, 5});
  EndCounter counter;
  counter.Watch(field);
  field->SetPiercing(1);
  field->SetTriggerCB([](OEff* e, BattleObjBase*) { e->CheckPiercing(); });
  field->SetCastingTime(0.25f);
  field->SetIntervalTime(0.25f);
  field->SetValue(OEff::VALUE_KEY_TICK_ON_END, true);
  field->OnPlay();
  fx.StepFrames(3, kStep);
  EXPECT_FALSE(field->IsPlay);
  EXPECT_EQ(counter.ends, 1);
  EXPECT_EQ(fx.map->EffPoolCount(EEffName::Timer), 1u);
  OEff* a = fx.Load(EEffName::Timer);
  OEff* b = fx.Load(EEffName::Timer);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a == field || b == field);
}

TEST(OEff, OwnLifetimeAndTiedCountdown) {
  EffFixture fx;
  OEff* own = fx.Load(EEffName::Timer);
  own->SetCastingTime(0.5f);
  own->AddCastingTime(10.0f);  // not playing yet: ignored
  own->OnPlay();
  own->AddCastingTime(0.25f);
  EXPECT_FLOAT_EQ(own->GetMaxTime(), 0.75f);
  fx.StepFrames(5, kStep);
  EXPECT_TRUE(own->IsPlay);
  EXPECT_FLOAT_EQ(own->GetRunTime(), 0.625f);
  fx.Step(kStep);
  EXPECT_FALSE(own->IsPlay);

  // Tied to a caster's countdown: it ends when the caster's countdown runs out, however long
  // the caster takes to run it down.
  TimeInfo casting;
  casting.Init(1.0f);
  OEff* tied = fx.Load(EEffName::Timer);
  OEff* alsoTied = fx.Load(EEffName::Timer);
  tied->SetCastingTime(&casting);
  alsoTied->SetCastingTime(&casting);
  tied->OnPlay();
  alsoTied->OnPlay();
  EXPECT_FLOAT_EQ(tied->GetMaxTime(), 1.0f);
  fx.StepFrames(20, kStep);
  EXPECT_TRUE(tied->IsPlay);
  casting.Update(-0.5f);
  EXPECT_TRUE(tied->IsPlay);
  casting.Update(-0.5f);
  EXPECT_FALSE(tied->IsPlay);
  EXPECT_FALSE(alsoTied->IsPlay);
  // A caster that restarts its countdown (which drops the end calls) still ends the effect when
  // the new count runs out.
  TimeInfo restarted;
  restarted.Init(1.0f);
  OEff* kept = fx.Load(EEffName::Timer);
  kept->SetCastingTime(&restarted);
  restarted.Init(0.25f);
  kept->OnPlay();
  fx.Step(kStep);
  restarted.Update(-0.25f);
  EXPECT_TRUE(kept->IsPlay);
  fx.Step(kStep);
  EXPECT_FALSE(kept->IsPlay);
  // A later use of the same object is not ended by an old countdown.
  OEff* reused = fx.Load(EEffName::Timer);
  reused->OnPlay();
  casting.EndCB();
  EXPECT_TRUE(reused->IsPlay);
}

TEST(OEff, PassTargetsAreSkippedForTheirDelay) {
  struct Case {
    float delay;
    int hits;
  };
  // Hits each 0.125 s; a pass of 0.5 s lets the next hit come four frames later. A life of 2 s
  // ends in frame 16, whose tick does not run.
  for (const Case c : {Case{0.0f, 1}, Case{0.5f, 4}}) {
    EffFixture fx;
    StandInEnemy* enemy = fx.AddEnemy({5, 5});
    OEff* field = fx.Load(EEffName::Timer, {5, 5});
    const float delay = c.delay;
    field->SetTriggerCB([delay](OEff* e, BattleObjBase* t) {
      e->SetPassTarget(t, delay);
      ++static_cast<StandInEnemy*>(t)->hits;
    });
    field->SetCastingTime(2.0f);
    field->SetIntervalTime(kStep);
    field->OnPlay();
    fx.StepFrames(16, kStep);
    EXPECT_EQ(enemy->hits, c.hits) << "delay " << c.delay;
  }
}

// A pull moves the enemies the effect overlaps towards it while its strength is not zero, in each
// use of the same pooled effect (whatever the use before it set).
TEST(OEff, APullMovesTheOverlappedEnemiesWhileItIsOn) {
  struct Case {
    const char* name;
    std::function<void(OEff* eff)> arm;
    bool pulled;
  };
  const std::vector<Case> cases = {
      {"no pull", [](OEff*) {}, false},
      {"a pull", [](OEff* e) { e->SetPull(0.4f); }, true},
      {"a pull switched off again", [](OEff* e) {
         e->SetPull(0.4f);
         e->SetPull(0.0f);
       }, false},
  };
  EffFixture fx;
  StandInEnemy* enemy = fx.AddEnemy({5.6f, 5, 0});
  OEff* first = nullptr;
  for (int use = 0; use < 2; ++use) {
    for (const Case& c : cases) {
      enemy->SetPosition({5.6f, 5, 0});
      OEff* field = fx.Load(EEffName::Timer, {5, 5});
      ASSERT_NE(field, nullptr);
      if (first == nullptr) first = field;
      ASSERT_EQ(field, first) << c.name << ": the pooled object is used again";
      field->OnPlay();
      c.arm(field);
      fx.StepFrames(2, kStep);
      const float x = enemy->GetPosition().x;
      if (c.pulled) {
        EXPECT_LT(x, 5.6f) << c.name << ", use " << use;
      } else {
        EXPECT_EQ(x, 5.6f) << c.name << ", use " << use;
      }
      field->Remove();
    }
  }
}

TEST(OEff, PassTargetThatEndsIsDropped) {
  EffFixture fx;
  StandInEnemy* enemy = fx.AddEnemy({5, 5});
  OEff* field = fx.Load(EEffName::Timer, {5, 5});
  field->OnPlay();
  field->SetPassTarget(enemy, 0.0f);
  field->SetPassTarget(enemy, 3.0f);  // already present: kept as it was
  ASSERT_EQ(field->GetPassTargets().size(), 1u);
  enemy->OnEnd();
  EXPECT_TRUE(field->GetPassTargets().empty());
}

TEST(OEff, HitFilterOffersOnlyBunkersAndEnemiesInsideThePlayArea) {
  EffFixture fx;
  StandInEnemy* inside = fx.AddEnemy({5, 5});
  StandInEnemy* outside = fx.AddEnemy({12, 5});
  StandInEnemy* unit = fx.AddEnemy({6, 5});
  unit->Type = BattleObjType::Unit;
  OEff* eff = fx.Load(EEffName::Timer);
  std::vector<BattleObjBase*> got;
  eff->SetTriggerCB([&](OEff*, BattleObjBase* t) { got.push_back(t); });
  eff->OnTrigger(inside);  // not playing yet
  eff->OnPlay();
  eff->OnTrigger(inside);
  eff->OnTrigger(outside);
  eff->OnTrigger(unit);
  eff->OnTrigger(nullptr);
  eff->IsUseTrigger = false;
  eff->OnTrigger(inside);
  eff->IsUseTrigger = true;
  int other = 0;
  const OEff::TriggerCallback own = [&](OEff*, BattleObjBase*) { ++other; };
  eff->OnTrigger(inside, &own);
  EXPECT_EQ(got, std::vector<BattleObjBase*>{inside});
  EXPECT_EQ(other, 1);
}

TEST(OEff, ColliderQueryOffersNearestFirst) {
  EffFixture fx;
  StandInEnemy* far = fx.AddEnemy({5.9f, 5}, 0.5f);
  StandInEnemy* near = fx.AddEnemy({5.2f, 5}, 0.5f);
  StandInEnemy* away = fx.AddEnemy({-5, -5}, 0.5f);
  OEff* field = fx.Load(EEffName::Timer, {5, 5});
  std::vector<BattleObjBase*> order;
  field->SetTriggerCB([&](OEff*, BattleObjBase* t) { order.push_back(t); });
  field->OnPlay();
  EXPECT_EQ(field->CheckTrigger_Collider(0), 2);
  EXPECT_EQ(order, (std::vector<BattleObjBase*>{near, far}));
  EXPECT_EQ(field->GetTriggerCnt(BattleObjType::Enemy), 2);
  (void)away;
}

TEST(OEff, PiercingCountsDownAndEndsOnTheLastHit) {
  EffFixture fx;
  OEff* eff = fx.Load(EEffName::Timer);
  eff->OnPlay();
  eff->SetPiercing(0);
  EXPECT_FALSE(eff->CheckPiercing());
  EXPECT_TRUE(eff->IsPlay);
  eff->SetPiercing(2);
  EXPECT_FALSE(eff->CheckPiercing());
  EXPECT_EQ(eff->Piercing, 1);
  EXPECT_TRUE(eff->CheckPiercing());
  EXPECT_FALSE(eff->IsPlay);
  EXPECT_EQ(eff->Piercing, 0);
}

// A pooled effect reused by a new owner starts clean: no hit list, piercing, pass targets or
// trail of its last use reach the new one.
TEST(OEff, ReusedPooledEffectStartsClean) {
  EffFixture fx;
  StandInEnemy* enemy = fx.AddEnemy({5, 7});
  auto* shot = fx.LoadAs<OEff_Move>(EEffName::Enemy_Bullet_Lance, {5, 5});
  ASSERT_NE(shot, nullptr);
  int oldHits = 0;
  shot->SetTriggerCB([&](OEff*, BattleObjBase*) { ++oldHits; });
  shot->SetPiercing(3);
  shot->SetTailTime(0.1f, [](OEff*, engine::Vec3, float) {});
  shot->SetReflection(2);
  shot->SetPull(1.0f);
  shot->SetValue(7, 1.5f);
  shot->SetGroupInfo({101, 0});
  shot->OnPlay();
  shot->SetPassTarget(enemy, 0.0f);
  shot->SetPosition({5, 8});
  EXPECT_EQ(shot->CheckTrigger_Move({5, 5}), 1);  // the swept path met the enemy
  EXPECT_EQ(oldHits, 0);                          // passed
  shot->Remove();

  auto* again = fx.LoadAs<OEff_Move>(EEffName::Enemy_Bullet_Lance, {5, 8});
  ASSERT_EQ(again, shot);
  EXPECT_EQ(again->Piercing, 0);
  EXPECT_FALSE(static_cast<bool>(again->TailTimeCB));
  EXPECT_FALSE(again->TailTime.IsUse());
  EXPECT_TRUE(again->GetPassTargets().empty());
  EXPECT_TRUE(again->GetTriggerResult().empty());
  EXPECT_EQ(again->GetReflection(), 0);
  EXPECT_EQ(again->GetPull(), 0.0f);
  EXPECT_FALSE(again->HasValue(7));
  EXPECT_EQ(again->GetGroupInfo(101), nullptr);
  EXPECT_FALSE(static_cast<bool>(again->GetTriggerCG()));
  int newHits = 0;
  again->SetTriggerCB([&](OEff*, BattleObjBase*) { ++newHits; });
  again->OnPlay();
  // A first step of length 0 meets nothing; the last use's result is not handed over.
  EXPECT_EQ(again->CheckTrigger_Move(again->GetPosition()), 0);
  EXPECT_EQ(newHits, 0);
}

// Each per-use set-up is gone at the next use of the pooled effect, also after a use that set
// nothing (whose own set-up found nothing to clear), and taken again when a later use sets it.
TEST(OEff, WhatAUseSetsUpIsGoneAtEachLaterUse) {
  struct Ctx {
    StandInEnemy* enemy = nullptr;
    TimeInfo casting;
    int events = 0;
  };
  struct Case {
    const char* name;
    EEffName kind;
    std::function<void(OEff* eff, Ctx& ctx)> arm;
    std::function<bool(OEff* eff)> clean;
  };
  const auto move = [](OEff* e) { return dynamic_cast<OEff_Move*>(e); };
  const std::vector<Case> cases = {
      {"one-shot call", EEffName::Timer,
       [](OEff* e, Ctx& c) { e->SetTimeCall(0.75f, [&c](OEff*) { ++c.events; }); },  // still due when parked
       [](OEff* e) { return !e->TimeCall.IsUse() && !e->TimeCallCB; }},
      {"interval call", EEffName::Timer,
       [](OEff* e, Ctx& c) { e->SetIntervalCB(0.125f, [&c](OEff*) { ++c.events; }); },
       [](OEff* e) { return !e->Interval_CB_Time.IsUse() && !e->Interval_CB; }},
      {"interval hits", EEffName::Timer,
       [](OEff* e, Ctx& c) {
         e->SetTriggerCB([&c](OEff*, BattleObjBase*) { ++c.events; });
         e->SetIntervalTime(0.125f);
       },
       [](OEff* e) { return !e->IntervalTime.IsUse() && e->IntervalTime.LoopCnt == 0; }},
      {"option value", EEffName::Timer, [](OEff* e, Ctx&) { e->SetValue(OEff::VALUE_KEY_TICK_ON_END, true); },
       [](OEff* e) { return !e->HasValue(OEff::VALUE_KEY_TICK_ON_END); }},
      {"copied option values", EEffName::Timer,
       [](OEff* e, Ctx&) {
         OEff twin;
         twin.SetValue(5, 2);
         e->CopyValuesOf(twin);
       },
       [](OEff* e) { return e->GetValueAs<int>(5) == std::nullopt; }},
      {"group record", EEffName::Timer, [](OEff* e, Ctx&) { e->SetGroupInfo({101, 3}); },
       [](OEff* e) { return e->GetGroupInfo(101) == nullptr; }},
      {"hidden renderers", EEffName::Unit_Appear, [](OEff* e, Ctx&) { e->SetQuality(EEffQuality::Low); },
       [](OEff* e) {
         auto renderers = e->GetObject()->GetComponentsInChildren<engine::render::Renderer>(true);
         return e->HiddenRendererCount() == 0 &&
                std::all_of(renderers.begin(), renderers.end(), [](auto* r) { return r->Enabled(); });
       }},
      {"tied countdown", EEffName::Timer,
       [](OEff* e, Ctx& c) {
         c.casting.Init(5.0f);
         e->SetCastingTime(&c.casting);
       },
       [](OEff* e) { return e->GetCastingTime() == nullptr; }},
      {"point move's end call", EEffName::Enemy_Bullet_Lance,
       [move](OEff* e, Ctx& c) {
         move(e)->SetMoveType_Pos({5, 5}, [&c](OEff_Move*) {
           ++c.events;
           return true;
         });
       },
       [move](OEff* e) { return !move(e)->Move_EndCB && !move(e)->TargetDieCB; }},
      {"target move's call on a lost target", EEffName::Enemy_Bullet_Lance,
       [move](OEff* e, Ctx& c) {
         move(e)->SetMoveType_Target(c.enemy, [&c]() -> BattleObjBase* {
           ++c.events;
           return nullptr;
         });
       },
       [move](OEff* e) { return !move(e)->TargetDieCB && !move(e)->Move_EndCB && move(e)->Target.Get() == nullptr; }},
  };
  for (const Case& c : cases) {
    EffFixture fx;
    Ctx ctx;
    ctx.enemy = fx.AddEnemy({-5, -5});
    OEff* first = nullptr;
    // Uses 0 and 2 set it up, 1 and 3 set nothing.
    for (int use = 0; use < 4; ++use) {
      OEff* eff = fx.Load(c.kind, {5, 5});
      ASSERT_NE(eff, nullptr) << c.name;
      if (first == nullptr) first = eff;
      ASSERT_EQ(eff, first) << c.name << ": the pooled object is used again";
      if (use > 0) {
        EXPECT_TRUE(c.clean(eff)) << c.name << ", use " << use;
      }
      ctx.events = 0;
      eff->OnPlay();
      const bool armed = use % 2 == 0;
      if (armed) c.arm(eff, ctx);
      // A countdown the last use was tied to runs out: this use is not ended by it.
      if (!armed && ctx.casting.IsUse()) ctx.casting.Update(-10.0f);
      fx.StepFrames(4, kStep);
      if (!armed) {
        EXPECT_EQ(ctx.events, 0) << c.name << ", use " << use;
        EXPECT_TRUE(eff->IsPlay) << c.name << ", use " << use;
      }
      if (eff->IsPlay) eff->Remove();
    }
  }
}

TEST(OEff, ValueStoreKeepsTheStoredType) {
  EffFixture fx;
  OEff* eff = fx.Load(EEffName::Timer);
  eff->SetValue(1, 2.5f);
  eff->SetValue(1, 7);  // another type: ignored
  EXPECT_EQ(eff->GetValueAs<float>(1), 2.5f);
  eff->SetValue(1, 3.5f);
  EXPECT_EQ(eff->GetValueAs<float>(1), 3.5f);
  EXPECT_EQ(eff->GetValueAs<int>(1), std::nullopt);
  eff->SetValue(1, std::any{});
  EXPECT_FALSE(eff->HasValue(1));
  eff->SetValue(2, std::any{});  // none for a new key adds nothing
  EXPECT_EQ(eff->GetValue(2), nullptr);
}

TEST(OEff, GroupRecordsAndReflectionCounters) {
  EffFixture fx;
  OEff* eff = fx.Load(EEffName::Timer);
  eff->SetGroupInfo({101, 0});
  eff->SetGroupInfo({101, 5});
  ASSERT_NE(eff->GetGroupInfo(101), nullptr);
  EXPECT_EQ(eff->GetGroupInfo(101)->state, 0);
  eff->GetGroupInfo(101)->state = 1;
  EXPECT_EQ(eff->GetGroupInfo(101)->state, 1);
  EXPECT_EQ(eff->GetGroupInfo(3), nullptr);

  eff->SetReflection(2);
  EXPECT_EQ(eff->GetStartReflection(), 2);
  EXPECT_FALSE(eff->SetNextReflextion());
  EXPECT_TRUE(eff->SetNextReflextion());
  EXPECT_EQ(eff->GetReflection(), 0);
  eff->SetReflection(-1);
  EXPECT_TRUE(eff->SetNextReflextion());
  EXPECT_EQ(eff->GetReflection(), -1);
}

TEST(OEff, IntervalCallbackAndOneShotCall) {
  EffFixture fx;
  OEff* eff = fx.Load(EEffName::Timer);
  int ticks = 0;
  int calls = 0;
  eff->SetIntervalCB(0.25f, [&](OEff*) { ++ticks; });
  eff->SetTimeCall(0.375f, [&](OEff*) { ++calls; });
  eff->OnPlay();
  fx.StepFrames(8, kStep);
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(calls, 1);
}

TEST(OEff, QualityHidesOnceAndShowsOnlyWhatItHid) {
  EffFixture fx;
  OEff* eff = fx.Load(EEffName::Unit_Appear);  // shows from Medium up
  ASSERT_NE(eff, nullptr);
  auto renderers = eff->GetObject()->GetComponentsInChildren<engine::render::Renderer>(true);
  ASSERT_EQ(renderers.size(), 2u);
  renderers[1]->SetEnabled(false);  // off already: not ours to switch on
  eff->SetQuality(EEffQuality::Low);
  eff->SetQuality(EEffQuality::Low);
  EXPECT_EQ(eff->HiddenRendererCount(), 1u);
  EXPECT_FALSE(renderers[0]->Enabled());
  eff->SetQuality(EEffQuality::High);
  EXPECT_EQ(eff->HiddenRendererCount(), 0u);
  EXPECT_TRUE(renderers[0]->Enabled());
  EXPECT_FALSE(renderers[1]->Enabled());
}

TEST(OEff, AngleRange) {
  struct Case {
    float angle, start, sweep;
    bool in;
  };
  for (const Case c : {Case{10, 0, 20, true}, Case{25, 0, 20, false}, Case{-5, 0, -20, true},
                       Case{350, -20, 30, true}, Case{0, 170, 40, false}, Case{190, 170, 40, true}}) {
    EXPECT_EQ(OEff::IsAngleInRange(c.angle, c.start, c.sweep), c.in) << c.angle << " " << c.start << " " << c.sweep;
  }
}

// Delayed calls run in an effect's frame as in any battle object's: a delayed removal (how the
// battle ends effects that have no lifetime of their own) ends it on time, and only once.
TEST(OEff, DelayedCallRunsInTheEffectsFrame) {
  for (const EEffName name : {EEffName::Unit_Appear, EEffName::Enemy_Bullet_Lance}) {
    EffFixture fx;
    OEff* eff = fx.Load(name, {2, 2});
    ASSERT_NE(eff, nullptr);
    EndCounter counter;
    counter.Watch(eff);
    eff->OnPlay();
    int calls = 0;
    eff->SetDelayedCall(0.3f, [&](BattleObjBase* o) {
      ++calls;
      o->Remove();
    });
    fx.StepFrames(2, kStep);
    EXPECT_TRUE(eff->IsPlay) << static_cast<int>(name);
    EXPECT_EQ(calls, 0);
    fx.Step(kStep);
    EXPECT_FALSE(eff->IsPlay) << static_cast<int>(name);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(counter.ends, 1);
    fx.StepFrames(4, kStep);
    EXPECT_EQ(calls, 1);
  }
}

// A delayed call runs in its frame however it was set: after the last pending one ran (the list
// empty), from inside another call, beside one that stays pending, and after a restart dropped
// the calls of the start before; for the timer's own frame and a moving kind's alike.
TEST(OEff, DelayedCallsSetAnyWayRunInTheirFrame) {
  struct Case {
    const char* name;
    // Sets calls that note the frame they run in (frame counts from 1); `at` before a frame
    // is run, with the frame's number.
    std::function<void(OEff* eff, int frame, std::vector<int>& ran)> at;
    std::vector<int> ran;  // after six frames
  };
  const auto note = [](std::vector<int>& ran, const int& frame) {
    return [&ran, &frame](BattleObjBase*) { ran.push_back(frame); };
  };
  int frame = 0;
  const std::vector<Case> cases = {
      {"after the last one ran",
       [&](OEff* e, int f, std::vector<int>& ran) {
         if (f == 1 || f == 4) e->SetDelayedCall(0.2f, note(ran, frame));
       },
       {2, 5}},
      {"from inside a call",
       [&](OEff* e, int f, std::vector<int>& ran) {
         if (f != 1) return;
         e->SetDelayedCall(0.1f, [&ran, &frame, note](BattleObjBase* o) {
           ran.push_back(frame);
           o->SetDelayedCall(0.3f, note(ran, frame));
         });
       },
       {1, 4}},
      {"beside one still pending",
       [&](OEff* e, int f, std::vector<int>& ran) {
         if (f == 1) e->SetDelayedCall(0.7f, note(ran, frame));
         if (f == 2) e->SetDelayedCall(0.1f, note(ran, frame));
       },
       {2, 6}},
      {"after a restart",
       [&](OEff* e, int f, std::vector<int>& ran) {
         if (f == 1) e->SetDelayedCall(0.3f, note(ran, frame));
         if (f != 2) return;
         e->OnPlay();  // drops the pending call
         e->SetDelayedCall(0.3f, note(ran, frame));
       },
       {4}},
  };
  for (const EEffName name : {EEffName::Timer, EEffName::Enemy_Bullet_Lance}) {
    for (const Case& c : cases) {
      EffFixture fx;
      OEff* eff = fx.Load(name, {2, 2});
      ASSERT_NE(eff, nullptr);
      eff->OnPlay();
      std::vector<int> ran;
      for (frame = 1; frame <= 6; ++frame) {
        c.at(eff, frame, ran);
        fx.Step(kStep);
      }
      EXPECT_EQ(ran, c.ran) << c.name << ", kind " << static_cast<int>(name);
      EXPECT_TRUE(eff->IsPlay) << c.name << ", kind " << static_cast<int>(name);
    }
  }
}

// Each way of putting a countdown in use, after the effect has started playing, runs that
// countdown's step in the frames that follow. The cases run one after the other on the same
// pooled object, twice each, so every use follows a use that set up something else.
TEST(OEff, EveryWayIntoACountdownRunsItsStepInEachUse) {
  struct Case {
    const char* name;
    std::function<void(OEff* eff, OEff* other, TimeInfo& casting, int& events)> arm;
    int events;    // after four frames
    bool playing;  // after four frames
  };
  const std::vector<Case> cases = {
      {"own lifetime", [](OEff* e, OEff*, TimeInfo&, int&) { e->SetCastingTime(0.25f); }, 0, false},
      {"lifetime added while playing", [](OEff* e, OEff*, TimeInfo&, int&) { e->AddCastingTime(0.25f); }, 0, false},
      {"nothing", [](OEff*, OEff*, TimeInfo&, int&) {}, 0, true},
      {"lifetime copied",
       [](OEff* e, OEff* other, TimeInfo&, int&) {
         other->SetCastingTime(0.375f);
         e->CopyLifetimeOf(*other);
       },
       0, false},
      {"tied countdown run out without its end call",
       [](OEff* e, OEff*, TimeInfo& casting, int&) {
         casting.Init(1.0f);
         e->SetCastingTime(&casting);
         casting.Init(0.25f);  // a restart drops the end call
         casting.Now = 0.0f;
       },
       0, false},
      {"tied countdown still running",
       [](OEff* e, OEff*, TimeInfo& casting, int&) {
         casting.Init(5.0f);
         e->SetCastingTime(&casting);
       },
       0, true},
      {"interval hits",
       [](OEff* e, OEff*, TimeInfo&, int& events) {
         e->SetTriggerCB([&events](OEff*, BattleObjBase*) { ++events; });
         e->SetIntervalTime(0.25f);
       },
       2, true},
      {"interval copied",
       [](OEff* e, OEff*, TimeInfo&, int& events) {
         e->SetTriggerCB([&events](OEff*, BattleObjBase*) { ++events; });
         TimeInfo beat;
         beat.Init(0.5f);
         beat.Now = 0.125f;
         e->CopyIntervalTime(beat);
       },
       1, true},
      {"interval callback",
       [](OEff* e, OEff*, TimeInfo&, int& events) { e->SetIntervalCB(0.25f, [&events](OEff*) { ++events; }); }, 2,
       true},
      {"one-shot call that arms another",
       [](OEff* e, OEff*, TimeInfo&, int& events) {
         e->SetTimeCall(0.125f, [&events](OEff* self) {
           ++events;
           self->SetTimeCall(0.25f, [&events](OEff*) { ++events; });
         });
       },
       2, true},
  };
  EffFixture fx;
  fx.AddEnemy({5, 5});
  OEff* other = fx.Load(EEffName::Timer);
  OEff* first = nullptr;
  for (int use = 0; use < 2; ++use) {
    for (const Case& c : cases) {
      OEff* eff = fx.Load(EEffName::Timer, {5, 5});
      ASSERT_NE(eff, nullptr);
      if (first == nullptr) first = eff;
      ASSERT_EQ(eff, first) << c.name << ": the pooled object is used again";
      TimeInfo casting;
      int events = 0;
      eff->OnPlay();
      c.arm(eff, other, casting, events);
      fx.StepFrames(4, kStep);
      EXPECT_EQ(events, c.events) << c.name << ", use " << use;
      EXPECT_EQ(eff->IsPlay, c.playing) << c.name << ", use " << use;
      if (eff->IsPlay) eff->Remove();
    }
  }
}

// The hit queries of all effects on a map take their shapes through one list of the map: each
// effect's result and offers are what its own query met, whatever another effect's query met
// before it or meets from inside its hit handler.
TEST(OEff, EachQueryKeepsWhatItMetWhateverOtherEffectsQuery) {
  enum class Query { Collider, Circle, Path };
  struct Case {
    const char* name;
    Query first;
    Query second;
    bool inHandler;  ///< the second query runs in the first one's handler, at its first target
  };
  const Case cases[] = {
      {"collider, then circle", Query::Collider, Query::Circle, false},
      {"circle, then path", Query::Circle, Query::Path, false},
      {"path, then collider", Query::Path, Query::Collider, false},
      {"path, a circle in its handler", Query::Path, Query::Circle, true},
      {"collider, a path in its handler", Query::Collider, Query::Path, true},
      {"circle, a collider in its handler", Query::Circle, Query::Collider, true},
  };
  const auto run = [](OEff_Move* e, Query q) {
    switch (q) {
      case Query::Collider:
        return e->CheckTrigger_Collider(0);
      case Query::Circle:
        return e->CheckTrigger_Circle();
      case Query::Path:
        break;
    }
    return e->CheckTrigger_Move(e->GetPosition() - engine::Vec3{0, 0.5f, 0});
  };
  const auto same = [](std::vector<BattleObjBase*> a, std::vector<BattleObjBase*> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
  };
  for (const Case& c : cases) {
    EffFixture fx;
    StandInEnemy* near = fx.AddEnemy({5, 5});
    StandInEnemy* next = fx.AddEnemy({5.3f, 5});
    StandInEnemy* other = fx.AddEnemy({-5, -5});
    auto* first = fx.LoadAs<OEff_Move>(EEffName::Enemy_Bullet_Lance, {5, 5});
    auto* second = fx.LoadAs<OEff_Move>(EEffName::Enemy_Bullet_Lance, {-5, -5});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    std::vector<BattleObjBase*> firstGot, secondGot;
    int secondMet = -1;
    first->SetTriggerCB([&](OEff*, BattleObjBase* t) {
      firstGot.push_back(t);
      if (c.inHandler && firstGot.size() == 1) secondMet = run(second, c.second);
    });
    second->SetTriggerCB([&](OEff*, BattleObjBase* t) { secondGot.push_back(t); });
    first->OnPlay();
    second->OnPlay();
    EXPECT_EQ(run(first, c.first), 2) << c.name;
    if (!c.inHandler) secondMet = run(second, c.second);
    EXPECT_EQ(secondMet, 1) << c.name;
    EXPECT_EQ(firstGot, (std::vector<BattleObjBase*>{near, next})) << c.name;
    EXPECT_EQ(secondGot, std::vector<BattleObjBase*>{other}) << c.name;
    EXPECT_TRUE(same(first->GetTriggerResult(), {near, next})) << c.name;
    EXPECT_EQ(second->GetTriggerResult(), std::vector<BattleObjBase*>{other}) << c.name;
    // Moved where nothing stands, the first meets nothing: none of the others' shapes are left.
    first->SetPosition({-5, 5});
    EXPECT_EQ(run(first, c.first), 0) << c.name;
    EXPECT_TRUE(first->GetTriggerResult().empty()) << c.name;
    EXPECT_EQ(firstGot.size(), 2u) << c.name;
  }
}

}  // namespace
}  // namespace bunker_test
