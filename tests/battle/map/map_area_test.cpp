// Play area, edge crossings, the bunker ray test, the horizon and its perspective scale, and
// where enemies spawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/object.h"
#include "map_fixture.h"
#include "user/util/utile_class_math.h"

using map_test::MapFixture;
using map_test::TestEnemy;

namespace {

/// The fixture with the default horizon on a background of scale 1 at the origin.
void UseDefaultHorizon(MapFixture& f) {
  f.map->Horizon = HorizonData{};
  f.map->SetHorizonDirty();
  f.map->InitSpawnRange();
}

/// Points of the scale test far from the horizon and at its edges: how many give a scale (or a
/// finished mark) other than the one the horizon's own height at x gives. g: the growth distance
/// in world units. Heights: endless and far ones, the horizon's height at each x and the growth
/// below it, and the growth below the lowest height found and above the highest, a few roundings
/// either side of each.
int BoundScaleMismatches(MapFixture& f, float g) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  std::vector<float> xs;
  for (int k = 0; k <= 60; ++k) xs.push_back(-10.0f + static_cast<float>(k) / 3.0f);
  std::vector<float> ys{-kInf, -1.0e30f, -1.0e6f, 1.0e6f, 1.0e30f, kInf, std::numeric_limits<float>::quiet_NaN()};
  std::vector<float> edges;
  float lowest = kInf, highest = -kInf;
  for (const float x : xs) {
    const float yh = f.map->EvaluateHorizonWorldY(x);
    lowest = std::min(lowest, yh);
    highest = std::max(highest, yh);
    edges.push_back(yh);
    edges.push_back(yh - g);
  }
  edges.push_back(lowest - g);
  edges.push_back(highest);
  for (float edge : edges) {
    float down = edge, up = edge;
    ys.push_back(edge);
    for (int k = 0; k < 3; ++k) {
      down = std::nextafter(down, -kInf);
      up = std::nextafter(up, kInf);
      ys.push_back(down);
      ys.push_back(up);
    }
  }
  int wrong = 0;
  for (const float x : xs) {
    for (const float y : ys) {
      bool finished = false, finishedAtX = true;
      const float got = f.map->EvaluateHorizonScale({x, y, 0.0f}, finished);
      const float want = f.map->EvaluateHorizonScale({x, y, 0.0f}, f.map->EvaluateHorizonWorldY(x), finishedAtX);
      if (std::bit_cast<std::uint32_t>(got) != std::bit_cast<std::uint32_t>(want) || finished != finishedAtX) {
        if (++wrong <= 5) ADD_FAILURE() << "at " << x << ", " << y << ": " << got << " against " << want;
      }
    }
  }
  return wrong;
}

}  // namespace

TEST(OMapArea, CamAreaFollowsTheCamera) {
  MapFixture f;
  const auto a = f.map->GetCamArea();
  EXPECT_FLOAT_EQ(a.x, -9.0f);
  EXPECT_FLOAT_EQ(a.y, 16.0f);
  EXPECT_FLOAT_EQ(a.z, -16.0f);
  EXPECT_FLOAT_EQ(a.w, 9.0f);
  EXPECT_FLOAT_EQ(f.map->BG->LocalScale().y, 1.0f) << "the 32-unit background fits the 32-unit view";
}

