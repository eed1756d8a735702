#include "engine/render/particle_system.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <numbers>
#include <stdexcept>
#include <type_traits>

namespace engine::render {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0F;
constexpr float kGravity = 9.81F;
constexpr float kMaxSubStep = 1.0F / 30.0F;
// Simulate takes substeps of kMaxSubStep over this stretch at most (an hour, 108,000 substeps), the
// time before it as one step: a particle that lives less than an hour is gone by the end either
// way, and from 2^20 s on a substep would no longer shorten the time left.
constexpr float kLongestSubStepped = 3600.0F;

using Float4 = float __attribute__((vector_size(16)));

// A particle's position and life (the first half of its motion) or its velocity and life rate (the
// second half) as four floats.
constexpr std::size_t kPlace = 0;
constexpr std::size_t kMotion = sizeof(Float4);
Float4 HalfAt(const ParticleMotion& m, std::size_t half) {
  Float4 v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(&m) + half, sizeof v);
  return v;
}
void SetHalf(ParticleMotion& m, std::size_t half, Float4 v) {
  std::memcpy(reinterpret_cast<unsigned char*>(&m) + half, &v, sizeof v);
}
static_assert(sizeof(ParticleMotion) == 2 * sizeof(Float4) && offsetof(ParticleMotion, position) == 0 &&
                  offsetof(ParticleMotion, remainingLifetime) == sizeof(Vec3) &&
                  offsetof(ParticleMotion, velocity) == sizeof(Float4) &&
                  offsetof(ParticleMotion, lifeRate) == sizeof(Float4) + sizeof(Vec3),
              "a particle's motion is its position and life, then its velocity and life rate");
static_assert(std::is_trivially_copyable_v<ParticleMotion>, "motions move as bytes");

// What is left of an emission carry once the system is full: as much as taking 1 off until below 1
// would leave (the same value: below 2^24 each of those subtractions is exact, above they give
// whole numbers down to 0), without the endless round of a huge carry; an endless carry leaves 0.
float LeftOnceFull(float carry) { return std::isfinite(carry) ? std::fmod(carry, 1.0F) : 0.0F; }

Vec3 RotateZ(Vec3 v, float degrees) {
  const float r = degrees * kDegToRad;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// The motions' block starts a cache line.
constexpr std::align_val_t kMotionAlignment{64};

// The room a particle store grows to from `room` for at least `atLeast`: doubling from 16, as a
// vector grows; the count of a system stays within its int cap, far below 2^32.
std::uint32_t GrownRoom(std::size_t atLeast, std::uint32_t room) {
  constexpr std::size_t kMost = std::numeric_limits<std::uint32_t>::max();
  if (atLeast > kMost) throw std::length_error("too many particles");
  return static_cast<std::uint32_t>(
      std::min(std::max({atLeast, static_cast<std::size_t>(room) * 2U, std::size_t{16}}), kMost));
}

// Particle records move as bytes.
template <typename T>
void CopyRecords(T* to, const T* from, std::size_t n) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (n != 0) std::memcpy(static_cast<void*>(to), from, n * sizeof(T));
}

// Drops the first `n` of `size` records, the rest moving down in order.
template <typename T>
void DropFront(T* data, std::size_t n, std::size_t size) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (n != 0 && size > n) std::memmove(static_cast<void*>(data), data + n, (size - n) * sizeof(T));
}

// A block of `room` records of default alignment, the first `used` copied from `from` (when set).
template <typename T>
T* NewRecords(std::size_t room, const T* from, std::size_t used) {
  auto* block = static_cast<T*>(::operator new(room * sizeof(T)));
  if (from != nullptr) CopyRecords(block, from, used);
  return block;
}

}  // namespace

ParticleMotions::ParticleMotions(const ParticleMotions& other) { *this = other; }

ParticleMotions& ParticleMotions::operator=(const ParticleMotions& other) {
  if (this != &other) {
    size_ = 0;
    reserve(other.size_);
    CopyRecords(data_, other.data_, other.size_);
    size_ = other.size_;
  }
  return *this;
}

