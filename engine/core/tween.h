#pragma once
// Tweens: values, moves, scales and turns that run by themselves over time with an easing curve.
//
//   engine.Tweens().ScaleTo(icon, {0.2f, 0.2f, 1}, 0.6f).SetEase(engine::Ease::InOutCubic)
//       .OnComplete([this] { OnArrived(); });
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ease.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

namespace engine {

class Object;
class Time;

/// Identifies a tween; 0 is "none".
using TweenId = std::uint64_t;

/// What a tween does when it reaches its end.
enum class TweenLoop {
  None = 0,      ///< ends
  PingPong = 1,  ///< runs back to the start, then forward again
  Restart = 2,   ///< starts over from the start value
};

/// One running tween. Set it up right after making it; the manager owns it (and reuses its
/// place once it ended: keep its id, not the reference).
/// A tween's first 64 bytes hold all that a frame's step reads of it.
class Tween {
public:
  /// What the tween drives.
  enum class Kind { Value, Vector, Move, MoveLocal, Scale, RotateBy };

  /// Easing curve (default OutExpo).
  Tween& SetEase(Ease ease) { ease_ = static_cast<std::uint8_t>(ease); return *this; }
  /// Seconds to wait before the tween starts moving.
  Tween& SetDelay(float seconds) { delay_ = seconds > 0.0f ? seconds : 0.0f; return *this; }
  /// Loop kind; `count` passes in all (-1: forever). A ping-pong pass is one way.
  Tween& SetLoop(TweenLoop loop, int count = -1) { loop_ = static_cast<std::uint8_t>(loop); loopsLeft_ = count; return *this; }
  /// Runs on real time, ignoring the time scale.
  Tween& SetUnscaledTime(bool unscaled = true) { unscaled_ = unscaled; return *this; }
  /// Name, for stopping or asking by name.
  Tween& SetName(std::string name) { name_ = std::move(name); return *this; }
  /// Called with the current value each step (float value tweens and any kind's progress value).
  Tween& OnUpdate(std::function<void(float)> callback) {
    hasUpdateFloat_ = static_cast<bool>(callback);
    onUpdateFloat_ = std::move(callback);
    return *this;
  }
  /// Called with the current vector each step (vector, move and scale tweens).
  Tween& OnUpdateVector(std::function<void(Vec3)> callback) {
    hasUpdateVector_ = static_cast<bool>(callback);
    onUpdateVector_ = std::move(callback);
    return *this;
  }
  /// Called at the end of each pass (once, without a loop).
  Tween& OnComplete(std::function<void()> callback) {
    hasComplete_ = static_cast<bool>(callback);
    onComplete_ = std::move(callback);
    return *this;
  }

  /// Identifier, for TweenManager::Stop.
  TweenId Id() const { return id_; }
  /// Name given by SetName.
  const std::string& Name() const { return name_; }
  /// The object the tween belongs to (nullptr for a free value tween).
  Object* Target() const { return object_; }
  /// Kind of tween.
  Kind GetKind() const { return static_cast<Kind>(kind_); }
  /// True until it ended or was stopped.
  bool IsRunning() const { return !dead_; }

private:
  friend class TweenManager;
  void Advance(const Time& time, bool destroysPending);
  void Apply(Object* object, float eased);
  void BeginPass(Object* object);