TEST(OMapArea, PerspectiveScaleBelowTheHorizon) {
  MapFixture f;
  UseDefaultHorizon(f);
  struct Case {
    float y;
    float scale;
    bool finished;
  };
  // The horizon is sampled at 64 points, so its height at x = 0 is 3.5 less a fraction of a
  // thousandth: full growth is reached just below y 1.5.
  for (const Case c : {Case{4.0f, 0.3f, false}, Case{3.5f, 0.3f, false}, Case{2.5f, 0.65f, false},
                       Case{1.49f, 1.0f, true}, Case{-3.0f, 1.0f, true}}) {
    bool finished = !c.finished;
    EXPECT_NEAR(f.map->EvaluateHorizonScale({0, c.y, 0}, finished), c.scale, 1e-3f) << "y " << c.y;
    EXPECT_EQ(finished, c.finished) << "y " << c.y;
  }
  EXPECT_EQ(f.map->SampleHorizonLocal(0.0f), (engine::Vec2{-4, 3}));
  EXPECT_EQ(f.map->SampleHorizonLocal(1.0f), (engine::Vec2{4, 3}));
  EXPECT_NEAR(f.map->EvaluateHorizonWorldY(0.0f), 3.5f, 0.01f);
  EXPECT_FLOAT_EQ(f.map->EvaluateHorizonWorldY(-20.0f), 3.0f);
}

TEST(OMapArea, EnemiesGrowAsTheyWalkDownFromTheHorizon) {
  MapFixture f;
  // The map's own horizon passes (0, 12) and objects grow over 6 units below it.
  TestEnemy* e = f.AddEnemy({0, 12, 0});
  f.Step();
  EXPECT_NEAR(e->GetObject()->LocalScale().x, 0.3f, 1e-3f);
  EXPECT_FALSE(e->mapscalefinished);
  e->SetPosition({0, 9, 0});
  f.Step();
  EXPECT_NEAR(e->MapPosScale, 0.65f, 1e-3f);
  e->SetPosition({0, 5, 0});
  f.Step();
  EXPECT_FLOAT_EQ(e->GetObject()->LocalScale().y, 1.0f);
  EXPECT_TRUE(e->mapscalefinished);
}

TEST(OMapArea, EdgePointsCrossingsAndReflections) {
  MapFixture f;
  UseDefaultHorizon(f);
  EXPECT_EQ(f.map->GetAreaEdgePoint(engine::Vec2{1, 1}, engine::Vec2{0, 0}), (engine::Vec2{1, 1}));
  EXPECT_EQ(f.map->GetAreaEdgePoint(engine::Vec2{0, 0}, engine::Vec2{1, 0}), (engine::Vec2{9, 0}));
  const engine::Vec2 up = f.map->GetAreaEdgePoint(engine::Vec2{0, 0}, 0.0f);
  EXPECT_NEAR(up.x, 0.0f, 1e-4f);
  EXPECT_NEAR(up.y, 16.0f, 1e-4f);

  engine::Vec2 hit;
  // Crossing both the horizon and the top edge: the nearer, the horizon, with code 3.
  EXPECT_EQ(f.map->Check_CrossArea({0, 0}, {0, 20}, 0, hit, true, true, true, true, true), 3);
  EXPECT_NEAR(hit.y, 3.5f, 0.01f);
  EXPECT_EQ(f.map->Check_CrossArea({0, 0}, {0, 20}, 0, hit, true, true, true, true, false), 3);
  EXPECT_NEAR(hit.y, 16.0f, 1e-4f);
  // The edge bounced off last is never reported again.
  EXPECT_EQ(f.map->Check_CrossArea({0, 0}, {-20, 0}, 0, hit, true, true, true, true, false), 1);
  EXPECT_EQ(f.map->Check_CrossArea({0, 0}, {-20, 0}, 1, hit, true, true, true, true, false), 0);
  EXPECT_EQ(hit, (engine::Vec2{0, 0}));
  EXPECT_EQ(f.map->Check_CrossArea({0, 0}, {0, -20}, 0, hit, true, true, true, true, false), 4);
  const engine::Vec2 c = f.map->GetCrossArea({0, 0}, {1, 0});
  EXPECT_NEAR(c.x, 9.0f, 1e-3f);
  EXPECT_NEAR(OMap::GetReflex_Angle(engine::Vec2{0.70710678f, -0.70710678f}, 4).z, 45.0f, 1e-3f);
  EXPECT_EQ(OMap::Get_AreaDir_Normalized(7), (engine::Vec2{0, 0}));
}

