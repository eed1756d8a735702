#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/render/particle_system.h"

using engine::render::EmitParams;
using engine::render::ParticleSystem;
using engine::render::SimulationSpace;
using engine::render::StopBehavior;
using engine::render::Vec3;
using engine::render::Vec4;

namespace {

/// The damage-number emitter: explicit emission only, world space, 256 particles, 1 s life.
ParticleSystem DigitEmitter() {
  ParticleSystem ps;
  ps.main.loop = false;
  ps.main.playOnAwake = false;
  ps.main.maxParticles = 256;
  ps.main.startSize3D = true;
  ps.main.startLifetime = {1.0F, 1.0F};
  ps.main.simulationSpace = SimulationSpace::World;
  ps.emission.rateOverTime = 0.0F;
  ps.shape.enabled = false;
  return ps;
}

/// Ages each particle of a model list by a step and drops those whose life ended, the rest in
/// their order, as a system's step does.
template <typename Kept>
void AgeModel(std::vector<Kept>& model, float dt) {
  std::vector<Kept> living;
  for (Kept k : model) {
    k.life -= dt;
    if (k.life > 0.0F) living.push_back(k);
  }
  model = living;
}

}  // namespace

TEST(ParticleSystem, EmitStopsAtTheCapAndReportsWhatItAdded) {
  ParticleSystem ps = DigitEmitter();
  EmitParams digit;
  digit.position = Vec3{1.0F, 2.0F, 0.0F};
  digit.customData1 = Vec4{0.1F, 0.2F, 0.05F, 0.1F};
  EXPECT_EQ(ps.Emit(digit, 250), 250);
  EmitParams last;
  last.customData1 = Vec4{0.9F, 0.9F, 0.9F, 0.9F};
  EXPECT_EQ(ps.Emit(last, 10), 6);  // only 6 places were left
  EXPECT_EQ(ps.ParticleCount(), 256);
  EXPECT_EQ(ps.Emit(last, 1), 0);
  EXPECT_EQ(ps.Emit(3), 0);

  // Only the particles actually added carry the new rectangle; the first 250 keep theirs.
  std::vector<Vec4> data;
  ASSERT_EQ(ps.GetCustomParticleData(data, 1), 256);
  EXPECT_EQ(data[0], digit.customData1);
  EXPECT_EQ(data[249], digit.customData1);
  EXPECT_EQ(data[250], last.customData1);
  EXPECT_EQ(data[255], last.customData1);
}

TEST(ParticleSystem, CustomDataWrittenBackStaysWithItsParticleAsOthersDie) {
  ParticleSystem ps = DigitEmitter();
  EmitParams shortLived;
  shortLived.startLifetime = 0.2F;
  EmitParams longLived;
  longLived.startLifetime = 2.0F;
  ps.Emit(shortLived, 1);
  ps.Emit(longLived, 2);
  std::vector<Vec4> data;
  ps.GetCustomParticleData(data, 1);
  data[1] = {1, 0, 0, 0};
  data[2] = {2, 0, 0, 0};
  ps.SetCustomParticleData(data, 1);
  ps.Simulate(0.5F);  // the first particle dies; order is kept
  ASSERT_EQ(ps.ParticleCount(), 2);
  ps.GetCustomParticleData(data, 1);
  EXPECT_EQ(data[0].x, 1.0F);
  EXPECT_EQ(data[1].x, 2.0F);
}

TEST(ParticleSystem, AStreamOfBirthsAndDeathsKeepsOrderCapAndCustomDataOfTheLiving) {
  // The damage numbers' pattern: digits are emitted every frame and the oldest die first, now and
  // then one in the middle. The living list, the cap and the custom streams written back must
  // match a plain list kept beside it, frame after frame, also across the cap.
  ParticleSystem ps = DigitEmitter();
  ps.main.maxParticles = 12;
  struct Kept {
    float id;
    float life;
  };
  std::vector<Kept> model;
  const float dt = 1.0F / 60.0F;
  float next = 0.0F;
  for (int frame = 0; frame < 200; ++frame) {
    const int births = frame % 7 == 0 ? 5 : 1;  // now and then a burst runs into the cap
    for (int b = 0; b < births; ++b) {
      EmitParams digit;
      // Every fifth one lives shorter than those born before it: it dies in the middle.
      digit.startLifetime = (next == 0.0F || static_cast<int>(next) % 5 != 0) ? 0.15F : 0.05F;
      digit.customData1 = Vec4{next, 0.0F, 0.0F, 0.0F};
      const int added = ps.Emit(digit, 1);
      ASSERT_EQ(added, model.size() < 12 ? 1 : 0) << "frame " << frame;
      if (added == 1) model.push_back({next, *digit.startLifetime});
      next += 1.0F;
    }
    // Written back through the streams, as the damage numbers hand out their rectangles.
    std::vector<Vec4> data;
    ASSERT_EQ(ps.GetCustomParticleData(data, 1), static_cast<int>(model.size()));
    for (size_t i = 0; i < data.size(); ++i) data[i].y = data[i].x * 2.0F;
    ps.SetCustomParticleData(data, 1);
    ps.Simulate(dt);
    AgeModel(model, dt);
    const auto now = ps.Particles();
    ASSERT_EQ(now.size(), model.size()) << "frame " << frame;
    ASSERT_EQ(ps.ParticleCount(), static_cast<int>(model.size()));
    for (size_t i = 0; i < model.size(); ++i) {
      ASSERT_EQ(now[i].customData1.x, model[i].id) << "frame " << frame << ", place " << i;
      ASSERT_EQ(now[i].customData1.y, model[i].id * 2.0F) << "frame " << frame << ", place " << i;
      ASSERT_EQ(now[i].remainingLifetime, model[i].life) << "frame " << frame << ", place " << i;
    }
  }
  ps.Simulate(1.0F);
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_TRUE(ps.Particles().empty());
}

