// Same seed and fixed step, same frames: a small battle-like scene stepped twice gives the same
// state, and the committed hash catches any change to the frame order, the random sequence,
// the tween curves or the routine timing.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/tween.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct Walker : engine::Component {
  BUNKER_COMPONENT(Walker)
public:
  engine::Vec2 velocity{};
  void Update() override {
    engine::Object* o = GetObject();
    o->Translate(engine::Vec3(velocity) * GetTime().DeltaTime());
  }
  engine::Routine Hops(int count) {
    for (int i = 0; i < count; ++i) {
      co_await engine::WaitSeconds{GetEngine().GetRandom().Range(0.1f, 0.4f)};
      velocity = GetEngine().GetRandom().InsideUnitCircle() * 3.0f;
    }
  }
};

std::uint64_t Mix(std::uint64_t h, float v) { return (h ^ std::bit_cast<std::uint32_t>(v)) * 0x100000001b3ULL; }

std::uint64_t RunScene(std::uint64_t seed) {
  engine::EngineConfig config;
  config.seed = seed;
  engine::Engine engine(config);
  engine::Random& random = engine.GetRandom();
  engine::Object* map = engine.CreateObject("Map");
  for (int i = 0; i < 40; ++i) {
    engine::Object* unit = engine.CreateObject("Unit", map);
    unit->SetLocalPosition({random.Range(-5.0f, 5.0f), random.Range(-8.0f, 8.0f), 0.0f});
    auto* walker = unit->AddComponent<Walker>();
    walker->StartRoutine(walker->Hops(random.Range(2, 8)));
    if (i % 3 == 0) {
      engine.Tweens()
          .ScaleTo(unit, {random.Range(0.5f, 2.0f), 1.0f, 1.0f}, random.Range(0.2f, 1.0f))
          .SetEase(static_cast<engine::Ease>(random.Range(0, engine::kEaseCount)))
          .SetLoop(engine::TweenLoop::PingPong);
    }
  }
  for (int frame = 0; frame < 240; ++frame) {
    if (frame == 120) engine.GetTime().SetTimeScale(0.5f);
    engine.Step(kStep);
  }
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (engine::Object* unit : map->Children()) {
    const engine::Vec3 p = unit->Position();
    const engine::Vec3 s = unit->LocalScale();
    h = Mix(Mix(Mix(h, p.x), p.y), s.x);
  }
  return h;
}

TEST(Determinism, SameSeedSameFrames) {
  const std::uint64_t first = RunScene(2024);
  EXPECT_EQ(first, RunScene(2024));
  EXPECT_NE(first, RunScene(2025));
  // Committed value: a change that alters it must update it and say why in the commit.
  EXPECT_EQ(first, 13928652087289723002ULL);
}

}  // namespace
