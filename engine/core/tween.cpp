#include "engine/core/tween.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {
namespace {
// A pass ends when its clock is within this of the duration (float steps of 1/60 s).
constexpr float kTimeEpsilon = 1e-5f;
// How many tweens ahead the step fetches the next ones.
constexpr std::size_t kFetchAhead = 6;
// Tweens made at once when none is spare: a small block (about 1 KB) is made and freed as
// cheaply as one tween, where a block of 32 made a scene of 500 tweens a quarter slower to set up
// and free.
constexpr std::size_t kBlockSize = 4;
}  // namespace

void Tween::BeginPass(Object* object) {
  if (!fromCurrent_ || object == nullptr) return;
  switch (GetKind()) {
    case Kind::Move: from_ = object->Position(); break;
    case Kind::MoveLocal: from_ = object->LocalPosition(); break;
    case Kind::Scale: from_ = object->LocalScale(); break;
    case Kind::RotateBy: from_ = {object->LocalRotation(), 0.0f, 0.0f}; break;
    case Kind::Value:
    case Kind::Vector: break;
  }
  if (relative_) to_ = from_ + by_;
}

void Tween::Apply(Object* object, float eased) {
  // The ends are set exactly, whatever the curve's rounding.
  const Vec3 value = eased == 1.0f ? to_ : eased == 0.0f ? from_ : Vec3::LerpUnclamped(from_, to_, eased);
  switch (GetKind()) {
    case Kind::Value:
      if (hasUpdateFloat_) onUpdateFloat_(value.x);
      return;
    case Kind::Vector: break;
    case Kind::Move:
      if (object != nullptr) object->SetPosition(value);
      break;
    case Kind::MoveLocal:
      if (object != nullptr) object->SetLocalPosition(value);
      break;
    case Kind::Scale:
      if (object != nullptr) object->SetLocalScale(value);
      break;
    case Kind::RotateBy:
      if (object != nullptr) object->SetLocalRotation(value.x);
      if (hasUpdateFloat_) onUpdateFloat_(value.x);
      return;
  }
  if (hasUpdateVector_) onUpdateVector_(value);
  if (hasUpdateFloat_) onUpdateFloat_(eased);
}

void Tween::Advance(const Time& time, bool destroysPending) {
  Object* object = object_;
  if (hasTarget_ && (object == nullptr || (destroysPending && object->IsDestroying()))) {
    dead_ = true;  // its object is gone or goes at the end of this frame
    return;
  }
  if (object != nullptr && !object->ActiveInHierarchy()) return;  // paused while hidden
  float dt = unscaled_ ? time.UnscaledDeltaTime() : time.DeltaTime();
  if (delayDone_ < delay_) {
    delayDone_ += dt;
    if (delayDone_ < delay_ - kTimeEpsilon) return;
    dt = std::max(0.0f, delayDone_ - delay_);
    delayDone_ = delay_;
  }
  if (!started_) {
    started_ = true;
    BeginPass(object);
  }
  elapsed_ += dt;
  if (elapsed_ < duration_ - kTimeEpsilon) {
    const float p = elapsed_ / duration_;
    // The way back of a ping-pong picked by mask, not by a jump: tweens of any phase run side by
    // side, so the jump would be guessed wrong a good share of the time.
    const std::uint32_t back = 0u - static_cast<std::uint32_t>(reversed_);
    const float at = std::bit_cast<float>((std::bit_cast<std::uint32_t>(1.0f - p) & back) | (std::bit_cast<std::uint32_t>(p) & ~back));
    Apply(object, Evaluate(static_cast<Ease>(ease_), at));
    return;
  }
  Apply(object, reversed_ ? 0.0f : 1.0f);
  if (dead_) return;  // stopped from its own update callback
  const auto loop = static_cast<TweenLoop>(loop_);
  const bool last = loop == TweenLoop::None || loopsLeft_ == 1;
  if (last) dead_ = true;
  if (!last && loopsLeft_ > 0) --loopsLeft_;
  // Carry the overshoot into the next pass (at most one pass per frame).
  elapsed_ = std::min(std::max(0.0f, elapsed_ - duration_), duration_);
  if (loop == TweenLoop::PingPong) reversed_ = !reversed_;
  if (hasComplete_) {
    std::function<void()> callback = onComplete_;  // the callback may replace or stop this tween
    callback();
  }
}

