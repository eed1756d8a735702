#include "engine/physics/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace engine::physics {
namespace {

ShapeDef Box(Vec2 position, Vec2 size, int layer = 0) {
  ShapeDef def;
  def.kind = ShapeKind::Box;
  def.size = size;
  def.layer = layer;
  def.transform.position = position;
  return def;
}

ShapeDef Circle(Vec2 position, float radius, int layer = 0) {
  ShapeDef def;
  def.kind = ShapeKind::Circle;
  def.radius = radius;
  def.layer = layer;
  def.transform.position = position;
  return def;
}

const ContactFilter kAll{};

// The smallest scene: one box, one circle, and the questions the battle asks most.
TEST(PhysicsWorld, HelloWorld) {
  World world;
  int boxOwner = 0;
  int circleOwner = 0;
  ShapeDef boxDef = Box({0, 0}, {2, 1});
  boxDef.userData = &boxOwner;
  ShapeDef circleDef = Circle({5, 0}, 0.5f);
  circleDef.userData = &circleOwner;
  const ShapeId box = world.CreateShape(boxDef);
  const ShapeId circle = world.CreateShape(circleDef);

  // A point inside the box finds the box, and the box leads back to its owner.
  const std::vector<ShapeId> atPoint = world.OverlapPoint({0.9f, 0.4f}, kAll);
  ASSERT_EQ(atPoint.size(), 1u);
  EXPECT_EQ(atPoint[0], box);
  EXPECT_EQ(world.GetUserData(atPoint[0]), &boxOwner);

  // A circle reaching both finds both, in creation order.
  EXPECT_EQ(world.OverlapCircle({2.5f, 0}, 2.1f, kAll), (std::vector<ShapeId>{box, circle}));

  // A ray along x meets the box first, then the circle.
  const std::vector<RayHit> hits = world.RayCast({-5, 0}, {1, 0}, 20, kAll);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].shape, box);
  EXPECT_NEAR(hits[0].distance, 4.0f, 1e-5f);
  EXPECT_NEAR(hits[0].point.x, -1.0f, 1e-5f);
  EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-5f);
  EXPECT_EQ(hits[1].shape, circle);
  EXPECT_EQ(hits[1].userData, &circleOwner);
  EXPECT_NEAR(hits[1].distance, 9.5f, 1e-4f);
}

TEST(PhysicsWorld, FiltersByLayerMaskTriggerFlagAndEnabledFlag) {
  World world;
  const int object = world.Layers().IndexOf("Object");
  const ShapeId onDefault = world.CreateShape(Circle({0, 0}, 1, 0));
  const ShapeId onObject = world.CreateShape(Circle({0, 0}, 1, object));
  ShapeDef triggerDef = Circle({0, 0}, 1, object);
  triggerDef.trigger = true;
  const ShapeId trigger = world.CreateShape(triggerDef);
  ShapeDef disabledDef = Circle({0, 0}, 1, object);
  disabledDef.enabled = false;
  const ShapeId disabled = world.CreateShape(disabledDef);

  const ContactFilter objects{world.Layers().Mask({"Object"}), true};
  const ContactFilter solidObjects{world.Layers().Mask({"Object"}), false};
  EXPECT_EQ(world.OverlapPoint({0, 0}, kAll), (std::vector<ShapeId>{onDefault, onObject, trigger}));
  EXPECT_EQ(world.OverlapPoint({0, 0}, objects), (std::vector<ShapeId>{onObject, trigger}));
  EXPECT_EQ(world.OverlapPoint({0, 0}, solidObjects), (std::vector<ShapeId>{onObject}));
  EXPECT_TRUE(world.OverlapPoint({0, 0}, ContactFilter{0, true}).empty());
  EXPECT_EQ(world.RayCast({-3, 0}, {1, 0}, 10, solidObjects).size(), 1u);

  // Switching shapes on and off takes them in and out of queries; so does a layer change.
  world.SetEnabled(disabled, true);
  world.SetEnabled(onObject, false);
  EXPECT_EQ(world.OverlapPoint({0, 0}, solidObjects), (std::vector<ShapeId>{disabled}));
  ASSERT_TRUE(world.SetLayer(disabled, 0));
  EXPECT_TRUE(world.OverlapPoint({0, 0}, solidObjects).empty());
  EXPECT_FALSE(world.SetLayer(disabled, 32));
  EXPECT_EQ(world.GetLayer(disabled), 0);
  world.SetTrigger(onDefault, true);
  EXPECT_EQ(world.OverlapPoint({0, 0}, ContactFilter{kAllLayers, false}), (std::vector<ShapeId>{disabled}));

  // A disabled shape finds nothing itself either.
  EXPECT_TRUE(world.OverlapShape(onObject, kAll).empty());
}

// Each layer has its own broad phase: a shape changing layers, also with a move still pending or
// while switched off, is found on its new layer only, and queries over several layers keep the
// slot-index order and tie-breaks across layers.
TEST(PhysicsWorld, LayerChangesAndQueriesOverSeveralLayers) {
  World world;
  const ContactFilter layer1{1u << 1, true};
  const ContactFilter layer3{1u << 3, true};
  const ContactFilter layers1And5{(1u << 1) | (1u << 5), true};

  const ShapeId mover = world.CreateShape(Circle({0, 0}, 1, 1));
  ASSERT_EQ(world.OverlapPoint({0, 0}, layer1), (std::vector<ShapeId>{mover}));
  world.SetTransform(mover, Transform{{10, 0}, 0, {1, 1}});
  ASSERT_TRUE(world.SetLayer(mover, 3));
  EXPECT_TRUE(world.OverlapPoint({0, 0}, layer1).empty());
  EXPECT_TRUE(world.OverlapPoint({10, 0}, layer1).empty());
  EXPECT_TRUE(world.OverlapPoint({0, 0}, layer3).empty()) << "the pending move was taken in";
  EXPECT_EQ(world.OverlapPoint({10, 0}, layer3), (std::vector<ShapeId>{mover}));
  EXPECT_EQ(world.RayCastClosest({5, 0}, {1, 0}, 10, layer3)->shape, mover);
  EXPECT_EQ(world.Nearest({5, 0}, 10, layer3)->shape, mover);
  EXPECT_FALSE(world.Nearest({5, 0}, 10, layer1).has_value());
  EXPECT_TRUE(world.SetLayer(mover, 3)) << "the same layer again changes nothing";
  EXPECT_TRUE(world.Validate());

  world.SetEnabled(mover, false);
  ASSERT_TRUE(world.SetLayer(mover, 1));
  EXPECT_TRUE(world.OverlapPoint({10, 0}, kAll).empty());
  world.SetEnabled(mover, true);
  EXPECT_EQ(world.OverlapPoint({10, 0}, layer1), (std::vector<ShapeId>{mover}));
  EXPECT_TRUE(world.OverlapPoint({10, 0}, layer3).empty());
  EXPECT_TRUE(world.Validate());

  // Equal shapes on two layers, the lower slot on the higher layer: every tie goes to it.
  const ShapeId high = world.CreateShape(Box({20, 0}, {2, 2}, 5));
  const ShapeId low = world.CreateShape(Box({20, 0}, {2, 2}, 1));
  EXPECT_EQ(world.OverlapPoint({20, 0}, layers1And5), (std::vector<ShapeId>{high, low}));
  const std::vector<RayHit> hits = world.RayCast({15, 0}, {1, 0}, 10, layers1And5);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].shape, high);
  EXPECT_EQ(hits[1].shape, low);
  EXPECT_EQ(world.RayCastClosest({15, 0}, {1, 0}, 10, layers1And5)->shape, high);
  EXPECT_EQ(world.RayCastClosest({20, 0}, {1, 0}, 10, layers1And5)->shape, high) << "from inside";
  EXPECT_EQ(world.Nearest({17, 0}, 10, layers1And5)->shape, high);
  EXPECT_EQ(world.OverlapShape(low, layers1And5), (std::vector<ShapeId>{high}));

  // A destroyed shape leaves its layer's tree; the slot reused on another layer works there.
  world.DestroyShape(high);
  EXPECT_EQ(world.OverlapPoint({20, 0}, layers1And5), (std::vector<ShapeId>{low}));
  const ShapeId reused = world.CreateShape(Box({20, 0}, {2, 2}, 3));
  EXPECT_EQ(world.OverlapPoint({20, 0}, kAll), (std::vector<ShapeId>{reused, low}));
  EXPECT_TRUE(world.OverlapPoint({20, 0}, ContactFilter{1u << 5, true}).empty());
  EXPECT_TRUE(world.Validate());
}

// A layer's tree is brought up to date only by queries that read the layer: changes on a layer
// nobody asks about wait, yet the shape's own geometry, slot reuse and layer changes stay exact.
TEST(PhysicsWorld, ChangesOnUnreadLayersWaitWithoutLosingShapes) {
  World world;
  const ContactFilter objects{1u << 8, true};
  const ShapeId enemy = world.CreateShape(Circle({5, 0}, 1, 8));
  const ShapeId shot = world.CreateShape(Circle({0, 0}, 0.25f, 0));
  // The shot flies onto the enemy while only the enemy's layer is read.
  for (int frame = 0; frame < 20; ++frame) {
    world.SetTransform(shot, Transform{{0.25f * static_cast<float>(frame + 1), 0}, 0, {1, 1}});
    EXPECT_TRUE(world.OverlapPoint({-5, 0}, objects).empty());
  }
  EXPECT_NEAR(world.GetBounds(shot).Center().x, 5.0f, 1e-4f) << "its own bounds are current";
  EXPECT_EQ(world.OverlapShape(shot, objects), (std::vector<ShapeId>{enemy}));
  EXPECT_TRUE(world.TestOverlap(shot, enemy));
  EXPECT_EQ(world.OverlapPoint({5, 0}, kAll), (std::vector<ShapeId>{enemy, shot})) << "read at last, at its new place";
  EXPECT_TRUE(world.OverlapPoint({0, 0}, kAll).empty());

  // A slot freed while its change waited on an unread layer, reused on a read layer: found there.
  world.SetTransform(shot, Transform{{9, 0}, 0, {1, 1}});
  world.DestroyShape(shot);
  const ShapeId second = world.CreateShape(Circle({-3, 0}, 0.5f, 8));
  ASSERT_EQ(second.index, shot.index);
  EXPECT_EQ(world.OverlapPoint({-3, 0}, objects), (std::vector<ShapeId>{second}));

  // A shape changing layers while its move waits is found where it now stands, on its new layer.
  const ShapeId mover = world.CreateShape(Circle({20, 0}, 0.5f, 0));
  world.SetTransform(mover, Transform{{30, 0}, 0, {1, 1}});
  ASSERT_TRUE(world.SetLayer(mover, 8));
  EXPECT_EQ(world.OverlapPoint({30, 0}, objects), (std::vector<ShapeId>{mover}));
  world.SetTransform(mover, Transform{{40, 0}, 0, {1, 1}});
  ASSERT_TRUE(world.SetLayer(mover, 0));
  ASSERT_TRUE(world.SetLayer(mover, 8));
  EXPECT_EQ(world.OverlapPoint({40, 0}, objects), (std::vector<ShapeId>{mover}));
  EXPECT_TRUE(world.OverlapPoint({30, 0}, kAll).empty());
  EXPECT_TRUE(world.Validate());
}

