/*
 * Checks how outlines are cut into convex pieces, first on hand-made shapes and then on thousands
 * of random ones. Each accepted outline is judged by two shared helpers: one checks that every
 * piece is a valid convex polygon, the other adds up the areas for comparison with the outline.
 * Rejected outlines must give their reason and leave the list of pieces empty. The random test
 * also loads accepted outlines into a physics world and runs queries on them.
 */
#include "engine/physics/polygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "engine/physics/world.h"

namespace engine::physics {
namespace {

// The areas are signed, so a clockwise piece would lower the sum instead of adding to it. A
// missing or doubled piece also shifts the total away from the outline's area.
float TotalArea(const std::vector<ConvexPiece>& pieces) {
  float area = 0;
  for (const ConvexPiece& p : pieces) area += SignedArea(std::span<const Vec2>(p.points.data(), p.count));
  return area;
}

// Every piece is what Box2D accepts: 3..8 points, counter-clockwise, strictly convex.
void ExpectValidPieces(const std::vector<ConvexPiece>& pieces) {
  for (const ConvexPiece& p : pieces) {
    ASSERT_GE(p.count, 3);
    ASSERT_LE(p.count, kMaxPiecePoints);
    for (int i = 0; i < p.count; ++i) {
      const Vec2 a = p.points[static_cast<size_t>(i)];
      const Vec2 b = p.points[static_cast<size_t>((i + 1) % p.count)];
      const Vec2 c = p.points[static_cast<size_t>((i + 2) % p.count)];
      // The cross product of two successive edges is positive only for a left turn. For (0,0),
      // (2,0), (2,2) it is 2 * 2 - 0 * 0 = 4; three points in line give 0 and fail. The remainder
      // operation above wraps the last corners round to the first.
      EXPECT_GT((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x), 0.0f);
    }
  }
}

TEST(PolygonDecompose, KeepsASmallConvexOutlineAsOnePieceInEitherWinding) {
  const std::vector<Vec2> square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  const std::vector<Vec2> clockwise = {{0, 2}, {2, 2}, {2, 0}, {0, 0}};
  for (const auto& path : {square, clockwise}) {
    std::vector<ConvexPiece> pieces;
    ASSERT_EQ(DecomposePath(path, pieces), PolygonStatus::Ok);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].count, 4);
    EXPECT_NEAR(TotalArea(pieces), 4.0f, 1e-5f);
    ExpectValidPieces(pieces);
  }
}

TEST(PolygonDecompose, CutsConcaveAndLargeOutlinesIntoConvexPiecesOfTheSameArea) {
  // The corner at (1,1) turns inward, so one convex piece cannot cover the shape. Its area is 3 +
  // 2 = 5.
  const std::vector<Vec2> lShape = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
  // Convex already, but 16 corners are more than one piece may hold, so it has to be cut as well.
  std::vector<Vec2> circle16;
  for (int i = 0; i < 16; ++i) {
    const float a = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / 16.0f;
    circle16.push_back({std::cos(a), std::sin(a)});
  }
  std::vector<Vec2> star;
  for (int i = 0; i < 10; ++i) {
    const float a = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / 10.0f;
    // Alternating radii make every second corner point inward.
    const float r = i % 2 == 0 ? 2.0f : 0.8f;
    star.push_back({r * std::cos(a), r * std::sin(a)});
  }
  for (const auto& path : {lShape, circle16, star}) {
    std::vector<ConvexPiece> pieces;
    ASSERT_EQ(DecomposePath(path, pieces), PolygonStatus::Ok);
    EXPECT_GE(pieces.size(), 2u);
    ExpectValidPieces(pieces);
    EXPECT_NEAR(TotalArea(pieces), std::fabs(SignedArea(path)), 1e-4f);
  }
}

TEST(PolygonDecompose, DropsRepeatedAndCollinearPointsBeforeJudging) {
  // A square with a repeated corner and a point in the middle of an edge is still a square.
  const std::vector<Vec2> path = {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}};
  std::vector<ConvexPiece> pieces;
  ASSERT_EQ(DecomposePath(path, pieces), PolygonStatus::Ok);
  ASSERT_EQ(pieces.size(), 1u);
  // Six points go in; the repeated (0,0) and the midpoint (1,0) are dropped, which leaves four.
  EXPECT_EQ(pieces[0].count, 4);
}

TEST(PolygonDecompose, RejectsBadOutlinesWithTheirReasonAndAddsNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::vector<Vec2> path;
    PolygonStatus expected;
  };
  // One point over the limit, set evenly on a circle so that the count is the only thing wrong
  // with it.
  std::vector<Vec2> tooMany(kMaxPathPoints + 1);
  for (size_t i = 0; i < tooMany.size(); ++i) {
    const float a = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / static_cast<float>(tooMany.size());
    tooMany[i] = {std::cos(a), std::sin(a)};
  }
  // Degenerate covers more than zero area: the sliver has an area of 0.01 but is only 0.002 high.
  // In the bow tie two edges cross at (0.5, 0.5), while in the next case the corner (1,0) merely
  // lies on the first edge.
  const std::vector<Case> cases = {
      {"empty", {}, PolygonStatus::TooFewPoints},
      {"two points", {{0, 0}, {1, 0}}, PolygonStatus::TooFewPoints},
      {"three on a line", {{0, 0}, {1, 0}, {2, 0}}, PolygonStatus::Degenerate},
      {"one point thrice", {{1, 1}, {1, 1}, {1, 1}}, PolygonStatus::Degenerate},
      {"quad folded flat", {{0, 0}, {1, 0}, {1, 0}, {0, 0}}, PolygonStatus::Degenerate},
      {"tiny triangle", {{0, 0}, {0.005f, 0}, {0, 0.005f}}, PolygonStatus::Degenerate},
      {"sliver", {{0, 0}, {10, 0}, {10, 0.002f}}, PolygonStatus::Degenerate},
      {"not a number", {{0, 0}, {1, 0}, {nan, 1}}, PolygonStatus::NotFinite},
      {"infinite", {{0, 0}, {inf, 0}, {0, 1}}, PolygonStatus::NotFinite},
      {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, PolygonStatus::SelfIntersecting},
      {"touching itself", {{0, 0}, {2, 0}, {2, 2}, {1, 0}, {0, 2}}, PolygonStatus::SelfIntersecting},
      {"too many points", tooMany, PolygonStatus::TooManyPoints},
  };
  for (const Case& c : cases) {
    std::vector<ConvexPiece> pieces;
    EXPECT_EQ(DecomposePath(c.path, pieces), c.expected) << c.what;
    EXPECT_TRUE(pieces.empty()) << c.what;
  }
}

