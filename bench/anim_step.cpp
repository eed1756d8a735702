// Frame cost of the animation state the battle steps every frame: skeletons advanced by hand
// (heroes, enemies and bosses) and the one damage-number emitter at its 256-particle cap.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_data.h"
#include "engine/core/log.h"
#include "engine/render/particle_system.h"

namespace {

constexpr float kFrame = 1.0F / 60.0F;

std::shared_ptr<const engine::anim::SkeletonData> Load(const char* file) {
  engine::Log::SetLevel(engine::LogLevel::Off);
  return engine::anim::SkeletonData::LoadFile(std::string(BUNKER_SOURCE_DIR) + "/content/skeletons/" + file).data;
}

/// N enemy skeletons walking (loop) and attacking (one-shot with an event), advanced and posed.
void BM_SkeletonsFrame(benchmark::State& state) {
  const auto data = Load("enemy_basic.json");
  if (!data) {
    state.SkipWithError("enemy_basic.json missing");
    return;
  }
  struct Unit {
    engine::anim::Skeleton skeleton;
    engine::anim::AnimationState animation;
  };
  std::vector<Unit> units;
  const auto count = static_cast<int>(state.range(0));
  units.reserve(static_cast<size_t>(count));
  int events = 0;
  for (int i = 0; i < count; ++i) {
    units.push_back({engine::anim::Skeleton(data), engine::anim::AnimationState(data)});
    auto& a = units.back().animation;
    a.AddEventListener([&events](engine::anim::TrackEntry&, const engine::anim::Event&) { ++events; });
    a.AddCompleteListener([&a](engine::anim::TrackEntry& e) {
      if (!e.loop) a.SetAnimation(0, "move", true);
    });
    a.SetAnimation(0, i % 2 == 0 ? "move" : "attack", i % 2 == 0);
  }
  for (auto _ : state) {
    for (Unit& u : units) {
      u.animation.Update(kFrame);
      u.animation.Apply(u.skeleton);
      u.skeleton.UpdateWorldTransform();
    }
    benchmark::DoNotOptimize(units.front().skeleton.Bones().back().worldX);
  }
  // Seconds per skeleton per frame.
  state.counters["per_skeleton"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(events);
}
BENCHMARK(BM_SkeletonsFrame)->Arg(50)->Arg(300);

/// The damage-number emitter: a 4-glyph number emitted every frame with its rectangles, stepped by
/// hand while paused, kept at its cap of 256 particles.
void BM_DamageDigitsFrame(benchmark::State& state) {
  engine::render::ParticleSystem ps;
  ps.main.loop = false;
  ps.main.maxParticles = 256;
  ps.main.startSize3D = true;
  ps.main.startLifetime = {4.0F, 4.0F};  // long enough that the cap is reached
  ps.main.simulationSpace = engine::render::SimulationSpace::World;
  ps.emission.rateOverTime = 0.0F;
  ps.shape.enabled = false;
  ps.Pause();
  engine::render::EmitParams glyph;
  glyph.velocity = engine::Vec3{0.0F, 1.0F, 0.0F};
  int added = 0;
  for (auto _ : state) {
    for (int g = 0; g < 4; ++g) {
      glyph.position = engine::Vec3{static_cast<float>(g) * 0.2F, 0.0F, 0.0F};
      glyph.customData1 = engine::render::Vec4{0.1F * static_cast<float>(g), 0.0F, 0.1F, 0.2F};
      added += ps.Emit(glyph, 1);
    }
    ps.Simulate(kFrame);
    benchmark::DoNotOptimize(ps.ParticleCount());
  }
  benchmark::DoNotOptimize(added);
}
BENCHMARK(BM_DamageDigitsFrame);

}  // namespace

BENCHMARK_MAIN();
