#pragma once
// Routines: timed behaviour written as C++20 coroutines, resumed by the engine once per frame.
//
//   engine::Routine Popup::Open() {
//     co_await engine::WaitSeconds{0.3f};          // game time, frozen at time scale 0
//     co_await engine::WaitRealSeconds{1.0f};      // real time
//     auto fade = Fade(1.0f);                      // a nested routine, run to its end
//     co_await std::move(fade);
//   }
//   StartRoutine(Open());
//
// NOTE: never write coroutine lambdas with captures, and take parameters by value: the frame
// outlives the caller. GCC 12 destroys a co_await operand twice: every awaitable here is
// trivially destructible (or empty once awaited, like Routine), so inline co_await is safe for
// them; keep any other temporary in a named local before co_await.
// Routines are lazy; the scheduler owns every frame and resumes them from its own loop (a nested
// routine is pushed on a per-routine stack, never resumed by symmetric transfer), so deep chains
// cannot overflow the machine stack.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/async_operation.h"

namespace engine {

class Time;
class RoutineScheduler;

/// Identifies a started routine; 0 is "none".
using RoutineId = std::uint64_t;

namespace detail {
/// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, Frames, EndOfFrame, GameSeconds, RealSeconds, Until, While, Routine };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double amount = 0.0;           // seconds or frames asked for
  long long frame = 0;           // frame in which the wait began
  double until = 0.0;            // clock value at which a timed wait ends
  bool setInEndPhase = false;    // began during the end-of-frame pass
  std::function<bool()> predicate;
};
}  // namespace detail

/// The return type of a routine coroutine. Owns its frame until handed to StartRoutine.
class Routine {
public:
  struct promise_type {
    detail::WaitState wait;
    std::coroutine_handle<promise_type> child;  // nested routine asked for by co_await
    std::exception_ptr exception;               // thrown out of this routine's body
    std::exception_ptr childException;          // thrown by the nested routine just finished

    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  /// An empty routine (StartRoutine ignores it).
  Routine() = default;
  /// Routines move; the frame has one owner.
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  /// Frees a frame never handed to StartRoutine.
  ~Routine() { Reset(); }

  /// True when this holds a routine not yet started.
  bool IsValid() const { return static_cast<bool>(handle_); }
  /// Gives up the frame (the scheduler takes it over).
  Handle Release() { return std::exchange(handle_, {}); }