TEST(PhysicsWorld, MovedShapesAreFoundWhereTheyNowStand) {
  World world;
  std::vector<ShapeId> shapes;
  for (int i = 0; i < 50; ++i) shapes.push_back(world.CreateShape(Box({static_cast<float>(i) * 3, 0}, {1, 1})));
  std::vector<ShapeId> found;
  ASSERT_EQ(world.OverlapPoint({30, 0}, kAll, found), 1);
  EXPECT_EQ(found[0], shapes[10]);

  // Small steps stay inside the fattened bounds, big jumps leave them: both must be seen.
  for (int frame = 0; frame < 30; ++frame) {
    for (int i = 0; i < 50; ++i) {
      Transform t = world.GetTransform(shapes[static_cast<size_t>(i)]);
      t.position.y += (i % 2 == 0) ? 0.02f : 1.5f;
      world.SetTransform(shapes[static_cast<size_t>(i)], t);
    }
  }
  EXPECT_EQ(world.OverlapPoint({30, 0}, kAll, found), 0) << "nothing is left at the old place";
  ASSERT_EQ(world.OverlapPoint({30, 0.6f}, kAll, found), 1);
  EXPECT_EQ(found[0], shapes[10]);
  ASSERT_EQ(world.OverlapPoint({33, 45}, kAll, found), 1);
  EXPECT_EQ(found[0], shapes[11]);
  EXPECT_NEAR(world.GetBounds(shapes[11]).Center().y, 45.0f, 1e-3f);
  EXPECT_TRUE(world.Validate());
}