ParticleMotions& ParticleMotions::operator=(ParticleMotions&& other) noexcept {
  if (this != &other) {
    Free(data_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0U);
    capacity_ = std::exchange(other.capacity_, 0U);
  }
  return *this;
}

void ParticleMotions::Free(ParticleMotion* data) {
  if (data != nullptr) ::operator delete(static_cast<void*>(data), kMotionAlignment);
}

void ParticleMotions::Grow(std::size_t atLeast) {
  // The least room, 16, is a block of eight lines.
  const std::uint32_t capacity = GrownRoom(atLeast, capacity_);
  auto* grown = static_cast<ParticleMotion*>(::operator new(capacity * sizeof(ParticleMotion), kMotionAlignment));
  CopyRecords(grown, data_, size_);
  Free(data_);
  data_ = grown;
  capacity_ = capacity;
}

void ParticleMotions::EraseFront(std::size_t n) {
  DropFront(data_, n, size_);
  size_ -= static_cast<std::uint32_t>(n);
}

ParticleLooks::ParticleLooks(const ParticleLooks& other) { *this = other; }

ParticleLooks& ParticleLooks::operator=(const ParticleLooks& other) {
  if (this != &other) {
    size_ = 0;
    reserve(other.size_);
    CopyRecords(look_, other.look_, other.size_);
    if (other.custom_ != nullptr && other.size_ != 0) {
      if (custom_ == nullptr) custom_ = NewRecords<ParticleCustom>(capacity_, nullptr, 0);
      CopyRecords(custom_, other.custom_, other.size_);
    } else {
      ::operator delete(static_cast<void*>(std::exchange(custom_, nullptr)));
    }
    size_ = other.size_;
  }
  return *this;
}

ParticleLooks& ParticleLooks::operator=(ParticleLooks&& other) noexcept {
  if (this != &other) {
    Free();
    look_ = std::exchange(other.look_, nullptr);
    custom_ = std::exchange(other.custom_, nullptr);
    size_ = std::exchange(other.size_, 0U);
    capacity_ = std::exchange(other.capacity_, 0U);
  }
  return *this;
}

void ParticleLooks::Free() {
  ::operator delete(static_cast<void*>(look_));
  ::operator delete(static_cast<void*>(custom_));
}

void ParticleLooks::Grow(std::size_t atLeast) {
  const std::uint32_t capacity = GrownRoom(atLeast, capacity_);
  ParticleLook* const look = NewRecords(capacity, look_, size_);
  ParticleCustom* const custom = custom_ == nullptr ? nullptr : NewRecords(capacity, custom_, size_);
  Free();
  look_ = look;
  custom_ = custom;
  capacity_ = capacity;
}

void ParticleLooks::KeepCustom() {
  // Until now every particle's streams were zero.
  custom_ = NewRecords<ParticleCustom>(capacity_, nullptr, 0);
  std::uninitialized_value_construct_n(custom_, size_);
}

void ParticleLooks::EraseFront(std::size_t n) {
  DropFront(look_, n, size_);
  if (custom_ != nullptr) DropFront(custom_, n, size_);
  size_ -= static_cast<std::uint32_t>(n);
}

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
    delaying_ = delayLeft_ > 0.0F;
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
  motion_.clear();
  lagSteps_ = 0;
  look_.clear();
  head_ = 0;
  soonestEnd_ = std::numeric_limits<float>::infinity();
  livesInOrder_ = true;
}

void ParticleSystem::Restart() {
  Clear();
  Reseed();
  state_ = State::Stopped;
  Play();
}

void ParticleSystem::SetTime(float time) { time_ = std::max(time, 0.0F); }

