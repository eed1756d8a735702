#include "engine/render/particle_system.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <type_traits>

namespace engine::render {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0F;
constexpr float kGravity = 9.81F;
constexpr float kMaxSubStep = 1.0F / 30.0F;

using Float4 = float __attribute__((vector_size(16)));

// Four floats of a particle from a byte offset on (the record is longer than that on either side).
Float4 FourAt(const Particle& p, std::size_t offset) {
  Float4 v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(&p) + offset, sizeof v);
  return v;
}
static_assert(offsetof(Particle, velocity) == offsetof(Particle, position) + sizeof(Vec3) &&
                  offsetof(Particle, remainingLifetime) == offsetof(Particle, velocity) + sizeof(Vec3),
              "a particle's position, velocity and remaining life follow each other");

Vec3 RotateZ(Vec3 v, float degrees) {
  const float r = degrees * kDegToRad;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

bool ParticleBurst::FromJson(const nlohmann::json& j, ParticleBurst& out, std::string& error) {
  const auto time = j.is_object() ? j.find("time") : j.end();
  const auto count = j.is_object() ? j.find("count") : j.end();
  if (!j.is_object() || time == j.end() || count == j.end() || !time->is_number() || !count->is_number_integer() ||
      !(time->get<double>() >= 0.0) || time->get<double>() > 1e6 || count->get<std::int64_t>() < 0 ||
      count->get<std::int64_t>() > 100000) {
    error = "a burst needs \"time\" (0 to 1e6 s) and \"count\" (0 to 100000)";
    return false;
  }
  out.time = static_cast<float>(time->get<double>());
  out.count = static_cast<int>(count->get<std::int64_t>());
  return true;
}

ParticleSystem::ParticleSystem() { Reseed(); }

void ParticleSystem::Reseed() { rng_ = randomSeed == 0 ? 1U : randomSeed; }

float ParticleSystem::NextFloat() {
  // xorshift32: cheap and the same on every platform; particles never feed battle logic.
  rng_ ^= rng_ << 13U;
  rng_ ^= rng_ >> 17U;
  rng_ ^= rng_ << 5U;
  return static_cast<float>(rng_ >> 8U) / static_cast<float>(1U << 24U);
}

float ParticleSystem::Draw(FloatRange range) {
  if (range.min == range.max) return range.min;
  return range.min + (range.max - range.min) * NextFloat();
}

void ParticleSystem::Play() {
  if (state_ == State::Stopped) {
    // A fresh start: the cycle begins again (particles still playing out stay).
    time_ = 0.0F;
    delayLeft_ = main.startDelay;
    rateCarry_ = 0.0F;
    distanceCarry_ = 0.0F;
    lastEmitterPosition_.reset();
    emitting_ = true;
  }
  state_ = State::Playing;
}

void ParticleSystem::Pause() { state_ = State::Paused; }

void ParticleSystem::Stop(StopBehavior behavior) {
  state_ = State::Stopped;
  emitting_ = false;
  if (behavior == StopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() {
  particles_.clear();
  head_ = 0;
  soonestEnd_ = std::numeric_limits<float>::infinity();
}

void ParticleSystem::Restart() {
  Clear();
  Reseed();
  state_ = State::Stopped;
  Play();
}

void ParticleSystem::SetTime(float time) { time_ = std::max(time, 0.0F); }

void ParticleSystem::Update(float dt) {
  if (state_ == State::Paused || dt <= 0.0F) return;
  if (state_ == State::Stopped && ParticleCount() == 0) return;
  Step(dt * main.simulationSpeed);
}

void ParticleSystem::Simulate(float dt, bool restart) {
  if (restart) {
    Clear();
    Reseed();
    time_ = 0.0F;
    delayLeft_ = main.startDelay;
    rateCarry_ = 0.0F;
    distanceCarry_ = 0.0F;
    lastEmitterPosition_.reset();
    emitting_ = true;
  }
  float left = std::max(dt, 0.0F) * main.simulationSpeed;
  while (left > 0.0F) {
    const float step = std::min(left, kMaxSubStep);
    Step(step);
    left -= step;
  }
  state_ = State::Paused;
}

// Every step of an emitting system: the rate's part stays in the step, bursts and emission over
// distance (few systems have them) are calls of their own.
[[gnu::always_inline]] inline void ParticleSystem::EmitFromRate(float fromTime, float toTime) {
  if (!emission.enabled || toTime <= fromTime) return;
  if (!emission.bursts.empty()) EmitBursts(fromTime, toTime);
  rateCarry_ += emission.rateOverTime * (toTime - fromTime);
  while (rateCarry_ >= 1.0F) {
    rateCarry_ -= 1.0F;
    EmitOne(nullptr);
  }
  if (emission.rateOverDistance > 0.0F && main.simulationSpace == SimulationSpace::World) EmitOverDistance();
}

void ParticleSystem::Step(float dt) {
  // Age and move first, so particles emitted in this step start with their full life. The pass
  // ages and moves every particle without a branch (one whose life ends moves too: it is dropped
  // next); only when the soonest end came does a second pass drop the dead, the living keeping
  // their order.
  const float fall = main.gravityModifier * kGravity * dt;
  Particle* const first = particles_.data() + head_;
  Particle* const end = particles_.data() + particles_.size();
  const auto pass = [first, end, dt, fall](auto withGravity) {
    if constexpr (decltype(withGravity)::value) {
      for (Particle* p = first; p != end; ++p) {
        p->remainingLifetime -= dt;
        p->velocity.y -= fall;
        p->position = p->position + p->velocity * dt;
      }
    } else {
      // Position and velocity are read four floats at a time (the velocity's x and the remaining
      // life ride along in the fourth place and are not written back): the same products and sums,
      // place by place. Both are read before the life is written, so that the wide read does not
      // wait on that narrow write.
      const Float4 step{dt, dt, dt, 0.0F};
      for (Particle* p = first; p != end; ++p) {
        const Float4 position = FourAt(*p, offsetof(Particle, position));
        const Float4 velocity = FourAt(*p, offsetof(Particle, velocity));
        p->remainingLifetime -= dt;
        const Float4 moved = position + velocity * step;
        p->position.x = moved[0];
        p->position.y = moved[1];
        p->position.z = moved[2];
      }
    }
  };
  // Most systems have no gravity: taking +0 off a velocity leaves every value as it was (-0 and NaN
  // too), so that pass leaves the subtraction out. A -0 fall would turn a -0 velocity into +0: it
  // takes the full pass.
  const bool noFall = std::bit_cast<std::uint32_t>(fall) == 0U;
  if (noFall) {
    pass(std::false_type{});
  } else {
    pass(std::true_type{});
  }
  soonestEnd_ -= dt;
  if (soonestEnd_ <= 0.0F) DropDead();

  if (!emitting_) return;
  float emitDt = dt;
  if (delayLeft_ > 0.0F) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0.0F) return;
    emitDt = -delayLeft_;
    delayLeft_ = 0.0F;
  }
  const float from = time_;
  float to = time_ + emitDt;
  if (!main.loop && to >= main.duration) {
    to = main.duration;
    EmitFromRate(from, to);
    time_ = main.duration;
    emitting_ = false;  // one cycle done: particles play out, then the system is stopped
    if (state_ == State::Playing) state_ = State::Stopped;
    return;
  }
  EmitFromRate(from, to);
  // Within the cycle the remainder is the time itself: no fmod call for nearly every step.
  const bool wraps = main.loop && main.duration > 0.0F && !(to >= 0.0F && to < main.duration);
  time_ = wraps ? std::fmod(to, main.duration) : to;
}

void ParticleSystem::DropDead() {
  // The oldest die first: the dead front only moves the head.
  Particle* const all = particles_.data();
  Particle* const end = all + particles_.size();
  Particle* p = all + head_;
  while (p != end && p->remainingLifetime <= 0.0F) ++p;
  head_ = static_cast<std::size_t>(p - all);
  Particle* kept = p;
  soonestEnd_ = std::numeric_limits<float>::infinity();
  for (; p != end; ++p) {
    if (p->remainingLifetime <= 0.0F) continue;
    NoteLife(p->remainingLifetime);
    if (kept != p) *kept = *p;
    ++kept;
  }
  particles_.resize(static_cast<std::size_t>(kept - all));
  // Give the dead front back once it is as long as the living part: each give-back moves no more
  // particles than died since the last one.
  if (head_ >= particles_.size() - head_) {
    particles_.erase(particles_.begin(), particles_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
}

void ParticleSystem::FindSoonestEnd() {
  soonestEnd_ = std::numeric_limits<float>::infinity();
  for (const Particle& p : Particles()) NoteLife(p.remainingLifetime);
}

void ParticleSystem::EmitBursts(float fromTime, float toTime) {
  const float d = main.duration;
  // Bursts whose time falls in (from, to], also across a loop wrap; a burst at 0 fires at start.
  for (const ParticleBurst& b : emission.bursts) {
    bool due = false;
    if (d > 0.0F && main.loop) {
      const float lo = fromTime;
      const float hi = toTime;
      for (float cycle = std::floor(lo / d) * d; cycle <= hi; cycle += d) {
        const float t = cycle + b.time;
        if ((t > lo || (lo == 0.0F && t == 0.0F)) && t <= hi) due = true;
      }
    } else {
      due = (b.time > fromTime || (fromTime == 0.0F && b.time == 0.0F)) && b.time <= toTime;
    }
    if (due) {
      for (int i = 0; i < b.count; ++i) EmitOne(nullptr);
    }
  }
}

void ParticleSystem::EmitOverDistance() {
  if (lastEmitterPosition_) {
    distanceCarry_ += (transform_.position - *lastEmitterPosition_).Length() * emission.rateOverDistance;
    while (distanceCarry_ >= 1.0F) {
      distanceCarry_ -= 1.0F;
      EmitOne(nullptr);
    }
  }
  lastEmitterPosition_ = transform_.position;
}

int ParticleSystem::Emit(int count) {
  int added = 0;
  for (int i = 0; i < count && ParticleCount() < main.maxParticles; ++i, ++added) EmitOne(nullptr);
  return added;
}

int ParticleSystem::Emit(const EmitParams& params, int count) {
  int added = 0;
  for (int i = 0; i < count && ParticleCount() < main.maxParticles; ++i, ++added) EmitOne(&params);
  return added;
}

void ParticleSystem::EmitOne(const EmitParams* params) {
  if (ParticleCount() >= main.maxParticles) return;
  Particle p;
  // Shape: a point on the arc (circle edge for Cone/Circle) and the outward direction.
  Vec3 local = shape.position;
  Vec3 dir{0.0F, 1.0F, 0.0F};
  if (shape.enabled && shape.type != EmitShape::Point) {
    const float angle = (shape.rotation.z + NextFloat() * shape.arc) * kDegToRad;
    const Vec3 out{std::cos(angle), std::sin(angle), 0.0F};
    const float r = shape.type == EmitShape::Circle ? shape.radius * std::sqrt(NextFloat()) : shape.radius;
    local = local + out * r;
    dir = out;
  }
  const bool world = main.simulationSpace == SimulationSpace::World;
  auto toSimulation = [&](Vec3 v, bool isPoint) {
    if (!world) return v;
    Vec3 scaled{v.x * transform_.scale.x, v.y * transform_.scale.y, v.z * transform_.scale.z};
    Vec3 turned = RotateZ(scaled, transform_.rotationZ);
    return isPoint ? turned + transform_.position : turned;
  };
  const float speed = Draw(main.startSpeed);
  p.velocity = toSimulation(dir * speed, false);
  p.position = toSimulation(local, true);
  if (main.startSize3D) {
    p.startSize = main.startSize3DValue;
  } else {
    const float s = Draw(main.startSize);
    p.startSize = {s, s, s};
  }
  p.rotation = Draw(main.startRotation);
  p.startLifetime = Draw(main.startLifetime);
  p.startColor = main.startColor;
  if (params != nullptr) {
    if (params->position) {
      p.position = *params->position;
      if (params->applyShapeToPosition) p.position = p.position + (toSimulation(local, true) - toSimulation({}, true));
    }
    if (params->velocity) p.velocity = *params->velocity;
    if (params->rotation) p.rotation = *params->rotation;
    if (params->startSize) p.startSize = {*params->startSize, *params->startSize, *params->startSize};
    if (params->startSize3D) p.startSize = *params->startSize3D;
    if (params->startLifetime) p.startLifetime = *params->startLifetime;
    if (params->startColor) p.startColor = *params->startColor;
    if (params->customData1) p.customData1 = *params->customData1;
    if (params->customData2) p.customData2 = *params->customData2;
  }
  p.remainingLifetime = p.startLifetime;
  if (p.remainingLifetime <= 0.0F) return;  // a particle without life is never seen
  particles_.push_back(p);
  NoteLife(p.remainingLifetime);
}

void ParticleSystem::SetParticles(std::vector<Particle> particles) {
  if (particles.size() > static_cast<size_t>(std::max(main.maxParticles, 0))) {
    particles.resize(static_cast<size_t>(std::max(main.maxParticles, 0)));
  }
  particles_ = std::move(particles);
  head_ = 0;
  FindSoonestEnd();
}

int ParticleSystem::GetCustomParticleData(std::vector<Vec4>& out, int stream) const {
  const std::span<const Particle> living = Particles();
  out.resize(living.size());
  for (size_t i = 0; i < living.size(); ++i) {
    out[i] = stream == 2 ? living[i].customData2 : living[i].customData1;
  }
  return ParticleCount();
}

void ParticleSystem::SetCustomParticleData(const std::vector<Vec4>& data, int stream) {
  Particle* const living = particles_.data() + head_;
  const size_t n = std::min(data.size(), particles_.size() - head_);
  for (size_t i = 0; i < n; ++i) {
    (stream == 2 ? living[i].customData2 : living[i].customData1) = data[i];
  }
}

Color ParticleSystem::CurrentColor(const Particle& particle) const {
  if (!colorOverLifetime.enabled) return particle.startColor;
  return particle.startColor * colorOverLifetime.color.Evaluate(particle.Age());
}

Vec3 ParticleSystem::CurrentSize(const Particle& particle) const {
  if (!sizeOverLifetime.enabled) return particle.startSize;
  const float age = particle.Age();
  return {particle.startSize.x * sizeOverLifetime.x.Evaluate(age), particle.startSize.y * sizeOverLifetime.y.Evaluate(age),
          particle.startSize.z};
}

}  // namespace engine::render