  // First 64 bytes: all that every frame's step reads (a few hundred tweens a frame).
  // The object it drives; the manager clears it when the object is freed (see hasTarget_).
  Object* object_ = nullptr;
  long long createdFrame_ = 0;  // first advanced in the frame after this one
  float elapsed_ = 0.0f;
  float duration_ = 1.0f;
  float delay_ = 0.0f;
  float delayDone_ = 0.0f;
  Vec3 from_{};
  Vec3 to_{};
  int loopsLeft_ = -1;
  std::uint8_t kind_ = static_cast<std::uint8_t>(Kind::Value);
  std::uint8_t ease_ = static_cast<std::uint8_t>(Ease::OutExpo);
  std::uint8_t loop_ = static_cast<std::uint8_t>(TweenLoop::None);
  bool hasTarget_ : 1 = false;  // made for an object (which may since have been freed)
  bool unscaled_ : 1 = false;
  bool started_ : 1 = false;
  bool reversed_ : 1 = false;
  bool dead_ : 1 = false;
  bool hasUpdateFloat_ : 1 = false;
  bool hasUpdateVector_ : 1 = false;
  bool hasComplete_ : 1 = false;
  // The rest.
  bool relative_ = false;
  bool fromCurrent_ = false;  // start value read from the object when the tween starts
  Vec3 by_{};          // relative amount (RotateBy in x)
  TweenId id_ = 0;
  std::function<void(float)> onUpdateFloat_;
  std::function<void(Vec3)> onUpdateVector_;
  std::function<void()> onComplete_;
  std::string name_;
};

/// Runs every tween of the engine once per frame, after routines.
class TweenManager {
public:
  /// Reads the clock of the engine it serves.
  explicit TweenManager(const Time& time) : time_(time) {}
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// Float from `from` to `to`, reported through OnUpdate. `owner` (optional) ties the tween to an
  /// object: stopping that object's tweens or destroying it ends this one too.
  Tween& Value(Object* owner, float from, float to, float seconds);
  /// Vector from `from` to `to`, reported through OnUpdateVector.
  Tween& Value(Object* owner, Vec3 from, Vec3 to, float seconds);
  /// Moves the object to a world position (local with `local`), from where it is when it starts.
  Tween& MoveTo(Object* object, Vec3 to, float seconds, bool local = false);
  /// Moves the object by a world offset (local with `local`).
  Tween& MoveBy(Object* object, Vec3 offset, float seconds, bool local = false);
  /// Scales the object to a local scale, from its scale when it starts.
  Tween& ScaleTo(Object* object, Vec3 to, float seconds);
  /// Turns the object about z by `degrees` relative to its rotation when it starts.
  Tween& RotateBy(Object* object, float degrees, float seconds);

  /// Stops one tween (its OnComplete does not run).
  void Stop(TweenId id);
  /// Stops every tween with this name.
  void Stop(std::string_view name);
  /// Stops every tween of `object` (its children keep theirs).
  void Stop(Object* object);
  /// Stops every tween of `object` and of everything below it.
  void StopWithChildren(Object* object);
  /// Stops the tweens of `object` with this name.
  void Stop(Object* object, std::string_view name);
  /// Stops every tween.
  void StopAll();
  /// True when a tween with this name runs (of `object`, when given).
  bool IsRunning(std::string_view name, Object* object = nullptr) const;
  /// True when `object` has a running tween.
  bool HasTweens(Object* object) const;
  /// The oldest running tween of `object`, or nullptr.
  const Tween* FirstTween(Object* object) const;
  /// True while the tween runs.
  bool IsRunning(TweenId id) const;
  /// Number of running tweens.
  std::size_t Count() const;
  /// Drops tweens whose object was destroyed (also done every frame).
  void DropDeadTargets();
  /// Advances every tween by one frame.
  void Tick();
  /// The engine's queue of objects to destroy at the end of the frame: while it is empty no
  /// object is being destroyed, and the step skips asking each target.
  void WatchDestroyQueue(const std::vector<Ref<Object>>* queue) { destroyQueue_ = queue; }

private:
  friend class Object;
  Tween& Make(Tween::Kind kind, Object* target, float seconds);
  void Compact();
  /// An object with tweens is being freed: its tweens end, and none keeps its address.
  void ForgetTarget(const Object* object);

  const Time& time_;
  const std::vector<Ref<Object>>* destroyQueue_ = nullptr;
  std::vector<Tween*> tweens_;  // running (or ended this frame), in the order made
  // Tweens are made in blocks, so that tweens made one after another lie side by side; an ended
  // tween's place is cleared and kept for the next one made.
  std::vector<std::unique_ptr<Tween[]>> blocks_;
  std::vector<Tween*> spare_;
  TweenId lastId_ = 0;
  int ticking_ = 0;
  bool needsCompact_ = false;
};

}  // namespace engine
