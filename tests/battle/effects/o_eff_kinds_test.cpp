// Timed, thrown, gauge, shield, beam and wave effects on the real map, stepped frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/effects/o_eff_gauges.h"
#include "battle/effects/o_eff_throw.h"
#include "battle/effects/o_eff_timer.h"
#include "engine/core/object.h"
#include "eff_fixture.h"

namespace bunker_test {
namespace {

constexpr float kStep = 0.125f;

// Kinds whose shipped templates belong to other owners get small stand-in templates here.
std::map<std::string, std::string> KindTemplates() {
  return {
      {"World/Eff/Boss_90006_Atk",
       R"({"components": [{"type": "OEff_Throw"}, {"type": "BattleCollider", "fields": {"kind": "Circle", "radius": 0.3, "layer": 0}}]})"},
      {"World/Eff/Bunker_Shield_Wave",
       R"({"components": [{"type": "OEff_Bunker_Shield_Wave", "fields": {"SScale": [0.1, 0.1, 1]}},
                          {"type": "BattleCollider", "fields": {"kind": "Circle", "radius": 1.0, "layer": 0}}]})"},
      {"World/Eff/Boss_90001_Atk",
       R"({"components": [{"type": "OEff_Boss_Beam", "fields": {"BeamEff": "Beam", "EndEff": "End"}}],
           "children": [{"name": "Beam", "components": [{"type": "ParticleSystemComponent", "fields": {"duration": 0.5, "loop": false}}]},
                        {"name": "End"}]})"},
  };
}

TEST(OEff_Timer, LivesItsTimeThenRemovesItself) {
  EffFixture fx;
  auto* flash = fx.LoadAs<OEff_Timer>(EEffName::Monster_Hit);
  ASSERT_NE(flash, nullptr);
  flash->SetTime(1.0f);
  flash->OnPlay();
  fx.StepFrames(7, kStep);
  EXPECT_TRUE(flash->IsPlay);
  fx.Step(kStep);
  EXPECT_FALSE(flash->IsPlay);
  EXPECT_EQ(fx.map->EffPoolCount(EEffName::Monster_Hit), 1u);

  auto* none = fx.LoadAs<OEff_Timer>(EEffName::Monster_Hit);
  none->SetTime(0.0f);
  none->OnPlay();
  fx.Step(kStep);
  EXPECT_FALSE(none->IsPlay);  // a life of 0 ends in the first frame
}

TEST(OEff_Timer, DelayedHitCheckRunsOnceAtItsTime) {
  struct Case {
    float value;
    int hitFrame;  // 0: at play start; -1: never
  };
  // The counter starts at 0.001, so 0.5 falls due in the frame that brings it to 0.501.
  for (const Case c : {Case{0.0f, 0}, Case{0.5f, 4}, Case{-1.0f, -1}}) {
    EffFixture fx;
    StandInEnemy* enemy = fx.AddEnemy({5, 5});
    auto* blast = fx.LoadAs<OEff_Timer>(EEffName::Explosion, {5, 5});
    ASSERT_NE(blast, nullptr);
    blast->DMGCheck.Type = OEff_Timer::DmgCheckType::Time;
    blast->DMGCheck.Value = c.value;
    blast->SetTriggerCB([](OEff*, BattleObjBase* t) { ++static_cast<StandInEnemy*>(t)->hits; });
    blast->SetTime(2.0f);
    blast->OnPlay();
    int firstHit = enemy->hits > 0 ? 0 : -1;
    for (int frame = 1; frame <= 12; ++frame) {
      fx.Step(kStep);
      if (firstHit < 0 && enemy->hits > 0) firstHit = frame;
    }
    EXPECT_EQ(firstHit, c.hitFrame) << c.value;
    EXPECT_LE(enemy->hits, 1);
  }
}

TEST(OEff_Timer, IntervalRoutineRunsEachIntervalIncludingTheLastFrame) {
  EffFixture fx;
  auto* ticker = fx.LoadAs<OEff_Timer>(EEffName::Timer);
  int calls = 0;
  ticker->SetTime(1.0f, 0.25f, [&](OEff*) { ++calls; });
  ticker->OnPlay();
  fx.StepFrames(8, kStep);
  EXPECT_EQ(calls, 4);
  EXPECT_FALSE(ticker->IsPlay);

  // A frame longer than several intervals calls it for each.
  auto* slow = fx.LoadAs<OEff_Timer>(EEffName::Timer);
  int slowCalls = 0;
  slow->SetTime(5.0f, 0.25f, [&](OEff*) { ++slowCalls; });
  slow->OnPlay();
  fx.Step(0.8f);
  EXPECT_EQ(slowCalls, 3);
}

