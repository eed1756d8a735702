// Flip-book playback of sprite-animated enemies: frames never skipped, attack frames once per
// pass, one-shot end, template reading.
#include <gtest/gtest.h>

#include "battle/enemies/sprite_anim.h"

namespace {
// PlayTime covers the whole clip, so one frame lasts time / frames; images are named by index, so
// GetImg can be checked against Pos.
SpriteAnim Clip(int frames, float time, bool loop, std::vector<int> atk) {
  SpriteAnim a;
  for (int i = 0; i < frames; ++i) a.Imgs.push_back("f" + std::to_string(i));
  a.PlayTime = time;
  a.IsLoop = loop;
  a.AtkFrame = std::move(atk);
  return a;
}
}  // namespace

TEST(SpriteAnim, LoopWrapVisitsTheAttackFrameOnce) {
  const SpriteAnim clip = Clip(5, 0.5f, true, {3});
  PlaySpriteInfo p;
  // Start returns whether frame 0 is an attack frame; only frame 3 is one here.
  EXPECT_FALSE(p.Start(3, clip));
  int attacks = 0;
  p.Advance(0.25f, [&] { ++attacks; });  // to frame 2
  EXPECT_EQ(p.Pos, 2);
  EXPECT_EQ(attacks, 0);
  p.Advance(0.4f, [&] { ++attacks; });  // 0.65 wraps to 0.15: frame 1, through 3, 4, 0
  EXPECT_EQ(p.Pos, 1);
  // The update lands on frame 1, yet passing through frame 3 still counts, and only once.
  EXPECT_EQ(attacks, 1);
  EXPECT_EQ(p.GetImg(), "f1");
}

TEST(SpriteAnim, OneShotEndsOnTheFirstUpdateAtItsLength) {
  const SpriteAnim clip = Clip(4, 0.5f, false, {});
  PlaySpriteInfo p;
  p.Start(4, clip);
  // Frames last 0.125 s, so 0.3 s is frame 2. The clip lists no attack frames, so the empty
  // callback has nothing to report.
  EXPECT_FALSE(p.Advance(0.3f, {}));
  // 0.3 + 0.2 reaches the length exactly, which already counts as the end.
  EXPECT_TRUE(p.Advance(0.2f, {}));
  EXPECT_EQ(p.Pos, 3);  // held on the last frame
}

TEST(SpriteAnim, AttackOnFrameZeroIsReportedAtStart) {
  const SpriteAnim clip = Clip(3, 0.3f, false, {0});
  PlaySpriteInfo p;
  EXPECT_TRUE(p.Start(4, clip));
}

TEST(SpriteAnim, TemplateFormRoundTripsAndRejectsEmptyClips) {
  const SpriteAnim clip = Clip(2, 0.4f, true, {1});
  SpriteAnim back;
  std::string error;
  ASSERT_TRUE(SpriteAnim::FromJson(clip.ToJson(), back, error)) << error;
  EXPECT_EQ(back.Imgs, clip.Imgs);
  EXPECT_EQ(back.AtkFrame, clip.AtkFrame);
  EXPECT_TRUE(back.IsLoop);
  EXPECT_FALSE(SpriteAnim::FromJson(nlohmann::json{{"PlayTime", 1.0}}, back, error));
  // An image alone is not enough: a zero PlayTime is rejected too.
  EXPECT_FALSE(SpriteAnim::FromJson(nlohmann::json{{"Imgs", {"a"}}, {"PlayTime", 0}}, back, error));
  EXPECT_FALSE(SpriteAnim::FromJson(nlohmann::json::array(), back, error));
}