  /// Awaiting a routine runs it nested: its first step runs at once, the caller continues when
  /// it ends, and an exception it throws comes out of the co_await.
  struct NestedAwaiter {
    Handle child;
    Handle parent;
    bool await_ready() const noexcept { return !child; }
    void await_suspend(Handle awaiting) noexcept {
      parent = awaiting;
      awaiting.promise().child = child;
    }
    void await_resume() {
      if (parent && parent.promise().childException) {
        std::rethrow_exception(std::exchange(parent.promise().childException, nullptr));
      }
    }
  };
  NestedAwaiter operator co_await() && { return NestedAwaiter{Release(), {}}; }
  NestedAwaiter operator co_await() & { return NestedAwaiter{Release(), {}}; }

private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
/// Base of the simple awaitables: they fill in the routine's wait and suspend.
struct WaitAwaiter {
  WaitState state;
  static WaitAwaiter Of(WaitKind kind, double amount = 0.0, std::function<bool()> predicate = {}) {
    WaitAwaiter a;
    a.state.kind = kind;
    a.state.amount = amount;
    a.state.predicate = std::move(predicate);
    return a;
  }
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle awaiting) noexcept { awaiting.promise().wait = std::move(state); }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes in the next frame's routine pass.
struct NextFrame {
  detail::WaitAwaiter operator co_await() const { return detail::WaitAwaiter::Of(detail::WaitKind::NextFrame); }
};
/// Resumes after `count` frames (count <= 1 is the next frame).
struct WaitFrames {
  int count = 1;  ///< frames to wait
  detail::WaitAwaiter operator co_await() const {
    return detail::WaitAwaiter::Of(detail::WaitKind::Frames, count);
  }
};
/// Resumes after every update, late update and tween of the frame, before destroyed objects go.
struct EndOfFrame {
  detail::WaitAwaiter operator co_await() const { return detail::WaitAwaiter::Of(detail::WaitKind::EndOfFrame); }
};
/// Resumes once `seconds` of game time have passed (frozen while the time scale is 0).
struct WaitSeconds {
  float seconds = 0.0f;  ///< game seconds
  detail::WaitAwaiter operator co_await() const {
    return detail::WaitAwaiter::Of(detail::WaitKind::GameSeconds, seconds);
  }
};
/// Resumes once `seconds` of real (unscaled) time have passed.
struct WaitRealSeconds {
  float seconds = 0.0f;  ///< real seconds
  detail::WaitAwaiter operator co_await() const {
    return detail::WaitAwaiter::Of(detail::WaitKind::RealSeconds, seconds);
  }
};
/// Resumes in the first later frame in which the condition holds (checked once per frame).
///   co_await engine::WaitUntil{[this] { return loaded_; }};
/// NOTE: the condition may capture only pointers and plain values (GCC 12 destroys a co_await
/// operand twice, which is harmless only for trivially destructible ones); keep anything else
/// in a named local of the routine and capture a pointer to it.
template <typename F>
struct WaitUntil {
  static_assert(std::is_trivially_destructible_v<F>, "WaitUntil: capture only pointers and plain values");
  F condition;  ///< checked once per frame
  detail::WaitAwaiter operator co_await() const {
    return detail::WaitAwaiter::Of(detail::WaitKind::Until, 0.0, std::function<bool()>(condition));
  }
};
template <typename F>
WaitUntil(F) -> WaitUntil<F>;

/// Resumes in the first later frame in which the condition no longer holds. Same capture rule
/// as WaitUntil.
template <typename F>
struct WaitWhile {
  static_assert(std::is_trivially_destructible_v<F>, "WaitWhile: capture only pointers and plain values");
  F condition;  ///< checked once per frame
  detail::WaitAwaiter operator co_await() const {
    return detail::WaitAwaiter::Of(detail::WaitKind::While, 0.0, std::function<bool()>(condition));
  }
};
template <typename F>
WaitWhile(F) -> WaitWhile<F>;

/// Resumes in the first later frame in which the operation is done (polled each frame). The
/// routine keeps the operation alive (a parameter or local holding its shared_ptr):
///   auto op = scenes.LoadSceneAsync("Stage");
///   co_await engine::WaitAsync{op};
struct WaitAsync {
  const AsyncOperation* operation = nullptr;  ///< polled once per frame; nullptr ends the wait
  /// Waits for `op` (kept alive by the routine).
  WaitAsync(const AsyncOperation* op) : operation(op) {}  // NOLINT: implicit on purpose
  template <typename T>
  WaitAsync(const std::shared_ptr<T>& op) : operation(op.get()) {}  // NOLINT
  detail::WaitAwaiter operator co_await() const {
    const AsyncOperation* op = operation;
    return detail::WaitAwaiter::Of(detail::WaitKind::Until, 0.0, [op]() { return op == nullptr || op->IsDone(); });
  }
};

/// Resumes in the first later frame in which another started routine is no longer running.
struct WaitRoutine {
  RoutineId id = 0;  ///< the routine waited for
  detail::WaitAwaiter operator co_await() const {
    return detail::WaitAwaiter::Of(detail::WaitKind::Routine, static_cast<double>(id));
  }
};

static_assert(std::is_trivially_destructible_v<NextFrame> && std::is_trivially_destructible_v<WaitFrames> &&
              std::is_trivially_destructible_v<EndOfFrame> && std::is_trivially_destructible_v<WaitSeconds> &&
              std::is_trivially_destructible_v<WaitRealSeconds> && std::is_trivially_destructible_v<WaitAsync> &&
              std::is_trivially_destructible_v<WaitRoutine>,
              "co_await operands must survive GCC 12's double destruction");

/// Runs every routine of the engine. Routines belong to an owner (a component or a RoutineOwner);
/// stopping one destroys its frames at once, so the rest of its body never runs.
class RoutineScheduler {
public:
  /// Reads the clock of the engine it serves.
  explicit RoutineScheduler(const Time& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// A fresh owner number (0 is never handed out).
  std::uint64_t NewOwnerId() { return ++lastOwner_; }
  /// Starts `routine` for `owner` and runs its first step now. Returns 0 for an empty routine
  /// or one that finished in its first step.
  RoutineId Start(std::uint64_t owner, Routine routine);
  /// Stops one routine (no effect on unknown or finished ids, or ids of another owner when
  /// `owner` is not 0).
  void Stop(RoutineId id, std::uint64_t owner = 0);
  /// Stops every routine of `owner`.
  void StopAll(std::uint64_t owner);
  /// True while the routine has not finished nor been stopped.
  bool IsRunning(RoutineId id) const;
  /// Number of running routines of `owner` (all owners when 0).
  std::size_t Count(std::uint64_t owner = 0) const;
  /// Resumes every routine whose wait is over. `endOfFrame` selects the end-of-frame pass.
  void Tick(bool endOfFrame);
  /// Text of the last exception that escaped a routine (empty if none).
  const std::string& LastError() const { return lastError_; }

private:
  struct Record;
  void Advance(Record& record);
  bool IsWaitOver(const Record& record, bool endOfFrame) const;
  void StampWait(Routine::Handle handle);
  static void DestroyFrames(Record& record);
  /// Takes a record out of the live counts, once.
  void EndLife(Record& record);
  void Compact();

  const Time& time_;
  std::vector<std::unique_ptr<Record>> records_;
  std::unordered_map<RoutineId, Record*> byId_;
  std::unordered_map<std::uint64_t, std::size_t> liveByOwner_;
  std::size_t live_ = 0;
  RoutineId lastId_ = 0;
  std::uint64_t lastOwner_ = 0;
  int ticking_ = 0;
  bool inEndPhase_ = false;
  bool needsCompact_ = false;
  std::string lastError_;
};

/// Owner of routines for code that is not a component (a manager). Stops its routines when freed.
class RoutineOwner {
public:
  /// Owns routines run by `scheduler`.
  explicit RoutineOwner(RoutineScheduler& scheduler) : scheduler_(&scheduler), id_(scheduler.NewOwnerId()) {}
  ~RoutineOwner() { StopAllRoutines(); }
  RoutineOwner(const RoutineOwner&) = delete;
  RoutineOwner& operator=(const RoutineOwner&) = delete;

  /// Starts a routine; its first step runs now.
  RoutineId StartRoutine(Routine routine) { return scheduler_->Start(id_, std::move(routine)); }
  /// Stops one routine of this owner.
  void StopRoutine(RoutineId id) { scheduler_->Stop(id, id_); }
  /// Stops every routine of this owner.
  void StopAllRoutines() { scheduler_->StopAll(id_); }
  /// Number of running routines.
  std::size_t RoutineCount() const { return scheduler_->Count(id_); }
  /// True while the routine runs.
  bool IsRoutineRunning(RoutineId id) const { return scheduler_->IsRunning(id); }

private:
  RoutineScheduler* scheduler_;
  std::uint64_t id_;
};

}  // namespace engine