TEST(OEff_Timer, ReusedTimerDoesNotRunItsLastUsesStep) {
  EffFixture fx;
  auto* flash = fx.LoadAs<OEff_Timer>(EEffName::Timer);
  flash->SetTime(0.25f);
  flash->OnPlay();
  fx.StepFrames(2, kStep);
  ASSERT_FALSE(flash->IsPlay);
  // Reused as a field that ends by its own lifetime only.
  auto* field = fx.LoadAs<OEff_Timer>(EEffName::Timer);
  ASSERT_EQ(field, flash);
  field->SetCastingTime(1.0f);
  field->OnPlay();
  fx.StepFrames(4, kStep);
  EXPECT_TRUE(field->IsPlay);
  fx.StepFrames(4, kStep);
  EXPECT_FALSE(field->IsPlay);
}

// A step routine given from outside after the life was set runs in place of the life's count.
TEST(OEff_Timer, AStepGivenFromOutsideReplacesTheLife) {
  EffFixture fx;
  auto* mark = fx.LoadAs<OEff_Timer>(EEffName::Timer);
  ASSERT_NE(mark, nullptr);
  mark->SetTime(0.25f);
  int own = 0;
  mark->SetProcCB([&own](float, float) { ++own; });
  mark->OnPlay();
  fx.StepFrames(4, kStep);
  EXPECT_TRUE(mark->IsPlay);
  EXPECT_EQ(own, 4);
}

// The life's count gives way to a step routine only while one is set: an empty routine, one
// cleared again, or one that clears itself in its first run leave the count to the timer (from
// the next frame on), in each use of the same pooled object.
TEST(OEff_Timer, TheLifeCountsWhileNoStepRoutineIsSet) {
  struct Case {
    const char* name;
    std::function<void(OEff_Timer* t, int& runs)> arm;
    int runs;      // after four frames
    bool playing;  // after four frames (the life is two frames)
  };
  const std::vector<Case> cases = {
      {"none", [](OEff_Timer*, int&) {}, 0, false},
      {"an empty routine", [](OEff_Timer* t, int&) { t->SetProcCB(BattleObjBase::ProcCallback{}); }, 0, false},
      {"set, then cleared",
       [](OEff_Timer* t, int& runs) {
         t->SetProcCB([&runs](float, float) { ++runs; });
         t->SetProcCB(nullptr);
       },
       0, false},
      {"one that clears itself",
       [](OEff_Timer* t, int& runs) {
         t->SetProcCB([t, &runs](float, float) {
           ++runs;
           t->SetProcCB(nullptr);
         });
       },
       1, false},
      {"one that stays", [](OEff_Timer* t, int& runs) { t->SetProcCB([&runs](float, float) { ++runs; }); }, 4, true},
  };
  EffFixture fx;
  OEff_Timer* first = nullptr;
  for (int use = 0; use < 2; ++use) {
    for (const Case& c : cases) {
      auto* mark = fx.LoadAs<OEff_Timer>(EEffName::Timer);
      ASSERT_NE(mark, nullptr);
      if (first == nullptr) first = mark;
      ASSERT_EQ(mark, first) << c.name << ": the pooled object is used again";
      mark->SetTime(0.25f);
      int runs = 0;
      c.arm(mark, runs);
      mark->OnPlay();
      fx.StepFrames(4, kStep);
      EXPECT_EQ(runs, c.runs) << c.name << ", use " << use;
      EXPECT_EQ(mark->IsPlay, c.playing) << c.name << ", use " << use;
      if (mark->IsPlay) mark->Remove();
    }
  }
}

TEST(OEff_Timer, ReusedTimerStartsWithItsTemplateCheck) {
  EffFixture fx;
  auto* blast = fx.LoadAs<OEff_Timer>(EEffName::Explosion);
  blast->DMGCheck.Type = OEff_Timer::DmgCheckType::Time;
  blast->DMGCheck.Value = 0.3f;
  blast->SetTime(0.5f);
  blast->OnPlay();
  fx.StepFrames(4, kStep);
  ASSERT_FALSE(blast->IsPlay);
  auto* again = fx.LoadAs<OEff_Timer>(EEffName::Explosion);
  ASSERT_EQ(again, blast);
  EXPECT_EQ(again->DMGCheck.Type, OEff_Timer::DmgCheckType::None);
  EXPECT_EQ(again->DMGCheck.Check, 0.0f);
}