void ParticleSystem::Simulate(float dt, bool restart) {
  if (restart) {
    Clear();
    Reseed();
    time_ = 0.0F;
    delayLeft_ = main.startDelay;
    delaying_ = delayLeft_ > 0.0F;
    rateCarry_ = 0.0F;
    distanceCarry_ = 0.0F;
    lastEmitterPosition_.reset();
    emitting_ = true;
  }
  float left = std::max(dt, 0.0F) * main.simulationSpeed;
  if (!std::isfinite(left)) left = 0.0F;  // a time without end, or no number: nothing moves
  if (left > kLongestSubStepped) {
    Step(left - kLongestSubStepped);
    left = kLongestSubStepped;
  }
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
    if (!EmitOne(nullptr)) {
      rateCarry_ = LeftOnceFull(rateCarry_);
      break;
    }
  }
  if (emission.rateOverDistance > 0.0F && main.simulationSpace == SimulationSpace::World) EmitOverDistance();
}

// Position and life move by velocity and life rate times the step, four floats at a time: the
// same product and sum per float as one at a time, and the life rate's -1 times the step is the
// step taken off the life. Two particles a round (a system has from a few to hundreds), sharing the
// loop's count and jump.
void ParticleSystem::TakeLaggingSteps() const {
  const Float4 step{lagStep_, lagStep_, lagStep_, lagStep_};
  ParticleMotion* const first = motion_.data() + head_;
  ParticleMotion* const end = motion_.data() + motion_.size();
  const unsigned steps = lagSteps_;
  lagSteps_ = 0;
  if (steps == 1) {
#pragma GCC unroll 2
    for (ParticleMotion* p = first; p != end; ++p) {
      SetHalf(*p, kPlace, HalfAt(*p, kPlace) + HalfAt(*p, kMotion) * step);
    }
    return;
  }
  for (ParticleMotion* p = first; p != end; ++p) {
    Float4 place = HalfAt(*p, kPlace);
    const Float4 motion = HalfAt(*p, kMotion);
    for (unsigned n = steps; n != 0; --n) place = place + motion * step;
    SetHalf(*p, kPlace, place);
  }
}

void ParticleSystem::Step(float dt) {
  // Age and move first, so particles emitted in this step start with their full life. Every
  // particle ages and moves without a branch (one whose life ends moves too: it is dropped next);
  // only when the soonest end came does a second pass drop the dead, the living keeping their
  // order.
  const float fall = main.gravityModifier * kGravity * dt;
  // Most systems have no gravity: taking +0 off a velocity leaves every value as it was (-0 and NaN
  // too), so such a step leaves the velocity alone and may wait with the lagging ones while it is
  // as long as they are. A -0 fall would turn a -0 velocity into +0: it takes the full pass, which
  // takes the fall off the velocity's y and +0 off its other floats.
  const bool noFall = std::bit_cast<std::uint32_t>(fall) == 0U;
  const bool asLong = std::bit_cast<std::uint32_t>(dt) == std::bit_cast<std::uint32_t>(lagStep_);
  if (!noFall || (lagSteps_ != 0 && !asLong) || lagSteps_ == std::numeric_limits<decltype(lagSteps_)>::max()) {
    CatchUp();
  }
  if (noFall) {
    lagStep_ = dt;
    ++lagSteps_;
  } else {
    ParticleMotion* const first = motion_.data() + head_;
    ParticleMotion* const end = motion_.data() + motion_.size();
    const Float4 step{dt, dt, dt, dt};
    const Float4 pull{0.0F, fall, 0.0F, 0.0F};
#pragma GCC unroll 2
    for (ParticleMotion* p = first; p != end; ++p) {
      const Float4 motion = HalfAt(*p, kMotion) - pull;
      SetHalf(*p, kMotion, motion);
      SetHalf(*p, kPlace, HalfAt(*p, kPlace) + motion * step);
    }
  }
  soonestEnd_ -= dt;
  if (soonestEnd_ <= 0.0F) {
    CatchUp();
    DropDead();
  }

  if (!emitting_) return;
  float emitDt = dt;
  if (delaying_) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0.0F) return;
    emitDt = -delayLeft_;
    delayLeft_ = 0.0F;
    delaying_ = false;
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
  ParticleMotion* const all = motion_.data();
  ParticleMotion* const end = all + motion_.size();
  // The oldest die first: the dead front only moves the head.
  ParticleMotion* p = all + head_;
  while (p != end && p->remainingLifetime <= 0.0F) ++p;
  head_ = static_cast<std::uint32_t>(p - all);
  // Lives in order: nobody behind the front died and the first living ends soonest, unless its
  // life is no number (then the full pass below finds the soonest; a step of infinite or no-number
  // time can turn several lives into none, the first living among them).
  if (livesInOrder_ && (p == end || !std::isnan(p->remainingLifetime))) {
    soonestEnd_ = p == end ? std::numeric_limits<float>::infinity() : p->remainingLifetime;
  } else {
    // The living up to the next death stay where they are, the rest move down over the dead,
    // their looks beside them; on the way the order of lives is found again.
    float soonest = std::numeric_limits<float>::infinity();
    float before = -std::numeric_limits<float>::infinity();
    bool inOrder = true;
    const auto take = [&](float life) {
      NoteLife(soonest, life);
      inOrder = inOrder && life >= before;
      before = life;
    };
    for (; p != end && !(p->remainingLifetime <= 0.0F); ++p) take(p->remainingLifetime);
    auto kept = static_cast<std::size_t>(p - all);
    for (auto at = kept; p != end; ++p, ++at) {
      if (p->remainingLifetime <= 0.0F) continue;
      take(p->remainingLifetime);
      all[kept] = *p;
      look_.MoveDown(at, kept++);
    }
    soonestEnd_ = soonest;
    livesInOrder_ = inOrder;
    motion_.Shrink(kept);
    look_.Shrink(kept);
  }
  // Give the dead front back once it is as long as the living part: each give-back moves no more
  // particles than died since the last one.
  const std::size_t living = motion_.size();
  if (head_ >= living - head_) {
    motion_.EraseFront(head_);
    look_.EraseFront(head_);
    head_ = 0;
  }
}

