// Floating damage numbers: glyphs of a number, colours, stacking, and a full emitter that must
// leave the digits on screen alone.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/render/particle_system_component.h"
#include "map_fixture.h"

using map_test::MapFixture;
using N = OMap::NumName;

namespace {

std::vector<int> Digits(OMap* map, double v) {
  const int n = map->BuildDigits(v);
  return std::vector<int>(map->DigitBuf(), map->DigitBuf() + n);
}

int G(N n) { return static_cast<int>(n); }

// A copy: the emitter's own list moves as it steps and emits.
std::vector<engine::render::Particle> Particles(MapFixture& f) {
  const auto living = f.map->DmgPS->system.Particles();
  return {living.begin(), living.end()};
}

}  // namespace

TEST(OMapDamage, GlyphsOfNumbers) {
  MapFixture f;
  struct Case {
    double value;
    std::vector<int> glyphs;
  };
  const Case cases[] = {
      {-1234, {1, G(N::Dot), 2, G(N::K)}},
      {-999, {9, 9, 9}},
      {25, {G(N::Plus), 2, 5}},
      {0, {0}},
      {-1500000, {1, G(N::Dot), 5, G(N::M)}},
      {-1e18, {1, G(N::Qi)}},
      {-2.5e15, {2, G(N::Dot), 5, G(N::Qa)}},
  };
  for (const Case& c : cases) EXPECT_EQ(Digits(f.map, c.value), c.glyphs) << c.value;
}

TEST(OMapDamage, ANumberEmitsOneParticlePerGlyphWithItsRectangle) {
  MapFixture f;
  f.map->Play_DamageEff({1, 2, 0}, -10.0, false, false);
  const auto& ps = Particles(f);
  ASSERT_EQ(ps.size(), 2u);
  EXPECT_EQ(ps[0].customData1, f.map->DmgUVs[1]);
  EXPECT_EQ(ps[1].customData1, f.map->DmgUVs[0]);
  EXPECT_LT(ps[0].position.x, ps[1].position.x);
  EXPECT_NEAR((ps[0].position.x + ps[1].position.x) / 2.0f, 1.0f, 0.05f) << "centred on the point";
  EXPECT_NEAR(ps[0].startColor.r, 1.0f, 1e-3f);  // #FF801A
  EXPECT_NEAR(ps[0].startColor.g, 128.0f / 255.0f, 1e-3f);
  // Healing is green with a plus; a critical hit is red and larger.
  f.map->Play_DamageEff({-5, 2, 0}, 0.0, false, false);
  EXPECT_NEAR(Particles(f).back().startColor.g, 0xF0 / 255.0f, 1e-3f);
  f.map->Play_DamageEff({5, -3, 0}, -7.0, false, true);
  EXPECT_NEAR(Particles(f).back().startSize.y, 2.3f * f.map->DmgImgScales[7].y, 1e-4f);
  // A word is one image.
  const std::size_t before = Particles(f).size();
  f.map->Play_DamageEff({0, 0, 0}, N::Stun);
  ASSERT_EQ(Particles(f).size(), before + 1);
  EXPECT_EQ(Particles(f).back().customData1, f.map->DmgUVs[G(N::Stun)]);
}

TEST(OMapDamage, NearbyHitsStackInLinesThenStartAgain) {
  MapFixture f;
  const float line = 2.0f * f.map->DmgImgScales[0].y;
  std::vector<float> ys;
  for (int i = 0; i < 4; ++i) {
    f.map->Play_DamageEff({0, 0, 0}, -10.0, false, false);
    ys.push_back(Particles(f).back().position.y);
    f.Step(0.02f);
  }
  EXPECT_NEAR(ys[1] - ys[0], line, 1e-4f);
  EXPECT_NEAR(ys[2] - ys[0], 2.0f * line, 1e-4f);
  EXPECT_NEAR(ys[3], ys[0], 1e-4f) << "a fourth line starts again at the base";
  // A hit 1.5 to the side does not stack; nor does one after the stack time.
  f.map->Play_DamageEff({1.5f, 0, 0}, -10.0, false, false);
  EXPECT_NEAR(Particles(f).back().position.y, 0.0f, 1e-4f);
  f.Step(0.2f);
  f.map->Play_DamageEff({0, 0, 0}, -10.0, false, false);
  EXPECT_NEAR(Particles(f).back().position.y, 0.0f, 1e-4f);
}

// With 256 glyphs alive the emitter takes nothing more; the rectangles of the refused glyphs must
// not be written over the digits already on screen.
TEST(OMapDamage, FullEmitterLeavesShownDigitsAlone) {
  MapFixture f;
  for (int i = 0; i < 128; ++i) f.map->Play_DamageEff({static_cast<float>(i % 9) - 4.0f, 0, 0}, -10.0, false, false);
  ASSERT_EQ(Particles(f).size(), 256u);
  const auto before = Particles(f);
  f.map->Play_DamageEff({0, 0, 0}, -77.0, false, false);
  f.map->Play_DamageEff({0, 0, 0}, N::Miss);
  const auto& after = Particles(f);
  ASSERT_EQ(after.size(), 256u);
  for (std::size_t i = 0; i < after.size(); ++i) ASSERT_EQ(after[i].customData1, before[i].customData1) << i;
  // Once some fade out, new numbers get their own rectangles again.
  f.StepFrames(60);
  f.map->Play_DamageEff({0, 0, 0}, -77.0, false, false);
  ASSERT_EQ(Particles(f).size(), 2u);
  EXPECT_EQ(Particles(f)[0].customData1, f.map->DmgUVs[7]);
}

// A number the full emitter refuses still takes its line: the next one at the same place, once
// there is room, stands a line above it.
TEST(OMapDamage, ANumberTheFullEmitterRefusesStillTakesItsLine) {
  MapFixture f;
  const float line = 2.0f * f.map->DmgImgScales[0].y;
  for (int i = 0; i < 128; ++i) f.map->Play_DamageEff({8, 0, 0}, -10.0, false, false);  // far to the side
  ASSERT_EQ(Particles(f).size(), 256u);
  f.map->Play_DamageEff({0, 0, 0}, -10.0, false, false);
  ASSERT_EQ(Particles(f).size(), 256u);
  f.map->DmgPS->system.Clear();
  f.map->Play_DamageEff({0, 0, 0}, -10.0, false, false);
  ASSERT_EQ(Particles(f).size(), 2u);
  EXPECT_NEAR(Particles(f).back().position.y, line, 1e-4f);
}

// Whatever its value, a number the full emitter refuses takes its line: the next one there stands
// a line higher.
TEST(OMapDamage, EveryValueTheFullEmitterRefusesTakesItsLine) {
  const double values[] = {0.0, 7.0, -1234.0, 1e300, -1e20, std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  for (const double v : values) {
    MapFixture f;
    const float line = 2.0f * f.map->DmgImgScales[0].y;
    for (int i = 0; i < 128; ++i) f.map->Play_DamageEff({8, 0, 0}, -10.0, false, false);  // far to the side
    ASSERT_EQ(Particles(f).size(), 256u) << v;
    f.map->Play_DamageEff({0, 0, 0}, v, false, false);
    f.map->DmgPS->system.Clear();
    f.map->Play_DamageEff({0, 0, 0}, -10.0, false, false);
    ASSERT_EQ(Particles(f).size(), 2u) << v;
    EXPECT_NEAR(Particles(f).back().position.y, line, 1e-4f) << v;
  }
}