// A lobbed throw lands after its length / speed, highest and largest two thirds of the way.
TEST(OEff_Throw, ArcLandsAtItsTime) {
  EffFixture fx(KindTemplates());
  auto* rock = fx.LoadAs<OEff_Throw>(EEffName::Boss_90006_Atk, {-4, 0});
  ASSERT_NE(rock, nullptr);
  int landed = 0;
  rock->SetTarget({4, 0});
  rock->SetMoveEndCB([&](OEff*) { ++landed; });
  rock->SetSpeed(4.0f);  // 8 units: 2 s
  rock->OnPlay();
  EXPECT_FLOAT_EQ(rock->Dis(), 8.0f);
  float maxScale = 0.0f;
  float maxAt = 0.0f;
  for (int frame = 1; frame <= 15; ++frame) {
    fx.Step(kStep);
    const float s = rock->GetObject()->LocalScale().x;
    if (s > maxScale) {
      maxScale = s;
      maxAt = frame * kStep;
    }
  }
  EXPECT_EQ(landed, 0);
  fx.Step(kStep);  // 2 s
  EXPECT_EQ(landed, 1);
  EXPECT_NEAR(rock->GetPosition().x, 4.0f, 1e-4f);
  EXPECT_NEAR(rock->GetPosition().y, 0.0f, 1e-3f);
  EXPECT_NEAR(maxScale, 1.3f, 0.01f);
  EXPECT_NEAR(maxAt, 1.32f, 0.1f);
  fx.StepFrames(3, kStep);
  EXPECT_EQ(landed, 4);  // every later frame until the owner ends it
  EXPECT_TRUE(rock->IsPlay);

  // Chained: from the landing point to a new target.
  rock->SetMoveEndCB({});
  rock->SetTarget({4, 4});
  rock->PlayInit();
  EXPECT_FLOAT_EQ(rock->Dis(), 4.0f);
  fx.StepFrames(8, kStep);
  EXPECT_NEAR(rock->GetPosition().y, 4.0f, 1e-3f);
}

TEST(OEff_Throw, ZeroLengthLandsAtOnceAndNoSpeedNever) {
  EffFixture fx(KindTemplates());
  auto* here = fx.LoadAs<OEff_Throw>(EEffName::Boss_90006_Atk, {1, 1});
  int landed = 0;
  here->SetTarget({1, 1});
  here->SetMoveEndCB([&](OEff*) { ++landed; });
  here->SetSpeed(3.0f);
  here->OnPlay();
  fx.Step(kStep);
  EXPECT_EQ(landed, 1);

  auto* stuck = fx.LoadAs<OEff_Throw>(EEffName::Boss_90006_Atk, {0, 0});
  int stuckLanded = 0;
  stuck->SetTarget({3, 0});
  stuck->SetMoveEndCB([&](OEff*) { ++stuckLanded; });
  stuck->SetSpeed(0.0f);
  stuck->OnPlay();
  fx.StepFrames(20, kStep);
  EXPECT_EQ(stuckLanded, 0);
}

TEST(OEff_HP, LayersEmptyInTurn) {
  EffFixture fx;
  auto* gauge = fx.LoadAs<OEff_HP>(EEffName::Elite_HP);
  ASSERT_NE(gauge, nullptr);
  ASSERT_EQ(gauge->HPColor.size(), 3u);
  struct Case {
    float hp;
    int back, front;
    float fill;
  };
  for (const Case c : {Case{100, 1, 2, 1.0f}, Case{60, 1, 2, 0.2f}, Case{50, 0, 1, 1.0f}, Case{0, 0, 1, 0.0f},
                       Case{150, 1, 2, 1.0f}}) {
    gauge->SetHP(c.hp, 100.0f);
    EXPECT_EQ(gauge->GetView().backColor, c.back) << c.hp;
    EXPECT_EQ(gauge->GetView().frontColor, c.front) << c.hp;
    EXPECT_NEAR(gauge->GetView().fill, c.fill, 1e-4f) << c.hp;
  }
  gauge->SetHP(10.0f, 0.0f);  // no maximum: the gauge keeps what it showed (full, at 150 of 100)
  EXPECT_EQ(gauge->GetView().frontColor, 2);
  EXPECT_NEAR(gauge->GetView().fill, 1.0f, 1e-4f);
}

