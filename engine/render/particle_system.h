#pragma once
// Particle system state: settings as plain records, particles as a list that the window front end
// reads (kept as two arrays: what a step moves, and the rest). Particles come from rate and bursts, or from explicit Emit calls with per-particle values.
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/curve.h"
#include "engine/render/gradient.h"
#include "engine/render/render_math.h"

namespace engine::render {

/// Where particles live once emitted.
enum class SimulationSpace : std::uint8_t { Local = 0, World = 1 };

/// Shape particles are emitted from.
enum class EmitShape : std::uint8_t { Point = 0, Circle = 1, Cone = 2 };

/// What Stop does with the living particles.
enum class StopBehavior { StopEmitting = 0, StopEmittingAndClear = 1 };

/// A float drawn uniformly between two bounds (equal bounds: a constant).
struct FloatRange {
  float min = 0.0F;
  float max = 0.0F;
  /// Constant value.
  static FloatRange Constant(float v) { return {v, v}; }
};

/// One living particle. Position and velocity are in the system's simulation space.
struct Particle {
  Vec3 position;
  Vec3 velocity;
  float remainingLifetime = 1.0F;
  float rotation = 0.0F;  ///< radians about z
  Vec3 startSize{1.0F, 1.0F, 1.0F};
  float startLifetime = 1.0F;
  Color startColor = Color::White();
  Vec4 customData1;  ///< first per-particle custom stream (a glyph rectangle for damage digits)
  Vec4 customData2;  ///< second per-particle custom stream
  /// Fraction of the life lived, 0 at birth, 1 at death.
  [[nodiscard]] float Age() const {
    return startLifetime <= 0.0F ? 1.0F : 1.0F - remainingLifetime / startLifetime;
  }
};

/// What every step reads and writes of a living particle, 32 bytes: its position and remaining
/// life, then its velocity and the rate its life runs at. A step moves both halves four floats at
/// a time: position and life by velocity and rate times the step.
struct alignas(16) ParticleMotion {
  Vec3 position;
  float remainingLifetime = 1.0F;
  Vec3 velocity;
  float lifeRate = -1.0F;  ///< always -1: a life loses the step's time
};

/// The motions of a system's particles, in one block that starts a cache line (so that the 32-byte
/// records never straddle two), with its count and room in 32 bits each: 16 bytes in the system's
/// step state instead of a vector's 24. Filled from the end, given back from the front.
class ParticleMotions {
 public:
  ParticleMotions() = default;
  ParticleMotions(const ParticleMotions& other);
  ParticleMotions& operator=(const ParticleMotions& other);
  ParticleMotions(ParticleMotions&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0U)),
        capacity_(std::exchange(other.capacity_, 0U)) {}
  ParticleMotions& operator=(ParticleMotions&& other) noexcept;
  ~ParticleMotions() { Free(data_); }

  [[nodiscard]] ParticleMotion* data() { return data_; }
  [[nodiscard]] const ParticleMotion* data() const { return data_; }
  [[nodiscard]] std::size_t size() const { return size_; }
  /// Adds `m` at the end.
  void push_back(const ParticleMotion& m) {
    if (size_ == capacity_) Grow(static_cast<std::size_t>(size_) + 1U);
    new (data_ + size_++) ParticleMotion(m);
  }
  void clear() { size_ = 0; }
  /// Keeps the first `n` (at most size()).
  void Shrink(std::size_t n) { size_ = static_cast<std::uint32_t>(n); }
  /// Drops the first `n` (at most size()), the rest moving down in order.
  void EraseFront(std::size_t n);
  /// Room for `n` without another allocation.
  void reserve(std::size_t n) {
    if (n > capacity_) Grow(n);
  }

 private:
  void Grow(std::size_t atLeast);
  static void Free(ParticleMotion* data);
  ParticleMotion* data_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
};

/// The rest of a living particle but its custom streams, read when it is drawn (36 bytes).
struct ParticleLook {
  float rotation = 0.0F;
  Vec3 startSize{1.0F, 1.0F, 1.0F};
  float startLifetime = 1.0F;
  Color startColor = Color::White();
};

/// A living particle's two custom streams.
struct ParticleCustom {
  Vec4 customData1;
  Vec4 customData2;
};

