/*
 * Plays small made-up clips and checks which frame is shown and when the event and end callbacks
 * run. Play starts a clip, Update moves it by the time passed in, and callbacks are set
 * beforehand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/sprite_frame_animation.h"

using engine::anim::SpriteAnimClip;
using engine::anim::SpriteFrameAnimation;

namespace {

// Frames are named f0, f1 and so on, so a sprite name tells its index.
SpriteAnimClip Clip(int frames, float playTime, bool loop, std::vector<int> events) {
  SpriteAnimClip c;
  c.playTime = playTime;
  c.loop = loop;
  for (int i = 0; i < frames; ++i) c.frames.push_back("f" + std::to_string(i));
  c.eventFrames = std::move(events);
  return c;
}

}  // namespace

TEST(SpriteFrameAnimation, LoopWrapVisitsEveryFrameSoAnEventFrameFiresOnce) {
  SpriteFrameAnimation anim;
  std::vector<int> events;
  anim.onFrameEvent = [&](int f) { events.push_back(f); };
  anim.Play(Clip(5, 0.5F, true, {3}));  // 0.1 s per frame
  anim.Update(0.25F);                    // frame 2
  EXPECT_EQ(anim.Frame(), 2);
  EXPECT_TRUE(events.empty());
  anim.Update(0.4F);  // 0.65 -> wraps to 0.15: frame 1, passing 3, 4, 0
  EXPECT_EQ(anim.Frame(), 1);
  EXPECT_EQ(events, std::vector<int>{3});
  EXPECT_EQ(anim.CurrentSprite(), "f1");
}

TEST(SpriteFrameAnimation, OneShotEndsOnceAtItsPlayTime) {
  SpriteFrameAnimation anim;
  int ends = 0;
  anim.onEnd = [&] { ++ends; };
  anim.Play(Clip(4, 0.5F, false, {}));
  anim.Update(0.49F);
  EXPECT_EQ(ends, 0);
  anim.Update(0.01F);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(anim.Frame(), 3);
  // Further updates after the end must not report it again.
  anim.Update(0.5F);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(anim.IsEnded());
}

TEST(SpriteFrameAnimation, EventOnFrameZeroFiresAtTheStartAndCallbacksMaySwitchClips) {
  SpriteFrameAnimation anim;
  std::vector<int> events;
  // Set before Play, because an event on frame 0 fires inside Play itself.
  anim.onFrameEvent = [&](int f) { events.push_back(f); };
  anim.Play(Clip(3, 0.3F, false, {0}));
  EXPECT_EQ(events, std::vector<int>{0});

  // An end callback that starts the idle clip (the enemy returning to idle) leaves it playing.
  const SpriteAnimClip idle = Clip(2, 1.0F, true, {});
  anim.onEnd = [&] { anim.Play(idle); };
  // The 0.3 s clip ends with 0.7 s to spare. That rest must not pass to the idle clip, whose
  // frames last 0.5 s, or it would already show f1.
  anim.Update(1.0F);
  EXPECT_EQ(anim.CurrentSprite(), "f0");
  EXPECT_TRUE(anim.Clip().loop);
  // 3 frames at 12 per second last 0.25 s.
  EXPECT_EQ(SpriteAnimClip::FromFps("run", {"a", "b", "c"}, 12.0F, true).playTime, 0.25F);
}