TEST(OMapArea, BunkerRayStopsAtItsOutline) {
  MapFixture f;
  engine::Vec3 cross, normal;
  // The bunker's box is 4 x 2.4 around (0, 0.6).
  ASSERT_TRUE(f.map->TryGetBunkerCross({0, -10, 0}, {0, 1, 0}, 20.0f, cross, normal));
  EXPECT_NEAR(cross.y, -0.6f, 1e-3f);
  EXPECT_NEAR(normal.y, -1.0f, 1e-3f);
  EXPECT_FALSE(f.map->TryGetBunkerCross({0, -10, 0}, {0, 1, 0}, 5.0f, cross, normal)) << "too short";
  EXPECT_FALSE(f.map->TryGetBunkerCross({0, 0.5f, 0}, {0, 1, 0}, 5.0f, cross, normal)) << "starting inside";
  f.bunker->GetObject()->SetActive(false);
  EXPECT_FALSE(f.map->TryGetBunkerCross({0, -10, 0}, {0, 1, 0}, 20.0f, cross, normal)) << "no shape";
}

TEST(OMapArea, RandomPositionsAroundTheBunker) {
  MapFixture f;
  for (int i = 0; i < 50; ++i) {
    const engine::Vec3 p = f.map->GetRandomPosition(0.5f);
    const float d = std::sqrt(p.x * p.x + p.y * p.y);
    EXPECT_GE(d, 8.0f - 1e-3f);
    EXPECT_LE(d, 8.5f + 1e-3f);
  }
}

TEST(OMapArea, SpawnSides) {
  MapFixture f;
  EXPECT_FLOAT_EQ(f.map->SpawnTStart(), 0.0f);
  EXPECT_FLOAT_EQ(f.map->SpawnTEnd(), 1.0f);
  for (int i = 0; i < 20; ++i) {
    const engine::Vec3 top = f.map->GetSpawnPosition(ESpawnType::Top, false);
    EXPECT_NEAR(top.y, f.map->EvaluateHorizonWorldY(top.x), 0.05f);
    const engine::Vec3 screen = f.map->GetSpawnPosition(ESpawnType::Top_Screen, false);
    EXPECT_FLOAT_EQ(screen.y, 15.5f);
    EXPECT_LE(std::fabs(screen.x), 9.0f);
    EXPECT_FLOAT_EQ(f.map->GetSpawnPosition(ESpawnType::Bottom, false).y, -16.5f);
    const engine::Vec3 left = f.map->GetSpawnPosition(ESpawnType::Left, false);
    EXPECT_FLOAT_EQ(left.x, -9.5f);
    EXPECT_GE(left.y, -16.0f);
    EXPECT_LE(left.y, f.map->EvaluateHorizonWorldY(-9.5f) + 1e-4f);
    EXPECT_FLOAT_EQ(f.map->GetSpawnPosition(ESpawnType::Right, false).x, 9.5f);
    // No side: one of the five, and never the boss's centre.
    const engine::Vec3 any = f.map->GetSpawnPosition(std::vector<ESpawnType>{}, true);
    const bool known = std::fabs(any.y - 15.5f) < 1e-4f || std::fabs(any.y + 16.5f) < 1e-4f ||
                       std::fabs(std::fabs(any.x) - 9.5f) < 1e-4f ||
                       std::fabs(any.y - f.map->EvaluateHorizonWorldY(any.x)) < 0.05f;
    EXPECT_TRUE(known) << any.x << "," << any.y;
  }
  EXPECT_EQ(f.map->GetSpawnPosition(ESpawnType::Top, true), f.map->SampleHorizonWorld(0.5f));
  EXPECT_FLOAT_EQ(f.map->GetSpawnPosition(ESpawnType::Top_Screen, true).x, 0.0f);
  EXPECT_EQ(f.map->GetSpawnPosition(1.5f), f.map->SampleHorizonWorld(1.0f));
}