/// The looks of a system's particles, and their custom streams beside them once any particle was
/// given custom data (before that every stream of every particle is zero and none is stored): most
/// systems never use them, so an emission writes only its look. Both arrays share the count and
/// the room, and the store is as large as one vector.
class ParticleLooks {
 public:
  ParticleLooks() = default;
  ParticleLooks(const ParticleLooks& other);
  ParticleLooks& operator=(const ParticleLooks& other);
  ParticleLooks(ParticleLooks&& other) noexcept
      : look_(std::exchange(other.look_, nullptr)),
        custom_(std::exchange(other.custom_, nullptr)),
        size_(std::exchange(other.size_, 0U)),
        capacity_(std::exchange(other.capacity_, 0U)) {}
  ParticleLooks& operator=(ParticleLooks&& other) noexcept;
  ~ParticleLooks() { Free(); }

  [[nodiscard]] ParticleLook* data() { return look_; }
  [[nodiscard]] const ParticleLook* data() const { return look_; }
  /// The custom streams at the same places, or null while every one is zero.
  [[nodiscard]] ParticleCustom* custom() { return custom_; }
  [[nodiscard]] const ParticleCustom* custom() const { return custom_; }
  [[nodiscard]] std::size_t size() const { return size_; }
  /// Adds `look` at the end (with zero custom streams).
  void push_back(const ParticleLook& look) {
    if (size_ == capacity_) Grow(static_cast<std::size_t>(size_) + 1U);
    new (look_ + size_) ParticleLook(look);
    if (custom_ != nullptr) new (custom_ + size_) ParticleCustom();
    ++size_;
  }
  void clear() { size_ = 0; }
  /// Keeps the first `n` (at most size()).
  void Shrink(std::size_t n) { size_ = static_cast<std::uint32_t>(n); }
  /// Drops the first `n` (at most size()), the rest moving down in order.
  void EraseFront(std::size_t n);
  /// Moves the particle at `from` to `to` (below it), custom streams included.
  void MoveDown(std::size_t from, std::size_t to) {
    look_[to] = look_[from];
    if (custom_ != nullptr) custom_[to] = custom_[from];
  }
  /// The custom streams of the particle at `i` (below size()), stored from now on.
  ParticleCustom& CustomAt(std::size_t i) {
    if (custom_ == nullptr) KeepCustom();
    return custom_[i];
  }
  /// Room for `n` without another allocation.
  void reserve(std::size_t n) {
    if (n > capacity_) Grow(n);
  }

 private:
  void Grow(std::size_t atLeast);
  void KeepCustom();
  void Free();
  ParticleLook* look_ = nullptr;
  ParticleCustom* custom_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
};

/// The living particles of a system, oldest first, read by index or in order: each one a Particle
/// put together from its motion and its look. Valid until the system next steps, emits or is
/// cleared.
class ParticleList {
 public:
  /// Walks the list giving each particle by value.
  class Iterator {
   public:
    using iterator_concept = std::random_access_iterator_tag;
    using iterator_category = std::input_iterator_tag;
    using value_type = Particle;
    using reference = Particle;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    Iterator(const ParticleList* list, std::size_t at) : list_(list), at_(static_cast<difference_type>(at)) {}
    Particle operator*() const { return (*list_)[static_cast<std::size_t>(at_)]; }
    Particle operator[](difference_type n) const { return (*list_)[static_cast<std::size_t>(at_ + n)]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator was = *this;
      ++at_;
      return was;
    }
    Iterator& operator--() {
      --at_;
      return *this;
    }
    Iterator operator--(int) {
      Iterator was = *this;
      --at_;
      return was;
    }
    Iterator& operator+=(difference_type n) {
      at_ += n;
      return *this;
    }
    Iterator& operator-=(difference_type n) {
      at_ -= n;
      return *this;
    }
    friend Iterator operator+(Iterator i, difference_type n) { return i += n; }
    friend Iterator operator+(difference_type n, Iterator i) { return i += n; }
    friend Iterator operator-(Iterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.at_ - b.at_; }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }
    friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.at_ <=> b.at_; }

   private:
    const ParticleList* list_ = nullptr;
    difference_type at_ = 0;
  };

  /// `custom` may be null: every custom stream is then zero.
  ParticleList(const ParticleMotion* motion, const ParticleLook* look, const ParticleCustom* custom, std::size_t count)
      : motion_(motion), look_(look), custom_(custom), count_(count) {}
  [[nodiscard]] std::size_t size() const { return count_; }
  [[nodiscard]] bool empty() const { return count_ == 0; }
  /// The particle at `i` (0 the oldest); `i` must be below size().
  [[nodiscard]] Particle operator[](std::size_t i) const {
    const ParticleMotion& m = motion_[i];
    const ParticleLook& l = look_[i];
    Particle p;
    p.position = m.position;
    p.velocity = m.velocity;
    p.remainingLifetime = m.remainingLifetime;
    p.rotation = l.rotation;
    p.startSize = l.startSize;
    p.startLifetime = l.startLifetime;
    p.startColor = l.startColor;
    if (custom_ != nullptr) {
      p.customData1 = custom_[i].customData1;
      p.customData2 = custom_[i].customData2;
    }
    return p;
  }
  [[nodiscard]] Iterator begin() const { return {this, 0}; }
  [[nodiscard]] Iterator end() const { return {this, count_}; }

 private:
  const ParticleMotion* motion_;
  const ParticleLook* look_;
  const ParticleCustom* custom_;
  std::size_t count_;
};

