#include "engine/core/routine.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {
// Timed waits end when the clock is within this of their end, so that 60 steps of 1/60 s
// make one second despite float rounding.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

struct RoutineScheduler::Record {
  RoutineId id = 0;
  std::uint64_t owner = 0;
  std::vector<Routine::Handle> stack;  // outermost first; the top is the one that runs
  bool running = false;                // inside Advance: frames must not be destroyed now
  bool finished = false;               // ended or stopped; frames already destroyed
  bool stopAsked = false;
  bool live = true;                    // counted in the live totals
};

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() {
  for (auto& record : records_) DestroyFrames(*record);
}

void RoutineScheduler::DestroyFrames(Record& record) {
  // Innermost first: a nested routine's frame may point into its caller's. A routine stopped
  // while it suspends on a nested one has handed that frame over without it being pushed yet.
  while (!record.stack.empty()) {
    Routine::Handle top = record.stack.back();
    if (Routine::Handle pending = std::exchange(top.promise().child, {})) pending.destroy();
    top.destroy();
    record.stack.pop_back();
  }
  record.finished = true;
}

RoutineId RoutineScheduler::Start(std::uint64_t owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return 0;
  auto record = std::make_unique<Record>();
  record->id = ++lastId_;
  record->owner = owner;
  record->stack.push_back(handle);
  Record& ref = *record;
  byId_[ref.id] = &ref;
  ++liveByOwner_[owner];
  ++live_;
  records_.push_back(std::move(record));
  const RoutineId id = ref.id;
  ++ticking_;  // keeps the record in place while it runs its first step
  Advance(ref);
  --ticking_;
  if (ref.finished) {
    needsCompact_ = true;
    if (ticking_ == 0) Compact();
    return 0;
  }
  return id;
}

void RoutineScheduler::EndLife(Record& record) {
  if (!record.live) return;
  record.live = false;
  --live_;
  auto it = liveByOwner_.find(record.owner);
  if (it != liveByOwner_.end() && --it->second == 0) liveByOwner_.erase(it);
}

void RoutineScheduler::StampWait(Routine::Handle handle) {
  detail::WaitState& wait = handle.promise().wait;
  wait.frame = time_.FrameCount();
  wait.setInEndPhase = inEndPhase_;
  if (wait.kind == detail::WaitKind::GameSeconds) wait.until = time_.GameTime() + wait.amount;
  if (wait.kind == detail::WaitKind::RealSeconds) wait.until = time_.UnscaledTime() + wait.amount;
}

void RoutineScheduler::Advance(Record& record) {
  record.running = true;
  while (!record.stopAsked && !record.stack.empty()) {
    Routine::Handle top = record.stack.back();
    top.promise().wait = {};
    top.resume();
    if (record.stopAsked) break;
    Routine::promise_type& promise = top.promise();
    if (top.done()) {
      std::exception_ptr error = promise.exception;
      top.destroy();
      record.stack.pop_back();
      if (record.stack.empty()) {
        if (error) {
          try {
            std::rethrow_exception(error);
          } catch (const std::exception& e) {
            lastError_ = e.what();
          } catch (...) {
            lastError_ = "unknown exception";
          }
          Log::Error("[Routine] routine {} ended by an exception: {}", record.id, lastError_);
        }
        break;
      }
      // The caller continues at once and sees the nested routine's exception, if any.
      record.stack.back().promise().childException = error;
      continue;
    }
    if (promise.child) {
      record.stack.push_back(std::exchange(promise.child, {}));
      continue;
    }
    StampWait(top);
    break;
  }
  record.running = false;
  if (record.stopAsked || record.stack.empty()) {
    DestroyFrames(record);
    EndLife(record);
    needsCompact_ = true;
  }
}

bool RoutineScheduler::IsWaitOver(const Record& record, bool endOfFrame) const {
  const detail::WaitState& wait = record.stack.back().promise().wait;
  const long long frame = time_.FrameCount();
  if (wait.kind == detail::WaitKind::EndOfFrame) {
    return endOfFrame && (frame > wait.frame || (frame == wait.frame && !wait.setInEndPhase));
  }
  if (endOfFrame || frame <= wait.frame) return false;
  switch (wait.kind) {
    case detail::WaitKind::None:
    case detail::WaitKind::NextFrame:
      return true;
    case detail::WaitKind::Frames:
      return static_cast<double>(frame - wait.frame) >= wait.amount;
    case detail::WaitKind::GameSeconds:
      return time_.GameTime() >= wait.until - kTimeEpsilon;
    case detail::WaitKind::RealSeconds:
      return time_.UnscaledTime() >= wait.until - kTimeEpsilon;
    case detail::WaitKind::Until:
      return !wait.predicate || wait.predicate();
    case detail::WaitKind::While:
      return !wait.predicate || !wait.predicate();
    case detail::WaitKind::Routine:
      return !IsRunning(static_cast<RoutineId>(wait.amount));
    case detail::WaitKind::EndOfFrame:
      break;
  }
  return false;
}

void RoutineScheduler::Tick(bool endOfFrame) {
  ++ticking_;
  inEndPhase_ = endOfFrame;
  // Routines started during this pass ran their first step already; they wait for a later pass.
  const std::size_t count = records_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Record& record = *records_[i];
    if (record.finished || record.running || record.stack.empty()) continue;
    if (!IsWaitOver(record, endOfFrame)) continue;
    Advance(record);
  }
  inEndPhase_ = false;
  --ticking_;
  if (ticking_ == 0 && needsCompact_) Compact();
}

void RoutineScheduler::Stop(RoutineId id, std::uint64_t owner) {
  auto it = byId_.find(id);
  if (it == byId_.end()) return;
  Record& record = *it->second;
  if (record.finished || record.stopAsked || (owner != 0 && record.owner != owner)) return;
  record.stopAsked = true;
  EndLife(record);
  // A routine that stops itself is torn down once it suspends.
  if (!record.running) DestroyFrames(record);
  needsCompact_ = true;
  if (ticking_ == 0) Compact();
}

void RoutineScheduler::StopAll(std::uint64_t owner) {
  if (!liveByOwner_.contains(owner)) return;  // most owners have none: no scan
  for (auto& record : records_) {
    if (record->owner != owner || record->finished || record->stopAsked) continue;
    record->stopAsked = true;
    EndLife(*record);
    if (!record->running) DestroyFrames(*record);
    needsCompact_ = true;
  }
  if (ticking_ == 0 && needsCompact_) Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  auto it = byId_.find(id);
  return it != byId_.end() && it->second->live;
}

std::size_t RoutineScheduler::Count(std::uint64_t owner) const {
  if (owner == 0) return live_;
  auto it = liveByOwner_.find(owner);
  return it == liveByOwner_.end() ? 0 : it->second;
}

void RoutineScheduler::Compact() {
  std::erase_if(records_, [this](const std::unique_ptr<Record>& r) {
    if (!r->finished || r->running) return false;
    byId_.erase(r->id);
    return true;
  });
  needsCompact_ = false;
}

}  // namespace engine
