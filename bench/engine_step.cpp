// Frame cost of Engine::Step with a battle-sized scene: 2,000 live objects, each with a
// per-frame component, and 500 running tweens; and, as its floors in the same run, a bare loop of
// the same 2,000 objects with one virtual update each doing the same walk
// (BM_EngineStep_BareVirtualLoop; the goal is the step within 5 times it), and the same walk with
// no call at all (BM_EngineStep_BareInlinedLoop). BM_EngineStep_BuildStartFree makes, starts
// and frees the step's scene (object, component and tween allocations).
//
// The floor's call is made for real: this program is built without devirtualization (see
// bench/CMakeLists.txt), else the compiler sees that every bare object is a walker and inlines
// the walk, which is the second floor and no virtual update. The engine's side is unaffected: its
// frame loop is in the engine library, which cannot know the walker.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/tween.h"

namespace {

constexpr int kObjects = 2000;
constexpr int kTweens = 500;

// Moves its object a little each frame, as a unit walking towards the bunker does.
struct Walker : engine::Component {
  BUNKER_COMPONENT(Walker)
public:
  float speed = 1.0f;
  void Update() override {
    engine::Object* o = GetObject();
    engine::Vec3 p = o->LocalPosition();
    p.y -= speed * GetTime().DeltaTime();
    if (p.y < -10.0f) p.y += 20.0f;
    o->SetLocalPosition(p);
  }
};

void BuildScene(engine::Engine& engine) {
  engine::Random& random = engine.GetRandom();
  engine::Object* map = engine.CreateObject("Map");
  for (int i = 0; i < kObjects; ++i) {
    engine::Object* unit = engine.CreateObject("Unit", map);
    unit->SetLocalPosition({random.Range(-5.0f, 5.0f), random.Range(-10.0f, 10.0f), 0.0f});
    unit->AddComponent<Walker>()->speed = random.Range(0.5f, 2.0f);
    if (i < kTweens) {
      engine.Tweens()
          .ScaleTo(unit, {1.2f, 1.2f, 1.0f}, random.Range(0.3f, 1.0f))
          .SetEase(engine::Ease::InOutQuad)
          .SetLoop(engine::TweenLoop::PingPong);
    }
  }
}

void BM_EngineStep(benchmark::State& state) {
  engine::Engine engine(engine::EngineConfig{.seed = 42});
  BuildScene(engine);
  engine.Step(1.0f / 60.0f);  // first frame runs every Start
  for (auto _ : state) {
    engine.Step(1.0f / 60.0f);
  }
  if (engine.Tweens().Count() != static_cast<std::size_t>(kTweens)) state.SkipWithError("tweens ended early");
  state.counters["objects"] = kObjects;
  state.counters["tweens"] = kTweens;
  // Seconds per object per frame (shown in ns by the console reporter's unit suffix).
  state.counters["per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);

// What the step's scene costs to make, start and free (the objects' and tweens' allocations).
void BM_EngineStep_BuildStartFree(benchmark::State& state) {
  for (auto _ : state) {
    engine::Engine engine(engine::EngineConfig{.seed = 42});
    BuildScene(engine);
    engine.Step(1.0f / 60.0f);
    engine.Find("Map")->Destroy();
    engine.Step(1.0f / 60.0f);
    if (engine.ObjectCount() != 0) state.SkipWithError("objects left after the map went");
  }
  state.counters["objects"] = kObjects;
  state.counters["tweens"] = kTweens;
}
BENCHMARK(BM_EngineStep_BuildStartFree)->Unit(benchmark::kMicrosecond);

// The floor: the objects as bare heap objects behind a base pointer, one virtual update each
// (the walk of Walker), no engine around them.
struct BareUpdater {
  virtual ~BareUpdater() = default;
  virtual void Update(float dt) = 0;
};

struct BareWalker final : BareUpdater {
  engine::Vec3 position;
  float speed = 1.0f;
  void Update(float dt) override { Walk(dt); }
  void Walk(float dt) {
    position.y -= speed * dt;
    if (position.y < -10.0f) position.y += 20.0f;
  }
};

// The same 2,000 walkers (same seed, same order of making) for both floors.
template <typename Base>
std::vector<std::unique_ptr<Base>> MakeBareWalkers() {
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<std::unique_ptr<Base>> objects;
  objects.reserve(kObjects);
  for (int i = 0; i < kObjects; ++i) {
    auto w = std::make_unique<BareWalker>();
    w->position = {-5.0f + 10.0f * unit(rng), -10.0f + 20.0f * unit(rng), 0.0f};
    w->speed = 0.5f + 1.5f * unit(rng);
    objects.push_back(std::move(w));
  }
  return objects;
}

void SetBareCounters(benchmark::State& state) {
  state.counters["objects"] = kObjects;
  state.counters["per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EngineStep_BareVirtualLoop(benchmark::State& state) {
  const std::vector<std::unique_ptr<BareUpdater>> objects = MakeBareWalkers<BareUpdater>();
  for (auto _ : state) {
    for (const auto& o : objects) o->Update(1.0f / 60.0f);
    benchmark::ClobberMemory();
  }
  SetBareCounters(state);
}
BENCHMARK(BM_EngineStep_BareVirtualLoop)->Unit(benchmark::kMicrosecond);

void BM_EngineStep_BareInlinedLoop(benchmark::State& state) {
  const std::vector<std::unique_ptr<BareWalker>> objects = MakeBareWalkers<BareWalker>();
  for (auto _ : state) {
    for (const auto& o : objects) o->Walk(1.0f / 60.0f);
    benchmark::ClobberMemory();
  }
  SetBareCounters(state);
}
BENCHMARK(BM_EngineStep_BareInlinedLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