/// Main settings (the "main module"). The ones every step reads come first (24 bytes, the two read
/// when play starts among them), then the 64 bytes of start values that each emission reads.
struct ParticleMainSettings {
  float duration = 5.0F;  ///< seconds of one emission cycle
  bool loop = true;
  bool playOnAwake = true;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  float gravityModifier = 0.0F;  ///< × 9.81 units/s² downward
  float simulationSpeed = 1.0F;
  int maxParticles = 1000;
  float startDelay = 0.0F;
  FloatRange startLifetime = FloatRange::Constant(5.0F);
  FloatRange startSpeed = FloatRange::Constant(5.0F);
  bool startSize3D = false;
  FloatRange startSize = FloatRange::Constant(1.0F);  ///< used when !startSize3D
  Vec3 startSize3DValue{1.0F, 1.0F, 1.0F};            ///< used when startSize3D
  FloatRange startRotation = FloatRange::Constant(0.0F);  ///< radians
  Color startColor = Color::White();
};

/// A burst of `count` particles at `time` seconds into each cycle.
struct ParticleBurst {
  float time = 0.0F;
  int count = 0;
  /// Reads {"time": seconds, "count": n} (templates).
  static bool FromJson(const nlohmann::json& j, ParticleBurst& out, std::string& error);
  /// The form FromJson reads.
  [[nodiscard]] nlohmann::json ToJson() const { return {{"time", time}, {"count", count}}; }
};

/// Emission by rate and bursts. Explicit Emit ignores it.
struct ParticleEmission {
  bool enabled = true;
  float rateOverTime = 10.0F;  ///< particles per second
  float rateOverDistance = 0.0F;  ///< particles per unit the emitter moves (world space only)
  std::vector<ParticleBurst> bursts;
};

/// Emission shape: in the emitter's local space, turned by `rotation` (degrees about x, y, z).
struct ParticleShape {
  bool enabled = true;
  EmitShape type = EmitShape::Cone;
  float radius = 1.0F;
  float arc = 360.0F;  ///< degrees of the circle used, starting at the shape's +x
  Vec3 rotation;       ///< degrees; only z turns a 2-D shape
  Vec3 position;
};

/// Colour over each particle's life, multiplied with its start colour.
struct ParticleColorOverLifetime {
  bool enabled = false;
  Gradient color;
};

/// Size over each particle's life, multiplied with its start size per axis (x width, y height);
/// set at run time by code that squashes or stretches an effect's particles.
struct ParticleSizeOverLifetime {
  bool enabled = false;
  Curve x = Curve::Constant(1.0F);
  Curve y = Curve::Constant(1.0F);
};

/// Per-particle values for an explicit Emit. Unset values come from the settings.
struct EmitParams {
  std::optional<Vec3> position;  ///< in simulation space; unset: from the shape
  std::optional<Vec3> velocity;
  std::optional<float> rotation;  ///< radians
  std::optional<Vec3> startSize3D;
  std::optional<float> startSize;
  std::optional<float> startLifetime;
  std::optional<Color> startColor;
  std::optional<Vec4> customData1;
  std::optional<Vec4> customData2;
  /// With a set position, also add the shape's offset (as emitting from the shape would).
  bool applyShapeToPosition = false;
};

/// The emitter's placement in the world, given by the owning object each frame.
struct EmitterTransform {
  Vec3 position;
  float rotationZ = 0.0F;  ///< degrees
  Vec3 scale{1.0F, 1.0F, 1.0F};
};

