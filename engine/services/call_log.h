#pragma once
// The record of calls a stand-in service keeps, so tests can check what the game asked for.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace engine::services {

/// Calls in the order they were made, each as one readable line ("Load(Rewarded,unit-1)").
class CallLog {
public:
  /// Appends one call.
  void Record(std::string call) { calls_.push_back(std::move(call)); }
  /// Every call so far, oldest first.
  const std::vector<std::string>& Calls() const { return calls_; }
  /// Number of calls that start with `prefix` ("Load(" counts every load).
  std::size_t Count(std::string_view prefix) const {
    return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [&](const std::string& c) {
      return std::string_view(c).substr(0, prefix.size()) == prefix;
    }));
  }
  /// True when exactly this call was made.
  bool Contains(std::string_view call) const { return std::find(calls_.begin(), calls_.end(), call) != calls_.end(); }
  /// The most recent call, "" when none.
  std::string_view Last() const { return calls_.empty() ? std::string_view{} : std::string_view(calls_.back()); }
  /// Forgets every call.
  void Clear() { calls_.clear(); }

private:
  std::vector<std::string> calls_;
};

}  // namespace engine::services