// An owner sets its shape's transform several times a frame, and something may read the shape
// between two of them: its own bounds, a query of its layer, or a change of layer. Whatever came
// between, the shape is read and found where the last transform put it, and nowhere else.
TEST(PhysicsWorld, ShapeMovedSeveralTimesInAFrameIsFoundWhereItsLastMoveLeftIt) {
  enum class Between { Nothing, OwnBounds, QueryOfItsLayer, NewLayer, SameMoveTwice };
  struct Case {
    const char* name;
    Between between;
  };
  const Case cases[] = {
      {"moves only", Between::Nothing},
      {"its bounds read between", Between::OwnBounds},
      {"its layer queried between", Between::QueryOfItsLayer},
      {"moved to another layer between", Between::NewLayer},
      {"the same move given twice, then another", Between::SameMoveTwice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    const ShapeId other = world.CreateShape(Box({100, 0}, {1, 1}, 2));
    const ShapeId mover = world.CreateShape(Box({0, 0}, {1, 1}));
    std::vector<ShapeId> found;
    ASSERT_EQ(world.OverlapPoint({0, 0}, kAll, found), 1) << "both layers are read once, as a frame starts";
    world.SetTransform(mover, {{10, 0}, 0, {1, 1}});
    switch (c.between) {
      case Between::Nothing:
        break;
      case Between::OwnBounds:
        EXPECT_NEAR(world.GetBounds(mover).Center().x, 10.0f, 1e-5f);
        break;
      case Between::QueryOfItsLayer:
        EXPECT_EQ(world.OverlapPoint({10, 0}, kAll, found), 1);
        break;
      case Between::NewLayer:
        ASSERT_TRUE(world.SetLayer(mover, 2));
        break;
      case Between::SameMoveTwice:
        world.SetTransform(mover, {{10, 0}, 0, {1, 1}});
        break;
    }
    world.SetTransform(mover, {{20, 0}, 0, {1, 1}});
    world.SetTransform(mover, {{30, 0}, 0, {2, 1}});
    EXPECT_NEAR(world.GetBounds(mover).Center().x, 30.0f, 1e-5f);
    EXPECT_NEAR(world.GetBounds(mover).Extents().x, 1.0f, 1e-5f) << "and scaled as the last move says";
    for (const float x : {0.0f, 10.0f, 20.0f}) {
      EXPECT_EQ(world.OverlapPoint({x, 0}, kAll, found), 0) << "nothing left at x " << x;
    }
    ASSERT_EQ(world.OverlapPoint({30.9f, 0}, kAll, found), 1);
    EXPECT_EQ(found[0], mover);
    EXPECT_EQ(world.OverlapPath({25, 0}, {35, 0}, {0.2f, 0.2f}, {}, kAll, found), 1);
    EXPECT_EQ(found[0], mover);
    EXPECT_TRUE(world.IsValid(other));
    EXPECT_TRUE(world.Validate());
  }
}

// Corners of a box in double precision, and the signed gap between two convex outlines: the
// largest separation along any edge's normal (positive: apart by at least that much; negative:
// overlapping).
using Corners = std::array<std::array<double, 2>, 4>;

Corners TurnedCorners(double cx, double cy, double w, double h, double c, double s) {
  Corners out;
  const double local[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
  for (size_t i = 0; i < 4; ++i) {
    out[i] = {cx + c * local[i][0] - s * local[i][1], cy + s * local[i][0] + c * local[i][1]};
  }
  return out;
}

double SignedGap(const Corners& a, const Corners& b) {
  double gap = -std::numeric_limits<double>::infinity();
  for (const Corners* edges : {&a, &b}) {
    for (size_t i = 0; i < 4; ++i) {
      const auto& p = (*edges)[i];
      const auto& q = (*edges)[(i + 1) % 4];
      const double nx = q[1] - p[1], ny = p[0] - q[0];
      const double length = std::hypot(nx, ny);
      if (length == 0) continue;
      double aLow = INFINITY, aHigh = -INFINITY, bLow = INFINITY, bHigh = -INFINITY;
      for (size_t k = 0; k < 4; ++k) {
        const double pa = (a[k][0] * nx + a[k][1] * ny) / length;
        const double pb = (b[k][0] * nx + b[k][1] * ny) / length;
        aLow = std::min(aLow, pa), aHigh = std::max(aHigh, pa);
        bLow = std::min(bLow, pb), bHigh = std::max(bHigh, pb);
      }
      gap = std::max(gap, std::max(bLow - aHigh, aLow - bHigh));
    }
  }
  return gap;
}

// The battle's enemies stand upright (not turned, some mirrored), as boxes and as four-point
// outlines, while shots sweep paths at every angle: every turned box, every swept path and every
// upright query box meets exactly the upright shapes an exact test of the corners in double
// precision says it meets, except within 1e-4 m of touching, where float rounding decides.
TEST(PhysicsWorld, UprightShapesMeetTurnedBoxesAndPathsWhereTheirCornersSay) {
  std::mt19937 rng(90001);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  World world;
  struct Upright {
    ShapeId id;
    Corners corners;
  };
  std::vector<Upright> uprights;
  for (int i = 0; i < 160; ++i) {
    const Vec2 at{static_cast<float>(uniform(0, 30)), static_cast<float>(uniform(0, 30))};
    const Vec2 size{static_cast<float>(uniform(0.3, 3)), static_cast<float>(uniform(0.3, 3))};
    const Vec2 scale{i % 3 == 1 ? -1.0f : 1.0f, i % 5 == 2 ? -1.0f : 1.0f};
    ShapeDef def = Box(at, size);
    if (i % 4 == 3) {
      def.kind = ShapeKind::Polygon;
      def.paths = {{{-size.x / 2, -size.y / 2}, {size.x / 2, -size.y / 2}, {size.x / 2, size.y / 2},
                    {-size.x / 2, size.y / 2}}};
    }
    def.transform.scale = scale;
    uprights.push_back({world.CreateShape(def), TurnedCorners(at.x, at.y, size.x, size.y, 1, 0)});
  }
  int compared = 0;
  std::vector<ShapeId> found;
  for (int query = 0; query < 600; ++query) {
    const double angles[] = {uniform(0, 360), 0, 90, 180, 45, uniform(-1e-3, 1e-3)};
    const double angle = angles[query % 6];
    const Vec2 center{static_cast<float>(uniform(-2, 32)), static_cast<float>(uniform(-2, 32))};
    const Vec2 size{static_cast<float>(uniform(0.1, 2)), static_cast<float>(uniform(0.2, 9))};
    std::optional<OrientedBox> box = OrientedBox{center, size, static_cast<float>(angle)};
    const bool swept = query % 2 == 1;
    if (swept) {
      const double heading = angle * std::numbers::pi / 180;
      const Vec2 end{center.x + static_cast<float>(size.y * std::cos(heading)),
                     center.y + static_cast<float>(size.y * std::sin(heading))};
      const Vec2 body{size.x, 0.5f};
      box = OrientedBox::AlongPath(center, end, body);
      ASSERT_TRUE(box.has_value());
      world.OverlapPath(center, end, body, {}, kAll, found);
    } else {
      world.OverlapBox(*box, kAll, found);
    }
    const double rad = box->rotation * std::numbers::pi / 180;
    const bool turnGiven = box->turn.x != 0 || box->turn.y != 0;
    const Corners queried = TurnedCorners(box->center.x, box->center.y, box->size.x, box->size.y,
                                          turnGiven ? box->turn.x : std::cos(rad), turnGiven ? box->turn.y : std::sin(rad));
    for (const Upright& u : uprights) {
      const double gap = SignedGap(queried, u.corners);
      if (std::fabs(gap) < 1e-4) continue;
      ++compared;
      const bool reported = std::find(found.begin(), found.end(), u.id) != found.end();
      ASSERT_EQ(reported, gap < 0) << (swept ? "path " : "box ") << query << " at angle " << angle << ", gap " << gap;
    }
  }
  EXPECT_GT(compared, 600 * 150);
}

// A box's own corners are laid out when its size or offset is set: a slot taken over by a box of
// another size and offset, and a size that is not a number, are seen at once.
TEST(PhysicsWorld, ABoxInAReusedSlotHasItsOwnSizeAndOffset) {
  World world;
  const ShapeId first = world.CreateShape(Box({0, 0}, {1, 1}));
  std::vector<ShapeId> found;
  ASSERT_EQ(world.OverlapPoint({0.4f, 0.4f}, kAll, found), 1);
  world.DestroyShape(first);
  ShapeDef def = Box({0, 0}, {4, 2});
  def.offset = {1, 0};
  const ShapeId second = world.CreateShape(def);
  ASSERT_EQ(second.index, first.index) << "the slot is reused";
  ASSERT_EQ(world.OverlapPoint({2.9f, 0.9f}, kAll, found), 1);
  EXPECT_EQ(found[0], second);
  EXPECT_EQ(world.OverlapPoint({-1.1f, 0}, kAll, found), 0) << "the offset moved it right";
  EXPECT_TRUE(world.SetSize(second, {std::numeric_limits<float>::quiet_NaN(), 1}));
  EXPECT_EQ(world.OverlapPoint({1, 0}, kAll, found), 0);
  EXPECT_TRUE(world.GetBounds(second).IsEmpty());
  EXPECT_TRUE(world.SetSize(second, {2, 2}));
  world.SetOffset(second, {-1, 0});
  EXPECT_EQ(world.OverlapPoint({-1.9f, 0.9f}, kAll, found), 1);
  EXPECT_EQ(world.OverlapPoint({0.1f, 0}, kAll, found), 0);
  EXPECT_TRUE(world.Validate());
}

// Every kind losing its geometry in each way it can, with its own bounds read or not before the
// next query (reading them rebuilds the shape without touching the broad phase): no query finds
// it where it stood, and given its geometry back it is found there again.
TEST(PhysicsWorld, AShapeThatLosesItsGeometryIsFoundByNoQueryUntilItGetsItBack) {
  ShapeDef capsule;
  capsule.kind = ShapeKind::Capsule;
  capsule.size = {1, 2};
  ShapeDef square;  // a polygon of one convex piece
  square.kind = ShapeKind::Polygon;
  square.paths = {{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
  ShapeDef cornerBox = Box({0, 0}, {1, 1});  // two of its sides on the owner's axes
  cornerBox.offset = {0.5f, 0.5f};
  // Where the owner stands again after a move that took the geometry away.
  const auto home = [](World& w, ShapeId s) { w.SetTransform(s, {{0, 0}, 0, {1, 1}}); };
  struct Case {
    const char* name;
    ShapeDef def;
    void (*lose)(World&, ShapeId);
    void (*restore)(World&, ShapeId);
  };
  const Case cases[] = {
      {"box without width", Box({0, 0}, {1, 1}), [](World& w, ShapeId s) { w.SetSize(s, {0, 1}); },
       [](World& w, ShapeId s) { w.SetSize(s, {1, 1}); }},
      {"box of NaN height", Box({0, 0}, {1, 1}),
       [](World& w, ShapeId s) { w.SetSize(s, {1, std::numeric_limits<float>::quiet_NaN()}); },
       [](World& w, ShapeId s) { w.SetSize(s, {1, 1}); }},
      {"box scaled flat", Box({0, 0}, {1, 1}), [](World& w, ShapeId s) { w.SetTransform(s, {{0, 0}, 0, {1, 0}}); },
       [](World& w, ShapeId s) { w.SetTransform(s, {{0, 0}, 0, {1, 1}}); }},
      {"box scaled flat sideways, turned", Box({0, 0}, {1, 1}),
       [](World& w, ShapeId s) { w.SetTransform(s, {{0, 0}, 30, {0, 1}}); }, home},
      {"box scaled by minus zero, mirrored", Box({0, 0}, {1, 1}),
       [](World& w, ShapeId s) { w.SetTransform(s, {{0, 0}, 0, {-1, -0.0f}}); }, home},
      {"box moved to NaN", Box({0, 0}, {1, 1}),
       [](World& w, ShapeId s) { w.SetTransform(s, {{std::numeric_limits<float>::quiet_NaN(), 0}, 0, {1, 1}}); },
       [](World& w, ShapeId s) { w.SetTransform(s, {{0, 0}, 0, {1, 1}}); }},
      {"circle of radius 0", Circle({0, 0}, 0.5f), [](World& w, ShapeId s) { w.SetRadius(s, 0); },
       [](World& w, ShapeId s) { w.SetRadius(s, 0.5f); }},
      {"capsule without width", capsule, [](World& w, ShapeId s) { w.SetSize(s, {0, 2}); },
       [](World& w, ShapeId s) { w.SetSize(s, {1, 2}); }},
      {"one-piece polygon scaled flat", square, [](World& w, ShapeId s) { w.SetTransform(s, {{0, 0}, 0, {1, 0}}); },
       [](World& w, ShapeId s) { w.SetTransform(s, {{0, 0}, 0, {1, 1}}); }},
      // Owners standing, turning or scaling by numbers that are not finite, each kind.
      {"box turned by NaN", Box({0, 0}, {1, 1}),
       [](World& w, ShapeId s) { w.SetTransform(s, {{0, 0}, std::numeric_limits<float>::quiet_NaN(), {1, 1}}); }, home},
      {"box scaled without end", Box({0, 0}, {1, 1}),
       [](World& w, ShapeId s) { w.SetTransform(s, {{0, 0}, 0, {std::numeric_limits<float>::infinity(), 1}}); }, home},
      {"box on its axes scaled without end", cornerBox,
       [](World& w, ShapeId s) { w.SetTransform(s, {{0, 0}, 0, {1, std::numeric_limits<float>::infinity()}}); }, home},
      {"box offset without end", Box({0, 0}, {1, 1}),
       [](World& w, ShapeId s) { w.SetOffset(s, {std::numeric_limits<float>::infinity(), 0}); },
       [](World& w, ShapeId s) { w.SetOffset(s, {0, 0}); }},
      {"circle moved without end", Circle({0, 0}, 0.5f),
       [](World& w, ShapeId s) { w.SetTransform(s, {{std::numeric_limits<float>::infinity(), 0}, 0, {1, 1}}); }, home},
      {"circle scaled by NaN on one axis", Circle({0, 0}, 0.5f),
       [](World& w, ShapeId s) { w.SetTransform(s, {{0, 0}, 0, {1, std::numeric_limits<float>::quiet_NaN()}}); }, home},
      {"circle turned without end", Circle({0, 0}, 0.5f),
       [](World& w, ShapeId s) { w.SetTransform(s, {{0, 0}, std::numeric_limits<float>::infinity(), {1, 1}}); }, home},
      {"circle offset by NaN", Circle({0, 0}, 0.5f),
       [](World& w, ShapeId s) { w.SetOffset(s, {0, std::numeric_limits<float>::quiet_NaN()}); },
       [](World& w, ShapeId s) { w.SetOffset(s, {0, 0}); }},
      {"capsule moved to NaN", capsule,
       [](World& w, ShapeId s) { w.SetTransform(s, {{0, std::numeric_limits<float>::quiet_NaN()}, 0, {1, 1}}); }, home},
      {"capsule turned without end", capsule,
       [](World& w, ShapeId s) { w.SetTransform(s, {{0, 0}, -std::numeric_limits<float>::infinity(), {1, 1}}); }, home},
      {"polygon scaled without end, mirrored", square,
       [](World& w, ShapeId s) { w.SetTransform(s, {{0, 0}, 0, {-std::numeric_limits<float>::infinity(), 1}}); }, home},
      {"polygon turned by NaN", square,
       [](World& w, ShapeId s) { w.SetTransform(s, {{0, 0}, std::numeric_limits<float>::quiet_NaN(), {1, 1}}); }, home},
  };
  const ContactFilter ground{1u << 0};
  for (const Case& c : cases) {
    for (const bool readBounds : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (readBounds ? ", its bounds read" : ""));
      World world;
      const ShapeId far = world.CreateShape(Box({40, 0}, {1, 1}));
      const ShapeId probe = world.CreateShape(Box({0, 0}, {2, 2}, 1));  // on another layer, over it
      const ShapeId shape = world.CreateShape(c.def);
      std::vector<ShapeId> found;
      ASSERT_EQ(world.OverlapPoint({0.1f, 0.1f}, ground, found), 1);
      ASSERT_EQ(found[0], shape);
      ASSERT_EQ(world.OverlapShape(probe, ground, found), 1);
      c.lose(world, shape);
      if (readBounds) {
        EXPECT_TRUE(world.GetBounds(shape).IsEmpty());
      }
      EXPECT_EQ(world.OverlapPoint({0.1f, 0.1f}, ground, found), 0);
      EXPECT_EQ(world.OverlapCircle({0, 0}, 0.3f, ground, found), 0);
      EXPECT_EQ(world.OverlapBox({{0, 0}, {0.6f, 0.6f}, 30}, ground, found), 0);
      EXPECT_EQ(world.OverlapPath({-2, 0}, {2, 0}, {0.2f, 0.2f}, {}, ground, found), 0);
      EXPECT_EQ(world.OverlapShape(probe, ground, found), 0);
      const std::optional<NearestHit> nearest = world.Nearest({0, 0}, 100, ground);
      ASSERT_TRUE(nearest.has_value());
      EXPECT_EQ(nearest->shape, far);
      EXPECT_TRUE(world.Validate());
      c.restore(world, shape);
      if (readBounds) {
        EXPECT_FALSE(world.GetBounds(shape).IsEmpty());
      }
      ASSERT_EQ(world.OverlapPath({-2, 0}, {2, 0}, {0.2f, 0.2f}, {}, ground, found), 1);
      EXPECT_EQ(found[0], shape);
      EXPECT_EQ(world.OverlapBox({{0, 0}, {0.6f, 0.6f}, 30}, ground, found), 1);
      EXPECT_EQ(world.Nearest({0, 0}, 100, ground)->shape, shape);
      EXPECT_TRUE(world.Validate());
    }
  }
}

// A slot freed by one kind and taken by another: the newcomer's bounds and outline answer, none
// of what the slot held before (a polygon's bounds cover all its pieces; a box has one).
TEST(PhysicsWorld, ASlotTakenByAnotherKindAnswersWithTheNewShapeOnly) {
  ShapeDef ell;  // an L of two convex pieces: 0..3 wide, 0..3 tall, the corner above (1, 1) open
  ell.kind = ShapeKind::Polygon;
  ell.paths = {{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}};
  World world;
  std::vector<ShapeId> found;
  const ShapeId first = world.CreateShape(ell);
  ASSERT_EQ(world.OverlapPoint({2.5f, 0.5f}, kAll, found), 1);
  const Bounds ellBounds = world.GetBounds(first);
  EXPECT_EQ(ellBounds.lower, (Vec2{0, 0}));
  EXPECT_EQ(ellBounds.upper, (Vec2{3, 3}));
  world.DestroyShape(first);

  const ShapeId box = world.CreateShape(Box({5, 5}, {1, 1}));
  ASSERT_EQ(box.index, first.index) << "the slot is reused";
  EXPECT_EQ(world.GetBounds(box).lower, (Vec2{4.5f, 4.5f}));
  EXPECT_EQ(world.GetBounds(box).upper, (Vec2{5.5f, 5.5f}));
  EXPECT_EQ(world.OverlapPoint({2.5f, 0.5f}, kAll, found), 0);
  EXPECT_EQ(world.OverlapPoint({5, 5}, kAll, found), 1);
  world.DestroyShape(box);

  ShapeDef moved = ell;
  moved.transform.position = {4, 4};  // the L from (4, 4) to (7, 7): the old box's place is open
  const ShapeId second = world.CreateShape(moved);
  ASSERT_EQ(second.index, first.index);
  EXPECT_EQ(world.GetBounds(second).lower, (Vec2{4, 4}));
  EXPECT_EQ(world.GetBounds(second).upper, (Vec2{7, 7}));
  EXPECT_EQ(world.OverlapPoint({5.4f, 5.4f}, kAll, found), 0) << "inside the old box, outside the L";
  EXPECT_EQ(world.OverlapCircle({6.5f, 6.5f}, 0.2f, kAll, found), 0) << "within the L's bounds, outside it";
  EXPECT_EQ(world.OverlapPoint({6.5f, 4.5f}, kAll, found), 1);
  EXPECT_EQ(world.OverlapPoint({4.5f, 6.5f}, kAll, found), 1);
  EXPECT_TRUE(world.Validate());
}

TEST(PhysicsWorld, ReadsAndResizesEveryKind) {
  World world;
  const ShapeId box = world.CreateShape(Box({0, 0}, {1, 1}));
  const ShapeId circle = world.CreateShape(Circle({10, 0}, 0.5f));
  ShapeDef capsuleDef;
  capsuleDef.kind = ShapeKind::Capsule;
  capsuleDef.size = {1, 3};
  capsuleDef.transform.position = {20, 0};
  const ShapeId capsule = world.CreateShape(capsuleDef);

  EXPECT_EQ(world.GetSize(box), (Vec2{1, 1}));
  EXPECT_TRUE(world.SetSize(box, {4, 2}));
  EXPECT_EQ(world.GetSize(box), (Vec2{4, 2}));
  EXPECT_EQ(world.OverlapPoint({1.9f, 0.9f}, kAll), (std::vector<ShapeId>{box}));
  EXPECT_FALSE(world.SetSize(circle, {2, 2})) << "a circle has a radius, not a size";
  EXPECT_FALSE(world.SetRadius(box, 2));

  EXPECT_FLOAT_EQ(world.GetRadius(circle), 0.5f);
  EXPECT_TRUE(world.SetRadius(circle, 2));
  EXPECT_EQ(world.OverlapPoint({11.9f, 0}, kAll), (std::vector<ShapeId>{circle}));

  // A vertical capsule 1 wide and 3 tall reaches 1.5 up; turned horizontal and 3 wide it reaches
  // 1.5 sideways. Turned horizontal while still 1 wide, it is a circle as tall as the capsule.
  EXPECT_EQ(world.OverlapPoint({20, 1.45f}, kAll), (std::vector<ShapeId>{capsule}));
  EXPECT_TRUE(world.OverlapPoint({20, 1.55f}, kAll).empty());
  EXPECT_TRUE(world.OverlapPoint({20.4f, 1.4f}, kAll).empty()) << "the rounded end, not a box corner";
  EXPECT_TRUE(world.SetCapsuleDirection(capsule, CapsuleDirection::Horizontal));
  EXPECT_EQ(world.OverlapPoint({20, 1.45f}, kAll), (std::vector<ShapeId>{capsule}));
  EXPECT_EQ(world.OverlapPoint({21.45f, 0}, kAll), (std::vector<ShapeId>{capsule}));
  EXPECT_TRUE(world.OverlapPoint({21.1f, 1.1f}, kAll).empty());
  EXPECT_TRUE(world.SetSize(capsule, {3, 1}));
  EXPECT_EQ(world.OverlapPoint({21.45f, 0}, kAll), (std::vector<ShapeId>{capsule}));
  EXPECT_TRUE(world.OverlapPoint({20, 1.0f}, kAll).empty());

  // Offsets move the shape within its owner's frame.
  world.SetOffset(box, {10, 10});
  EXPECT_EQ(world.GetOffset(box), (Vec2{10, 10}));
  EXPECT_EQ(world.OverlapPoint({10, 10}, kAll), (std::vector<ShapeId>{box}));

  // A size that is not positive leaves the shape out of queries until it is resized.
  world.SetSize(box, {0, 2});
  EXPECT_TRUE(world.OverlapPoint({10, 10}, kAll).empty());
  EXPECT_TRUE(world.GetBounds(box).IsEmpty());
  world.SetSize(box, {1, 1});
  EXPECT_EQ(world.OverlapPoint({10, 10}, kAll).size(), 1u);
}

TEST(PhysicsWorld, AppliesTheOwnersRotationAndScale) {
  World world;
  ShapeDef def = Box({0, 0}, {4, 1});
  def.offset = {2, 0};
  def.transform.rotation = 90;  // the box now runs up from the owner
  const ShapeId box = world.CreateShape(def);
  EXPECT_EQ(world.OverlapPoint({0, 3.9f}, kAll), (std::vector<ShapeId>{box}));
  EXPECT_TRUE(world.OverlapPoint({3, 0}, kAll).empty());
  const Bounds b = world.GetBounds(box);
  EXPECT_NEAR(b.lower.x, -0.5f, 1e-5f);
  EXPECT_NEAR(b.upper.y, 4.0f, 1e-5f);

  // A circle grows with the larger scale axis; a mirrored polygon still answers correctly.
  const ShapeId circle = world.CreateShape([] {
    ShapeDef c = Circle({20, 0}, 1);
    c.transform.scale = {0.5f, -3};
    return c;
  }());
  EXPECT_EQ(world.OverlapPoint({22.9f, 0}, kAll), (std::vector<ShapeId>{circle}));
  ShapeDef poly;
  poly.kind = ShapeKind::Polygon;
  poly.paths = {{{0, 0}, {2, 0}, {0, 1}}};
  poly.transform = {{40, 0}, 0, {-1, 1}};
  const ShapeId mirrored = world.CreateShape(poly);
  EXPECT_EQ(world.OverlapPoint({39.5f, 0.2f}, kAll), (std::vector<ShapeId>{mirrored}));
  EXPECT_TRUE(world.OverlapPoint({40.5f, 0.2f}, kAll).empty());
  const std::vector<RayHit> hits = world.RayCast({37, 0.2f}, {1, 0}, 5, kAll);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].point.x, 38.4f, 1e-4f);
  EXPECT_LT(hits[0].normal.x, 0.0f) << "the normal points out of the mirrored outline";
}

TEST(PhysicsWorld, PolygonWithSeveralPathsKeepsGoodPathsAndRejectsBadOnesWithoutAborting) {
  World world;
  ShapeDef def;
  def.kind = ShapeKind::Polygon;
  def.paths = {
      {{0, 0}, {1, 0}, {1, 1}, {0, 1}},                 // a square
      {{5, 0}, {6, 0}, {7, 0}},                         // three on a line
      {{10, 0}, {13, 0}, {13, 1}, {11, 1}, {11, 3}, {10, 3}},  // an L, cut into pieces
      {{20, 0}, {21, 1}, {21, 0}, {20, 1}},             // a bow tie
  };
  const ShapeId shape = world.CreateShape(def);
  EXPECT_EQ(world.GetPathCount(shape), 4);
  EXPECT_EQ(world.GetPathStatus(shape, 0), PolygonStatus::Ok);
  EXPECT_EQ(world.GetPathStatus(shape, 1), PolygonStatus::Degenerate);
  EXPECT_EQ(world.GetPathStatus(shape, 2), PolygonStatus::Ok);
  EXPECT_EQ(world.GetPathStatus(shape, 3), PolygonStatus::SelfIntersecting);
  EXPECT_EQ(world.GetPath(shape, 1).size(), 3u) << "the outline is kept as given";
  EXPECT_EQ(world.OverlapPoint({0.5f, 0.5f}, kAll).size(), 1u);
  EXPECT_EQ(world.OverlapPoint({10.5f, 2.5f}, kAll).size(), 1u);
  EXPECT_EQ(world.OverlapPoint({12.5f, 0.5f}, kAll).size(), 1u);
  EXPECT_TRUE(world.OverlapPoint({12, 2}, kAll).empty()) << "outside the L's inner corner";
  EXPECT_TRUE(world.OverlapPoint({20.5f, 0.5f}, kAll).empty());

  // Every path gone: the shape stays valid and simply finds nothing.
  EXPECT_EQ(world.SetPaths(shape, {{{0, 0}, {0, 0}, {0, 0}}}), PolygonStatus::Degenerate);
  EXPECT_TRUE(world.IsValid(shape));
  EXPECT_TRUE(world.OverlapPoint({0.5f, 0.5f}, kAll).empty());
  EXPECT_TRUE(world.GetBounds(shape).IsEmpty());
  EXPECT_EQ(world.SetPath(shape, 5, std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}}), PolygonStatus::InvalidTarget);
  const ShapeId box = world.CreateShape(Box({0, 0}, {1, 1}));
  EXPECT_EQ(world.SetPaths(box, {}), PolygonStatus::InvalidTarget);
  EXPECT_EQ(world.GetPathCount(box), 0);
}