// Random outlines of every sort (clouds that cross themselves, stars, repeated and collinear
// points, tiny and huge ones): whatever the verdict, nothing aborts, accepted outlines give only
// pieces Box2D accepts, covering the outline's area, and a world answers queries on them.
TEST(PolygonDecompose, RandomOutlinesNeverGiveInvalidPieces) {
  std::mt19937 gen(20241230u);
  auto uniform = [&](float lo, float hi) {
    // Scales the generator's 32-bit output by 2^32 in double precision. Standard distributions may
    // differ between libraries, while this keeps the same sequence for the fixed seed.
    return lo + (hi - lo) * static_cast<float>(static_cast<double>(gen()) / 4294967296.0);
  };
  World world;
  ShapeDef def;
  def.kind = ShapeKind::Polygon;
  // One shape serves all rounds, so each accepted outline also replaces the pieces of the one
  // before.
  const ShapeId shape = world.CreateShape(def);
  world.SetPathCount(shape, 1);
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    const int n = 3 + static_cast<int>(gen() % 18);
    // The first match wins: round 11 is huge, but round 77, divisible by both 7 and 11, is tiny.
    const float scale = round % 7 == 0 ? 1e-3f : (round % 11 == 0 ? 1e4f : 1.0f);
    std::vector<Vec2> path;
    const bool star = round % 2 == 0;
    for (int i = 0; i < n; ++i) {
      if (star) {
        // The random part stays below one full step, so the angles keep rising and the corners go
        // round the origin in order.
        const float a = (static_cast<float>(i) + uniform(0.0f, 0.9f)) * 2.0f * std::numbers::pi_v<float> / static_cast<float>(n);
        const float r = uniform(0.1f, 1.0f) * scale;
        path.push_back({r * std::cos(a), r * std::sin(a)});
      } else {
        path.push_back({uniform(-1, 1) * scale, uniform(-1, 1) * scale});
      }
      if (gen() % 8 == 0) path.push_back(path.back());  // a repeated point
      if (gen() % 8 == 0 && path.size() >= 2) {         // a point on the last edge
        const Vec2 a = path[path.size() - 2];
        const Vec2 b = path.back();
        // Goes in before the last point. If that point was just repeated, both ends are equal and
        // this adds a third copy.
        path.insert(path.end() - 1, (a + b) * 0.5f);
      }
    }
    // Each step can add up to three points, so 20 steps can give 60. Cutting the list keeps the
    // count from being the reason for a rejection.
    if (path.size() > static_cast<size_t>(kMaxPathPoints)) path.resize(static_cast<size_t>(kMaxPathPoints));
    std::vector<ConvexPiece> pieces;
    const PolygonStatus status = DecomposePath(path, pieces);
    if (status != PolygonStatus::Ok) {
      EXPECT_TRUE(pieces.empty());
      continue;
    }
    ++accepted;
    ExpectValidPieces(pieces);
    const float area = std::fabs(SignedArea(path));
    // The relative part allows for rounding on huge outlines; the fixed part takes over for tiny
    // ones, whose area is only a few millionths.
    EXPECT_NEAR(TotalArea(pieces), area, area * 0.01f + 1e-3f) << "round " << round;
    // The world must reach the same verdict as the direct call.
    ASSERT_EQ(world.SetPath(shape, 0, path), PolygonStatus::Ok);
    const ContactFilter all;
    // The results of these queries are not compared with anything; the calls only have to come
    // back without an abort.
    world.OverlapCircle({0, 0}, 0.5f * scale, all);
    world.RayCast({-2 * scale, 0.1f * scale}, {1, 0}, 4 * scale, all);
    world.OverlapBox({{0, 0}, {scale, scale * 0.3f}, 30}, all);
    EXPECT_TRUE(world.ClosestPoint(shape, {3 * scale, 0}).has_value());
  }
  // Without this check, a decomposition that rejected every outline would pass the loop above.
  EXPECT_GT(accepted, 1000) << "enough outlines pass to test the pieces";
  EXPECT_TRUE(world.Validate());
}

TEST(PolygonStatusNames, PrintAndParseCaseInsensitively) {
  EXPECT_EQ(ToString(PolygonStatus::SelfIntersecting), "SelfIntersecting");
  EXPECT_EQ(ParsePolygonStatus("degenerate"), PolygonStatus::Degenerate);
  EXPECT_EQ(ParsePolygonStatus("nope"), std::nullopt);
}

}  // namespace
}  // namespace engine::physics
