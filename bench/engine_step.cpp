// Frame cost of Engine::Step with a battle-sized scene: 2,000 live objects, each with a
// per-frame component, and 500 running tweens.
#include <benchmark/benchmark.h>

#include <memory>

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

}  // namespace

BENCHMARK_MAIN();