// The horizon's height at any x is the straight line through the pair of cached samples holding
// x, found as the first sample from the second on whose x is at or right of it (a pair too narrow
// to divide by gives its left height): on a curve with uneven points, on a steep run far from the
// origin where some pairs of samples lie closer than a millionth of their x, on one of more
// samples than a 16-bit table counts, at every sample itself, the halfway points and far outside.
TEST(OMapArea, HorizonHeightIsTheLineThroughTheSamplePairHoldingX) {
  struct Case {
    const char* name;
    std::vector<engine::Vec2> points;
    int sampleCount;
    bool narrowPairs;  ///< some pair's samples lie too close to divide by
  };
  // Each curve's samples run left to right, the case the look-up table serves.
  const Case cases[] = {
      {"uneven", {{-9.0f, 2.0f}, {-7.5f, 4.0f}, {-1.0f, 3.0f}, {0.2f, 5.5f}, {6.0f, 1.0f}, {9.0f, 2.5f}}, 37, false},
      {"steep far out",
       {{5000.0f, -0.0f}, {5000.0390625f, 3.0f}, {5000.078125f, -2.0f}, {5000.1171875f, 1.0f}, {5000.15625f, 2.0f},
        {5000.1953125f, 0.5f}},
       40,
       true},
      {"many samples", {{-9.0f, 2.0f}, {-3.0f, 3.0f}, {3.0f, 5.5f}, {9.0f, 2.5f}}, 70000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapFixture f;
    HorizonData h;
    h.points = c.points;
    h.sampleCount = c.sampleCount;
    f.map->Horizon = h;
    f.map->SetHorizonDirty();
    std::vector<engine::Vec2> s;
    for (int i = 0; i < h.sampleCount; ++i) {
      s.push_back(f.map->SampleHorizonLocal(static_cast<float>(i) / static_cast<float>(h.sampleCount - 1)));
    }
    ASSERT_LT(s.front().x, s.back().x);
    ASSERT_TRUE(std::is_sorted(s.begin(), s.end(), [](engine::Vec2 a, engine::Vec2 b) { return a.x < b.x; }));
    bool narrow = false;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) narrow = narrow || Utile_Class_Math::CheckFloatValue(s[i].x, s[i + 1].x);
    ASSERT_EQ(narrow, c.narrowPairs);
    auto expected = [&](float x) {
      if (x <= s.front().x) return s.front().y;
      if (x >= s.back().x) return s.back().y;
      std::size_t j = 1;
      while (s[j].x < x) ++j;
      const engine::Vec2 a = s[j - 1], b = s[j];
      return Utile_Class_Math::CheckFloatValue(a.x, b.x)
                 ? a.y
                 : a.y + (b.y - a.y) * std::clamp((x - a.x) / (b.x - a.x), 0.0f, 1.0f);
    };
    const float lo = s.front().x, hi = s.back().x;
    std::vector<float> xs{-30.0f, -9.0f, 9.0f, 30.0f, lo - 30.0f, hi + 30.0f, std::nextafter(lo, hi), std::nextafter(hi, lo)};
    const std::size_t step = std::max<std::size_t>(1, s.size() / 200);
    for (std::size_t i = 0; i < s.size(); i += (i < 3 || i + 4 > s.size()) ? 1 : step) {
      xs.push_back(s[i].x);
      xs.push_back(std::nextafter(s[i].x, lo - 100.0f));
      xs.push_back(std::nextafter(s[i].x, hi + 100.0f));
      if (i + 1 < s.size()) xs.push_back((s[i].x + s[i + 1].x) * 0.5f);
    }
    for (int k = 0; k <= 400; ++k) {
      xs.push_back(-10.0f + 0.05f * static_cast<float>(k));
      xs.push_back(lo + (hi - lo) * (static_cast<float>(k) / 400.0f));
    }
    for (const float x : xs) {
      const float got = f.map->EvaluateHorizonWorldY(x), want = expected(x);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want)) << "x " << x << ": " << got << " against " << want;
    }
  }
}

