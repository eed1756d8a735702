// The draw box opening stepped frame by frame: the grade rising per tap for box kind 2 and in one
// jump for the others, no tap awaited at grade 0, a skip in the first hold, the opening running
// once, and the vibration only above Epic.
#include <gtest/gtest.h>

#include "tests/tables/table_fixture.h"
#include "ui/boxes/gacha_effect_flow.h"

namespace {

using Phase = GachaEffectFlow::Phase;
constexpr float kFrame = 1.f / 60.f;
constexpr float kUpgradeClip = 0.4f;
constexpr float kFinishClip = 0.3f;

/// Frames until the flow is in `phase` (or closed), at most `limit`; -1 when it never gets there.
int FramesUntil(GachaEffectFlow& flow, Phase phase, int limit = 1000) {
  for (int i = 0; i < limit; ++i) {
    if (flow.GetPhase() == phase) return i;
    flow.Step(kFrame);
  }
  return flow.GetPhase() == phase ? limit : -1;
}

TEST(GachaEffectFlow, TapsRaiseTheGradeByTheBoxKind) {
  struct Case {
    int kind;
    EGrade target;
    EGrade first;
    int taps;
  };
  const Case cases[] = {{2, EGrade::Legend, EGrade::Uncommon, 3},
                        {1, EGrade::Legend, EGrade::Normal, 1},
                        {3, EGrade::Rare, EGrade::Normal, 1},
                        {2, EGrade::Uncommon, EGrade::Uncommon, 0}};
  for (const Case& c : cases) {
    GachaEffectFlow flow(c.target, c.kind, kUpgradeClip, kFinishClip);
    EXPECT_EQ(flow.Grade(), c.first) << c.kind;
    // 1.2 s of hold: 72 frames of 1/60 s (a tap during the hold is not kept).
    flow.Tap();
    const int hold = FramesUntil(flow, c.taps > 0 ? Phase::WaitTap : Phase::FinalHold);
    EXPECT_NEAR(hold * kFrame, 1.2f, 2 * kFrame) << c.kind;
    int upgrades = 0;
    for (int t = 0; t < c.taps; ++t) {
      ASSERT_EQ(flow.GetPhase(), Phase::WaitTap);
      for (int i = 0; i < 30; ++i) EXPECT_FALSE(flow.Step(kFrame).upgraded) << "no tap, no rise";
      flow.Tap();
      upgrades += flow.Step(kFrame).upgraded ? 1 : 0;
      if (c.kind == 2) {
        EXPECT_EQ(flow.Grade(), static_cast<EGrade>(static_cast<int>(c.first) + t + 1));
        flow.Tap();  // a tap during the upgrade's hold is not kept either
        const int step = FramesUntil(flow, t + 1 < c.taps ? Phase::WaitTap : Phase::FinalHold);
        EXPECT_NEAR(step * kFrame, kUpgradeClip + 0.2f, 2 * kFrame);
      }
    }
    EXPECT_EQ(upgrades, c.taps);
    EXPECT_EQ(flow.Grade(), c.target);
    ASSERT_EQ(FramesUntil(flow, Phase::FinalHold), 0);
    EXPECT_FALSE(flow.IsSkipShown());
    const int final = FramesUntil(flow, Phase::Opening);
    EXPECT_NEAR(final * kFrame, 0.5f, 2 * kFrame);
    const int open = FramesUntil(flow, Phase::Closed);
    EXPECT_NEAR(open * kFrame, kFinishClip + 0.1f, 2 * kFrame);
  }
}

TEST(GachaEffectFlow, ASkipInTheFirstHoldOpensOnce) {
  GachaEffectFlow flow(EGrade::Mystic, 2, kUpgradeClip, kFinishClip);
  for (int i = 0; i < 10; ++i) flow.Step(kFrame);
  EXPECT_TRUE(flow.IsSkipShown());
  EXPECT_TRUE(flow.Skip().opening);
  EXPECT_EQ(flow.GetPhase(), Phase::Opening);
  EXPECT_EQ(flow.Grade(), EGrade::Mystic);
  EXPECT_FALSE(flow.Skip().opening) << "the opening runs once";
  int closed = 0;
  int upgraded = 0;
  for (int i = 0; i < 200; ++i) {
    flow.Tap();
    const GachaEffectFlow::Events e = flow.Step(kFrame);
    closed += e.closed ? 1 : 0;
    upgraded += e.upgraded ? 1 : 0;
  }
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(upgraded, 0) << "no tap is awaited after a skip";
  EXPECT_EQ(flow.GetPhase(), Phase::Closed);
}

TEST(GachaEffectFlow, VibrationOnlyAboveEpicAndBoxLooks) {
  for (EGrade g : {EGrade::Normal, EGrade::Epic}) {
    GachaEffectFlow flow(g, 1, 0.f, 0.f);
    EXPECT_FALSE(flow.OnOpen());
  }
  GachaEffectFlow legend(EGrade::Legend, 1, 0.f, 0.f);
  EXPECT_TRUE(legend.OnOpen());
  EXPECT_FALSE(legend.OnOpen()) << "once";
  // The best grade counts item rewards whose record exists only.
  auto td = table_test::Load({{"Datas/ItemInfo", table_test::Lines({"9,1,1,Random,Rare,x,0,0,0,0,0,0,0,0,None",
                                                                     "10,1,1,Random,Legend,x,0,0,0,0,0,0,0,0,None"})}});
  RewardInfo rare;
  rare.Type = ERewardType::Item;
  rare.Idx = 9;
  rare.Cnt = 1;
  RewardInfo notItem = rare;
  notItem.Type = ERewardType::Gacha;
  notItem.Idx = 10;
  RewardInfo unknown = rare;
  unknown.Idx = 77;
  EXPECT_EQ(GachaEffectFlow::TargetGrade(*td, {rare, notItem, unknown}), EGrade::Rare);
  EXPECT_EQ(GachaEffectFlow::TargetGrade(*td, {}), EGrade::Normal);
  const int cases[][3] = {{0, 3, 0}, {1, 3, 0}, {2, 3, 1}, {3, 3, 2}, {9, 3, 2}, {2, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(GachaEffectFlow::BoxLook(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

TEST(GachaEffectFlow, GradeColoursAreMadeVivid) {
  struct Case {
    Color in;
    Color out;
  };
  // Saturation x 1.4 (at most 1), value raised to at least 0.9, always opaque.
  const Case cases[] = {
      {{1.f, 1.f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f}},            // white stays white
      {{0.2f, 0.2f, 0.2f, 0.5f}, {0.9f, 0.9f, 0.9f, 1.f}},     // a grey: no hue, brightened
      {{1.f, 0.5f, 0.5f, 1.f}, {1.f, 0.3f, 0.3f, 1.f}},        // saturation 0.5 -> 0.7
      {{0.f, 0.5f, 1.f, 1.f}, {0.f, 0.5f, 1.f, 1.f}},          // full saturation kept
      {{0.4f, 0.2f, 0.8f, 1.f}, {0.3f, 0.f, 0.9f, 1.f}},       // 0.75 -> 1, value 0.8 -> 0.9
      {{0.f, 0.f, 0.f, 1.f}, {0.9f, 0.9f, 0.9f, 1.f}},         // black: value only
  };
  for (const Case& c : cases) {
    const Color v = GachaEffectFlow::Vivid(c.in);
    EXPECT_NEAR(v.r, c.out.r, 1e-4f) << c.in.r << "," << c.in.g << "," << c.in.b;
    EXPECT_NEAR(v.g, c.out.g, 1e-4f) << c.in.r << "," << c.in.g << "," << c.in.b;
    EXPECT_NEAR(v.b, c.out.b, 1e-4f) << c.in.r << "," << c.in.g << "," << c.in.b;
    EXPECT_EQ(v.a, 1.f);
  }
}

}  // namespace