// The jet stream's band: a ring of quads written one path at a time, the oldest overwritten.
TEST(PhysicsWorld, RingOfQuadPathsFollowsTheNewestQuads) {
  World world;
  ShapeDef def;
  def.kind = ShapeKind::Polygon;
  const ShapeId band = world.CreateShape(def);
  const int maxCount = 5;
  int count = 0;
  int head = 0;
  for (int step = 0; step < 8; ++step) {
    const float x = static_cast<float>(step);
    const std::vector<Vec2> quad = {{x, -0.5f}, {x + 1, -0.5f}, {x + 1, 0.5f}, {x, 0.5f}};
    if (count < maxCount) world.SetPathCount(band, ++count);
    EXPECT_EQ(world.SetPath(band, head, quad), PolygonStatus::Ok);
    head = (head + 1) % maxCount;
  }
  // A blade that stood still leaves a flat quad: rejected, the rest of the band stays.
  EXPECT_EQ(world.SetPath(band, head, std::vector<Vec2>{{8, -0.5f}, {8, 0.5f}, {8, 0.5f}, {8, -0.5f}}),
            PolygonStatus::Degenerate);
  EXPECT_TRUE(world.OverlapPoint({2.5f, 0}, kAll).empty()) << "quads of steps 0..2 were overwritten";
  EXPECT_TRUE(world.OverlapPoint({3.5f, 0}, kAll).empty()) << "and the flat quad replaced step 3";
  EXPECT_EQ(world.OverlapPoint({4.5f, 0}, kAll).size(), 1u);
  EXPECT_EQ(world.OverlapPoint({7.5f, 0}, kAll).size(), 1u);
}

