/*
 * Holds queued calls against a clock that moves only by steps, so a delay is measured from the
 * last step.
 */
#include "engine/services/delayed_calls.h"

#include <algorithm>

namespace engine::services {

void DelayedCalls::After(double delay_seconds, std::function<void()> call) {
  calls_.push_back({now_ + std::max(0.0, delay_seconds), next_order_++, std::move(call)});
}

void DelayedCalls::Step(double dt) {
  now_ += std::max(0.0, dt);
  const std::uint64_t queued_before = next_order_;
  // Due entries leave `calls_` before one runs, because a running call may queue another through
  // `After` and reallocate the vector.
  std::vector<Entry> due;
  for (auto it = calls_.begin(); it != calls_.end();) {
    if (it->due <= now_ && it->order < queued_before) {
      due.push_back(std::move(*it));
      it = calls_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (auto& entry : due) entry.call();
}

}  // namespace engine::services