TweenManager::~TweenManager() = default;

Tween& TweenManager::Make(Tween::Kind kind, Object* target, float seconds) {
  if (spare_.empty()) {
    blocks_.push_back(std::make_unique<Tween[]>(kBlockSize));
    Tween* block = blocks_.back().get();
    // Handed out from the front of the block.
    for (std::size_t i = kBlockSize; i-- > 0;) spare_.push_back(block + i);
  }
  Tween* tween = spare_.back();
  spare_.pop_back();
  tween->id_ = ++lastId_;
  tween->kind_ = static_cast<std::uint8_t>(kind);
  tween->object_ = target;
  tween->hasTarget_ = target != nullptr;
  if (target != nullptr) ++target->tweenCount_;
  tween->duration_ = seconds > 0.0f ? seconds : 0.0f;
  tween->createdFrame_ = time_.FrameCount();
  tweens_.push_back(tween);
  return *tween;
}

void TweenManager::ForgetTarget(const Object* object) {
  for (Tween* t : tweens_) {
    if (t->object_ != object) continue;
    t->object_ = nullptr;  // a tween whose object is gone ends at its next step
    t->dead_ = true;
  }
  needsCompact_ = true;
  Compact();
}

Tween& TweenManager::Value(Object* owner, float from, float to, float seconds) {
  Tween& t = Make(Tween::Kind::Value, owner, seconds);
  t.from_ = {from, 0.0f, 0.0f};
  t.to_ = {to, 0.0f, 0.0f};
  return t;
}

Tween& TweenManager::Value(Object* owner, Vec3 from, Vec3 to, float seconds) {
  Tween& t = Make(Tween::Kind::Vector, owner, seconds);
  t.from_ = from;
  t.to_ = to;
  return t;
}

Tween& TweenManager::MoveTo(Object* object, Vec3 to, float seconds, bool local) {
  Tween& t = Make(local ? Tween::Kind::MoveLocal : Tween::Kind::Move, object, seconds);
  t.to_ = to;
  t.fromCurrent_ = true;
  return t;
}

Tween& TweenManager::MoveBy(Object* object, Vec3 offset, float seconds, bool local) {
  Tween& t = Make(local ? Tween::Kind::MoveLocal : Tween::Kind::Move, object, seconds);
  t.by_ = offset;
  t.relative_ = true;
  t.fromCurrent_ = true;
  return t;
}

Tween& TweenManager::ScaleTo(Object* object, Vec3 to, float seconds) {
  Tween& t = Make(Tween::Kind::Scale, object, seconds);
  t.to_ = to;
  t.fromCurrent_ = true;
  return t;
}

Tween& TweenManager::RotateBy(Object* object, float degrees, float seconds) {
  Tween& t = Make(Tween::Kind::RotateBy, object, seconds);
  t.by_ = {degrees, 0.0f, 0.0f};
  t.relative_ = true;
  t.fromCurrent_ = true;
  return t;
}

void TweenManager::Stop(TweenId id) {
  for (Tween* t : tweens_) {
    if (t->id_ == id) t->dead_ = true;
  }
  needsCompact_ = true;
  Compact();
}

void TweenManager::Stop(std::string_view name) {
  for (Tween* t : tweens_) {
    if (t->name_ == name) t->dead_ = true;
  }
  needsCompact_ = true;
  Compact();
}

void TweenManager::Stop(Object* object) {
  if (object == nullptr) return;
  for (Tween* t : tweens_) {
    if (t->hasTarget_ && t->object_ == object) t->dead_ = true;
  }
  needsCompact_ = true;
  Compact();
}