TEST(PhysicsWorld, RayCastsFilterByLayerAndFillAReusedList) {
  World world;
  const int object = world.Layers().IndexOf("Object");
  const ShapeId near = world.CreateShape(Box({2, 0}, {1, 1}, object));
  world.CreateShape(Box({4, 0}, {1, 1}, 0));  // not an Object: never reported
  ShapeDef triggerDef = Circle({6, 0}, 0.5f, object);
  triggerDef.trigger = true;
  const ShapeId trigger = world.CreateShape(triggerDef);
  const ContactFilter objects{world.Layers().Mask({"Object"}), true};

  std::vector<RayHit> hits;
  hits.reserve(32);
  const RayHit* storage = hits.data();
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_EQ(world.RayCast({0, 0}, {2, 0}, 10, objects, hits), 2);
    EXPECT_EQ(hits[0].shape, near);
    EXPECT_EQ(hits[1].shape, trigger);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-4f);
    EXPECT_NEAR(hits[1].fraction, 0.55f, 1e-5f);
  }
  EXPECT_EQ(hits.data(), storage) << "the list's storage is reused";

  EXPECT_EQ(world.RayCast({0, 0}, {1, 0}, 10, ContactFilter{objects.layerMask, false}, hits), 1);
  EXPECT_EQ(world.RayCast({0, 0}, {1, 0}, 1.4f, objects, hits), 0) << "too short to reach";
  EXPECT_EQ(world.RayCast({0, 0}, {0, 0}, 10, objects, hits), 0) << "no direction";
  EXPECT_EQ(world.RayCast({0, 0}, {1, 0}, 0, objects, hits), 0);
  EXPECT_EQ(world.RayCast({0, 0}, {1, 0}, std::numeric_limits<float>::infinity(), objects, hits), 2);
  EXPECT_EQ(world.RayCastClosest({0, 0}, {1, 0}, 10, objects)->shape, near);
  EXPECT_EQ(world.RayCastClosest({10, 0}, {-1, 0}, 10, objects)->shape, trigger);
  EXPECT_FALSE(world.RayCastClosest({0, 5}, {1, 0}, 10, objects).has_value());
}

// A ray that starts inside a shape reports it at distance 0, so callers that skip hits closer
// than a small distance (the bunker's outline test skips those under 0.002) see no outline there.
TEST(PhysicsWorld, RayStartingInsideAShapeReportsItAtDistanceZero) {
  World world;
  const ShapeId bunker = world.CreateShape(Circle({0, 0}, 2));
  const ShapeId beyond = world.CreateShape(Box({5, 0}, {1, 1}));
  const std::vector<RayHit> hits = world.RayCast({0.5f, 0}, {1, 0}, 10, kAll);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].shape, bunker);
  EXPECT_EQ(hits[0].distance, 0.0f);
  EXPECT_EQ(hits[0].point, (Vec2{0.5f, 0}));
  EXPECT_EQ(hits[0].normal, (Vec2{-1, 0}));
  EXPECT_EQ(hits[1].shape, beyond);
  EXPECT_EQ(world.RayCastClosest({0.5f, 0}, {1, 0}, 10, kAll)->shape, bunker);

  world.SetRaysHitFromInside(false);
  const std::vector<RayHit> outward = world.RayCast({0.5f, 0}, {1, 0}, 10, kAll);
  ASSERT_EQ(outward.size(), 1u);
  EXPECT_EQ(outward[0].shape, beyond);
}

// The map's outline test against the bunker: the first hit that is the bunker's shape and lies at
// least 0.002 away gives the crossing point and the outline's normal; other shapes on the way
// (enemies, trigger fields) are passed over.
TEST(PhysicsWorld, BunkerOutlineTestFindsTheCrossingBehindOtherShapes) {
  World world;
  const int object = world.Layers().IndexOf("Object");
  const ShapeId bunker = world.CreateShape(Box({0, 0}, {4, 2}, object));
  world.CreateShape(Circle({0, 4}, 0.5f, object));  // an enemy between the shot and the bunker
  ShapeDef field = Circle({0, 2}, 1.5f, object);   // a trigger field around the bunker's roof
  field.trigger = true;
  world.CreateShape(field);
  const ContactFilter objects{world.Layers().Mask({"Object"}), true};
  auto cross = [&](Vec2 from, Vec2 dir, float dist) -> std::optional<RayHit> {
    std::vector<RayHit> hits;
    hits.reserve(32);
    world.RayCast(from, dir, dist, objects, hits);
    for (const RayHit& hit : hits) {
      if (hit.shape == bunker && hit.distance >= 0.002f) return hit;
    }
    return std::nullopt;
  };
  const std::optional<RayHit> fromAbove = cross({0.5f, 8}, {0, -1}, 20);
  ASSERT_TRUE(fromAbove.has_value());
  EXPECT_NEAR(fromAbove->point.y, 1.0f, 1e-5f);
  EXPECT_NEAR(fromAbove->normal.y, 1.0f, 1e-5f);
  EXPECT_FALSE(cross({0.5f, 8}, {0, -1}, 6).has_value()) << "stops short of the roof";
  EXPECT_FALSE(cross({0.5f, 0}, {0, 1}, 20).has_value()) << "a shot from inside meets no outline";
}

TEST(PhysicsWorld, ResultListsGrowPastTheirReservedSize) {
  World world;
  for (int i = 0; i < 40; ++i) world.CreateShape(Circle({static_cast<float>(i), 0}, 0.3f));
  std::vector<RayHit> hits;
  hits.reserve(32);
  EXPECT_EQ(world.RayCast({-1, 0}, {1, 0}, 50, kAll, hits), 40);
  for (int i = 1; i < 40; ++i) EXPECT_LT(hits[static_cast<size_t>(i - 1)].distance, hits[static_cast<size_t>(i)].distance);
  std::vector<ShapeId> shapes;
  shapes.reserve(32);
  EXPECT_EQ(world.OverlapBox({{19.5f, 0}, {41, 1}, 0}, kAll, shapes), 40);
}

TEST(PhysicsWorld, SweptBoxCoversThePathAsWideAsTheBody) {
  const std::optional<OrientedBox> up = OrientedBox::AlongPath({0, 0}, {0, 4}, {1, 0.5f});
  ASSERT_TRUE(up.has_value());
  EXPECT_NEAR(up->rotation, 0.0f, 1e-4f);
  EXPECT_NEAR(up->size.x, 1.0f, 1e-6f);
  EXPECT_NEAR(up->size.y, 4.5f, 1e-6f);
  EXPECT_NEAR(up->center.y, 2.0f, 1e-6f);
  // Going right turns the box by -90 degrees and its offset with it.
  const std::optional<OrientedBox> right = OrientedBox::AlongPath({0, 0}, {4, 0}, {1, 1}, {0, 1});
  ASSERT_TRUE(right.has_value());
  EXPECT_NEAR(right->rotation, -90.0f, 1e-4f);
  EXPECT_NEAR(right->center.x, 3.0f, 1e-5f);
  EXPECT_NEAR(right->center.y, 0.0f, 1e-5f);
  EXPECT_FALSE(OrientedBox::AlongPath({1, 1}, {1, 1}, {1, 1}).has_value()) << "no move, no box";

  World world;
  const ShapeId onPath = world.CreateShape(Circle({3, 3}, 0.2f));
  world.CreateShape(Circle({3, 0}, 0.2f));  // beside the diagonal path
  const std::optional<OrientedBox> diagonal = OrientedBox::AlongPath({0, 0}, {5, 5}, {0.5f, 0.5f});
  EXPECT_EQ(world.OverlapBox(*diagonal, kAll), (std::vector<ShapeId>{onPath}));
}

// The swept query answers exactly as the box query of AlongPath's box, touching included, and
// finds nothing where AlongPath gives no box or the box has no width.
// What the swept query finds, checked against OverlapBox of OrientedBox::AlongPath's box.
std::vector<ShapeId> SweptLikeItsBox(World& world, Vec2 start, Vec2 end, Vec2 body, Vec2 offset, const char* what) {
  std::vector<ShapeId> swept;
  world.OverlapPath(start, end, body, offset, kAll, swept);
  const std::optional<OrientedBox> box = OrientedBox::AlongPath(start, end, body, offset);
  std::vector<ShapeId> boxed;
  if (box) world.OverlapBox(*box, kAll, boxed);
  EXPECT_EQ(swept, boxed) << what;
  return swept;
}

TEST(PhysicsWorld, SweptQueryFindsWhatTheBoxOfThePathFinds) {
  World world;
  world.CreateShape(Circle({3, 3}, 0.2f));
  world.CreateShape(Circle({3, 0}, 0.2f));
  world.CreateShape(Box({0, 6}, {1, 1}));
  world.CreateShape(Box({-2, 2}, {0.5f, 3}));
  world.CreateShape(Circle({1, 0.5f}, 0.5f));  // touches the box swept up from the origin
  struct Case {
    const char* what;
    Vec2 start, end, body, offset;
    size_t found;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"diagonal", {0, 0}, {5, 5}, {0.5f, 0.5f}, {}, 2},
      {"up, touching", {0, 0}, {0, 4}, {1, 0.5f}, {}, 1},
      {"up to the box, offset", {0, 0}, {0, 5}, {1, 0.5f}, {0, 0.3f}, 2},
      {"left across two", {4, 2}, {-3, 2}, {0.4f, 0.4f}, {0, 0}, 1},
      {"down, turned offset", {3, 5}, {3, -1}, {0.3f, 0.3f}, {0.2f, 0}, 2},
      {"no move", {1, 1}, {1, 1}, {1, 1}, {}, 0},
      {"no width", {0, 0}, {5, 5}, {0, 1}, {}, 0},
      {"not a number", {nan, 0}, {5, 5}, {1, 1}, {}, 0},
      {"offset not a number", {0, 0}, {0, 4}, {1, 1}, {nan, 0}, 0},
      {"body not a number", {0, 0}, {0, 4}, {1, nan}, {}, 0},
      {"infinitely wide body", {0, 0}, {0, 4}, {inf, 1}, {}, 0},
      {"infinitely far offset", {0, 0}, {4, 0}, {1, 1}, {0, -inf}, 0},
      {"to infinity", {0, 0}, {inf, 4}, {1, 1}, {}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SweptLikeItsBox(world, c.start, c.end, c.body, c.offset, c.what).size(), c.found) << c.what;
  }
}