/// One particle system. Time advances only through Update/Simulate, so tests and paused battles
/// drive it by hand.
class ParticleSystem {
  // What a step of a playing system reads comes first: its particles and clock (40 bytes), then the
  // emission and the main settings (their step fields lead), so that the step finds them on two
  // cache lines instead of spread over the whole system; what only an emission reads comes next.
  enum class State : std::uint8_t { Stopped, Playing, Paused };
  /// Particles from head_ on are the living ones, each a motion here and a look at the same place
  /// in look_ (which a step does not read: it lies with what only an emission reads). The
  /// oldest die first, so a step drops them by moving head_ instead of moving every younger
  /// particle down; the dead front is given back once it is as long as the living part. The
  /// motions may lag by `lagSteps_` steps (see CatchUp), hence mutable: a reader brings them up.
  mutable ParticleMotions motion_;
  std::uint32_t head_ = 0;
  /// The least remaining life among the living (lives that are not a number left out; infinity
  /// when none), aged with them. Every particle ages by the same steps and rounding keeps the order
  /// of two values each time the same step is taken off both, so it stays the life of the first
  /// to end: a step finds out whether anyone died from it alone instead of from every particle.
  float soonestEnd_ = std::numeric_limits<float>::infinity();
  float time_ = 0.0F;
  float rateCarry_ = 0.0F;
  /// The step every lagging motion still has to take `lagSteps_` times. Most steps of most systems
  /// neither emit nor end a life, and nobody looks at the particles between frames: such a step
  /// only counts itself here, and the motions take all counted steps in one pass once something
  /// needs them (an emission, a death, a reader, a step of another length or with gravity). Each
  /// particle then goes through the same sums in the same order as step by step.
  float lagStep_ = 0.0F;
  State state_ = State::Stopped;
  bool emitting_ = false;
  mutable std::uint8_t lagSteps_ = 0;
  bool followed_ : 1 = false;  ///< placed by FollowEmitter, and by nobody else since
  /// Every life from head_ on is at least the one before it (so only the first can be no number):
  /// the same steps keep that order, so the dead are all in front and the first living, when a
  /// number, is the soonest to end.
  bool livesInOrder_ : 1 = true;
  bool delaying_ : 1 = false;  ///< delayLeft_ > 0: the start delay still holds emission

 public:
  ParticleSystem();

  ParticleEmission emission;
  ParticleMainSettings main;
  ParticleShape shape;

 private:
  // What an emission reads besides its settings, after the shape: with the main settings' start
  // values and the shape, two cache lines.
  std::uint32_t rng_ = 1;
  ParticleLooks look_;  ///< the rest of each particle in motion_, at the same place
  EmitterTransform transform_;

 public:
  ParticleColorOverLifetime colorOverLifetime;
  ParticleSizeOverLifetime sizeOverLifetime;
  /// Seed of the system's own random sequence; Restart and Simulate with restart reseed it.
  std::uint32_t randomSeed = 0x9E3779B9U;

  /// Starts (or resumes) playing: emission runs and time advances in Update.
  void Play();
  /// Pauses: time and particles stand still until Play or a Simulate.
  void Pause();
  /// Stops emitting; living particles play out (or are cleared with StopEmittingAndClear).
  void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
  /// Removes every particle; playing state unchanged.
  void Clear();
  /// Time back to 0 and particles cleared, then Play.
  void Restart();

  /// Advances time by dt (× simulation speed) when playing: emission, ageing, motion. Inline: every
  /// playing system of a scene comes here each frame. A step without end or of no number (also
  /// once times the speed) is not taken.
  void Update(float dt) {
    if (state_ == State::Paused || !(dt > 0.0F)) return;
    if (state_ == State::Stopped && ParticleCount() == 0) return;
    const float step = dt * main.simulationSpeed;
    if (std::isfinite(step)) Step(step);
  }
  /// Advances by dt even while paused or stopped, leaving the system paused (the battle's damage
  /// numbers step it this way). With `restart`, time goes back to 0 and particles are cleared
  /// first. Long steps are taken in pieces of at most 1/30 s so motion stays smooth (over the last
  /// hour of a longer time; the time before it is one step). A time without end or of no number
  /// moves nothing.
  void Simulate(float dt, bool restart = false);

  /// Emits `count` particles from the shape with the settings' start values; returns how many were
  /// added (fewer when maxParticles is reached).
  int Emit(int count);
  /// Emits `count` particles with the given values; returns how many were added. When the system is
  /// full nothing is added and 0 is returned, so only added particles receive the custom data.
  int Emit(const EmitParams& params, int count = 1);

