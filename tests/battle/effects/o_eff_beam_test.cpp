// The straight beam on the real map: fixed, followed and run-on ends, hits along its box,
// reflected chains and the rotating sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/effects/o_eff_beam.h"
#include "engine/core/object.h"
#include "eff_fixture.h"

namespace bunker_test {
namespace {

std::map<std::string, std::string> BeamTemplate() {
  return {{"World/Eff/Guan_Yu_Atk", R"({
    "components": [
      {"type": "OEff_Beam", "fields": {"Actives": ["StartFx", "EndFx"], "Line": "Line"}},
      {"type": "BattleCollider", "fields": {"kind": "Box", "size": [0.4, 1], "layer": 0}}
    ],
    "children": [
      {"name": "StartFx"}, {"name": "EndFx"},
      {"name": "Line", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Eff/Beam", "spriteSize": [0.4, 1]}}]}
    ]})"}};
}

OEff_Beam* Beam(EffFixture& fx) {
  auto* beam = fx.LoadAs<OEff_Beam>(EEffName::Guan_Yu_Atk);
  EXPECT_NE(beam, nullptr) << fx.templates->LastError();
  return beam;
}

TEST(OEff_Beam, FixedBeamHitsAlongItsBoxWhileItsIntervalIsInUse) {
  for (const float interval : {0.0f, 0.1f}) {
    EffFixture fx(BeamTemplate());
    StandInEnemy* enemy = fx.AddEnemy({5, 4}, 0.3f);
    StandInEnemy* beside = fx.AddEnemy({7, 4}, 0.3f);
    OEff_Beam* beam = Beam(fx);
    beam->SetStart(engine::Vec3{5, 2}, true);
    beam->SetEnd(engine::Vec3{5, 6}, true, false);
    beam->SetTriggerCB([](OEff*, BattleObjBase* t) { ++static_cast<StandInEnemy*>(t)->hits; });
    beam->SetIntervalTime(interval);
    beam->OnPlay();
    fx.StepFrames(4);
    EXPECT_EQ(enemy->hits, interval > 0.0f ? 4 : 0) << interval;  // every frame, spacing is the handler's
    EXPECT_EQ(beside->hits, 0);
    EXPECT_NEAR(beam->GetPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(beam->GetObject()->Rotation(), 0.0f, 1e-3f);
    EXPECT_NEAR(beam->End->TargetPos.y, 6.0f, 1e-5f);  // neither target nor run-on: it stays
  }
}

TEST(OEff_Beam, RunOnEndStopsAtTheEdgeAndNeverOnItsStart) {
  EffFixture fx(BeamTemplate());
  OEff_Beam* beam = Beam(fx);
  beam->SetStart(engine::Vec3{5, 5}, true);
  beam->SetEnd(engine::Vec3{6, 5}, true, true);
  EXPECT_NEAR(beam->End->TargetPos.x, 10.0f - 0.001f, 1e-4f);
  EXPECT_EQ(beam->End->HitAreaDir(), 2);

  // From a start just inside the right edge the end would fall within 0.001 of it (or behind
  // it): it is put 0.001 further on along the beam instead.
  OEff_Beam* edge = Beam(fx);
  edge->SetStart(engine::Vec3{9.9995f, 5}, true);
  edge->SetEnd(engine::Vec3{12, 5}, true, true);
  EXPECT_NEAR(edge->End->TargetPos.x, 10.0005f, 1e-5f);
}

TEST(OEff_Beam, FollowedTargetThatEndsLeavesTheEndRunningOnThroughItsLastPosition) {
  for (const bool runOn : {false, true}) {
    EffFixture fx(BeamTemplate());
    StandInEnemy* enemy = fx.AddEnemy({5, 6});
    OEff_Beam* beam = Beam(fx);
    int told = 0;
    OEff_Beam::EndEffPosition* toldStart = nullptr;
    beam->SetStart(engine::Vec3{5, 3}, true);
    beam->SetEnd(enemy->GetObject(), true, runOn, [&](OEff_Beam*, OEff_Beam::EndEffPosition* s) {
      ++told;
      toldStart = s;
    });
    beam->OnPlay();
    fx.StepFrames(2);
    EXPECT_NEAR(beam->End->TargetPos.y, 6.0f, 1e-5f);
    enemy->OnEnd();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(toldStart, beam->Start.get());
    fx.StepFrames(2);
    EXPECT_NEAR(beam->End->TargetPos.x, 5.0f, 1e-3f);
    if (runOn) {
      EXPECT_GT(beam->End->TargetPos.y, 6.5f);
      EXPECT_EQ(beam->End->HitAreaDir(), 3);  // the top of the play area (or the horizon)
    } else {
      EXPECT_NEAR(beam->End->TargetPos.y, 6.0f, 1e-5f);
    }
  }
}

TEST(OEff_Beam, ThreeReflectionsChainFourSegmentsThatEndTogether) {
  EffFixture fx(BeamTemplate());
  OEff_Beam* head = Beam(fx);
  TimeInfo casting;
  casting.Init(1.0f);
  head->SetCastingTime(&casting);
  head->SetStart(engine::Vec3{5, 5}, true);
  head->SetEnd(engine::Vec3{8, 6}, true, true);
  head->SetIntervalTime(0.1f);
  head->CreateReflex(3);
  head->OnPlay();
  fx.StepFrames(3, 0.05f);
  ASSERT_EQ(head->ChainLength(), 4);
  const OEff_Beam* seg = head;
  for (int i = 0; i < 3; ++i) {
    const OEff_Beam* next = seg->NextLink.Get();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Start, seg->End) << i;       // each starts where the previous one ended
    EXPECT_EQ(next->GetReflection(), i + 1) << i;  // its place in the chain
    EXPECT_TRUE(next->IsPlay);
    EXPECT_LE(std::fabs(next->End->TargetPos.x), 10.01f);
    EXPECT_LE(std::fabs(next->End->TargetPos.y), 10.01f);
    seg = next;
  }
  EXPECT_EQ(head->End->HitAreaDir(), 2);  // the first segment ended on the right edge
  casting.Update(-1.0f);
  EXPECT_FALSE(head->IsPlay);
  EXPECT_EQ(fx.map->EffPoolCount(EEffName::Guan_Yu_Atk), 4u);
}

TEST(OEff_Beam, RotationSweepsAFullTurnOverItsLifetime) {
  EffFixture fx(BeamTemplate());
  StandInEnemy* below = fx.AddEnemy({5, 1}, 0.5f);
  OEff_Beam* beam = Beam(fx);
  beam->SetStart(engine::Vec3{5, 4}, true);
  beam->SetEnd(engine::Vec3{5, 8}, true, true);
  beam->SetCastingTime(2.0f);
  beam->SetTriggerCB([](OEff* e, BattleObjBase* t) {
    e->SetPassTarget(t, 0.0f);
    ++static_cast<StandInEnemy*>(t)->hits;
  });
  beam->Set_BeamMode(OEff_Beam::EBeamMode::OEff_Beam_EBeamMode_Rotation, {1.0f});
  beam->OnPlay();
  fx.StepFrames(8, 0.125f);  // 1 s: half a turn
  const engine::Vec3 half = beam->End->TargetPos - beam->Start->TargetPos;
  EXPECT_NEAR(half.x, 0.0f, 0.05f);
  EXPECT_LT(half.y, 0.0f);
  EXPECT_EQ(below->hits, 1);  // swept once
  fx.StepFrames(7, 0.125f);   // 1.875 s: all but done
  const engine::Vec3 full = beam->End->TargetPos - beam->Start->TargetPos;
  EXPECT_GT(full.y, 0.0f);
  EXPECT_NEAR(full.x, 0.0f, 0.1f);
  fx.Step(0.125f);
  EXPECT_FALSE(beam->IsPlay);
}

}  // namespace
}  // namespace bunker_test