TEST(PhysicsWorld, SweptQueryFindsShapesAtTheFarCornersOfItsBox) {
  // The corners of a swept box stand out past the path's ends by up to the body's half diagonal
  // (a square body moving at 45 degrees puts one straight beside the end). Shapes just over such a
  // corner, just short of it, and the same far from the origin where rounding is coarser.
  struct Case {
    const char* what;
    Vec2 start, end, body, offset;
    Vec2 at;
    float radius;
    size_t found;
  };
  const float r2 = std::sqrt(2.0f);
  const Case cases[] = {
      {"beside the end, over the corner", {0, 0}, {3, 3}, {2, 2}, {}, {3 + r2 + 0.099f, 3}, 0.1f, 1},
      {"beside the end, short of the corner", {0, 0}, {3, 3}, {2, 2}, {}, {3 + r2 + 0.11f, 3}, 0.1f, 0},
      {"far out, over the corner", {-5000, 3000}, {-4997, 3003}, {2, 2}, {}, {-4997 + r2 + 0.099f, 3003}, 0.1f, 1},
      {"far out, short of the corner", {-5000, 3000}, {-4997, 3003}, {2, 2}, {}, {-4997 + r2 + 0.12f, 3003}, 0.1f, 0},
      {"offset body, over its corner", {10, 10}, {10, 14}, {2, 1}, {1, 0.5f}, {12.05f, 15.05f}, 0.1f, 1},
      {"mirrored body: no width, as its box", {0, 0}, {0, 4}, {-2, -1}, {}, {1.05f, 4.5f}, 0.1f, 0},
  };
  for (const Case& c : cases) {
    World world;
    world.CreateShape(Circle({c.start.x - 50, c.start.y - 50}, 0.5f));  // the grid's extent
    world.CreateShape(Circle({c.start.x + 50, c.start.y + 50}, 0.5f));
    world.CreateShape(Circle(c.at, c.radius));
    EXPECT_EQ(SweptLikeItsBox(world, c.start, c.end, c.body, c.offset, c.what).size(), c.found) << c.what;
  }
}

TEST(PhysicsWorld, SweptQueryFindsShapesOnEveryCornerOfItsBoxWhateverItsTurn) {
  // The grid is read with bounds worked out from the path and the body alone, which must hold the
  // swept box's own on both axes for every turn: a small shape just over each corner of the box,
  // for paths in every direction, bodies long either way, turned offsets, far from the origin too.
  struct Case {
    const char* what;
    Vec2 start, body, offset;
  };
  const Case cases[] = {
      {"square body", {0, 0}, {0.3f, 0.3f}, {}},
      {"wide body", {0, 0}, {2, 0.5f}, {}},
      {"tall body", {0, 0}, {0.5f, 2}, {}},
      {"offset body", {0, 0}, {0.6f, 0.4f}, {0.4f, -0.7f}},
      {"far out", {3000, -2000}, {0.8f, 0.3f}, {-0.2f, 0.5f}},
  };
  const float degrees[] = {0, 10, 30, 45, 60, 80, 90, 135, 200, 300};
  for (const Case& c : cases) {
    for (float angle : degrees) {
      const float rad = angle * std::numbers::pi_v<float> / 180.0f;
      const Vec2 end{c.start.x + 0.4f * std::cos(rad), c.start.y + 0.4f * std::sin(rad)};
      const std::optional<OrientedBox> box = OrientedBox::AlongPath(c.start, end, c.body, c.offset);
      ASSERT_TRUE(box.has_value());
      // One corner a world: the grid's first meeting entry decides whether the exact test runs.
      for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
          // The corner, then a hair further out along the diagonal: the shape overlaps the corner.
          const float lx = sx * (box->size.x * 0.5f + 0.009f), ly = sy * (box->size.y * 0.5f + 0.009f);
          const Vec2 at{box->center.x + box->turn.x * lx - box->turn.y * ly,
                        box->center.y + box->turn.y * lx + box->turn.x * ly};
          World world;
          world.CreateShape(Circle(at, 0.015f));
          const std::string what = std::string(c.what) + " at " + std::to_string(angle) + " degrees, corner " +
                                   std::to_string(sx) + ", " + std::to_string(sy);
          EXPECT_EQ(SweptLikeItsBox(world, c.start, end, c.body, c.offset, what.c_str()).size(), 1u) << what;
        }
      }
    }
  }
}

TEST(PhysicsWorld, SweptQueryAgreesWithItsBoxToTheLastBitFarOut) {
  // Far from the origin a float's step is coarse and the box's corners round by it: a tall thin
  // shape moved a step at a time across the right side of the swept box is found by the swept
  // query exactly when the query of its box finds it, bodies small next to that step included.
  struct Case {
    const char* what;
    Vec2 start, end, body, offset;
  };
  const Case cases[] = {
      {"up, tiny body", {3000.3f, -2000.7f}, {3000.3f, -2000.2f}, {0.002f, 0.002f}, {}},
      {"right, tiny body, offset", {-4000.1f, 2500.2f}, {-3999.8f, 2500.2f}, {0.001f, 0.003f}, {0.0005f, 0.001f}},
      {"diagonal, tiny body", {6000.2f, 6000.4f}, {6000.5f, 6000.7f}, {0.002f, 0.001f}, {}},
      {"steep, small body", {-7000.6f, -300.3f}, {-7000.5f, -299.7f}, {0.05f, 0.02f}, {0.01f, 0}},
  };
  for (const Case& c : cases) {
    const std::optional<OrientedBox> box = OrientedBox::AlongPath(c.start, c.end, c.body, c.offset);
    ASSERT_TRUE(box.has_value());
    const float right = box->center.x + 0.5f * (std::fabs(box->turn.x) * box->size.x +
                                                std::fabs(box->turn.y) * box->size.y);
    float x = right;
    for (int i = 0; i < 24; ++i) x = std::nextafter(x, -std::numeric_limits<float>::infinity());
    size_t found = 0, missed = 0;
    for (int i = 0; i < 48; ++i, x = std::nextafter(x, std::numeric_limits<float>::infinity())) {
      World world;
      ShapeDef line = Box({0, box->center.y}, {1e-4f, 4});
      line.offset = {x, 0};  // the left edge a hair right of x, wherever x is
      world.CreateShape(line);
      const std::string what = std::string(c.what) + ", step " + std::to_string(i);
      (SweptLikeItsBox(world, c.start, c.end, c.body, c.offset, what.c_str()).empty() ? missed : found) += 1;
    }
    EXPECT_GT(found, 0u) << c.what << ": the steps cross the box's side";
    EXPECT_GT(missed, 0u) << c.what << ": the steps cross the box's side";
  }
}

TEST(PhysicsWorld, ClosestPointNearestShapeAndDistanceSort) {
  World world;
  const ShapeId box = world.CreateShape(Box({0, 0}, {2, 2}));
  const ShapeId circle = world.CreateShape(Circle({10, 0}, 1));
  EXPECT_EQ(world.ClosestPoint(box, {5, 0.5f}), (Vec2{1, 0.5f}));
  EXPECT_EQ(world.ClosestPoint(box, {0.2f, 0.3f}), (Vec2{0.2f, 0.3f})) << "inside: the point itself";
  const std::optional<Vec2> onCircle = world.ClosestPoint(circle, {10, 5});
  ASSERT_TRUE(onCircle.has_value());
  EXPECT_NEAR(onCircle->y, 1.0f, 1e-5f);
  EXPECT_NEAR(*world.Distance(circle, {13, 0}), 2.0f, 1e-5f);
  world.SetEnabled(circle, false);
  EXPECT_TRUE(world.ClosestPoint(circle, {13, 0}).has_value()) << "answers for disabled shapes too";

  const std::optional<NearestHit> nearest = world.Nearest({4, 0}, 100, kAll);
  ASSERT_TRUE(nearest.has_value());
  EXPECT_EQ(nearest->shape, box);
  EXPECT_NEAR(nearest->distance, 3.0f, 1e-5f);
  EXPECT_FALSE(world.Nearest({4, 0}, 2.5f, kAll).has_value()) << "beyond the reach";
  world.SetEnabled(circle, true);
  EXPECT_EQ(world.Nearest({7, 0}, 100, kAll)->shape, circle);

  std::vector<ShapeId> list = {circle, box};
  world.SortByDistance(list, {1, 0});
  EXPECT_EQ(list, (std::vector<ShapeId>{box, circle}));
  world.SortByDistance(list, {9, 0});
  EXPECT_EQ(list, (std::vector<ShapeId>{circle, box}));
}

// Boxes against boxes, turned and mirrored: they overlap exactly when they share a point.
TEST(PhysicsWorld, TurnedAndMirroredBoxesOverlapExactlyWhenTheyMeet) {
  struct Case {
    const char* what;
    Vec2 position;
    Vec2 size;
    float rotation;
    Vec2 scale;
    bool overlaps;
  };
  const float corner = std::sqrt(0.5f);  // half the diagonal of a unit box
  const Case cases[] = {
      {"turned corner poking in", {1 + corner - 0.001f, 0}, {1, 1}, 45, {1, 1}, true},
      {"turned corner just short", {1 + corner + 0.01f, 0}, {1, 1}, 45, {1, 1}, false},
      {"mirrored box across the edge", {1.9f, 0}, {2, 2}, 0, {-1, 1}, true},
      {"mirrored box apart", {3.05f, 0}, {2, 2}, 0, {-1, 1}, false},
      {"corners touching", {2, 2}, {2, 2}, 0, {1, 1}, true},
      {"corners apart along the diagonal", {2.01f, 2.01f}, {2, 2}, 0, {1, 1}, false},
      {"turned and mirrored inside", {0.3f, -0.2f}, {0.5f, 0.5f}, 30, {1, -1}, true},
  };
  for (const Case& c : cases) {
    World world;
    const ShapeId a = world.CreateShape(Box({0, 0}, {2, 2}));
    ShapeDef def = Box(c.position, c.size);
    def.transform.rotation = c.rotation;
    def.transform.scale = c.scale;
    const ShapeId b = world.CreateShape(def);
    EXPECT_EQ(world.TestOverlap(a, b), c.overlaps) << c.what;
    EXPECT_EQ(world.TestOverlap(b, a), c.overlaps) << c.what;
    const OrientedBox asQuery{c.position, {c.size.x * std::fabs(c.scale.x), c.size.y * std::fabs(c.scale.y)}, c.rotation};
    EXPECT_EQ(world.OverlapBox(asQuery, kAll).size(), c.overlaps ? 2u : 1u) << c.what << " as a query box";
  }
}

