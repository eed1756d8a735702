// The sortie run's scene stepped by frame time: the camera curve, frame look-ups of looping and
// one-shot sheets, a completion that wakes the sleeper early, and the cover closing after it.
#include <gtest/gtest.h>

#include "ui/battle/sortie_run.h"

namespace {

SortieAnim Sheet(int frames, float seconds, bool loop) {
  SortieAnim a;
  a.PlayTime = seconds;
  a.IsLoop = loop;
  for (int i = 0; i < frames; ++i) a.Imgs.push_back("f" + std::to_string(i));
  return a;
}

// The tests keep the returned array in a local declared before the run, so the sheets outlive the
// run that gets their address.
std::array<SortieAnim, 7> Sheets() {
  return {Sheet(8, 0.5f, true), Sheet(8, 0.5f, true), Sheet(8, 0.5f, true), Sheet(24, 1.0f, true),
          Sheet(31, 31.0f / 24.0f, false), Sheet(40, 40.0f / 24.0f, false), Sheet(12, 0.5f, false)};
}

TEST(SortieRun, CameraStartsAfterTheDelayAndReachesFullSpeedContinuously) {
  EXPECT_FLOAT_EQ(SortieRun::SortieCam(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(SortieRun::SortieCam(2.2f), 0.0f);
  // 2.9 is 0.7 s into a ramp lasting 1.4 s (2.2 to 3.6), so t * t / (2 * 1.4) gives 0.175.
  EXPECT_NEAR(SortieRun::SortieCam(2.9f), 0.7f * 0.7f / 2.8f, 1e-5f);
  // The ramp ends at 1.4 * 1.4 / 2.8 = 0.7, the same 0.7 the straight part starts from, so the
  // camera doesn't jump.
  EXPECT_NEAR(SortieRun::SortieCam(3.6f - 1e-4f), SortieRun::SortieCam(3.6f), 1e-3f);
  EXPECT_NEAR(SortieRun::SortieCam(5.0f), 5.0f - 3.6f + 0.7f, 1e-5f);
}

TEST(SortieRun, FramesOfLoopingAndOneShotSheets) {
  const SortieAnim loop = Sheet(10, 1.0f, true);
  SortiePlay p = SortieRun::SortieAniInit(&loop, 0.0f);
  // 1.35 s wraps to 0.35 s of the 1.0 s loop, which falls in frame 3.
  SortieRun::SortieAniUpdate(p, 1.35f);
  EXPECT_EQ(p.Pos, 3);
  const SortieAnim once = Sheet(10, 1.0f, false);
  SortiePlay q = SortieRun::SortieAniInit(&once, 0.0f);
  SortieRun::SortieAniUpdate(q, 5.0f);
  EXPECT_EQ(q.Pos, 9) << "a finished one-shot holds its last frame";
}

TEST(SortieRun, ExitOffsetGrowsFromItsStart) {
  SortieRun run;
  // A negative start means the exit has not begun, so the offset stays 0 whatever the time.
  EXPECT_FLOAT_EQ(run.SortieExitDx(1.0f, -1.0f), 0.0f);
  EXPECT_FLOAT_EQ(run.SortieExitDx(1.0f, 2.0f), 0.0f);
  EXPECT_FLOAT_EQ(run.SortieExitDx(2.6f, 2.0f), 1120.0f) << "the exit distance 0.6 s after the start";
}

TEST(SortieRun, ZeroFrameTimeMovesNothing) {
  const auto sheets = Sheets();
  SortieRun run;
  run.Init(&sheets);
  // Some real frames run first, so the positions compared are those of a scene under way.
  for (int i = 0; i < 10; ++i) run.Step(1.0f / 60.0f, false);
  const float gy = run.GyX;
  const float zf = run.ZfX;
  run.Step(0.0f, false);
  EXPECT_FLOAT_EQ(run.GyX, gy);
  EXPECT_FLOAT_EQ(run.ZfX, zf);
}

TEST(SortieRun, EarlyCompletionWakesTheSleeperAtDoubleSpeedAndTheCoverCloses) {
  const auto sheets = Sheets();
  SortieRun run;
  run.Init(&sheets);
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 30; ++i) run.Step(dt, false);  // 0.5 s: still asleep
  ASSERT_EQ(run.State, EZF::Sleep);
  EXPECT_FLOAT_EQ(run.CoverAlpha, 0.0f) << "faded in after 0.3 s";
  run.Step(dt, true);
  EXPECT_EQ(run.State, EZF::Wake);
  EXPECT_FLOAT_EQ(run.WakeFactor, 2.0f);
  const float done = run.SortieDone;
  int frames = 0;
  // The 600 frame limit (10 s) turns a cover that never closes into a failed assert instead of an
  // endless loop.
  while (!run.SortieClosed && frames < 600) {
    run.Step(dt, true);
    ++frames;
  }
  ASSERT_TRUE(run.SortieClosed);
  // Times are only crossed on whole frames, hence the tolerance of two frames.
  EXPECT_NEAR(run.SortieTime - done, SortieRun::S_EXIT_TIME + SortieRun::S_CLOSE_TIME, 2 * dt);
  EXPECT_GT(run.LbX, 700.0f) << "the runners left to the right";
  EXPECT_FLOAT_EQ(run.CoverAlpha, 1.0f);
}

TEST(SortieRun, SleeperWakesByItselfLandsAndRuns) {
  const auto sheets = Sheets();
  SortieRun run;
  run.Init(&sheets);
  const float dt = 1.0f / 60.0f;
  bool landed = false;
  // Land is passed on the way to Run, so it is noted per frame; 360 frames give the scene 6 s.
  for (int i = 0; i < 60 * 6 && run.State != EZF::Run; ++i) {
    run.Step(dt, false);
    landed = landed || run.State == EZF::Land;
  }
  EXPECT_TRUE(landed);
  EXPECT_EQ(run.State, EZF::Run);
  EXPECT_FLOAT_EQ(run.WakeFactor, 1.0f);
  EXPECT_GT(run.SortieTime, SortieRun::S_WAKE);
}

}  // namespace
