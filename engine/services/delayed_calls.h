#pragma once
// Answers of stand-in services wait here and run from the frame step, on the main thread, as a
// real service's callbacks would: never from inside the call that asked.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine::services {

/// Calls due at a time of the stand-in's own clock, which only `Step` advances.
class DelayedCalls {
public:
  /// Runs `call` at the first `Step` that reaches now + `delay_seconds` (0: the next `Step`).
  void After(double delay_seconds, std::function<void()> call);
  /// Advances the clock by `dt` seconds and runs the calls that are due, earliest first (equal
  /// times in the order they were queued). Calls queued while stepping wait for the next step.
  void Step(double dt);
  /// Seconds stepped so far.
  double Now() const { return now_; }
  /// Calls still waiting.
  std::size_t Pending() const { return calls_.size(); }
  /// Drops every waiting call.
  void Clear() { calls_.clear(); }

private:
  struct Entry {
    double due;
    std::uint64_t order;
    std::function<void()> call;
  };
  std::vector<Entry> calls_;
  double now_ = 0.0;
  std::uint64_t next_order_ = 0;
};

}  // namespace engine::services