TEST(PhysicsWorld, TestsTwoShapesAgainstEachOtherAndCountsTouchingAsOverlap) {
  World world;
  const ShapeId a = world.CreateShape(Box({0, 0}, {2, 2}));
  const ShapeId touching = world.CreateShape(Box({2, 0}, {2, 2}));
  const ShapeId apart = world.CreateShape(Circle({3.05f, 0}, 0.1f));
  EXPECT_EQ(world.GetKind(apart), ShapeKind::Circle);
  EXPECT_TRUE(world.TestOverlap(a, touching));
  EXPECT_FALSE(world.TestOverlap(a, apart));
  EXPECT_TRUE(world.TestOverlap(touching, apart));
  EXPECT_EQ(world.OverlapShape(a, kAll), (std::vector<ShapeId>{touching}));
  world.DestroyShape(touching);
  EXPECT_FALSE(world.TestOverlap(a, touching));
}

TEST(PhysicsWorld, StaleHandlesAreRecognisedAfterTheSlotIsReused) {
  World world;
  const ShapeId first = world.CreateShape(Box({0, 0}, {1, 1}));
  world.DestroyShape(first);
  EXPECT_FALSE(world.IsValid(first));
  const ShapeId second = world.CreateShape(Circle({0, 0}, 1));
  EXPECT_EQ(second.index, first.index);
  EXPECT_NE(second.generation, first.generation);
  EXPECT_TRUE(world.IsValid(second));
  EXPECT_EQ(world.OverlapPoint({0, 0}, kAll), (std::vector<ShapeId>{second}));
  // Every operation on the stale handle is a harmless no-op.
  world.SetTransform(first, {{50, 50}, 0, {1, 1}});
  world.SetEnabled(first, false);
  world.DestroyShape(first);
  EXPECT_EQ(world.GetUserData(first), nullptr);
  EXPECT_FALSE(world.ClosestPoint(first, {0, 0}).has_value());
  EXPECT_TRUE(world.OverlapShape(first, kAll).empty());
  EXPECT_EQ(world.ShapeCount(), 1);
  EXPECT_EQ(world.OverlapPoint({0, 0}, kAll), (std::vector<ShapeId>{second}));
  EXPECT_TRUE(world.Validate());
}

TEST(PhysicsWorld, IgnoresQueriesWithoutFiniteNumbers) {
  World world;
  world.CreateShape(Box({0, 0}, {1, 1}));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(world.OverlapCircle({nan, 0}, 1, kAll).empty());
  EXPECT_TRUE(world.OverlapCircle({0, 0}, -1, kAll).empty());
  EXPECT_TRUE(world.OverlapBox({{0, 0}, {nan, 1}, 0}, kAll).empty());
  EXPECT_TRUE(world.RayCast({0, nan}, {1, 0}, 5, kAll).empty());
  EXPECT_FALSE(world.Nearest({nan, 0}, 5, kAll).has_value());
  const ShapeId moved = world.CreateShape(Box({0, 0}, {1, 1}));
  world.SetTransform(moved, {{nan, 0}, 0, {1, 1}});
  EXPECT_EQ(world.OverlapPoint({0, 0}, kAll).size(), 1u) << "a shape put at NaN leaves the queries";
}

TEST(PhysicsWorld, QueriesFindShapesOnTheGridsEdgesAndFarPastThem) {
  // A grid made for shapes in [0, 10] x [0, 10]; shapes then move onto its outer cells, just past
  // them and so far out that their cell numbers would overflow an integer. Each is found by the
  // queries asked where it stands, alone, and the grid's bookkeeping holds.
  struct Case {
    const char* what;
    Vec2 at;
  };
  const float big = 1e15f;
  const Case cases[] = {
      {"lower left corner of the region", {-2.5f, -2.5f}},
      {"just inside the upper edge", {14.9f, 14.9f}},
      {"just past the upper edge", {15.1f, 5}},
      {"well past the right", {400, 5}},
      {"far below", {5, -1e6f}},
      {"beyond any cell number, up", {5, big}},
      {"beyond any cell number, left", {-big, 5}},
      {"beyond any cell number, both ways", {big, -big}},
  };
  World world;
  for (int i = 0; i <= 10; i += 2) world.CreateShape(Box({static_cast<float>(i), static_cast<float>(i)}, {1, 1}));
  EXPECT_EQ(world.OverlapPoint({4, 4}, kAll).size(), 1u) << "makes the grid";
  const ShapeId mover = world.CreateShape(Circle({5, 5}, 0.25f));
  for (const Case& c : cases) {
    world.SetTransform(mover, {c.at, 0, {1, 1}});
    const std::vector<ShapeId> want{mover};
    // A step that still moves a point this far out.
    const float step = std::max(1.0f, std::max(std::fabs(c.at.x), std::fabs(c.at.y)) * 1e-6f);
    EXPECT_EQ(world.OverlapPoint(c.at, kAll), want) << c.what;
    EXPECT_EQ(world.OverlapCircle({c.at.x + 0.5f * step, c.at.y}, step, kAll), want) << c.what;
    EXPECT_EQ(SweptLikeItsBox(world, {c.at.x, c.at.y - step}, {c.at.x, c.at.y + step}, {0.2f, 0.2f}, {}, c.what), want)
        << c.what;
    const std::optional<NearestHit> nearest = world.Nearest(c.at, 1, kAll);
    ASSERT_TRUE(nearest.has_value()) << c.what;
    EXPECT_EQ(nearest->shape, mover) << c.what;
    EXPECT_TRUE(world.Validate()) << c.what;
  }
}

TEST(ShapeNames, PrintAndParseCaseInsensitively) {
  EXPECT_EQ(ToString(ShapeKind::Capsule), "Capsule");
  EXPECT_EQ(ParseShapeKind("polygon"), ShapeKind::Polygon);
  EXPECT_EQ(ParseShapeKind("Square"), std::nullopt);
  EXPECT_EQ(ToString(CapsuleDirection::Horizontal), "Horizontal");
  EXPECT_EQ(ParseCapsuleDirection("VERTICAL"), CapsuleDirection::Vertical);
}

// A crowd of small boxes with a long wall among them, as the enemies' layer holds the bunker's
// body: boxes that move between queries, grow far past the rest and shrink back, leave and come
// back must each be found by exactly the queries their bounds meet, in slot order.
TEST(PhysicsWorld, OverlapQueriesFollowMovingGrowingAndLeavingShapesInACrowd) {
  World world;
  struct Placed {
    ShapeId id;
    Vec2 position;
    Vec2 size;
  };
  std::vector<Placed> shapes;
  for (int i = 0; i < 200; ++i) {
    const Vec2 p{static_cast<float>(i % 20) * 1.1f, static_cast<float>(i / 20) * 1.3f};
    shapes.push_back({world.CreateShape(Box(p, {0.8f, 1.0f}, 3)), p, {0.8f, 1.0f}});
  }
  shapes.push_back({world.CreateShape(Box({10, -2}, {30, 0.5f}, 3)), {10, -2}, {30, 0.5f}});
  ContactFilter layer3;
  layer3.layerMask = 1u << 3;

  const auto expected = [&](Vec2 center, Vec2 size) {
    std::vector<ShapeId> want;
    for (const Placed& s : shapes) {
      if (std::fabs(s.position.x - center.x) * 2 < s.size.x + size.x &&
          std::fabs(s.position.y - center.y) * 2 < s.size.y + size.y)
        want.push_back(s.id);
    }
    std::sort(want.begin(), want.end(), [](ShapeId a, ShapeId b) { return a.index < b.index; });
    return want;
  };
  const auto checkAll = [&](const char* when) {
    for (float x = -1.0f; x < 23.0f; x += 0.7f) {
      for (float y = -3.0f; y < 13.0f; y += 0.9f) {
        const OrientedBox box{{x, y}, {0.3f, 0.45f}};
        ASSERT_EQ(world.OverlapBox(box, layer3), expected(box.center, box.size)) << when << " at " << x << "," << y;
      }
    }
    EXPECT_TRUE(world.Validate()) << when;
  };

  checkAll("first query");
  for (int step = 0; step < 3; ++step) {
    for (size_t i = 0; i < 200; i += 3) {
      shapes[i].position = shapes[i].position + Vec2{0.37f, -0.21f};
      world.SetTransform(shapes[i].id, Transform{shapes[i].position, 0, {1, 1}});
    }
    // One box grows to cross the field and one wide shape shrinks among the small ones.
    shapes[50].size = step == 1 ? Vec2{25, 0.4f} : Vec2{0.8f, 1.0f};
    world.SetSize(shapes[50].id, shapes[50].size);
    shapes[200].size = step == 2 ? Vec2{0.5f, 0.5f} : Vec2{30, 0.5f};
    world.SetSize(shapes[200].id, shapes[200].size);
    checkAll("after moves");
  }
  // Most of the crowd leaves, then newcomers arrive.
  for (size_t i = 0; i < 150; ++i) world.DestroyShape(shapes[i].id);
  shapes.erase(shapes.begin(), shapes.begin() + 150);
  checkAll("after removals");
  for (int i = 0; i < 40; ++i) {
    const Vec2 p{static_cast<float>(i) * 0.5f, 4.0f};
    shapes.push_back({world.CreateShape(Box(p, {0.6f, 0.6f}, 3)), p, {0.6f, 0.6f}});
  }
  checkAll("after arrivals");
}