void ParticleSystem::FindLives() {
  float soonest = std::numeric_limits<float>::infinity();
  float before = -std::numeric_limits<float>::infinity();
  bool inOrder = true;
  for (std::size_t i = head_; i < motion_.size(); ++i) {
    const float life = motion_.data()[i].remainingLifetime;
    NoteLife(soonest, life);
    inOrder = inOrder && life >= before;
    before = life;
  }
  soonestEnd_ = soonest;
  livesInOrder_ = inOrder;
}

void ParticleSystem::EmitBursts(float fromTime, float toTime) {
  const float d = main.duration;
  // Bursts whose time falls in (from, to], also across a loop wrap; a burst at 0 fires at start.
  for (const ParticleBurst& b : emission.bursts) {
    bool due = false;
    if (d > 0.0F && main.loop) {
      const float lo = fromTime;
      const float hi = toTime;
      // The round ends at the first cycle the burst is due in (a burst fires once a step), or when
      // a cycle no longer moves the time on (a step of millions of cycles).
      for (float cycle = std::floor(lo / d) * d; !due && cycle <= hi;) {
        const float t = cycle + b.time;
        if ((t > lo || (lo == 0.0F && t == 0.0F)) && t <= hi) due = true;
        const float next = cycle + d;
        if (next == cycle) break;
        cycle = next;
      }
    } else {
      due = (b.time > fromTime || (fromTime == 0.0F && b.time == 0.0F)) && b.time <= toTime;
    }
    if (due) {
      for (int i = 0; i < b.count; ++i) {
        if (!EmitOne(nullptr)) break;
      }
    }
  }
}