// Far enough below the horizon an object has grown whole wherever it stands, and above it not at
// all: its scale is then found without the horizon's height at its x. At heights around where the
// growth starts and ends at each x, and far away, on a background upright, moved and scaled, or
// mirrored, with linear growth and with a growth curve, the scale and the finished flag are the
// ones the height at x gives, to the bit.
TEST(OMapArea, ScaleFarFromTheHorizonIsTheOneItsHeightGives) {
  struct Case {
    const char* name;
    float bgY;
    float bgScaleY;
    bool curve;
  };
  for (const Case c : {Case{"upright", 0.0f, 1.0f, false}, Case{"moved and scaled", 2.0f, 0.75f, false},
                       Case{"mirrored", 1.0f, -1.25f, false}, Case{"curved growth", 0.0f, 1.0f, true}}) {
    SCOPED_TRACE(c.name);
    MapFixture f;
    HorizonData h;
    h.points = {{-9.0f, 2.0f}, {-7.5f, 4.0f}, {-1.0f, 3.0f}, {0.2f, 5.5f}, {6.0f, 1.0f}, {9.0f, 2.5f}};
    h.sampleCount = 37;
    if (c.curve) h.growCurve = engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    f.map->Horizon = h;
    f.map->BG->SetLocalPosition({0.0f, c.bgY, 0.0f});
    f.map->BG->SetLocalScale({1.0f, c.bgScaleY, 1.0f});
    f.map->SetHorizonDirty();
    EXPECT_EQ(BoundScaleMismatches(f, h.growDistance * std::fabs(c.bgScaleY)), 0);
  }
}

// The bound test's heights follow whatever they come from, within a frame and across frames: new
// samples, a background moved and told, a background moved for the next frame, too few points for
// a horizon, and points again. A bound left from before answers far from the horizon it should.
TEST(OMapArea, TheScaleFarFromTheHorizonFollowsItsChanges) {
  MapFixture f;
  HorizonData h;
  h.points = {{-9.0f, 2.0f}, {-1.0f, 3.0f}, {0.2f, 5.5f}, {9.0f, 2.5f}};
  f.map->Horizon = h;
  f.map->BG->SetLocalPosition({0.0f, 0.0f, 0.0f});
  f.map->BG->SetLocalScale({1.0f, 1.0f, 1.0f});
  f.map->SetHorizonDirty();
  EXPECT_EQ(BoundScaleMismatches(f, h.growDistance), 0);
  struct Change {
    const char* name;
    std::function<void(MapFixture&)> apply;
    float bgScaleY;
  };
  const Change changes[] = {
      {"samples far lower",
       [](MapFixture& m) {
         m.map->Horizon.points = {{-9.0f, -6.0f}, {0.0f, -5.0f}, {9.0f, -7.0f}};
         m.map->SetHorizonDirty();
       },
       1.0f},
      {"background moved and scaled, told",
       [](MapFixture& m) {
         m.map->BG->SetLocalPosition({0.0f, 7.0f, 0.0f});
         m.map->BG->SetLocalScale({1.0f, 0.5f, 1.0f});
         m.map->SetHorizonDirty();
       },
       0.5f},
      {"background moved for the next frame",
       [](MapFixture& m) {
         m.map->BG->SetLocalPosition({0.0f, -4.0f, 0.0f});
         m.Step();
       },
       0.5f},
      {"too few points",
       [](MapFixture& m) {
         m.map->Horizon.points = {{0.0f, 1.0f}};
         m.map->SetHorizonDirty();
       },
       0.5f},
      {"points again",
       [](MapFixture& m) {
         m.map->Horizon.points = {{-9.0f, 12.0f}, {9.0f, 14.0f}};
         m.map->SetHorizonDirty();
       },
       0.5f},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    c.apply(f);
    EXPECT_EQ(BoundScaleMismatches(f, h.growDistance * c.bgScaleY), 0);
  }
}
