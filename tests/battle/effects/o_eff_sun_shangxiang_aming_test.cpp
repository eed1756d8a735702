// The aiming mark: loops its stretch while held, reports its end at once when its loop has no
// length, and once released plays out its particles' cycle and leaves the field.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "battle/effects/o_eff_sun_shangxiang_aming.h"
#include "eff_fixture.h"

namespace bunker_test {
namespace {

TEST(OEffSunShangxiangAming, LoopsWhileHeldAndPlaysOutItsCycleOnceReleased) {
  EffFixture fx;
  auto* mark = fx.LoadAs<OEff_Sun_Shangxiang_Aming>(EEffName::Sun_Shangxiang_Aming, {1.0f, 1.0f, 0.0f});
  ASSERT_NE(mark, nullptr);
  mark->OnPlay();
  // The shipped mark: a cycle of 0.8 s, looping the half from a quarter in.
  EXPECT_FLOAT_EQ(mark->ProcTime.Max, 0.8f);
  EXPECT_FLOAT_EQ(mark->LoopTime.Max, 0.4f);
  EXPECT_FALSE(mark->IsEndPlay());
  fx.StepFrames(10, 0.1f);
  EXPECT_TRUE(mark->IsPlay);
  EXPECT_EQ(mark->LoopTime.LoopCnt, 2);
  mark->StartEnd();
  EXPECT_TRUE(mark->IsEndPlay());
  fx.StepFrames(7, 0.1f);
  EXPECT_TRUE(mark->IsPlay);
  fx.Step(0.1f);
  EXPECT_FALSE(mark->IsPlay);
}

TEST(OEffSunShangxiangAming, ALoopOfNoLengthReportsItsEndFromTheStart) {
  EffFixture fx(std::map<std::string, std::string>{{"World/Eff/Sun_Shangxiang_Aming",
                  R"({"layer":0,"components":[{"type":"OEff_Sun_Shangxiang_Aming","fields":{"IdleTime":[0.5,0]}}],
                      "children":[{"name":"Fx","components":[{"type":"ParticleSystemComponent","fields":{"duration":1.0}}]}]})"}});
  auto* mark = fx.LoadAs<OEff_Sun_Shangxiang_Aming>(EEffName::Sun_Shangxiang_Aming);
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->IsEndPlay());
  mark->OnPlay();
  EXPECT_TRUE(mark->IsEndPlay());
  EXPECT_FLOAT_EQ(mark->ProcTime.Max, 1.0f);
}

}  // namespace
}  // namespace bunker_test