TEST(ParticleSystem, CustomStreamsReadZeroUntilGivenAndStayWithTheirParticle) {
  // A particle's custom streams read zero until they are given, at its emission or written back;
  // before any is given none are stored. Those given stay with their particle as others die before
  // and among them, as the dead front is given back, as the system grows and when it is copied;
  // those born before the first given, or after it without any, still read zero.
  enum class Copy { Never, OverItselfCleared, OverAFreshOne };
  const struct {
    const char* name;
    int firstGiven;    // the first particle that is given streams
    bool writtenBack;  // stream 2 written back every frame instead of both given at emission
    Copy copy;         // at frame 40 the system goes on as a copy of itself
  } kCases[] = {
      {"given at emission from the first", 0, false, Copy::Never},
      {"given at emission after twenty without", 20, false, Copy::Never},
      {"written back after twenty without", 20, true, Copy::Never},
      {"given at emission, copied over itself cleared", 20, false, Copy::OverItselfCleared},
      {"written back, copied over a fresh one", 20, true, Copy::OverAFreshOne},
  };
  struct Kept {
    float id;
    float life;
    Vec4 c1;
    Vec4 c2;
  };
  const float dt = 1.0F / 60.0F;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ParticleSystem ps = DigitEmitter();
    std::vector<Kept> model;
    int next = 0;
    for (int frame = 0; frame < 90; ++frame) {
      for (int b = 0; b < (frame % 5 == 0 ? 4 : 2); ++b, ++next) {
        const auto id = static_cast<float>(next);
        Kept k{id, next % 6 == 5 ? 0.05F : 0.3F, {}, {}};  // every sixth dies among older ones
        EmitParams e;
        e.position = Vec3{id, 0.0F, 0.0F};
        e.startLifetime = k.life;
        if (!c.writtenBack && next >= c.firstGiven && next % 3 != 2) e.customData1 = k.c1 = {id, 1.0F, 2.0F, 3.0F};
        if (!c.writtenBack && next >= c.firstGiven && next % 2 == 0) e.customData2 = k.c2 = {-id, 4.0F, 5.0F, 6.0F};
        ASSERT_EQ(ps.Emit(e, 1), 1);
        model.push_back(k);
      }
      if (c.writtenBack && model.back().id >= static_cast<float>(c.firstGiven)) {
        std::vector<Vec4> data;
        ASSERT_EQ(ps.GetCustomParticleData(data, 2), static_cast<int>(model.size()));
        for (std::size_t i = 0; i < model.size(); ++i) {
          if (model[i].id < static_cast<float>(c.firstGiven) || static_cast<int>(model[i].id) % 2 != 0) continue;
          data[i] = model[i].c2 = {model[i].id + 0.5F, static_cast<float>(frame), 0.0F, 1.0F};
        }
        ps.SetCustomParticleData(data, 2);
      }
      if (frame == 40 && c.copy == Copy::OverItselfCleared) {
        const ParticleSystem copy = ps;
        ps.Clear();
        ps = copy;
      } else if (frame == 40 && c.copy == Copy::OverAFreshOne) {
        ParticleSystem fresh = DigitEmitter();
        fresh = ps;
        ps = DigitEmitter();
        ps = std::move(fresh);
      }
      ps.Simulate(dt);
      AgeModel(model, dt);
      const auto now = ps.Particles();
      std::vector<Vec4> streams[2];
      ASSERT_EQ(ps.GetCustomParticleData(streams[0], 1), static_cast<int>(model.size())) << "frame " << frame;
      ASSERT_EQ(ps.GetCustomParticleData(streams[1], 2), static_cast<int>(model.size())) << "frame " << frame;
      ASSERT_EQ(now.size(), model.size()) << "frame " << frame;
      for (std::size_t i = 0; i < model.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << frame << ", place " << i);
        ASSERT_EQ(now[i].position.x, model[i].id);
        EXPECT_EQ(now[i].customData1, model[i].c1);
        EXPECT_EQ(now[i].customData2, model[i].c2);
        EXPECT_EQ(streams[0][i], model[i].c1);
        EXPECT_EQ(streams[1][i], model[i].c2);
      }
    }
    EXPECT_GT(model.size(), 16U) << "the system grew past its first room";
  }
}