void TweenManager::StopWithChildren(Object* object) {
  if (object == nullptr) return;
  for (Tween* t : tweens_) {
    Object* target = t->object_;
    if (t->hasTarget_ && target != nullptr && target->IsChildOf(object)) t->dead_ = true;
  }
  needsCompact_ = true;
  Compact();
}

void TweenManager::Stop(Object* object, std::string_view name) {
  if (object == nullptr) return;
  for (Tween* t : tweens_) {
    if (t->hasTarget_ && t->object_ == object && t->name_ == name) t->dead_ = true;
  }
  needsCompact_ = true;
  Compact();
}

void TweenManager::StopAll() {
  for (Tween* t : tweens_) t->dead_ = true;
  needsCompact_ = true;
  Compact();
}

bool TweenManager::IsRunning(std::string_view name, Object* object) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween* t) {
    return !t->dead_ && t->name_ == name && (object == nullptr || t->object_ == object) &&
           (!t->hasTarget_ || t->object_ != nullptr);
  });
}

bool TweenManager::HasTweens(Object* object) const {
  if (object == nullptr) return false;
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [object](const Tween* t) { return !t->dead_ && t->hasTarget_ && t->object_ == object; });
}

const Tween* TweenManager::FirstTween(Object* object) const {
  if (object == nullptr) return nullptr;
  for (const Tween* t : tweens_) {
    if (!t->dead_ && t->hasTarget_ && t->object_ == object) return t;
  }
  return nullptr;
}

bool TweenManager::IsRunning(TweenId id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [id](const Tween* t) { return t->id_ == id && !t->dead_; });
}

std::size_t TweenManager::Count() const {
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const Tween* t) {
    return !t->dead_ && (!t->hasTarget_ || t->object_ != nullptr);
  }));
}

void TweenManager::DropDeadTargets() {
  for (Tween* t : tweens_) {
    if (t->hasTarget_ && (t->object_ == nullptr || t->object_->IsDestroying())) t->dead_ = true;
  }
  needsCompact_ = true;
  Compact();
}

void TweenManager::Tick() {
  ++ticking_;
  const long long frame = time_.FrameCount();
  // Tweens made during the pass (by callbacks) start in the next frame.
  const std::size_t count = tweens_.size();
  // Tweens stopped by a callback during the pass ask for the compaction themselves (Stop).
  bool anyDead = false;
  for (std::size_t i = 0; i < count; ++i) {
    // The tweens live apart on the heap: the ones a few places on are fetched while this one runs.
    if (i + kFetchAhead < count) __builtin_prefetch(tweens_[i + kFetchAhead]);
    Tween& t = *tweens_[i];
    if (!t.dead_ && t.createdFrame_ < frame) {
      try {
        t.Advance(time_, destroyQueue_ == nullptr || !destroyQueue_->empty());
      } catch (const std::exception& e) {
        // A throwing callback ends its own tween, never the pass.
        t.dead_ = true;
        Log::Error("[Tween] tween {} '{}' stopped: its callback threw: {}", t.id_, t.name_, e.what());
      }
    }
    anyDead |= t.dead_;
  }
  --ticking_;
  if (anyDead) needsCompact_ = true;
  Compact();
}

void TweenManager::Compact() {
  if (ticking_ > 0 || !needsCompact_) return;
  needsCompact_ = false;
  // Clearing a tween ends what its callbacks hold, which may stop or make tweens: those wait.
  ++ticking_;
  const std::size_t count = tweens_.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    Tween* t = tweens_[i];
    if (!t->dead_) {
      tweens_[kept++] = t;
      continue;
    }
    if (t->object_ != nullptr) --t->object_->tweenCount_;
    *t = Tween{};
    spare_.push_back(t);
  }
  for (std::size_t i = count; i < tweens_.size(); ++i) tweens_[kept++] = tweens_[i];
  tweens_.resize(kept);
  --ticking_;
}

}  // namespace engine