  /// The emitter's world placement (used for local-space shapes and world-space emission).
  void SetEmitterTransform(const EmitterTransform& transform) {
    transform_ = transform;
    followed_ = false;
  }
  /// The same placement, by the one follower of the emitter (its component): EmitterFollowed()
  /// then tells it that nobody else placed the emitter since (cheaper than comparing the whole
  /// transform every frame).
  void FollowEmitter(const EmitterTransform& transform) {
    transform_ = transform;
    followed_ = true;
  }
  [[nodiscard]] const EmitterTransform& GetEmitterTransform() const { return transform_; }
  /// The last placement was FollowEmitter's.
  [[nodiscard]] bool EmitterFollowed() const { return followed_; }

  /// Living particles, oldest first; newly emitted ones are appended at the end and removing dead
  /// ones keeps the order. Valid until the system next steps, emits or is cleared.
  [[nodiscard]] ParticleList Particles() const {
    CatchUp();
    const ParticleCustom* custom = look_.custom();
    return {motion_.data() + head_, look_.data() + head_, custom == nullptr ? nullptr : custom + head_,
            motion_.size() - head_};
  }
  /// Replaces the particle list (cut to maxParticles).
  void SetParticles(std::vector<Particle> particles);
  /// Number of living particles.
  [[nodiscard]] int ParticleCount() const { return static_cast<int>(motion_.size() - head_); }
  /// Copies one custom stream (1 or 2) of every living particle into `out`; returns the count.
  int GetCustomParticleData(std::vector<Vec4>& out, int stream) const;
  /// Writes one custom stream from `data`: particle i gets data[i]; particles past its end keep theirs.
  void SetCustomParticleData(const std::vector<Vec4>& data, int stream);
  /// Writes one custom stream of the newest `count` particles (all living ones when there are
  /// fewer) from `data`, the newest taking data[count - 1]; the older ones keep theirs.
  void SetNewestCustomParticleData(const Vec4* data, int count, int stream);
  /// Current colour of a particle (start colour × colour over lifetime).
  [[nodiscard]] Color CurrentColor(const Particle& particle) const;
  /// A particle's size now: its start size, times the size over lifetime when that is on.
  [[nodiscard]] Vec3 CurrentSize(const Particle& particle) const;

  /// Seconds into the current cycle (start delay excluded).
  [[nodiscard]] float Time() const { return time_; }
  /// Sets the cycle time (a jump; nothing is emitted for the skipped span).
  void SetTime(float time);
  /// The main duration of one cycle.
  [[nodiscard]] float Duration() const { return main.duration; }
  /// Playing and not paused.
  [[nodiscard]] bool IsPlaying() const { return state_ == State::Playing; }
  /// Paused.
  [[nodiscard]] bool IsPaused() const { return state_ == State::Paused; }
  /// Stopped and without living particles.
  [[nodiscard]] bool IsStopped() const { return state_ == State::Stopped && ParticleCount() == 0; }
  /// Emission by rate and bursts still runs.
  [[nodiscard]] bool IsEmitting() const { return emitting_ && state_ != State::Stopped; }
  /// Playing, paused with particles, or particles still playing out.
  [[nodiscard]] bool IsAlive() const { return state_ != State::Stopped || ParticleCount() != 0; }

 private:
  void Step(float dt);
  /// Moves every living particle by the steps it lags (see lagStep_).
  void CatchUp() const {
    if (lagSteps_ != 0) TakeLaggingSteps();
  }
  void TakeLaggingSteps() const;
  /// Drops the particles whose life is over, the living keeping their order.
  void DropDead();
  void EmitFromRate(float fromTime, float toTime);
  void EmitBursts(float fromTime, float toTime);
  void EmitOverDistance();
  /// Takes a particle's remaining life into `soonest`, the least life among the living (a local
  /// while a pass over the particles runs, so that their writes need not reload it).
  static void NoteLife(float& soonest, float remaining) {
    if (!(soonest <= remaining) && !std::isnan(remaining)) soonest = remaining;
  }
  /// soonestEnd_ and livesInOrder_ of the living particles, from scratch.
  void FindLives();
  /// Emits one particle from the settings (and `params` when given); false when the system is full.
  bool EmitOne(const EmitParams* params);
  float NextFloat();
  float Draw(FloatRange range);
  void Reseed();

  std::optional<Vec3> lastEmitterPosition_;
  float distanceCarry_ = 0.0F;
  float delayLeft_ = 0.0F;  ///< read by a step only while delaying_
};

}  // namespace engine::render