TEST(ParticleSystem, TheLivingMoveUnderGravityInTheirOrderWhateverDiesAroundThem) {
  // Deaths at the front, in the middle, side by side and at the back of the list, over several
  // steps: every survivor keeps its place in the order and moves exactly as if it stood alone,
  // bit for bit, with gravity, without it and with a -0 modifier (a -0 fall turns a -0 velocity
  // into +0; no fall leaves it).
  for (const float gravity : {0.5F, 0.0F, -0.0F}) {
    SCOPED_TRACE(testing::Message() << "gravity " << gravity << (std::signbit(gravity) ? " (-0)" : ""));
    ParticleSystem ps = DigitEmitter();
    ps.main.gravityModifier = gravity;
    const std::vector<float> lives{0.01F, 0.3F, 0.01F, 0.01F, 0.9F, 0.3F, 0.02F};
    std::vector<engine::render::Particle> start;
    for (size_t i = 0; i < lives.size(); ++i) {
      engine::render::Particle p;
      p.position = {static_cast<float>(i), 1.0F, 0.0F};
      p.velocity = {0.5F * static_cast<float>(i), i == 4 ? -0.0F : 2.0F - static_cast<float>(i), 0.0F};
      p.startLifetime = p.remainingLifetime = lives[i];
      p.customData1 = {static_cast<float>(i), 0.0F, 0.0F, 0.0F};
      start.push_back(p);
    }
    ps.SetParticles(start);
    const float dt = 1.0F / 60.0F;
    std::vector<engine::render::Particle> alone = start;
    for (int step = 0; step < 30; ++step) {
      ps.Simulate(dt);
      std::vector<engine::render::Particle> next;
      for (engine::render::Particle p : alone) {
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0F) continue;
        p.velocity.y -= gravity * 9.81F * dt;
        p.position = p.position + p.velocity * dt;
        next.push_back(p);
      }
      alone = next;
      const auto& living = ps.Particles();
      ASSERT_EQ(living.size(), alone.size()) << "step " << step;
      for (size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(living[i].customData1.x, alone[i].customData1.x) << "step " << step;
        EXPECT_EQ(living[i].position, alone[i].position) << "step " << step;
        EXPECT_EQ(living[i].velocity, alone[i].velocity) << "step " << step;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(living[i].velocity.y), std::bit_cast<std::uint32_t>(alone[i].velocity.y))
            << "step " << step;
        EXPECT_EQ(living[i].remainingLifetime, alone[i].remainingLifetime) << "step " << step;
      }
    }
    // Only the longest-lived particle is left by the end.
    ASSERT_EQ(ps.ParticleCount(), 1);
    EXPECT_EQ(ps.Particles()[0].customData1.x, 4.0F);
  }
}

TEST(ParticleSystem, EveryFieldOfASurvivorStaysWithItThroughStepsDeathsAndEmission) {
  // Each particle's fields all differ from everyone else's. As neighbours die around it, others
  // are emitted behind it and the dead front is given back, a survivor keeps every value it was
  // given but its position, velocity and life, read by index or walking the list alike.
  ParticleSystem ps = DigitEmitter();
  ps.main.gravityModifier = 0.25F;
  const auto made = [](int i) {
    const float f = static_cast<float>(i);
    engine::render::Particle p;
    p.position = {f, 2.0F * f, 3.0F * f};
    p.velocity = {0.5F * f, -f, 0.25F};
    p.startLifetime = p.remainingLifetime = i % 3 == 1 ? 0.02F : 0.1F + 0.01F * f;
    p.rotation = 0.1F * f;
    p.startSize = {1.0F + f, 2.0F + f, 3.0F + f};
    p.startColor = {0.01F * f, 0.02F * f, 0.03F * f, 0.04F * f};
    p.customData1 = {f, 10.0F + f, 20.0F + f, 30.0F + f};
    p.customData2 = {40.0F + f, 50.0F + f, 60.0F + f, 70.0F + f};
    return p;
  };
  std::vector<engine::render::Particle> given;
  for (int i = 0; i < 9; ++i) given.push_back(made(i));
  ps.SetParticles(given);
  std::vector<engine::render::Particle> alone = given;
  const float dt = 1.0F / 60.0F;
  for (int step = 0; step < 12; ++step) {
    if (step % 4 == 3) {
      const engine::render::Particle p = made(20 + step);
      EmitParams e;
      e.position = p.position;
      e.velocity = p.velocity;
      e.startLifetime = p.startLifetime;
      e.rotation = p.rotation;
      e.startSize3D = p.startSize;
      e.startColor = p.startColor;
      e.customData1 = p.customData1;
      e.customData2 = p.customData2;
      ASSERT_EQ(ps.Emit(e, 1), 1);
      alone.push_back(p);
    }
    ps.Simulate(dt);
    std::vector<engine::render::Particle> next;
    for (engine::render::Particle p : alone) {
      p.remainingLifetime -= dt;
      if (p.remainingLifetime <= 0.0F) continue;
      p.velocity.y -= 0.25F * 9.81F * dt;
      p.position = p.position + p.velocity * dt;
      next.push_back(p);
    }
    alone = next;
    const auto living = ps.Particles();
    const std::vector<engine::render::Particle> walked(living.begin(), living.end());
    ASSERT_EQ(living.size(), alone.size()) << "step " << step;
    ASSERT_EQ(walked.size(), alone.size()) << "step " << step;
    for (std::size_t i = 0; i < alone.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "step " << step << ", place " << i);
      for (const engine::render::Particle& p : {living[i], walked[i]}) {
        EXPECT_EQ(p.position, alone[i].position);
        EXPECT_EQ(p.velocity, alone[i].velocity);
        EXPECT_EQ(p.remainingLifetime, alone[i].remainingLifetime);
        EXPECT_EQ(p.rotation, alone[i].rotation);
        EXPECT_EQ(p.startSize, alone[i].startSize);
        EXPECT_EQ(p.startLifetime, alone[i].startLifetime);
        EXPECT_EQ(p.startColor, alone[i].startColor);
        EXPECT_EQ(p.customData1, alone[i].customData1);
        EXPECT_EQ(p.customData2, alone[i].customData2);
      }
    }
  }
  EXPECT_LT(alone.size(), given.size()) << "some died";
  EXPECT_GT(alone.size(), 2U) << "some lived on";
}