TEST(OEff_Monster_Shield, FadesWithTheChargesLeft) {
  EffFixture fx;
  auto* shield = fx.LoadAs<OEff_Monster_Shield>(EEffName::Monster_Shield);
  ASSERT_NE(shield, nullptr);
  struct Case {
    int remain, max;
    float k;
  };
  for (const Case c : {Case{1, 1, 1.0f}, Case{1, 3, 0.35f}, Case{3, 3, 1.0f}, Case{2, 3, 0.675f}, Case{0, 3, 0.35f}}) {
    shield->SetRemain(c.remain, c.max);
    EXPECT_NEAR(shield->GetAlphaFactor(), c.k, 1e-5f) << c.remain << "/" << c.max;
  }
}

TEST(OEff_Bunker_Shield_Wave, GrowsAndHitsEachFrameUntilItsArea) {
  EffFixture fx(KindTemplates());
  StandInEnemy* enemy = fx.AddEnemy({5, 5});
  auto* wave = fx.LoadAs<OEff_Bunker_Shield_Wave>(EEffName::Bunker_Shield_Wave, {5, 5});
  ASSERT_NE(wave, nullptr);
  wave->SetTriggerCB([](OEff*, BattleObjBase* t) { ++static_cast<StandInEnemy*>(t)->hits; });
  wave->SetMaxArea(2.0f);
  wave->SetSpeed(4.0f);
  wave->OnPlay();
  fx.Step(kStep);
  EXPECT_NEAR(wave->GetObject()->LocalScale().x, 0.1f + (2.0f - 0.1f) * 0.25f, 1e-4f);
  fx.StepFrames(3, kStep);
  EXPECT_FALSE(wave->IsPlay);
  EXPECT_EQ(enemy->hits, 4);

  auto* quick = fx.LoadAs<OEff_Bunker_Shield_Wave>(EEffName::Bunker_Shield_Wave, {5, 5});
  quick->SetTriggerCB([](OEff*, BattleObjBase* t) { ++static_cast<StandInEnemy*>(t)->hits; });
  quick->SetMaxArea(0.1f);
  quick->SetSpeed(4.0f);
  quick->OnPlay();
  fx.Step(kStep);
  EXPECT_FALSE(quick->IsPlay);
  EXPECT_EQ(enemy->hits, 5);  // one check, then gone in the same frame
}

TEST(OEff_Boss_Beam, AimsUntilAttackThenRunsOut) {
  EffFixture fx(KindTemplates());
  auto* beam = fx.LoadAs<OEff_Boss_Beam>(EEffName::Boss_90001_Atk, {0, 0});
  ASSERT_NE(beam, nullptr);
  engine::Object* mouth = fx.engine.CreateObject("Mouth");
  mouth->SetPosition({1, 1});
  beam->SetStartTarget(mouth);
  beam->SetTargetPos({1, 5});
  beam->OnPlay();
  fx.StepFrames(20, kStep);
  EXPECT_TRUE(beam->IsPlay);  // Start: never ends by itself
  EXPECT_NEAR(beam->GetPosition().x, 1.0f, 1e-5f);
  EXPECT_NEAR(beam->GetObject()->Rotation(), 0.0f, 1e-3f);
  beam->StateChange(OEff_Boss_Beam::EState::Atk);
  fx.StepFrames(3, kStep);
  EXPECT_TRUE(beam->IsPlay);
  EXPECT_NEAR(beam->BeamEff->GetObject()->LocalScale().y, 4.0f, 1e-4f);
  fx.Step(kStep);
  EXPECT_FALSE(beam->IsPlay);
}

TEST(OEff_Bunker_Steam_Gauge, AmountIsHeldToZeroAndOne) {
  OEff_Bunker_Steam_Gauge gauge;
  for (const auto& [in, out] : {std::pair{-1.0f, 0.0f}, std::pair{0.4f, 0.4f}, std::pair{3.0f, 1.0f}}) {
    gauge.SetAmount(in);
    EXPECT_EQ(gauge.GetAmount(), out);
  }
}

}  // namespace
}  // namespace bunker_test