void ParticleSystem::EmitOverDistance() {
  if (lastEmitterPosition_) {
    distanceCarry_ += (transform_.position - *lastEmitterPosition_).Length() * emission.rateOverDistance;
    while (distanceCarry_ >= 1.0F) {
      distanceCarry_ -= 1.0F;
      if (!EmitOne(nullptr)) {
        distanceCarry_ = LeftOnceFull(distanceCarry_);
        break;
      }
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

bool ParticleSystem::EmitOne(const EmitParams* params) {
  if (ParticleCount() >= main.maxParticles) return false;
  // The particle is put together here and stored once it has life: one without is never seen.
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
  ParticleMotion m;
  m.velocity = toSimulation(dir * speed, false);
  m.position = toSimulation(local, true);
  ParticleLook l;
  if (main.startSize3D) {
    l.startSize = main.startSize3DValue;
  } else {
    const float s = Draw(main.startSize);
    l.startSize = {s, s, s};
  }
  l.rotation = Draw(main.startRotation);
  l.startLifetime = Draw(main.startLifetime);
  l.startColor = main.startColor;
  if (params != nullptr) {
    if (params->position) {
      m.position = *params->position;
      if (params->applyShapeToPosition) m.position = m.position + (toSimulation(local, true) - toSimulation({}, true));
    }
    if (params->velocity) m.velocity = *params->velocity;
    if (params->rotation) l.rotation = *params->rotation;
    if (params->startSize) l.startSize = {*params->startSize, *params->startSize, *params->startSize};
    if (params->startSize3D) l.startSize = *params->startSize3D;
    if (params->startLifetime) l.startLifetime = *params->startLifetime;
    if (params->startColor) l.startColor = *params->startColor;
  }
  m.remainingLifetime = l.startLifetime;
  if (m.remainingLifetime <= 0.0F) return true;  // a particle without life is never seen
  NoteLife(soonestEnd_, m.remainingLifetime);
  // A life shorter than the one before it, or not a number, breaks the order of lives. The one
  // before may be in the dead front: its life is not above 0, so a new life is at least it.
  CatchUp();  // the newcomer takes none of the steps before it
  const std::size_t at = motion_.size();
  if (at != 0 && !(m.remainingLifetime >= motion_.data()[at - 1].remainingLifetime)) livesInOrder_ = false;
  motion_.push_back(m);
  look_.push_back(l);
  if (params != nullptr && (params->customData1 || params->customData2)) {
    look_.CustomAt(at) = {params->customData1.value_or(Vec4{}), params->customData2.value_or(Vec4{})};
  }
  return true;
}

void ParticleSystem::SetParticles(std::vector<Particle> particles) {
  if (particles.size() > static_cast<size_t>(std::max(main.maxParticles, 0))) {
    particles.resize(static_cast<size_t>(std::max(main.maxParticles, 0)));
  }
  Clear();
  motion_.reserve(particles.size());
  look_.reserve(particles.size());
  for (const Particle& p : particles) {
    ParticleMotion m;
    m.position = p.position;
    m.remainingLifetime = p.remainingLifetime;
    m.velocity = p.velocity;
    motion_.push_back(m);
    look_.push_back({p.rotation, p.startSize, p.startLifetime, p.startColor});
    look_.CustomAt(look_.size() - 1) = {p.customData1, p.customData2};
  }
  FindLives();
}

int ParticleSystem::GetCustomParticleData(std::vector<Vec4>& out, int stream) const {
  const size_t n = look_.size() - head_;
  out.resize(n);
  if (look_.custom() == nullptr) {
    std::fill(out.begin(), out.end(), Vec4{});
  } else {
    const ParticleCustom* const living = look_.custom() + head_;
    for (size_t i = 0; i < n; ++i) out[i] = stream == 2 ? living[i].customData2 : living[i].customData1;
  }
  return ParticleCount();
}

void ParticleSystem::SetCustomParticleData(const std::vector<Vec4>& data, int stream) {
  const size_t n = std::min(data.size(), look_.size() - head_);
  if (n == 0) return;
  ParticleCustom* const living = &look_.CustomAt(head_);
  for (size_t i = 0; i < n; ++i) {
    (stream == 2 ? living[i].customData2 : living[i].customData1) = data[i];
  }
}

void ParticleSystem::SetNewestCustomParticleData(const Vec4* data, int count, int stream) {
  const size_t n = std::min(static_cast<size_t>(std::max(count, 0)), look_.size() - head_);
  if (n == 0) return;
  data += static_cast<size_t>(count) - n;
  ParticleCustom* const newest = &look_.CustomAt(look_.size() - n);
  for (size_t i = 0; i < n; ++i) {
    (stream == 2 ? newest[i].customData2 : newest[i].customData1) = data[i];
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