TEST(ParticleSystem, EveryLifeEndsOnItsOwnStepWhateverTheOrderOfLives) {
  // Lives in any order, set as a list or emitted later: lives that are not a number never end, an
  // infinite one neither, one already over when set ends at the next step, and a short life
  // emitted after long ones ends before them. The living must match a plain list aged beside it.
  struct Case {
    const char* name;
    std::vector<float> set;      // lives handed over with SetParticles
    std::vector<float> emitted;  // then one emitted per step with these lives
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Case> cases{
      {"rising then falling", {0.05F, 0.1F, 0.2F}, {0.3F, 0.02F, 0.01F, 0.2F}},
      {"not a number among them", {nan, 0.03F, nan, 0.1F}, {nan, 0.02F}},
      {"only lives that never end", {nan, inf}, {0.04F, inf}},
      {"over when set", {-1.0F, 0.0F, -0.0F, 0.05F}, {0.01F}},
      {"nothing set", {}, {0.1F, 0.05F, 0.02F, 0.01F}},
      {"in order throughout, equal lives side by side", {0.01F, 0.02F, 0.02F, 0.05F}, {0.3F, 0.3F, 0.4F}},
      {"in order, then one shorter behind", {0.02F, 0.2F}, {0.3F, 0.05F, 0.4F}},
  };
  const float dt = 1.0F / 60.0F;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem ps = DigitEmitter();
    std::vector<engine::render::Particle> start;
    std::vector<float> model;
    for (const float life : c.set) {
      engine::render::Particle p;
      p.startLifetime = p.remainingLifetime = life;
      start.push_back(p);
      model.push_back(life);
    }
    ps.SetParticles(start);
    for (size_t step = 0; step < 40; ++step) {
      if (step < c.emitted.size()) {
        EmitParams params;
        params.startLifetime = c.emitted[step];
        ASSERT_EQ(ps.Emit(params, 1), 1);
        model.push_back(c.emitted[step]);
      }
      ps.Simulate(dt);
      std::vector<float> living;
      for (float life : model) {
        life -= dt;
        if (!(life <= 0.0F)) living.push_back(life);
      }
      model = living;
      const auto now = ps.Particles();
      ASSERT_EQ(now.size(), model.size()) << "step " << step;
      for (size_t i = 0; i < model.size(); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(now[i].remainingLifetime), std::bit_cast<std::uint32_t>(model[i]))
            << "step " << step << ", place " << i;
      }
    }
    // Cleared, the system starts over with nothing that could end early.
    ps.Clear();
    EmitParams params;
    params.startLifetime = 0.5F;
    ASSERT_EQ(ps.Emit(params, 1), 1);
    ps.Simulate(dt);
    EXPECT_EQ(ps.ParticleCount(), 1);
  }
}

TEST(ParticleSystem, ALoopingCycleTimeIsTheRemainderOfEveryStep) {
  // Steps that stay inside the cycle, land on its end, cross it and span several cycles at once.
  ParticleSystem ps;
  ps.main.duration = 0.5F;
  ps.main.startLifetime = {0.1F, 0.1F};
  ps.emission.rateOverTime = 0.0F;
  ps.Play();
  float want = 0.0F;
  for (const float dt : {0.1F, 0.2F, 0.2F, 0.3F, 1.0F / 60.0F, 1.3F, 0.125F, 0.375F}) {
    ps.Update(dt);
    want = std::fmod(want + dt, 0.5F);
    EXPECT_EQ(ps.Time(), want) << "after a step of " << dt;
  }
}