// Queries keep their answers when the shapes leave the region they crowded when the layer was
// first read (they walk far off the field) and when many times as many shapes join.
TEST(PhysicsWorld, OverlapAndNearestQueriesHoldWhenShapesLeaveTheirFirstRegionAndMultiply) {
  World world;
  std::vector<std::pair<ShapeId, Vec2>> shapes;
  auto add = [&](Vec2 p) { shapes.emplace_back(world.CreateShape(Box(p, {1, 1}, 2)), p); };
  for (int i = 0; i < 30; ++i) add({static_cast<float>(i % 6) * 1.5f, static_cast<float>(i / 6) * 1.5f});
  ContactFilter layer2;
  layer2.layerMask = 1u << 2;
  const auto check = [&](Vec2 from, Vec2 to, const char* when) {
    for (float x = from.x; x <= to.x; x += 0.8f) {
      for (float y = from.y; y <= to.y; y += 0.8f) {
        std::vector<ShapeId> want;
        const ShapeId* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (const auto& [id, p] : shapes) {
          if (std::fabs(p.x - x) * 2 < 1.5f && std::fabs(p.y - y) * 2 < 1.5f) want.push_back(id);
          const float dx = std::max(std::fabs(p.x - x) - 0.5f, 0.0f), dy = std::max(std::fabs(p.y - y) - 0.5f, 0.0f);
          const float d = std::sqrt(dx * dx + dy * dy);
          if (d < best - 1e-4f) {
            best = d;
            nearest = &id;
          }
        }
        std::sort(want.begin(), want.end(), [](ShapeId a, ShapeId b) { return a.index < b.index; });
        ASSERT_EQ(world.OverlapBox({{x, y}, {0.5f, 0.5f}}, layer2), want) << when << " at " << x << "," << y;
        const std::optional<NearestHit> hit = world.Nearest({x, y}, 50.0f, layer2);
        ASSERT_EQ(hit.has_value(), nearest != nullptr) << when;
        if (hit) {
          EXPECT_NEAR(hit->distance, best, 1e-3f) << when << " at " << x << "," << y;
        }
      }
    }
    EXPECT_TRUE(world.Validate()) << when;
  };
  check({-1, -1}, {9, 8}, "first read");
  for (auto& [id, p] : shapes) {
    p = p + Vec2{120, -80};
    world.SetTransform(id, Transform{p, 0, {1, 1}});
  }
  check({119, -81}, {129, -72}, "far off the first region");
  for (int i = 0; i < 200; ++i) add({static_cast<float>(i % 20) * 2.0f - 30.0f, static_cast<float>(i / 20) * 2.0f});
  check({-31, -1}, {10, 20}, "ten times as many");
  check({119, -81}, {129, -72}, "the first ones still far off");
}

// A crowd that gathers in a few cells and goes its ways again: the gathering cells outgrow their
// room many times over, and the cells it leaves hold few entries in long runs, until the grid lays
// its entries out afresh. Every query keeps finding what a walk over all the shapes finds, and the
// grid's bookkeeping stays whole. Positions and sizes are multiples of 1/16 and no probe comes
// within 1/32 of touching a shape, so the walk below decides every case exactly.
TEST(PhysicsWorld, QueriesHoldWhileACrowdGathersInAFewCellsAndScattersAgain) {
  struct Case {
    const char* what;
    int crowd;
    Vec2 gathering;  // where every shape heads
    int rounds;      // gatherings, each followed by a scattering
  };
  const Case cases[] = {
      {"into one cell", 400, {10.0625f, 10.0625f}, 3},
      {"where four cells meet", 600, {20, 20}, 2},
      {"far past the region", 300, {-30.0625f, -12}, 2},
      {"a small crowd, many times", 40, {5.0625f, 30.0625f}, 6},
  };
  constexpr float kHalf = 0.25f;  // the shapes are boxes of 0.5 by 0.5
  ContactFilter layer5;
  layer5.layerMask = 1u << 5;
  for (const Case& c : cases) {
    World world;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> spot(0, 40 * 8);  // the field is 40 m square, in steps of 1/8
    std::uniform_int_distribution<int> near(-24, 24);    // within 3 m of the gathering point
    std::vector<std::pair<ShapeId, Vec2>> shapes;
    auto scatter = [&](Vec2& p) { p = {static_cast<float>(spot(random)) / 8.0f, static_cast<float>(spot(random)) / 8.0f}; };
    for (int i = 0; i < c.crowd; ++i) {
      Vec2 p;
      scatter(p);
      shapes.emplace_back(world.CreateShape(Box(p, {2 * kHalf, 2 * kHalf}, 5)), p);
    }
    // Probes stand 1/32 off the shapes' lattice of 1/16, so no probe touches a shape's side.
    const auto check = [&](const std::string& when) {
      for (int k = 0; k < 300; ++k) {
        auto& steps = k % 2 == 0 ? spot : near;
        const Vec2 from = k % 2 == 0 ? Vec2{} : c.gathering;
        const Vec2 at = from + Vec2{(static_cast<float>(steps(random)) + 0.25f) / 8.0f,
                                    (static_cast<float>(steps(random)) + 0.25f) / 8.0f};
        const float half = k % 3 == 0 ? 1.5f : 0.125f;
        std::vector<ShapeId> want;
        for (const auto& [id, p] : shapes) {
          if (std::fabs(p.x - at.x) < kHalf + half && std::fabs(p.y - at.y) < kHalf + half) want.push_back(id);
        }
        std::sort(want.begin(), want.end(), [](ShapeId a, ShapeId b) { return a.index < b.index; });
        ASSERT_EQ(world.OverlapBox({at, {2 * half, 2 * half}}, layer5), want) << c.what << ", " << when << " at " << at.x << "," << at.y;
        // A shot's step up through the probe: its path query finds what its box finds.
        std::vector<ShapeId> swept;
        world.OverlapPath({at.x, at.y - half}, {at.x, at.y + half}, {2 * half, 0.0625f}, {}, layer5, swept);
        const std::optional<OrientedBox> box = OrientedBox::AlongPath({at.x, at.y - half}, {at.x, at.y + half}, {2 * half, 0.0625f}, {});
        ASSERT_TRUE(box);
        ASSERT_EQ(swept, world.OverlapBox(*box, layer5)) << c.what << ", " << when << " at " << at.x << "," << at.y;
      }
      ASSERT_TRUE(world.Validate()) << c.what << ", " << when;
    };
    check("made");
    for (int round = 0; round < c.rounds; ++round) {
      const std::string name = "round " + std::to_string(round);
      // Half way there, then all the way (a shape that arrives stands on the gathering point).
      for (int step = 0; step < 2; ++step) {
        for (auto& [id, p] : shapes) {
          p = step == 0 ? Vec2{std::round((p.x + c.gathering.x) * 8.0f) / 16.0f, std::round((p.y + c.gathering.y) * 8.0f) / 16.0f}
                        : c.gathering;
          world.SetTransform(id, Transform{p, 0, {1, 1}});
        }
        check(name + (step == 0 ? ", half way" : ", gathered"));
      }
      for (auto& [id, p] : shapes) {
        scatter(p);
        world.SetTransform(id, Transform{p, 0, {1, 1}});
      }
      check(name + ", scattered");
    }
  }
}

// A path query finds what the box it sweeps finds however its layers last stood: changes still
// waiting, taken in without a grid (by SyncTransforms, or by a ray cast after a crowd outgrew the
// grid), one layer with its grid and the other without, or both in step with their grids. Unit
// boxes stand 2 m apart on layer 0 (y 0) and layer 3 (y 4); one path runs up x 4 across both rows,
// one along y 0, one up x 5 between two columns (a quarter metre clear of each).
TEST(PhysicsWorld, PathQueriesFindTheirShapesHoweverTheirLayersLastStood) {
  const ContactFilter bothLayers{(1u << 0) | (1u << 3)};
  const ContactFilter layer3{1u << 3};
  struct Case {
    const char* name;
    void (*before)(World&, const std::vector<ShapeId>& ground, std::vector<ShapeId>& found);
  };
  const Case cases[] = {
      {"changes waiting, no grid yet", [](World&, const std::vector<ShapeId>&, std::vector<ShapeId>&) {}},
      {"taken in without a grid",
       [](World& w, const std::vector<ShapeId>&, std::vector<ShapeId>&) { w.SyncTransforms(); }},
      {"one layer with its grid, the other without",
       [](World& w, const std::vector<ShapeId>&, std::vector<ShapeId>& found) {
         w.SyncTransforms();
         w.OverlapPoint({4, 4}, ContactFilter{1u << 3}, found);
       }},
      {"both with their grids, a move out of every path's way taken in since",
       [](World& w, const std::vector<ShapeId>& ground, std::vector<ShapeId>& found) {
         w.OverlapPoint({4, 4}, ContactFilter{(1u << 0) | (1u << 3)}, found);
         w.SetTransform(ground[0], {{0, -10}, 0, {1, 1}});
         w.SyncTransforms();
       }},
      {"a crowd outgrew the grid, taken in by a ray",
       [](World& w, const std::vector<ShapeId>&, std::vector<ShapeId>& found) {
         w.OverlapPoint({4, 4}, ContactFilter{(1u << 0) | (1u << 3)}, found);
         for (int i = 0; i < 100; ++i) w.CreateShape(Box({static_cast<float>(i), 60}, {1, 1}, 3));
         w.RayCast({-1, 60}, {1, 0}, 200, ContactFilter{1u << 3});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    std::vector<ShapeId> ground, high;
    for (int i = 0; i < 10; ++i) ground.push_back(world.CreateShape(Box({2.0f * i, 0}, {1, 1}, 0)));
    for (int i = 0; i < 10; ++i) high.push_back(world.CreateShape(Box({2.0f * i, 4}, {1, 1}, 3)));
    std::vector<ShapeId> found;
    c.before(world, ground, found);
    EXPECT_EQ(world.OverlapPath({4, -1}, {4, 5}, {0.5f, 0.5f}, {}, bothLayers, found), 2);
    EXPECT_EQ(found, (std::vector<ShapeId>{ground[2], high[2]}));
    EXPECT_EQ(world.OverlapPath({13, 0}, {19, 0}, {0.5f, 0.5f}, {}, bothLayers, found), 3);
    EXPECT_EQ(found, (std::vector<ShapeId>{ground[7], ground[8], ground[9]}));
    EXPECT_EQ(world.OverlapPath({13, 0}, {19, 0}, {0.5f, 0.5f}, {}, layer3, found), 0);
    EXPECT_EQ(world.OverlapPath({5, -1}, {5, 5}, {0.5f, 0.5f}, {}, bothLayers, found), 0);
    EXPECT_TRUE(world.Validate());
  }
}

}  // namespace
}  // namespace engine::physics
