// Shape queries of the battle among 300, 1,000 and 10,000 shapes: nearest enemy, circle overlap
// (an explosion) and turned-box overlap (a shot's swept path), each three ways side by side:
//   Ours    - engine::physics::World
//   RawTree - a bare b2DynamicTree with Box2D shapes and b2TestOverlap / b2Distance
//   Brute   - a loop over the same Box2D shapes (bounds test first, then the exact test)
// plus moving every shape once per frame (ours through SetTransform, the raw tree through
// MoveProxy). Shapes are spread at one per 2 square metres, so the map grows with the count the
// way a longer battle's field does, and each query meets a similar handful of shapes.
//
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUNKER_BUILD_BENCH=ON
//   cmake --build build/release --target bench_queries && build/release/bench/bench_queries
#include <benchmark/benchmark.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "engine/physics/world.h"

namespace {

using engine::physics::ContactFilter;
using engine::physics::OrientedBox;
using engine::physics::ShapeDef;
using engine::physics::ShapeId;
using engine::physics::ShapeKind;
using engine::physics::Vec2;
using engine::physics::World;

constexpr float kNearReach = 8.0f;    // metres: how far a hero looks for the nearest enemy
constexpr float kBlastRadius = 2.0f;  // metres: an explosion
constexpr Vec2 kShotSize{1.0f, 6.0f}; // metres: a shot's swept box
constexpr int kQueryCount = 256;

// Owns its shape. xf and aabb belong together: whoever changes xf must recompute aabb, or the
// bounds tests reject shapes the exact test would accept.
struct RawShape {
  std::unique_ptr<b2Shape> shape;
  b2Transform xf;
  b2AABB aabb;  // exact bounds, for the brute-force loop
};

struct Query {
  Vec2 point;
  float angle;  // degrees
};

// One set of shapes held twice, in the engine's world and as Box2D shapes. The vectors ids, raw
// and proxies run in parallel: index i means the same shape in each, and i is also the user data
// of its tree proxy. Adding, removing or reordering in one alone breaks that link.
struct Scene {
  World world;
  std::vector<ShapeId> ids;
  std::vector<ShapeDef> defs;
  b2DynamicTree tree;
  std::vector<RawShape> raw;
  std::vector<int32> proxies;
  std::vector<Query> queries;
  float side = 0;
};

// Divides a 32-bit draw by 2^32 in double, then narrows to float. The narrowing can round the
// largest draws up to 1, so hi itself is a possible result. The sequence of std::mt19937 is fixed
// by the standard, so a seed gives the same draws with any standard library.
float Uniform(std::mt19937& gen, float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(static_cast<double>(gen()) / 4294967296.0);
}

b2AABB AabbOf(const b2Shape& shape, const b2Transform& xf) {
  b2AABB box;
  // Child index 0 is enough because circles, polygons and edges have exactly one child.
  shape.ComputeAABB(&box, xf, 0);
  return box;
}

// The seed depends on the count alone, so a given count rebuilds the same field. Adding, dropping
// or moving a draw changes everything drawn after it, the query points included.
std::unique_ptr<Scene> BuildScene(int count) {
  auto scene = std::make_unique<Scene>();
  std::mt19937 gen(12345u + static_cast<uint32_t>(count));
  // Two square metres a shape: 300 shapes give a side of about 24.5 m, 10,000 about 141 m.
  scene->side = std::sqrt(2.0f * static_cast<float>(count));
  for (int i = 0; i < count; ++i) {
    ShapeDef def;
    const float roll = Uniform(gen, 0, 1);
    // Shares are 40% circles, 30% boxes, 20% capsules and 10% polygons; a roll of exactly 1 also
    // lands on Polygon.
    def.kind = roll < 0.4f ? ShapeKind::Circle : roll < 0.7f ? ShapeKind::Box : roll < 0.9f ? ShapeKind::Capsule : ShapeKind::Polygon;
    def.radius = Uniform(gen, 0.2f, 0.6f);
    // Braced lists evaluate left to right, so x is drawn before y. Plain function arguments would
    // leave that order to the compiler.
    def.size = {Uniform(gen, 0.3f, 1.2f), Uniform(gen, 0.3f, 1.6f)};
    def.offset = {0, Uniform(gen, 0, 0.3f)};
    def.transform.position = {Uniform(gen, 0, scene->side), Uniform(gen, 0, scene->side)};
    def.transform.rotation = Uniform(gen, 0, 360);
    // Drawn for every kind, not just polygons, so each shape takes the same number of draws and
    // its kind does not shift the values of the next one.
    const int sides = 5 + static_cast<int>(gen() % 2);
    std::vector<Vec2> outline;
    for (int k = 0; k < sides; ++k) {
      // Five or six points counter-clockwise on an ellipse with half-axes 0.6 and 0.5. With five,
      // k = 1 is at 72 degrees, about (0.19, 0.48).
      const float a = static_cast<float>(k) * 2.0f * std::numbers::pi_v<float> / static_cast<float>(sides);
      outline.push_back({0.6f * std::cos(a), 0.5f * std::sin(a)});
    }
    if (def.kind == ShapeKind::Polygon) def.paths = {outline};
    // Must match the bit set in kObjects (1u << 8), which the engine's queries filter by.
    def.layer = 8;
    scene->ids.push_back(scene->world.CreateShape(def));
    scene->defs.push_back(def);

    // The same shape for the raw tree and the brute-force loop.
    RawShape raw;
    const float rad = def.transform.rotation * std::numbers::pi_v<float> / 180.0f;
    raw.xf.Set({def.transform.position.x, def.transform.position.y}, rad);
    const b2Vec2 offset(def.offset.x, def.offset.y);
    switch (def.kind) {
      case ShapeKind::Circle: {
        auto circle = std::make_unique<b2CircleShape>();
        circle->m_p = offset;
        circle->m_radius = def.radius;
        raw.shape = std::move(circle);
        break;
      }
      case ShapeKind::Box: {
        auto box = std::make_unique<b2PolygonShape>();
        box->SetAsBox(def.size.x / 2, def.size.y / 2, offset, 0);
        box->m_radius = 0;  // no skin, as in ours
        raw.shape = std::move(box);
        break;
      }
      case ShapeKind::Capsule: {
        auto edge = std::make_unique<b2EdgeShape>();
        const float r = def.size.x / 2;
        // A 0.4 by 1.2 capsule gets r = 0.2 and half = 0.4, so its rounded ends reach 0.6 from the
        // middle. When the width exceeds the height, as in 1.0 by 0.6, the difference is -0.2; the
        // floor of 0.001 keeps the edge from flipping or collapsing to a point, and the result is
        // nearly a circle.
        const float half = std::max(def.size.y / 2 - r, 0.001f);
        edge->SetTwoSided(offset + b2Vec2(0, -half), offset + b2Vec2(0, half));
        // The radius thickens the segment into a capsule, for the bounds as well as the distance
        // tests.
        edge->m_radius = r;
        raw.shape = std::move(edge);
        break;
      }
      case ShapeKind::Polygon: {
        auto poly = std::make_unique<b2PolygonShape>();
        std::vector<b2Vec2> pts;
        for (Vec2 p : outline) pts.push_back(b2Vec2(p.x, p.y) + offset);
        poly->Set(pts.data(), static_cast<int32>(pts.size()));
        poly->m_radius = 0;
        raw.shape = std::move(poly);
        break;
      }
    }
    raw.aabb = AabbOf(*raw.shape, raw.xf);
    // The index itself is stored in the pointer, so shape 0 has a null one; the callbacks cast it
    // back and don't dereference it. The tree keeps a fattened copy of the bounds, while raw.aabb
    // stays exact.
    scene->proxies.push_back(scene->tree.CreateProxy(raw.aabb, reinterpret_cast<void*>(static_cast<uintptr_t>(i))));
    scene->raw.push_back(std::move(raw));
  }
  scene->world.SyncTransforms();
  for (int q = 0; q < kQueryCount; ++q) {
    scene->queries.push_back({{Uniform(gen, 0, scene->side), Uniform(gen, 0, scene->side)}, Uniform(gen, 0, 360)});
  }
  return scene;
}

// Builds a scene on first use and then shares it among all benchmarks of that count, including the
// ones that move its shapes. The library may call a benchmark function several times to settle its
// iteration count, and this avoids a rebuild each time. References stay valid because each scene
// sits on the heap.
Scene& SceneOf(int count) {
  static std::map<int, std::unique_ptr<Scene>> scenes;
  auto& scene = scenes[count];
  if (!scene) scene = BuildScene(count);
  return *scene;
}

// --- Query shapes for the raw forms -----------------------------------------------------------

b2CircleShape BlastShape() {
  b2CircleShape circle;
  circle.m_radius = kBlastRadius;
  return circle;
}

b2PolygonShape ShotShape() {
  b2PolygonShape box;
  box.SetAsBox(kShotSize.x / 2, kShotSize.y / 2);
  box.m_radius = 0;
  return box;
}

// The circle passes turned = false, since it is centred on its own origin and turning it changes
// nothing.
b2Transform QueryTransform(const Query& q, bool turned) {
  b2Transform xf;
  xf.Set({q.point.x, q.point.y}, turned ? q.angle * std::numbers::pi_v<float> / 180.0f : 0.0f);
  return xf;
}

// Raw overlap: tree candidates confirmed with b2TestOverlap.
struct RawOverlap {
  const Scene* scene;
  const b2Shape* query;
  b2Transform xf;
  std::vector<int32>* out;
  // Returning true keeps the tree walk going; false would end it at the first candidate.
  // Candidates come from fattened boxes, so some fail the exact test.
  bool QueryCallback(int32 proxy) {
    const auto i = static_cast<size_t>(reinterpret_cast<uintptr_t>(scene->tree.GetUserData(proxy)));
    const RawShape& s = scene->raw[i];
    if (b2TestOverlap(s.shape.get(), 0, query, 0, s.xf, xf)) out->push_back(static_cast<int32>(i));
    return true;
  }
};

// Treats the point as a one-vertex proxy of radius 0. With useRadii the shape's radius is taken
// off the distance, and a point inside gives 0. The proxy keeps a pointer to p, which must live
// until b2Distance returns.
float RawDistance(const RawShape& s, b2Vec2 p) {
  b2DistanceInput input;
  input.proxyA.Set(s.shape.get(), 0);
  input.proxyB.Set(&p, 1, 0.0f);
  input.transformA = s.xf;
  input.transformB.SetIdentity();
  input.useRadii = true;
  b2SimplexCache cache;
  // Must be set before the call: b2Distance reads it, and 0 means there is no earlier result to
  // start from.
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  return output.distance;
}

// Raw nearest: the same widening search as ours, on the bare tree.
struct RawNearest {
  const Scene* scene;
  b2Vec2 p;
  float best = b2_maxFloat;
  int32 bestIndex = -1;
  bool QueryCallback(int32 proxy) {
    const auto i = static_cast<size_t>(reinterpret_cast<uintptr_t>(scene->tree.GetUserData(proxy)));
    const RawShape& s = scene->raw[i];
    // The gap to the bounds on each axis, 0 where p lies within them. For bounds 2..4 by 0..1 and
    // p = (5, 3) it is (1, 2), length about 2.24. The shape can't be nearer than its bounds, so a
    // gap beyond the best so far rules it out without the costlier distance call.
    const b2Vec2 outside = b2Max(b2Max(s.aabb.lowerBound - p, p - s.aabb.upperBound), b2Vec2_zero);
    if (outside.Length() > std::min(best, kNearReach)) return true;
    const float d = RawDistance(s, p);
    // Equal distances go to the lower index, so the answer doesn't depend on the order of the tree
    // walk. The brute-force loop gets the same result by counting upwards with a strict
    // comparison.
    if (d <= kNearReach && (d < best || (d == best && static_cast<int32>(i) < bestIndex))) {
      best = d;
      bestIndex = static_cast<int32>(i);
    }
    return true;
  }
};

// Searches squares of half-width 1, 2, 4 and 8 around p and returns -1 if nothing is within reach.
// The search object is kept between passes; meeting a shape again changes nothing, as its distance
// ties with itself.
int32 RawNearestOf(const Scene& scene, b2Vec2 p) {
  RawNearest search{&scene, p};
  float r = 1.0f;
  for (;;) {
    b2AABB box;
    box.lowerBound = p - b2Vec2(r, r);
    box.upperBound = p + b2Vec2(r, r);
    scene.tree.Query(&search, box);
    // A hit is final only when it is no farther than r. The corners of the first square reach 1.41
    // m, so a shape found there at 1.3 could be beaten by one at 1.1 straight along an axis,
    // outside the square; the next pass settles it.
    if ((search.bestIndex >= 0 && search.best <= r) || r >= kNearReach) break;
    r = std::min(r * 2, kNearReach);
  }
  return search.bestIndex;
}

b2AABB QueryBounds(const b2Shape& shape, const b2Transform& xf) { return AabbOf(shape, xf); }

// --- Benchmarks -----------------------------------------------------------------------------

const ContactFilter kObjects{1u << 8, true};

void BM_Nearest_Ours(benchmark::State& state) {
  // Fetched before the timed loop, so building the scene isn't measured. q starts at 0 in each
  // run, giving every method the same sequence of points.
  Scene& scene = SceneOf(static_cast<int>(state.range(0)));
  size_t q = 0;
  for (auto _ : state) {
    auto hit = scene.world.Nearest(scene.queries[q++ % kQueryCount].point, kNearReach, kObjects);
    benchmark::DoNotOptimize(hit);
  }
}

void BM_Nearest_RawTree(benchmark::State& state) {
  Scene& scene = SceneOf(static_cast<int>(state.range(0)));
  size_t q = 0;
  for (auto _ : state) {
    const Vec2 p = scene.queries[q++ % kQueryCount].point;
    benchmark::DoNotOptimize(RawNearestOf(scene, {p.x, p.y}));
  }
}

void BM_Nearest_Brute(benchmark::State& state) {
  Scene& scene = SceneOf(static_cast<int>(state.range(0)));
  size_t q = 0;
  for (auto _ : state) {
    const Vec2 qp = scene.queries[q++ % kQueryCount].point;
    const b2Vec2 p(qp.x, qp.y);
    float best = b2_maxFloat;
    int32 bestIndex = -1;
    for (size_t i = 0; i < scene.raw.size(); ++i) {
      const RawShape& s = scene.raw[i];
      const b2Vec2 outside = b2Max(b2Max(s.aabb.lowerBound - p, p - s.aabb.upperBound), b2Vec2_zero);
      if (outside.Length() > std::min(best, kNearReach)) continue;
      const float d = RawDistance(s, p);
      if (d <= kNearReach && d < best) {
        best = d;
        bestIndex = static_cast<int32>(i);
      }
    }
    benchmark::DoNotOptimize(bestIndex);
  }
}

// One overlap query a round, over the scene's query points in turn; `query` returns the hits.
template <class QueryFn>
void OverlapRounds(benchmark::State& state, QueryFn&& query) {
  Scene& scene = SceneOf(static_cast<int>(state.range(0)));
  size_t q = 0;
  int64_t total = 0;
  for (auto _ : state) total += query(scene, scene.queries[q++ % kQueryCount]);
  // Average hits per query: 1,500 hits over 500 iterations show as 3. This lets the three ways be
  // compared although their iteration counts differ.
  state.counters["hits"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
}

// The raw-tree and brute-force overlap runs, the same for the blast circle and the turned shot box.
void RawTreeOverlap(benchmark::State& state, const b2Shape& shape, bool turned) {
  std::vector<int32> hits;
  // Reserved outside the loop, and clear() keeps the capacity, so the rounds normally measure no
  // allocation.
  hits.reserve(64);
  OverlapRounds(state, [&](Scene& scene, const Query& query) {
    hits.clear();
    RawOverlap search{&scene, &shape, QueryTransform(query, turned), &hits};
    // The tree takes only upright boxes. The 1 by 6 shot turned by 45 degrees has bounds of about
    // 4.95 by 4.95, so many candidates are left for the exact test to drop.
    scene.tree.Query(&search, QueryBounds(shape, search.xf));
    return static_cast<int64_t>(hits.size());
  });
}

void BruteOverlap(benchmark::State& state, const b2Shape& shape, bool turned) {
  std::vector<int32> hits;
  hits.reserve(64);
  OverlapRounds(state, [&](Scene& scene, const Query& query) {
    hits.clear();
    const b2Transform xf = QueryTransform(query, turned);
    const b2AABB bounds = QueryBounds(shape, xf);
    for (size_t i = 0; i < scene.raw.size(); ++i) {
      const RawShape& s = scene.raw[i];
      // Two overloads: the cheap one on bounds runs first and spares most shapes the exact one.
      if (b2TestOverlap(s.aabb, bounds) && b2TestOverlap(s.shape.get(), 0, &shape, 0, s.xf, xf)) {
        hits.push_back(static_cast<int32>(i));
      }
    }
    return static_cast<int64_t>(hits.size());
  });
}

void BM_CircleOverlap_Ours(benchmark::State& state) {
  std::vector<ShapeId> hits;
  hits.reserve(64);
  OverlapRounds(state, [&](Scene& scene, const Query& query) -> int64_t {
    return scene.world.OverlapCircle(query.point, kBlastRadius, kObjects, hits);
  });
}

void BM_CircleOverlap_RawTree(benchmark::State& state) { RawTreeOverlap(state, BlastShape(), false); }

void BM_CircleOverlap_Brute(benchmark::State& state) { BruteOverlap(state, BlastShape(), false); }

void BM_BoxOverlap_Ours(benchmark::State& state) {
  std::vector<ShapeId> hits;
  hits.reserve(64);
  OverlapRounds(state, [&](Scene& scene, const Query& query) -> int64_t {
    // The engine takes the full size and degrees, whereas the Box2D side needs half sizes and
    // radians.
    return scene.world.OverlapBox(OrientedBox{query.point, kShotSize, query.angle}, kObjects, hits);
  });
}

void BM_BoxOverlap_RawTree(benchmark::State& state) { RawTreeOverlap(state, ShotShape(), true); }

void BM_BoxOverlap_Brute(benchmark::State& state) { BruteOverlap(state, ShotShape(), true); }

// One frame of movement: every shape steps a little (enemies walking), then one query syncs it.
void BM_MoveAll_Ours(benchmark::State& state) {
  Scene& scene = SceneOf(static_cast<int>(state.range(0)));
  float step = 0.02f;
  for (auto _ : state) {
    for (size_t i = 0; i < scene.ids.size(); ++i) {
      engine::physics::Transform t = scene.world.GetTransform(scene.ids[i]);
      t.position.y += step;
      scene.world.SetTransform(scene.ids[i], t);
    }
    // Inside the timed loop, so the cost of syncing counts towards the frame.
    scene.world.SyncTransforms();
    // Flipping the sign makes shapes step back and forth instead of drifting off the field over
    // many iterations.
    step = -step;
  }
  // Counts shapes moved, not frames, so rates can be compared across scene sizes.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.ids.size()));
}

void BM_MoveAll_RawTree(benchmark::State& state) {
  Scene& scene = SceneOf(static_cast<int>(state.range(0)));
  float step = 0.02f;
  for (auto _ : state) {
    for (size_t i = 0; i < scene.raw.size(); ++i) {
      RawShape& s = scene.raw[i];
      s.xf.p.y += step;
      // Follows the change of xf and precedes MoveProxy, which needs the new bounds.
      s.aabb = AabbOf(*s.shape, s.xf);
      // MoveProxy leaves the tree alone while the stored fattened box still suits the new bounds,
      // so such small steps can often skip the reinsertion.
      scene.tree.MoveProxy(scene.proxies[i], s.aabb, b2Vec2(0, step));
    }
    step = -step;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.raw.size()));
}

// Each Arg reaches the benchmark as state.range(0), the shape count.
#define BUNKER_QUERY_BENCH(name) BENCHMARK(name)->Arg(300)->Arg(1000)->Arg(10000)

BUNKER_QUERY_BENCH(BM_Nearest_Ours);
BUNKER_QUERY_BENCH(BM_Nearest_RawTree);
BUNKER_QUERY_BENCH(BM_Nearest_Brute);
BUNKER_QUERY_BENCH(BM_CircleOverlap_Ours);
BUNKER_QUERY_BENCH(BM_CircleOverlap_RawTree);
BUNKER_QUERY_BENCH(BM_CircleOverlap_Brute);
BUNKER_QUERY_BENCH(BM_BoxOverlap_Ours);
BUNKER_QUERY_BENCH(BM_BoxOverlap_RawTree);
BUNKER_QUERY_BENCH(BM_BoxOverlap_Brute);
// By default benchmarks run in the order registered, so the moves come after the queries that
// share their scenes.
BUNKER_QUERY_BENCH(BM_MoveAll_Ours);
BUNKER_QUERY_BENCH(BM_MoveAll_RawTree);

}  // namespace

BENCHMARK_MAIN();