TEST(ParticleSystem, AStepOfAnyLengthEndsAndLeavesTheSystemWithinItsCap) {
  // Steps far longer than any frame, without end, of no number or backwards: each call returns,
  // the count stays within the cap and every particle has a place. Steps without end or number
  // (and backward ones) are not taken: the system is as it was.
  enum class Call { Update, Simulate };
  enum class Emits { ByRate, Bursts, OverDistance };
  struct Case {
    const char* name;
    Emits emits;
    Call call;
    float time;
    bool taken;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Case> cases{
      {"an endless step", Emits::ByRate, Call::Update, inf, false},
      {"a step of no number", Emits::ByRate, Call::Update, nan, false},
      {"a step back", Emits::ByRate, Call::Update, -1.0F, false},
      {"a step of 1e30 s", Emits::ByRate, Call::Update, 1e30F, true},
      {"a step of 1e30 s across cycles of bursts", Emits::Bursts, Call::Update, 1e30F, true},
      {"an endless simulation", Emits::ByRate, Call::Simulate, inf, false},
      {"a simulation of no number", Emits::ByRate, Call::Simulate, nan, false},
      {"a simulation of 2e6 s", Emits::ByRate, Call::Simulate, 2e6F, true},
      {"a simulation of 1e30 s of bursts", Emits::Bursts, Call::Simulate, 1e30F, true},
      {"an emitter moved 1e30 units in a step", Emits::OverDistance, Call::Update, 1.0F / 30.0F, true},
      {"an emitter moved 1e30 units in a step of 1e30 s", Emits::OverDistance, Call::Update, 1e30F, true},
  };
  const auto placed = [](const ParticleSystem& ps) {
    for (const engine::render::Particle& p : ps.Particles()) {
      if (!std::isfinite(p.position.x) || !std::isfinite(p.position.y) || !std::isfinite(p.position.z)) return false;
    }
    return true;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem ps;
    ps.main.maxParticles = 50;
    ps.emission.rateOverTime = 10.0F;
    if (c.emits == Emits::Bursts) {
      // Bursts only; one at no time is never due, whatever the span.
      ps.emission.rateOverTime = 0.0F;
      ps.emission.bursts = {{0.0F, 5}, {0.5F, 20}, {3.0F, 40}, {nan, 5}};
    }
    if (c.emits == Emits::OverDistance) {
      ps.main.simulationSpace = SimulationSpace::World;
      ps.emission.rateOverTime = 0.0F;
      ps.emission.rateOverDistance = 10.0F;
    }
    ps.Play();
    ps.Update(0.25F);
    ps.SetEmitterTransform({{0.0F, 0.0F, 0.0F}, 0.0F, {1.0F, 1.0F, 1.0F}});
    ps.Update(0.25F);  // the emitter's place is known from here on
    ps.SetEmitterTransform({{0.5F, 0.0F, 0.0F}, 0.0F, {1.0F, 1.0F, 1.0F}});
    ps.Update(0.25F);
    ASSERT_GT(ps.ParticleCount(), 0);
    std::vector<float> before;
    for (const engine::render::Particle& p : ps.Particles()) before.push_back(p.position.x);
    const float timeBefore = ps.Time();

    if (c.emits == Emits::OverDistance) ps.SetEmitterTransform({{1e30F, 0.0F, 0.0F}, 0.0F, {1.0F, 1.0F, 1.0F}});
    if (c.call == Call::Update) ps.Update(c.time);
    if (c.call == Call::Simulate) ps.Simulate(c.time);

    EXPECT_LE(ps.ParticleCount(), ps.main.maxParticles);
    EXPECT_TRUE(placed(ps));
    EXPECT_TRUE(ps.Time() >= 0.0F && ps.Time() <= ps.main.duration) << ps.Time();
    if (!c.taken) {
      std::vector<float> after;
      for (const engine::render::Particle& p : ps.Particles()) after.push_back(p.position.x);
      EXPECT_EQ(after, before);
      EXPECT_EQ(ps.Time(), timeBefore);
    } else {
      EXPECT_GT(ps.ParticleCount(), 0);
    }
    // Frames go on as before.
    if (c.call == Call::Simulate) ps.Play();
    for (int frame = 0; frame < 30; ++frame) ps.Update(1.0F / 30.0F);
    EXPECT_LE(ps.ParticleCount(), ps.main.maxParticles);
    EXPECT_GT(ps.ParticleCount(), 0);
    EXPECT_TRUE(placed(ps));
  }
}

TEST(ParticleSystem, SimulateAdvancesAPausedSystemAndUpdateDoesNot) {
  ParticleSystem ps = DigitEmitter();
  ps.Pause();
  EmitParams p;
  p.position = Vec3{0.0F, 0.0F, 0.0F};
  p.velocity = Vec3{0.0F, 2.0F, 0.0F};
  ps.Emit(p, 1);
  ps.Update(0.25F);  // paused: nothing moves
  EXPECT_FLOAT_EQ(ps.Particles()[0].position.y, 0.0F);
  ps.Simulate(0.25F);
  EXPECT_TRUE(ps.IsPaused());
  EXPECT_NEAR(ps.Particles()[0].position.y, 0.5F, 1e-5F);
  EXPECT_NEAR(ps.Particles()[0].remainingLifetime, 0.75F, 1e-5F);
  ps.Simulate(0.0F);  // a frame of paused battle (dt 0) changes nothing
  EXPECT_NEAR(ps.Particles()[0].position.y, 0.5F, 1e-5F);
  ps.Simulate(0.8F);
  EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST(ParticleSystem, RateBurstsAndANonLoopingCycle) {
  ParticleSystem ps;
  ps.main.duration = 1.0F;
  ps.main.loop = false;
  ps.main.startLifetime = {5.0F, 5.0F};
  ps.emission.rateOverTime = 10.0F;
  ps.emission.bursts = {{0.0F, 3}, {0.5F, 5}};
  ps.Play();
  EXPECT_TRUE(ps.IsPlaying());
  for (int i = 0; i < 120; ++i) ps.Update(1.0F / 60.0F);
  // 10 per second for one second, plus both bursts once.
  EXPECT_NEAR(ps.ParticleCount(), 18, 1);
  EXPECT_FALSE(ps.IsEmitting());
  EXPECT_TRUE(ps.IsAlive());
  ps.Stop(StopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(ps.IsStopped());
  EXPECT_FALSE(ps.IsAlive());
}

TEST(ParticleSystem, RestartThenAdvanceToATimeMatchesPlayingUpToIt) {
  ParticleSystem a;
  a.main.duration = 2.0F;
  a.main.startLifetime = {0.5F, 1.5F};
  a.emission.rateOverTime = 20.0F;
  ParticleSystem b = a;
  a.Restart();
  for (int i = 0; i < 30; ++i) a.Update(1.0F / 30.0F);
  b.Simulate(1.0F, true);
  // Same emission up to rounding of the step sums (one particle at most).
  EXPECT_NEAR(a.ParticleCount(), b.ParticleCount(), 1);
  EXPECT_GT(b.ParticleCount(), 10);
  EXPECT_NEAR(a.Time(), b.Time(), 1e-4F);
  EXPECT_TRUE(b.IsPaused());
  b.Play();
  EXPECT_TRUE(b.IsPlaying());
}

TEST(ParticleSystem, StartDelayHoldsEmission) {
  ParticleSystem ps;
  ps.main.startDelay = 0.5F;
  ps.emission.rateOverTime = 10.0F;
  ps.Play();
  ps.Update(0.4F);
  EXPECT_EQ(ps.ParticleCount(), 0);
  ps.Update(0.2F);
  EXPECT_EQ(ps.ParticleCount(), 1);
}

TEST(ParticleSystem, ShapeArcAndRotationBoundTheDirections) {
  ParticleSystem ps;
  ps.emission.rateOverTime = 0.0F;
  ps.main.startSpeed = {1.0F, 1.0F};
  ps.shape.arc = 90.0F;
  ps.shape.rotation.z = 180.0F - 45.0F;  // the arc spans 135..225 degrees: leftward
  ps.Emit(200);
  for (const auto& p : ps.Particles()) {
    EXPECT_LT(p.velocity.x, -0.70F);
    EXPECT_LE(std::abs(p.velocity.y), 0.7072F);
  }
}

TEST(ParticleSystem, WorldSpaceParticlesStayWhenTheEmitterMoves) {
  for (const auto space : {SimulationSpace::World, SimulationSpace::Local}) {
    ParticleSystem ps;
    ps.main.simulationSpace = space;
    ps.main.startSpeed = {0.0F, 0.0F};
    ps.shape.enabled = false;
    ps.SetEmitterTransform({{3.0F, 0.0F, 0.0F}, 0.0F, {1.0F, 1.0F, 1.0F}});
    ps.Emit(1);
    ps.SetEmitterTransform({{10.0F, 0.0F, 0.0F}, 0.0F, {1.0F, 1.0F, 1.0F}});
    // World space: the particle was born at the emitter's world position and keeps it.
    // Local space: it sits at the emitter's origin and moves with it (the renderer adds the transform).
    EXPECT_FLOAT_EQ(ps.Particles()[0].position.x, space == SimulationSpace::World ? 3.0F : 0.0F);
  }
}

TEST(ParticleSystem, SizeOverLifetimeScalesWidthAndHeightApartAndOnlyWhenOn) {
  ParticleSystem ps = DigitEmitter();
  ps.Play();
  EmitParams p;
  p.startSize3D = Vec3{2.0F, 4.0F, 1.0F};
  ASSERT_EQ(ps.Emit(p), 1);
  ps.sizeOverLifetime.x = engine::Curve::Linear(0.0F, 1.0F, 1.0F, 1.5F);
  ps.sizeOverLifetime.y = engine::Curve::Linear(0.0F, 1.0F, 1.0F, 0.25F);
  ps.Update(0.5F);
  EXPECT_EQ(ps.CurrentSize(ps.Particles()[0]), (Vec3{2.0F, 4.0F, 1.0F})) << "off: the start size";
  ps.sizeOverLifetime.enabled = true;
  const Vec3 half = ps.CurrentSize(ps.Particles()[0]);
  EXPECT_NEAR(half.x, 2.0F * 1.25F, 1e-5F);   // widens
  EXPECT_NEAR(half.y, 4.0F * 0.625F, 1e-5F);  // and flattens
  EXPECT_FLOAT_EQ(half.z, 1.0F);
}

namespace {

/// A system in mid play: a dead front behind the living and room grown past them.
ParticleSystem MidPlay() {
  ParticleSystem ps;
  ps.main.startLifetime = {0.2F, 0.9F};
  ps.main.startSpeed = {1.0F, 3.0F};
  ps.main.gravityModifier = 0.5F;
  ps.emission.rateOverTime = 40.0F;
  ps.Play();
  for (int i = 0; i < 45; ++i) ps.Update(1.0F / 60.0F);
  return ps;
}

/// A system with many particles of its own, to be copied or moved over.
ParticleSystem Crowded() {
  ParticleSystem ps;
  ps.emission.rateOverTime = 500.0F;
  ps.Play();
  ps.Update(0.1F);
  return ps;
}

/// The time and each particle's moving and drawn values, as bits.
std::vector<std::uint32_t> Bits(const ParticleSystem& ps) {
  std::vector<std::uint32_t> out{std::bit_cast<std::uint32_t>(ps.Time())};
  for (const engine::render::Particle& p : ps.Particles()) {
    for (float f : {p.position.x, p.position.y, p.velocity.y, p.remainingLifetime, p.startLifetime, p.startSize.x}) {
      out.push_back(std::bit_cast<std::uint32_t>(f));
    }
  }
  return out;
}

}  // namespace

TEST(ParticleSystem, ACopyGoesOnAsItsOriginalWouldAndOnItsOwn) {
  // In every way a system is copied or moved, the copy steps to the same particles, bit for bit,
  // as the original left alone does, and stepping the copy leaves the original as it was.
  const struct {
    const char* name;
    ParticleSystem (*take)(ParticleSystem&);
  } kWays[] = {
      {"copied", [](ParticleSystem& a) { return ParticleSystem(a); }},
      {"copied over another", [](ParticleSystem& a) {
         ParticleSystem b = Crowded();
         b = a;
         return b;
       }},
      {"copied over itself", [](ParticleSystem& a) {
         ParticleSystem b = a;
         const ParticleSystem& same = b;
         b = same;
         return b;
       }},
      {"moved", [](ParticleSystem& a) {
         ParticleSystem kept = a;
         return ParticleSystem(std::move(kept));
       }},
      {"moved over another", [](ParticleSystem& a) {
         ParticleSystem kept = a;
         ParticleSystem b = Crowded();
         b = std::move(kept);
         return b;
       }},
  };
  ASSERT_GT(Crowded().ParticleCount(), 40);
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.name);
    ParticleSystem original = MidPlay();
    ASSERT_GT(original.ParticleCount(), 5);
    ParticleSystem copy = way.take(original);
    EXPECT_EQ(Bits(copy), Bits(original));
    ParticleSystem alone = MidPlay();
    for (int i = 0; i < 40; ++i) {
      copy.Update(1.0F / 60.0F);
      alone.Update(1.0F / 60.0F);
      ASSERT_EQ(Bits(copy), Bits(alone)) << "step " << i;
    }
    EXPECT_EQ(Bits(original), Bits(MidPlay())) << "the original stood still";
    original.Update(0.5F);
    EXPECT_EQ(Bits(copy), Bits(alone)) << "the copy stood still";
  }
}

namespace {

/// Every moving value of every living particle and the count, as bits.
std::vector<std::uint32_t> MotionBits(const ParticleSystem& ps) {
  std::vector<std::uint32_t> out{static_cast<std::uint32_t>(ps.ParticleCount()), std::bit_cast<std::uint32_t>(ps.Time())};
  for (const engine::render::Particle& p : ps.Particles()) {
    for (float f : {p.position.x, p.position.y, p.position.z, p.velocity.x, p.velocity.y, p.velocity.z,
                    p.remainingLifetime, p.customData1.x}) {
      out.push_back(std::bit_cast<std::uint32_t>(f));
    }
  }
  return out;
}

/// One step of a course: its length, the gravity modifier it is taken with, and what is done to
/// the system just before it.
struct CourseStep {
  float dt = 1.0F / 60.0F;
  float gravity = 0.0F;
  enum class Before { Nothing, EmitByHand, SetParticles, Clear, CopyOver, Simulate } before = Before::Nothing;
};

}  // namespace

TEST(ParticleSystem, ParticlesLookedAtNowAndThenMoveAsIfWatchedEveryStep) {
  // A system whose particles nobody reads between frames may leave its steps for later; whatever
  // comes between (emission by rate or by hand, deaths, steps of other lengths, gravity coming and
  // going, a clear, new particles set, a copy, a simulated stretch, far more steps than a count of
  // them holds), the particles read at the end are those of a twin read after every step, bit for
  // bit.
  using Before = CourseStep::Before;
  const auto repeat = [](int n, CourseStep s) { return std::vector<CourseStep>(static_cast<size_t>(n), s); };
  const auto join = [](std::vector<std::vector<CourseStep>> parts) {
    std::vector<CourseStep> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  const struct {
    const char* name;
    float rate;
    float life;
    std::vector<CourseStep> course;
  } kCases[] = {
      {"equal steps, births and deaths by rate", 30.0F, 0.2F, repeat(120, {})},
      {"steps of changing length", 45.0F, 0.3F,
       join({repeat(7, {}), repeat(3, {1.0F / 30.0F}), repeat(5, {}), repeat(4, {0.001F}), repeat(9, {}),
             repeat(2, {0.25F}), repeat(30, {})})},
      {"gravity coming and going", 0.0F, 2.0F,
       join({repeat(1, {1.0F / 60.0F, 0.0F, Before::EmitByHand}), repeat(10, {}), repeat(6, {1.0F / 60.0F, 0.7F}),
             repeat(12, {}), repeat(1, {1.0F / 60.0F, -0.0F}), repeat(9, {}), repeat(3, {1.0F / 60.0F, 2.0F}),
             repeat(20, {})})},
      {"far more quiet steps than a count holds", 0.0F, 100.0F,
       join({repeat(1, {1.0F / 60.0F, 0.0F, Before::EmitByHand}), repeat(700, {})})},
      {"emitted by hand between steps", 0.0F, 0.4F,
       join({repeat(5, {1.0F / 60.0F, 0.0F, Before::EmitByHand}), repeat(4, {}),
             repeat(3, {1.0F / 60.0F, 0.0F, Before::EmitByHand}), repeat(12, {})})},
      {"set anew, copied over, simulated and cleared while lagging", 0.0F, 2.0F,
       join({repeat(1, {1.0F / 60.0F, 0.0F, Before::EmitByHand}), repeat(9, {}),
             repeat(1, {1.0F / 60.0F, 0.0F, Before::SetParticles}), repeat(8, {}),
             repeat(1, {1.0F / 60.0F, 0.0F, Before::CopyOver}), repeat(7, {}),
             repeat(1, {1.0F / 60.0F, 0.0F, Before::Simulate}), repeat(10, {}),
             repeat(1, {1.0F / 60.0F, 0.0F, Before::Clear}), repeat(6, {}),
             repeat(1, {1.0F / 60.0F, 0.0F, Before::EmitByHand}), repeat(5, {})})},
      {"the same with births and deaths by rate", 25.0F, 0.6F,
       join({repeat(9, {}), repeat(1, {1.0F / 60.0F, 0.0F, Before::SetParticles}), repeat(8, {}),
             repeat(1, {1.0F / 60.0F, 0.0F, Before::Clear}), repeat(11, {}),
             repeat(1, {1.0F / 60.0F, 0.0F, Before::CopyOver}), repeat(7, {}),
             repeat(1, {1.0F / 60.0F, 0.0F, Before::Simulate}), repeat(10, {})})},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto make = [&] {
      ParticleSystem ps;
      ps.main.startLifetime = {c.life * 0.5F, c.life};
      ps.main.startSpeed = {1.0F, 3.0F};
      ps.emission.rateOverTime = c.rate;
      ps.Play();
      return ps;
    };
    ParticleSystem watched = make();
    ParticleSystem unwatched = make();
    int step = 0;
    int sinceEvent = -1;  // each event is checked a few steps on, the lag it met taken by then
    for (const CourseStep& s : c.course) {
      if (s.before != Before::Nothing) sinceEvent = 0;
      for (ParticleSystem* ps : {&watched, &unwatched}) {
        ps->main.gravityModifier = s.gravity;
        switch (s.before) {
          case Before::Nothing: break;
          case Before::EmitByHand: {
            EmitParams p;
            p.position = Vec3{0.5F * static_cast<float>(step), 1.0F, 0.25F};
            p.velocity = Vec3{1.0F / 3.0F, -0.7F, 0.1F};
            p.customData1 = Vec4{static_cast<float>(step), 0.0F, 0.0F, 0.0F};
            ASSERT_EQ(ps->Emit(p, 2), 2);
            break;
          }
          case Before::SetParticles: {
            engine::render::Particle p;
            p.position = {1.0F, 2.0F, 3.0F};
            p.velocity = {0.3F, 0.1F, -0.2F};
            p.startLifetime = p.remainingLifetime = 0.45F;
            ps->SetParticles({p, p});
            break;
          }
          case Before::Clear: ps->Clear(); break;
          case Before::CopyOver: *ps = ParticleSystem(*ps); break;
          case Before::Simulate:
            ps->Simulate(0.1F);
            ps->Play();
            break;
        }
        ps->Update(s.dt);
      }
      (void)watched.Particles();
      ++step;
      const bool eventChecked = sinceEvent >= 0 && ++sinceEvent == 4;
      if (eventChecked) sinceEvent = -1;
      if (eventChecked || step % 300 == 0) {
        ASSERT_EQ(MotionBits(unwatched), MotionBits(watched)) << "step " << step;
      }
    }
    EXPECT_GT(watched.ParticleCount(), 0);
    EXPECT_EQ(MotionBits(unwatched), MotionBits(watched));
  }
}

TEST(ParticleSystem, AStreamOfTheNewestParticlesIsWrittenAndNoOtherOne) {
  // SetNewestCustomParticleData gives its values to the newest particles, in order, and leaves
  // the older ones and the other stream as they were, whether streams were kept before or not.
  const struct {
    const char* name;
    int living;
    int count;
    int stream;
    bool streamsBefore;
  } kCases[] = {
      {"fewer than living, stream 1", 6, 2, 1, true},
      {"fewer than living, stream 2", 6, 3, 2, true},
      {"fewer than living, no streams kept before", 6, 2, 1, false},
      {"as many as living", 4, 4, 1, true},
      {"more than living: the last values go to them", 3, 5, 1, true},
      {"none living", 0, 2, 1, true},
      {"nothing given", 5, 0, 2, true},
  };
  const std::vector<Vec4> given{{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}, {5, 5, 5, 5}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ParticleSystem ps = DigitEmitter();
    ps.Play();
    for (int i = 0; i < c.living; ++i) {
      EmitParams p;
      if (c.streamsBefore) {
        p.customData1 = Vec4{-1.0F, static_cast<float>(i), 0, 0};
        p.customData2 = Vec4{-2.0F, static_cast<float>(i), 0, 0};
      }
      ASSERT_EQ(ps.Emit(p), 1);
    }
    ps.SetNewestCustomParticleData(given.data(), c.count, c.stream);
    const auto living = ps.Particles();
    ASSERT_EQ(static_cast<int>(living.size()), c.living);
    const int written = std::min(c.count, c.living);
    for (int i = 0; i < c.living; ++i) {
      const Vec4 before1 = c.streamsBefore ? Vec4{-1.0F, static_cast<float>(i), 0, 0} : Vec4{};
      const Vec4 before2 = c.streamsBefore ? Vec4{-2.0F, static_cast<float>(i), 0, 0} : Vec4{};
      const int newer = c.living - 1 - i;  // 0 the newest
      const bool takes = newer < written;
      const Vec4 value = takes ? given[static_cast<size_t>(c.count - 1 - newer)] : Vec4{};
      EXPECT_EQ(living[static_cast<size_t>(i)].customData1, takes && c.stream == 1 ? value : before1) << "particle " << i;
      EXPECT_EQ(living[static_cast<size_t>(i)].customData2, takes && c.stream == 2 ? value : before2) << "particle " << i;
    }
  }
}
